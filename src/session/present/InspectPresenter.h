#pragma once

#include "session/present/Presenter.h"

#include <cstdint>

namespace qel {

class SessionContext;

/// The inspect window: put up on each inspected sheet with the befriend, invite and refresh buttons, and
/// redrawn where it lies when the own values it compares with change.
class InspectPresenter : public Presenter {
public:
    explicit InspectPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;
    void Drop() override;

private:
    SessionContext& _session;
    uint32_t _shown = 0;
};

} // namespace qel
