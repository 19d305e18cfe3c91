#pragma once

#include "base/Handle.h"
#include "session/present/Presenter.h"

#include <cstdint>

namespace qel {

class SessionContext;

/// The NPC dialogue panel and the talk button over the nearest NPC, whose taps it hands to the dialogue. A panel
/// the player closed stays closed until the session shows new words; its answers do nothing once the session has
/// ended.
class TalkPresenter : public Presenter {
public:
    explicit TalkPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
    /// The panel's content last drawn; none before the first.
    uint32_t _drawn = 0;
    /// The HUD whose talk button is heard; every HUD is heard once, the session's own or another.
    Handle<GameHud> _heard;
};

} // namespace qel
