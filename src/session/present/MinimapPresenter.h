#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The minimap: centred on the avatar and turned with it every frame, its picture or the minimap camera's, and the
/// actors' dots and the party's badges whenever the minimap's feed was rebuilt.
class MinimapPresenter : public Presenter {
public:
    explicit MinimapPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
