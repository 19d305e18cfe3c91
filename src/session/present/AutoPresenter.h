#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The automations on the HUD: the Auto window, opened with the confirmed potion thresholds and showing whether
/// auto-hunt is on and its range, and the player frame's auto-potion line.
class AutoPresenter : public Presenter {
public:
    explicit AutoPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
