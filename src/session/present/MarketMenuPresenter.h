#pragma once

#include "session/View.h"
#include "session/present/MenuPresenter.h"

namespace qel {

class SessionContext;

/// The Market tab's model: the search's hits and its pages.
class MarketMenuPresenter : public MenuPresenter {
public:
    explicit MarketMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Market; }
    View Marked() const override { return View::MenuMarket; }
    void Present(MenuPort& menu) override;

private:
    SessionContext& _session;
};

/// The My Shop tab's model: the own shop's title, state and listings.
class MyShopMenuPresenter : public MenuPresenter {
public:
    explicit MyShopMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::MyShop; }
    View Marked() const override { return View::MenuMyShop; }
    void Present(MenuPort& menu) override;

private:
    SessionContext& _session;
};

} // namespace qel
