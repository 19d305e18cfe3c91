/*
 * Covers learning skills, raising them and spending stat points: the checks with their refusal
 * texts, and the changes to PlayerState. The checks and text methods change nothing; the Apply
 * methods write the values they are given without running those checks. Skill levels are indexes
 * from 0 throughout.
 */
#include "combat/Progression.h"

#include "gamedata/GameData.h"
#include "gamedata/SkillInfo.h"
#include "model/CombatRatings.h"
#include "model/PlayerState.h"

#include <algorithm>
#include <fmt/format.h>
#include <numeric>

namespace qel {
namespace {

// Means no prerequisite, just as 0 does.
constexpr uint32_t NoSkill = 0xFFFFFFFF;

std::string_view Entry(std::span<const std::string_view> table, int32_t result)
{
    // Entry 0 is never read; 0, negative and too large results give an empty text, which the
    // callers replace with their own wording.
    return result > 0 && result < static_cast<int32_t>(table.size()) ? table[static_cast<size_t>(result)] : "";
}

const SkillInfo* FindSkill(uint32_t id)
{
    // The id packs two 16-bit halves, low half first in the call: 0x00030005 looks up (5, 3).
    return GameData::FindSkill(id & 0xFFFF, id >> 16);
}

} // namespace

// Returns the first refusal met, so the order of the tests decides which reason the player reads.
// No value means that nothing here objects, which includes a skill without a record.
std::optional<std::string> Progression::UpgradeRefusal(const LearnedSkill& learned, const PlayerState& player,
                                                       const WornTable* worn)
{
    if (!learned.Info)
        return std::nullopt;
    const SkillInfo& skill = *learned.Info;
    const std::string name = skill.Name();
    const int32_t next = learned.Level + 1;
    // Must come before the tables are indexed with the level. With a MaxLevel of 5 the last index
    // is 4, so a skill at 4 is refused.
    if (next > HighestLevelIndex || next >= skill.MaxLevel || next < 0)
        return name + " is already at its highest level.";
    const auto at = static_cast<size_t>(next);
    // Each class is one bit: index 2 tests the bit of value 4. A negative index skips the test,
    // and the mask keeps the shift below 32.
    if (player.ClassIndex >= 0 && !((skill.LearnClass >> (static_cast<uint32_t>(player.ClassIndex) & 31)) & 1))
        return name + " isn't for your class.";
    if (skill.LearnLevels[at] > 0 && skill.LearnLevels[at] > player.Level)
        return fmt::format("{} needs character level {} (you are {}).", name, skill.LearnLevels[at], player.Level);
    if (skill.LearnSkp[at] > player.SkillPoints)
        return fmt::format("You need {} skill point(s) to raise {}.", skill.LearnSkp[at], name);
    const CombatRatings ratings = CombatRatings::For(player, worn);
    // When all ratings are 0 the stat needs are skipped rather than refused.
    if (std::ranges::any_of(ratings.Stats, [](int32_t v) { return v != 0; }))
        for (size_t i = 0; i < StatCount; ++i) {
            const int32_t need = skill.LearnStats[at][i];
            if (need != 0 && need > ratings.Stats[i])
                return fmt::format("{} needs {} {} (you have {}).", name, need, StatLabels[i], ratings.Stats[i]);
        }
    if (skill.LearnSkill != 0 && skill.LearnSkill != NoSkill) {
        const LearnedSkill* before = player.FindSkill(skill.LearnSkill);
        const int32_t needLevel = skill.LearnSkillLevel[at];
        if (!before || before->Level < needLevel) {
            const SkillInfo* other = FindSkill(skill.LearnSkill);
            // Shown counted from 1: a needed index of 2 reads "level 3".
            return fmt::format("{} needs {} at level {} first.", name, other ? other->Name() : "another skill",
                               needLevel + 1);
        }
    }
    return std::nullopt;
}

bool Progression::CanRaiseStats(std::span<const int32_t> amounts, int32_t freePoints)
{
    // Also guards first(StatCount) below, which is undefined on a shorter span. Further amounts
    // are ignored.
    if (amounts.size() < StatCount)
        return false;
    // 64 bits, because two amounts of 2,000,000,000 would already overflow 32 and could slip under
    // freePoints.
    int64_t sum = 0;
    for (const int32_t amount : amounts.first(StatCount)) {
        if (amount < 0)
            return false;
        sum += amount;
    }
    return sum > 0 && sum <= freePoints;
}

std::string Progression::LearnRefusalLine(int32_t result, const SkillInfo* skill)
{
    const std::string_view why = Entry(LearnText, result);
    return fmt::format("Can't learn {}: {}.", skill ? skill->Name() : "that skill", why.empty() ? "not possible" : why);
}

std::string Progression::LearnedLine(const SkillInfo* skill)
{
    return "You learned " + (skill ? skill->Name() : std::string("a new skill")) + ".";
}

std::string Progression::UpgradeRefusalLine(int32_t result)
{
    const std::string_view why = Entry(SkillLearnText, result);
    // A result without a text shows its number instead.
    return why.empty() ? fmt::format("Can't upgrade: refused ({}).", result) : fmt::format("Can't upgrade: {}.", why);
}

std::string Progression::AppliedStatsLine(int32_t sum)
{
    if (sum == 0)
        return "Could not spend those stat points.";
    return fmt::format("Applied {} stat point{}.", sum, sum == 1 ? "" : "s");
}

std::string_view Progression::SchoolName(int32_t school)
{
    return school >= 0 && school < static_cast<int32_t>(SchoolNames.size()) ? SchoolNames[static_cast<size_t>(school)]
                                                                            : "";
}

void Progression::ApplyLevelUp(PlayerState& player, int32_t level, int32_t statPoints, int32_t skillPoints)
{
    // Runs before Level and ExpMax are overwritten, since it needs the old ones: 120 of 100
    // experience carries 20 over. A repeated call with the same level subtracts nothing.
    if (level > player.Level && player.ExpMax > 0)
        player.ExpNow = std::max<int64_t>(0, player.ExpNow - player.ExpMax);
    // Without a positive value for the new level the old ExpMax stays.
    if (const int64_t next = GameData::LevelUpExp(level, player.ClassIndex); next > 0)
        player.ExpMax = next;
    player.Level = level;
    player.HpNow = player.HpMax;
    player.MpNow = player.MpMax;
    player.SpNow = player.SpMax;
    // The points are new totals, not amounts to add.
    player.StatPoints = statPoints;
    player.SkillPoints = skillPoints;
}

bool Progression::ApplyLearned(PlayerState& player, const SkillInfo* skill)
{
    // Refusing a skill already held prevents a duplicate and keeps its level from restarting at 0.
    if (!skill || player.FindSkill(skill->Id()))
        return false;
    player.Skills.push_back({skill, 0});
    return true;
}

// Sets the level of a held skill, or adds the skill when it is missing. The second value returned
// is true only when it was added.
Progression::SkillUp Progression::ApplySkillUp(PlayerState& player, uint32_t skillId, int32_t level)
{
    for (LearnedSkill& learned : player.Skills)
        if (learned.Info && learned.Info->Id() == skillId) {
            learned.Level = level;
            return {learned.Info, false};
        }
    const SkillInfo* skill = FindSkill(skillId);
    if (skill)
        player.Skills.push_back({skill, level});
    // An unknown id adds nothing and returns a null skill with false.
    return {skill, skill != nullptr};
}

int32_t Progression::ApplyStatsRaised(PlayerState& player, std::span<const uint16_t, StatCount> amounts,
                                      int32_t freePoints)
{
    int32_t sum = 0;
    for (size_t i = 0; i < StatCount; ++i) {
        player.Stats[i] += amounts[i];
        sum += amounts[i];
    }
    // Takes the remaining total as given instead of subtracting the sum, so the two need not
    // agree.
    player.StatPoints = freePoints;
    return sum;
}

} // namespace qel
