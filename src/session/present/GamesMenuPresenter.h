#pragma once

#include "session/View.h"
#include "session/present/MenuPresenter.h"

namespace qel {

class SessionContext;

/// The Games tab's model: the box's prices and prizes with their captions, and the Mines board.
class GamesMenuPresenter : public MenuPresenter {
public:
    explicit GamesMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Games; }
    View Marked() const override { return View::MenuGames; }
    void Present(MenuPort& menu) override;

private:
    SessionContext& _session;
};

} // namespace qel
