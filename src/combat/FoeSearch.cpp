/*
 * Finds the closest living actor with one linear scan, which the public searches share and vary by
 * filter and distance measure. The result points into the caller's span, so it is valid only as
 * long as those actors are, and it is null when nobody qualifies.
 */
#include "combat/FoeSearch.h"

namespace qel {
namespace {

template <class Accept, class Measure>
const CombatActor* Nearest(std::span<const CombatActor> actors, float within, Accept accept, Measure measure)
{
    const CombatActor* best = nullptr;
    float bestDistance = within * within;
    for (const CombatActor& actor : actors) {
        if (actor.Dead || !accept(actor))
            continue;
        const float d2 = measure(actor.Position);
        // Both sides are squared, which saves a root. A NaN distance fails the test, so such an
        // actor is never picked.
        if (d2 < bestDistance) {
            bestDistance = d2;
            best = &actor;
        }
    }
    return best;
}

} // namespace

const CombatActor* FoeSearch::NearestFoe(std::span<const CombatActor> actors, Vec3 from, float within)
{
    return Nearest(
        actors, within, [](const CombatActor& a) { return a.Foe; }, [&](Vec3 p) { return LengthSquared(p - from); });
}

const CombatActor* FoeSearch::NearestMob(std::span<const CombatActor> actors, Vec3 from, float within)
{
    return Nearest(
        actors, within, [](const CombatActor& a) { return IsMob(&a); },
        [&](Vec3 p) { return LengthSquared(p - from); });
}

const CombatActor* FoeSearch::NearestMobTo(std::span<const CombatActor> actors, Vec3 centre, float within)
{
    // Height is dropped: a monster 50 units straight above the centre measures 0.
    return Nearest(
        actors, within, [](const CombatActor& a) { return IsMob(&a); },
        [&](Vec3 p) { return LengthSquared(Flat(p - centre)); });
}

} // namespace qel
