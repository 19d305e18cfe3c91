#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The loot list of the nearest drops and the loot button (the HUD binding hears their taps).
class LootPresenter : public Presenter {
public:
    explicit LootPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
