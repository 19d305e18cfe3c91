#pragma once

#include "session/present/Presenter.h"

#include <cstdint>

namespace qel {

class SessionContext;

/// The question-item effect: the word of each pick-up, the faint picture of a lasting effect, the banner with
/// its time left and the Q-box button's share.
class QItemPresenter : public Presenter {
public:
    explicit QItemPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
    uint32_t _picks = 0;
};

} // namespace qel
