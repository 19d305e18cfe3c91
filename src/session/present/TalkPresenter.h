#pragma once

#include "session/present/Presenter.h"

#include <cstdint>

namespace qel {

class SessionContext;

/// The NPC dialogue panel and the talk button over the nearest NPC (the HUD binding hears their taps). A panel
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
};

} // namespace qel
