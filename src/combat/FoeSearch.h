#pragma once

#include "base/Math.h"
#include "combat/CombatActor.h"

#include <span>

namespace qel {

/// The nearest live foe or monster around a point; ties go to the actor met first in the registry's order.
class FoeSearch {
public:
    /// Foes (monsters and hostile players) strictly within `within`, by 3D distance.
    static const CombatActor* NearestFoe(std::span<const CombatActor> actors, Vec3 from, float within);
    /// The same for monsters only.
    static const CombatActor* NearestMob(std::span<const CombatActor> actors, Vec3 from, float within);
    /// Monsters strictly within `within` of a centre, by horizontal distance (auto-hunt's anchor).
    static const CombatActor* NearestMobTo(std::span<const CombatActor> actors, Vec3 centre, float within);
};

} // namespace qel
