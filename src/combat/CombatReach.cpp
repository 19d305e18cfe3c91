/*
 * Adds weapon, skill and body ranges into the distances at which a swing or cast may start. The
 * skill reaches all build on SkillTarRange, whose floor of 1 keeps them positive.
 */
#include "combat/CombatReach.h"

#include "combat/SkillExecution.h"
#include "gamedata/CrowInfo.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/SkillInfo.h"

#include <algorithm>

namespace qel {

float CombatReach::BodyReach(const CrowInfo* target)
{
    return target ? static_cast<float>(target->BodyRadius) + PlayerBodyRadius : UnknownBodyReach;
}

float CombatReach::AttackReach(const ItemInfo* rightHand, const CrowInfo* target)
{
    const float weapon = rightHand && rightHand->AttRange > 0 ? static_cast<float>(rightHand->AttRange) : BareHandRange;
    // Bare hands against a body radius of 6 reach 4 + (6 + 4) + 2 = 16; without a record, 4 + 8 +
    // 2 = 14.
    return weapon + BodyReach(target) + 2;
}

float CombatReach::SkillTarRange(const SkillInfo* skill, const ItemInfo* rightHand)
{
    if (!skill)
        return 1;
    float range = static_cast<float>(skill->TarRange);
    if (skill->ImpactSide == SkillExecution::SideEnemy && rightHand && rightHand->AttRange > 0)
        range += static_cast<float>(rightHand->AttRange);
    return range > 0 ? range : 1;
}

float CombatReach::SkillClientReach(const SkillInfo* skill, const ItemInfo* rightHand)
{
    return SkillTarRange(skill, rightHand) + PlayerBodyRadius + 2;
}

float CombatReach::SkillServerReach(const SkillInfo* skill, const ItemInfo* rightHand, const CrowInfo* target)
{
    // A skill range of 20 against a body radius of 6 gives 10 + 20 + 17 = 47, while
    // SkillClientReach gives 26 and ignores the target's body.
    return BodyReach(target) + SkillTarRange(skill, rightHand) + 7 + 10;
}

float CombatReach::SkillPickRange(const SkillInfo* skill, const ItemInfo* rightHand)
{
    return std::max(SkillTarRange(skill, rightHand) + 60, 120.0f);
}

} // namespace qel
