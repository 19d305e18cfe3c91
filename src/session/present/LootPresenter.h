#pragma once

#include "base/Handle.h"
#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The loot list of the nearest drops and the loot button, whose taps it hands to the ground loot.
class LootPresenter : public Presenter {
public:
    explicit LootPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
    /// The HUD whose loot list and button are heard; every HUD is heard once, the session's own or another.
    Handle<GameHud> _heard;
};

} // namespace qel
