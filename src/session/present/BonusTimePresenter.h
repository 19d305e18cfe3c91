#pragma once

#include "session/present/Presenter.h"
#include "session/social/BonusTime.h"

#include <optional>

namespace qel {

class SessionContext;

/// The bonus-time gauge: it moves with the clock, so it is compared with what was drawn every frame.
class BonusTimePresenter : public Presenter {
public:
    explicit BonusTimePresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
    std::optional<BonusTime::Gauge> _drawn;
};

} // namespace qel
