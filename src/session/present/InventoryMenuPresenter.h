#pragma once

#include "session/View.h"
#include "session/present/InventoryMenuView.h"
#include "session/present/MenuPresenter.h"

namespace qel {

class SessionContext;
struct PlayerState;

/// The Inventory tab's model: the bag, the quick slots and the picked item's pane with what it offers now.
class InventoryMenuPresenter : public BagScreenPresenter {
public:
    explicit InventoryMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Inventory; }
    View Marked() const override { return View::MenuInventory; }
    void Present(MenuPort& menu) override;

    /// The model of `state` with `pick` picked; without a session nothing is offered and no requirement is held
    /// against anyone.
    static InventoryMenuModel Make(const PlayerState& state, const SessionContext* live,
                                   const std::shared_ptr<InvItem>& pick);

private:
    SessionContext& _session;
};

} // namespace qel
