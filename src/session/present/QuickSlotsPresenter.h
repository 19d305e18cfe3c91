#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The HUD's quick slots: the tray page's ten skills and the six item slots, each item slot with the number of
/// its item the bag holds.
class QuickSlotsPresenter : public Presenter {
public:
    explicit QuickSlotsPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
