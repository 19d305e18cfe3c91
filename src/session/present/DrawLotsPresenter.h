#pragma once

#include "session/present/Presenter.h"

#include <cstdint>

namespace qel {

class SessionContext;

/// The draw-lots wheel: opened on the wheel's state unless it is spinning, closed with the draw, and spun with
/// each spin's slots. Its buttons spin, switch the draw and close it.
class DrawLotsPresenter : public Presenter {
public:
    explicit DrawLotsPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
    uint32_t _opens = 0;
    uint32_t _spins = 0;
    bool _up = false;
};

} // namespace qel
