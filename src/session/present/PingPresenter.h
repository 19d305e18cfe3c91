#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The HUD's ping line: the smoothed round trip in milliseconds and the field link's transport.
class PingPresenter : public Presenter {
public:
    explicit PingPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
