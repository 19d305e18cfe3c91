#pragma once

#include "session/View.h"
#include "session/present/MenuPresenter.h"

namespace qel {

class SessionContext;

/// The Locker tab's model: the open locker's page, its gold and the bag beside it.
class LockerMenuPresenter : public BagScreenPresenter {
public:
    explicit LockerMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Locker; }
    View Marked() const override { return View::MenuLocker; }
    /// The gold carried stands beside the locker's.
    bool Follows(const ViewMarks& changed) const override
    {
        return BagScreenPresenter::Follows(changed) || changed.Has(View::Purse);
    }
    void Present(MenuPort& menu) override;

private:
    SessionContext& _session;
};

} // namespace qel
