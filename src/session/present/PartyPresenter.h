#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The party frames (the other members with their HP), the party button and the own plate's party colour.
class PartyPresenter : public Presenter {
public:
    explicit PartyPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
