#pragma once

#include "session/present/MenuPresenter.h"

namespace qel {

class SessionContext;

/// The Locker tab's model: the open locker's page, its gold and the bag beside it.
class LockerMenuPresenter : public MenuPresenter {
public:
    explicit LockerMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Locker; }
    View Marked() const override { return View::MenuLocker; }
    /// The bag is drawn on the screen too.
    bool Follows(const ViewMarks& changed) const override
    {
        return changed.Has(Marked()) || changed.Has(View::MenuBag);
    }
    void Present(MenuPort& menu) override;

private:
    SessionContext& _session;
};

} // namespace qel
