#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The action bar's skills of the summoned pet: its first, and its second when it has two; none without a pet.
class PetSkillsPresenter : public Presenter {
public:
    explicit PetSkillsPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
