/*
 * Checks a skill's costs, ammunition and target needs, and words the refusals. PressRefusal goes
 * from lasting reasons to passing ones and stops at the first; it does not test weapon, ammunition
 * or target, which callers must ask about separately.
 */
#include "combat/SkillReadiness.h"

#include "base/NumberFormat.h"
#include "combat/SkillExecution.h"
#include "combat/StatusModel.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/SkillHash.h"
#include "gamedata/SkillInfo.h"
#include "model/PlayerState.h"
#include "model/WornTable.h"

#include <cctype>
#include <fmt/format.h>

namespace qel {

std::string SkillReadiness::CheckText(int32_t result)
{
    // Code 0 is outside the range too and gives "failed (0)".
    if (result >= 1 && result < static_cast<int32_t>(SkillCheckText.size()))
        return std::string(SkillCheckText[static_cast<size_t>(result)]);
    return fmt::format("failed ({})", result);
}

std::optional<std::string_view> SkillReadiness::SkillCostShort(const SkillLevel& row, const PlayerState& player)
{
    // Paying must leave the player alive: a cost of 50 is refused at 50 HP and allowed at 51,
    // whereas 50 MP does pay a cost of 50. The zero test keeps skills without an HP cost out of
    // this stricter rule.
    if (row.UseHp != 0 && player.HpNow <= row.UseHp)
        return SkillCheckText[6];
    if (player.MpNow < row.UseMp)
        return SkillCheckText[7];
    if (row.UseCp != 0 && player.CombatPoints < row.UseCp)
        return SkillCheckText[11];
    return std::nullopt;
}

std::optional<std::string_view> SkillReadiness::MissingAmmo(const SkillLevel& row, const ItemInfo* leftHand)
{
    // An empty hand becomes -1, which matches no ammunition type. Just the item's type is
    // compared, not how many are left.
    const int64_t type = leftHand ? static_cast<int64_t>(leftHand->ItemType) : -1;
    if (row.UseArrow != 0 && type != WornTable::ItemTypeArrow)
        return "Require arrows to use the skill.";
    if (row.UseCharm != 0 && type != WornTable::ItemTypeCharm)
        return "Require talisman to use the skill.";
    if (row.UseBullet != 0 && type != WornTable::ItemTypeBullet)
        return "Require bullet to use the skill.";
    return std::nullopt;
}

bool SkillReadiness::NeedsEnemyTarget(const SkillInfo* skill)
{
    // Target 0 with realm 0 is the caster alone, so no foe is needed even on the enemy side.
    return skill && skill->ImpactSide == SkillExecution::SideEnemy &&
           (skill->ImpactTar != 0 || skill->ImpactRealm != 0);
}

bool SkillReadiness::CanTargetSelfAsAlly(const SkillInfo& skill)
{
    // Looks at the target code alone; NeedsOurTarget adds the test of the side.
    return skill.ImpactTar == SkillExecution::TarSpec || skill.ImpactTar == SkillExecution::TarZone;
}

bool SkillReadiness::NeedsOurTarget(const SkillInfo& skill)
{
    return skill.ImpactSide != SkillExecution::SideEnemy && CanTargetSelfAsAlly(skill);
}

std::optional<std::string> SkillReadiness::PressRefusal(const SkillInfo& skill, const Press& press)
{
    const std::string name = skill.Name();
    if (skill.Passive())
        return name + " is a passive skill.";
    if (press.MapPeace)
        return "You can't use skills in a peaceful zone.";
    const LearnedSkill* learned = press.Player.FindSkill(skill.Id());
    if (!learned)
        return "You haven't learned " + name + ".";
    if (press.Status.Stunned)
        return "You can't use skills while stunned.";
    if (press.Status.ProhibitSkill) {
        std::string line(SkillCheckText[SkillCheckProhibited]);
        // The table's words are lower-case fragments, so the first letter is raised for a full
        // sentence. The unsigned char cast matters because toupper is undefined for negative
        // values.
        line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
        return line + ".";
    }
    if (press.CooldownLeft > 0)
        return fmt::format("{} is cooling down ({}s).", name, FormatFixed(press.CooldownLeft, 1));
    // A level without a row skips the cost check and the press goes through.
    if (const auto row = SkillHash::LevelFor(skill.Id(), learned->Level))
        if (const auto shortBy = SkillCostShort(*row, press.Player))
            return name + ": " + std::string(*shortBy) + ".";
    return std::nullopt;
}

} // namespace qel
