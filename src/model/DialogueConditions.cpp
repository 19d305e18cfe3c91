/*
 * Decides whether a condition lets the player through, and picks a dialogue's case by it. Passes
 * makes its tests in turn and stops at the first that fails: class, school, level, the alignment
 * values, the things the client cannot know, and last the quests, items, skills, money and party
 * in PassesWithState. CaseFor runs Passes over the cases in order and stops at the first success,
 * so the order of the cases is their priority.
 */
#include "model/DialogueConditions.h"

#include "gamedata/SkillInfo.h"
#include "model/PlayerState.h"

#include <algorithm>

namespace qel::DialogueConditions {
namespace {

/// The level test reads the sign codes the other way round from the value tests; codes outside 1..6 test nothing.
bool LevelPasses(uint32_t sign, int32_t playerLevel, int32_t level)
{
    // Code 2 means below here but above in NumericCompare: with level 10, a player of level 9
    // passes. An unknown code passes here and fails there, so the two switches cannot be merged.
    switch (sign) {
    case 1:
        return playerLevel == level;
    case 2:
        return playerLevel < level;
    case 3:
        return playerLevel <= level;
    case 4:
        return playerLevel > level;
    case 5:
        return playerLevel >= level;
    case 6:
        return playerLevel != level;
    default:
        return true;
    }
}

bool HasQuest(const PlayerState& player, uint32_t id)
{
    // Finished quests match as well, so a quest listed in DisQuests blocks the player both while
    // it runs and after it is done.
    return std::ranges::any_of(player.Quests, [&](const QuestEntry& q) { return q.Id == id; });
}

bool HasDoneQuest(const PlayerState& player, uint32_t id)
{
    return std::ranges::any_of(player.Quests, [&](const QuestEntry& q) { return q.Id == id && q.Done; });
}

bool PassesWithState(const NpcTalk::Condition& c, const PlayerState& player)
{
    // Needs the quest unfinished and at exactly this step: a condition for step 2 fails for a
    // player already on step 3.
    if (c.QuestNid != NpcTalk::None) {
        const auto quest =
            std::ranges::find_if(player.Quests, [&](const QuestEntry& q) { return q.Id == c.QuestNid && !q.Done; });
        if (quest == player.Quests.end() || quest->Step != static_cast<int64_t>(c.QuestStep))
            return false;
    }
    // One entry with the id is enough; its Count is not looked at.
    for (const uint32_t id : c.HaveItems)
        if (std::ranges::none_of(player.Inventory, [&](const auto& item) { return item && item->Id == id; }))
            return false;
    for (const auto& need : c.Skills) {
        const LearnedSkill* skill = player.FindSkill(need.Id);
        if (!skill || skill->Level < need.Level)
            return false;
    }
    for (const uint32_t id : c.CompleteQuests)
        if (!HasDoneQuest(player, id))
            return false;
    for (const uint32_t id : c.DisQuests)
        if (HasQuest(player, id))
            return false;
    for (const uint32_t id : c.DisSkills)
        if (player.FindSkill(id))
            return false;
    if (c.Money != 0 && player.Money < c.Money)
        return false;
    if (c.PartyNum != 0 && player.Party.size() < c.PartyNum)
        return false;
    return true;
}

} // namespace

bool NumericCompare(int64_t conditionValue, int64_t playerValue, uint32_t sign)
{
    // The player's value stands on the left: with sign 4 and a condition value of 100, a player at
    // 100 passes and one at 99 fails.
    switch (sign) {
    case 0:
        return true;
    case 1:
        return playerValue == conditionValue;
    case 2:
        return playerValue > conditionValue;
    case 3:
        return playerValue < conditionValue;
    case 4:
        return playerValue >= conditionValue;
    case 5:
        return playerValue <= conditionValue;
    default:
        return false;
    }
}

bool Passes(const NpcTalk::Condition* condition, int32_t level, int32_t classIndex, int32_t school,
            const PlayerState* player)
{
    // No condition means no restriction, so a case without one is the fallback, and cases placed
    // after it are not reached.
    if (!condition)
        return true;
    const NpcTalk::Condition& c = *condition;
    // Bit n of the mask admits class n: a mask of 6 admits classes 1 and 2 and refuses class 0,
    // while a mask of 0 admits all. The range test also keeps the shift below 32.
    if (classIndex >= 0 && classIndex <= 31 && c.ClassMask != 0 && ((c.ClassMask >> classIndex) & 1) == 0)
        return false;
    // A condition school above 2 leaves the school open.
    if (school >= 0 && c.School <= 2 && school != c.School)
        return false;
    if (!LevelPasses(c.SignLevel, level, c.Level))
        return false;
    if (player) {
        // The player state keeps no action-point value; the alignment stands in for it, as the PC client does.
        if (!NumericCompare(c.Elemental, player->Bright, c.SignElemental) ||
            !NumericCompare(c.ActionPoint, player->Bright, c.SignActionPoint))
            return false;
    } else if (c.SignElemental != 0 || c.SignActionPoint != 0) {
        // Without a state there is no alignment to compare, so a condition that sets either sign
        // is refused.
        return false;
    }
    // Buffs, VIP status and rebirths are not known to the client.
    if (c.Buffs > 0 || c.Vip != 0 || c.Reborn != 0)
        return false;
    if (player)
        return PassesWithState(c, *player);
    // Without a state, a needed quest, item, skill or finished quest counts as missing. DisQuests,
    // DisSkills, Money and PartyNum are not looked at on this path.
    return c.QuestNid == NpcTalk::None && c.HaveItems.empty() && c.Skills.empty() && c.CompleteQuests.empty();
}

const NpcTalk::Case* CaseFor(const NpcTalk::Dialogue* dialogue, int32_t level, int32_t classIndex, int32_t school,
                             const PlayerState* player)
{
    if (!dialogue)
        return nullptr;
    // The result points into the dialogue's own Cases, so it must not outlive the dialogue.
    for (const auto& c : dialogue->Cases)
        if (Passes(c.Cond.get(), level, classIndex, school, player))
            return &c;
    return nullptr;
}

} // namespace qel::DialogueConditions
