#pragma once

#include "session/View.h"
#include "session/present/MenuPresenter.h"

#include <memory>

namespace qel {

class SessionContext;
struct InvItem;
struct UpgradePicks;

/// The Upgrade tab's model: the picks as the bag holds them, the slots and the next try. It follows the bag and the
/// worn gear, since the picks and the worn necklace are theirs.
class UpgradeMenuPresenter : public MenuPresenter {
public:
    explicit UpgradeMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Upgrade; }
    View Marked() const override { return View::MenuUpgrade; }
    bool Follows(const ViewMarks& changed) const override
    {
        return changed.Has(Marked()) || changed.Has(View::MenuBag) || changed.Has(View::MenuCharacter);
    }
    void Present(MenuPort& menu) override;

    /// The worn necklace when it is an anti-destroy item.
    static std::shared_ptr<InvItem> EquippedNecklace(const SessionContext& session);
    /// The confirmation's text for a try with these picks.
    static std::string ConfirmText(const SessionContext& session, const UpgradePicks& picks);

private:
    SessionContext& _session;
};

} // namespace qel
