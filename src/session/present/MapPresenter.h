#pragma once

#include "base/Handle.h"
#include "session/present/Presenter.h"

#include <optional>
#include <string>

namespace qel {

class SessionContext;

/// The map the character stands in: its drawn minimap, loaded once for each map and HUD, and its name over the
/// HUD.
class MapPresenter : public Presenter {
public:
    explicit MapPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
    Handle<GameHud> _drawnOn;
    std::optional<std::string> _drawnLevel;
};

} // namespace qel
