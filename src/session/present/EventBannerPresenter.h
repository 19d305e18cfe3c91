#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The event banner: the countdown of the event in battle or open for registration, or a PvP ranking line.
class EventBannerPresenter : public Presenter {
public:
    explicit EventBannerPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
