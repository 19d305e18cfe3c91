#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The HUD quest card (the tracked quest, else the first unfinished one: its title, its progress line and the
/// count of open quests; cleared without one) and the Q-box button's lock.
class QuestsPresenter : public Presenter {
public:
    explicit QuestsPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
