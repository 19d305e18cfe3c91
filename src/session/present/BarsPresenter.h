#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The player frame's gauges: HP, MP and SP, the experience fraction and the level, and the avatar's panting
/// idle, which follows the same state.
class BarsPresenter : public Presenter {
public:
    explicit BarsPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
