#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The buddy transmission's countdown box: up while a transmission waits; its cancel button cancels it.
class FriendMovePresenter : public Presenter {
public:
    explicit FriendMovePresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
    bool _shown = false;
};

} // namespace qel
