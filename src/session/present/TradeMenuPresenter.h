#pragma once

#include "session/View.h"
#include "session/present/MenuPresenter.h"

#include <string_view>

namespace qel {

class SessionContext;

/// The Trade tab's model: both offers and the bag to offer from.
class TradeMenuPresenter : public BagScreenPresenter {
public:
    explicit TradeMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Trade; }
    View Marked() const override { return View::MenuTrade; }
    void Present(MenuPort& menu) override;

    /// "Agreed", "Locked — waiting to agree" or "Open".
    static std::string_view StatusLine(bool locked, bool agreed);

private:
    SessionContext& _session;
};

} // namespace qel
