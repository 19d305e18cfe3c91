#pragma once

#include "base/Handle.h"
#include "session/world/CrowMessages.h"
#include "world/ActorRegistry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qel {

class CrowActor;
class SceneObject;
class SessionContext;
struct CrowInfo;

/// Monsters and NPCs that come into view, walk and leave (3133, 3620, 3136), and the pets and summons that
/// their own code queues: what is reported waits in the registry's queue until the world is ready, then a few
/// are built each frame from their character files, with a coloured capsule in place of a model that cannot
/// be built. Wounded monsters heal over time.
class CrowSpawner {
public:
    using PendingCrow = ActorRegistry::PendingCrow;

    /// The largest model scale a monster or NPC is shown at; a larger one in its drop is taken as this.
    static constexpr float MaxDropScale = DropCrowMsg::MaxScale;
    /// Reports waiting to be built, and moves of actors not built yet, that are kept: far more than a map shows
    /// at once, so only a flood of made-up ids before the world is ready meets the bound.
    static constexpr size_t MaxPendingCrows = ActorRegistry::MaxPendingCrows;
    static constexpr size_t MaxWaitingMoves = 1000;
    /// Monsters, NPCs, pets and summons standing at once, those of unknown records included; a new one past that
    /// is not built until one leaves. A crowded field shows a few hundred.
    static constexpr size_t MaxCrows = 1000;

    explicit CrowSpawner(SessionContext& session);

    /// At most this many queue entries are taken a frame, built or skipped.
    int CrowBuildsPerFrame = 12;
    size_t PendingCrowCount() const;

    /// Builds from the queue; nothing until the world is ready.
    void BuildPendingCrows();
    /// Raises the shown HP of wounded monsters and NPCs by their rate; what a frame adds beyond whole points is
    /// kept for the next, so the pace does not depend on the frame rate.
    void RegenCrowHp();

    /// HP a second: a few monsters by table, any other 0.3 % of its maximum; 0 without a record.
    static float CrowHpRegenPerSec(const CrowInfo* record);
    /// The coloured capsule that stands in for a body that cannot be built, under `parent`.
    static SceneObject& CrowStandIn(const CrowInfo& record, SceneObject& parent);

private:
    void OnDropCrow(const DropCrowMsg& msg);
    void OnDropOut(const DropOutMsg& msg);
    void OnCrowMoveTo(const CrowMoveToMsg& msg);
    void Build(const PendingCrow& pending);

    /// The HP that regeneration has earned but not yet shown, per actor.
    struct Carry {
        Handle<CrowActor> Actor;
        double Fraction = 0;
    };

    SessionContext& _session;
    std::unordered_map<uint32_t, Carry> _regen;
};

} // namespace qel
