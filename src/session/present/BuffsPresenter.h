#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The buff row: the buffs held on the player and its status effects, each with its end time; and the HUD's
/// status timers, which count down every frame.
class BuffsPresenter : public Presenter {
public:
    explicit BuffsPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
