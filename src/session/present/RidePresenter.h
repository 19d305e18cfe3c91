#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The ride button and the player frame's fuel line: the button shows while a vehicle is worn on a map that
/// allows riding and glows while the player rides; the line shows the fuel and the booster.
class RidePresenter : public Presenter {
public:
    explicit RidePresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
