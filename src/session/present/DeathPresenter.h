#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The death panel: up while the own character is dead.
class DeathPresenter : public Presenter {
public:
    explicit DeathPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
    /// The panel is built on the first death, not before.
    bool _built = false;
};

} // namespace qel
