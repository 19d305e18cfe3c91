#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The skill slots and the action (item) quick slots: each slot's icon, and for an item the count in the bag.
class SkillSlotsPresenter : public Presenter {
public:
    explicit SkillSlotsPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
