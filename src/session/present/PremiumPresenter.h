#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The player frame's premium badge and the pool of premium points that monsters drop.
class PremiumPresenter : public Presenter {
public:
    explicit PremiumPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
