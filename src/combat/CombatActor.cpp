/*
 * Classifies actors from their records and falls back to fixed answers when the actor or its
 * record is null.
 */
#include "combat/CombatActor.h"

#include "gamedata/CrowInfo.h"

namespace qel {

// Looks at the record alone, so it never answers WireCrow::Summon.
WireCrow CrowTypeOf(const CrowInfo* info)
{
    if (!info)
        return WireCrow::Mob;
    switch (info->Kind) {
    case CrowKind::Pc:
        return WireCrow::Pc;
    case CrowKind::Npc:
        return WireCrow::Npc;
    default:
        return WireCrow::Mob;
    }
}

bool IsMob(const CombatActor* actor)
{
    return actor && actor->Info && actor->Info->Kind == CrowKind::Mob && !actor->IsSummon;
}

float BodyRadius(const CombatActor* actor)
{
    return actor && actor->Info ? actor->Info->BodyRadius : 4.0f;
}

} // namespace qel
