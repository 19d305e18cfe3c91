#pragma once

#include "session/View.h"
#include "session/present/MenuPresenter.h"

namespace qel {

class SessionContext;

/// The Item Bank tab's model: the entries, the picked one's texts and the bag.
class ItemBankMenuPresenter : public BagScreenPresenter {
public:
    explicit ItemBankMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::ItemBank; }
    View Marked() const override { return View::MenuItemBank; }
    void Present(MenuPort& menu) override;

private:
    SessionContext& _session;
};

} // namespace qel
