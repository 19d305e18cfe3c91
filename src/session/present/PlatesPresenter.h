#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The plates over the heads of the actors and the ground items near the avatar.
class PlatesPresenter : public Presenter {
public:
    explicit PlatesPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
