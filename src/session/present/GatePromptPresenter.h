#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The gate prompt as the gate watch offers it: a line and a button for each exit or stop, or hidden.
class GatePromptPresenter : public Presenter {
public:
    explicit GatePromptPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
