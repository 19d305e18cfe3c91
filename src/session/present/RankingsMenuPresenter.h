#pragma once

#include "session/View.h"
#include "session/present/MenuPresenter.h"

namespace qel {

class SessionContext;

/// The Rankings tab's model: the twelve boards with their heads and rows, and the server's wait.
class RankingsMenuPresenter : public MenuPresenter {
public:
    explicit RankingsMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Rankings; }
    View Marked() const override { return View::MenuRankings; }
    void Present(MenuPort& menu) override;

private:
    SessionContext& _session;
};

} // namespace qel
