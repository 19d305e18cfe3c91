#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// Floating numbers and words over the world: each that the fight asked for since the last frame pops once.
class PopupsPresenter : public Presenter {
public:
    explicit PopupsPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;
    void Drop() override;

private:
    SessionContext& _session;
};

} // namespace qel
