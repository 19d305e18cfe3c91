#pragma once

#include "base/Math.h"

#include <cstdint>

namespace qel {

struct CrowInfo;

/// The actor kinds that combat and status messages name actors by. Not the record kinds of CrowInfo: a player
/// is 0 here and 3 there.
enum class WireCrow : int32_t { Pc = 0, Npc = 1, Mob = 2, Summon = 6 };

/// What the combat rules need to know of one actor in the world; the session fills it from its registry.
struct CombatActor {
    WireCrow Kind = WireCrow::Mob;
    /// The global id; for players the gaea id.
    uint32_t Id = 0;
    Vec3 Position{};
    bool Dead = false;
    bool IsSummon = false;
    /// Null when the actor has no record.
    const CrowInfo* Info = nullptr;
    /// The session's verdict that the player may attack it (a monster or a hostile player).
    bool Foe = false;
};

/// The kind a request names an actor by: 0 for a player character, 1 for an NPC, 2 for anything else.
WireCrow CrowTypeOf(const CrowInfo* info);
/// A monster that is not someone's summon.
bool IsMob(const CombatActor* actor);
/// The body radius of the actor's record, 4 without one.
float BodyRadius(const CombatActor* actor);

} // namespace qel
