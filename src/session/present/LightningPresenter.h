#pragma once

#include "session/present/Presenter.h"

#include <cstdint>

namespace qel {

class SessionContext;

/// The lightning flash over the screen: one for each flash the sky asked for since the last frame, however many
/// came in it.
class LightningPresenter : public Presenter {
public:
    explicit LightningPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;
    void Drop() override;

private:
    SessionContext& _session;
    uint32_t _shown = 0;
};

} // namespace qel
