#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The stat upgrade window: closed once the server has raised the stats it sent.
class StatUpgradePresenter : public Presenter {
public:
    explicit StatUpgradePresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
