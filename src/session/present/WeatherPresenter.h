#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The weather: its name under the player frame and its rain, snow, leaves, spores and thunder over the screen.
class WeatherPresenter : public Presenter {
public:
    explicit WeatherPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
