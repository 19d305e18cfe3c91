#pragma once

#include "session/present/MenuFrameView.h"

namespace qel {

class MenuPort;
class SessionContext;
class ViewMarks;
struct PlayerState;

/// The menu frame's model: the header's lines and the chips that depend on the state. It follows every mark of a
/// menu screen's view, as the header shows the gold, points and trade those screens change, and the HUD's gauges,
/// for the level and the experience.
class MenuFramePresenter {
public:
    explicit MenuFramePresenter(SessionContext& session) : _session(session) {}

    static bool Follows(const ViewMarks& changed);
    void Present(MenuPort& menu) const;

    /// The model of `state`; without a session the trade partner has no name of its own.
    static MenuFrameModel Make(const PlayerState& state, const SessionContext* live);

private:
    SessionContext& _session;
};

} // namespace qel
