#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The map window's destination mark: the point of a walk that a map tap started, gone once that walk is.
class MapDestinationPresenter : public Presenter {
public:
    explicit MapDestinationPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
