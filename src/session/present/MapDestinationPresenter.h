#pragma once

#include "base/Handle.h"
#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The map window's destination mark: the point of a walk that a map tap started, gone once that walk is. It
/// hands the map's taps to the walk.
class MapDestinationPresenter : public Presenter {
public:
    explicit MapDestinationPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
    /// The HUD whose map taps are heard; every HUD is heard once, the session's own or another.
    Handle<GameHud> _heard;
};

} // namespace qel
