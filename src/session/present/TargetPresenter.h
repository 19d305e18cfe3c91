#pragma once

#include "session/present/Presenter.h"

#include <string>

namespace qel {

class SessionContext;

/// The target frame: the selected actor's name, level and health, tinted for an NPC; hidden without a target.
/// Health moves with every hit, so the frame is compared with the actor each frame and redrawn when they differ.
class TargetPresenter : public Presenter {
public:
    explicit TargetPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    struct Shown {
        std::string Name;
        int Level = 0;
        float Hp = 0;
        bool Npc = false;

        bool operator==(const Shown&) const = default;
    };

    SessionContext& _session;
    Shown _shown;
};

} // namespace qel
