/*
 * Checks which dialogue conditions let a player through and which case of a dialogue is then
 * chosen. Most tests build a condition with one or two fields set and leave the rest at their
 * defaults, so a failure points at the field named. Passes takes level, class and school apart
 * from the player state, which may be null; CaseFor takes the same values and picks among the
 * cases of a dialogue.
 */
#include "model/DialogueConditions.h"

#include "gamedata/SkillInfo.h"
#include "model/PlayerState.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using DialogueConditions::CaseFor;
using DialogueConditions::NumericCompare;
using DialogueConditions::Passes;

// Takes level, class and school from the same state that is passed along, so the two cannot
// disagree. Tests that need them to differ call Passes directly.
bool PassesFor(const NpcTalk::Condition& c, const PlayerState& player)
{
    return Passes(&c, player.Level, player.ClassIndex, player.School, &player);
}

TEST(DialogueConditions, ClassSchoolAndLevel)
{
    PlayerState player;
    player.Level = 29;
    player.ClassIndex = 3;
    player.School = 0;
    EXPECT_TRUE(PassesFor({.ClassMask = 0}, player));
    // The mask has one bit per class index: class 3 is 1 << 3 = 0x0008, while 0x0004 is class 2. A
    // mask of 0 admits this player as well.
    EXPECT_TRUE(PassesFor({.ClassMask = 0x0008}, player));
    EXPECT_FALSE(PassesFor({.ClassMask = 0x0004}, player));
    EXPECT_TRUE(PassesFor({.School = 3}, player));
    EXPECT_FALSE(PassesFor({.School = 2}, player));
    const NpcTalk::Condition school2{.School = 2};
    // The same condition turned away school 0 above. A school of -1, which is what PlayerState
    // starts with, passes it.
    EXPECT_TRUE(Passes(&school2, 29, 3, -1, &player));
    // Level sign 2 asks for a level below the one given: 29 passes against 30, and 30 does not. An
    // unknown level sign such as 7 lets the player through.
    EXPECT_TRUE(PassesFor({.SignLevel = 2, .Level = 30}, player));
    player.Level = 30;
    EXPECT_FALSE(PassesFor({.SignLevel = 2, .Level = 30}, player));
    EXPECT_TRUE(PassesFor({.SignLevel = 7, .Level = 99}, player));
    EXPECT_TRUE(Passes(nullptr, 0, 0, 0, nullptr));
}

TEST(DialogueConditions, ValueSigns)
{
    struct Case {
        uint32_t Sign;
        int64_t Player;
        bool Expected;
    };
    // Here sign 2 asks for a player value above the required 30, the opposite direction to level
    // sign 2. An unknown sign such as 9 fails here, where an unknown level sign passes.
    for (const auto& c : std::vector<Case>{{0, 1, true},
                                           {1, 30, true},
                                           {1, 31, false},
                                           {2, 31, true},
                                           {2, 30, false},
                                           {3, 29, true},
                                           {4, 30, true},
                                           {5, 30, true},
                                           {5, 31, false},
                                           {6, 30, false},
                                           {9, 30, false}})
        EXPECT_EQ(NumericCompare(30, c.Player, c.Sign), c.Expected) << c.Sign << " " << c.Player;
    PlayerState player;
    // Bright goes by the value signs, not the level ones: 31 is above 30 and passes, 30 itself
    // does not.
    player.Bright = 31;
    EXPECT_TRUE(PassesFor({.SignElemental = 2, .Elemental = 30}, player));
    player.Bright = 30;
    EXPECT_FALSE(PassesFor({.SignElemental = 2, .Elemental = 30}, player));
}

TEST(DialogueConditions, QuestsItemsSkillsMoneyAndParty)
{
    PlayerState player;
    const SkillInfo skill{.MainId = 4};
    player.Skills = {{.Info = &skill, .Level = 3}};
    player.Quests = {{.Id = 12, .Step = 1}, {.Id = 13, .Done = true}};
    player.Inventory = {std::make_shared<InvItem>(InvItem{.Id = 77})};
    player.Money = 500;

    // The step must match the one the player is on, and a finished quest is on no step. DisQuests
    // refuses a quest whether running or finished; CompleteQuests accepts it only when finished.
    EXPECT_FALSE(PassesFor({.QuestNid = 12, .QuestStep = 2}, player));
    EXPECT_TRUE(PassesFor({.QuestNid = 12, .QuestStep = 1}, player));
    EXPECT_FALSE(PassesFor({.QuestNid = 13, .QuestStep = 0}, player));
    EXPECT_FALSE(PassesFor({.DisQuests = {12}}, player));
    EXPECT_FALSE(PassesFor({.DisQuests = {13}}, player));
    EXPECT_TRUE(PassesFor({.CompleteQuests = {13}}, player));
    EXPECT_FALSE(PassesFor({.CompleteQuests = {12}}, player));
    EXPECT_TRUE(PassesFor({.HaveItems = {77}}, player));
    EXPECT_FALSE(PassesFor({.HaveItems = {78}}, player));
    // The pair is a skill's id and the lowest level that will do: level 3 meets 3 but not 4.
    EXPECT_TRUE(PassesFor({.Skills = {{4, 3}}}, player));
    EXPECT_FALSE(PassesFor({.Skills = {{4, 4}}}, player));
    EXPECT_FALSE(PassesFor({.DisSkills = {4}}, player));
    EXPECT_FALSE(PassesFor({.Money = 501}, player));
    EXPECT_FALSE(PassesFor({.PartyNum = 1}, player));
    EXPECT_FALSE(PassesFor({.Vip = 1}, player));
    EXPECT_FALSE(PassesFor({.Buffs = 1}, player));

    // Without a state, only conditions that need none can pass.
    const NpcTalk::Condition excludes{.DisQuests = {12}};
    const NpcTalk::Condition needsItem{.HaveItems = {77}};
    EXPECT_TRUE(Passes(&excludes, 1, 0, 0, nullptr));
    EXPECT_FALSE(Passes(&needsItem, 1, 0, 0, nullptr));
}

TEST(DialogueConditions, TheEarliestPassingCaseWins)
{
    NpcTalk::Dialogue dialogue;
    dialogue.Cases.resize(3);
    dialogue.Cases[0].Cond = std::make_unique<NpcTalk::Condition>(NpcTalk::Condition{.SignLevel = 5, .Level = 50});
    dialogue.Cases[1].Text = "general";
    dialogue.Cases[2].Cond = std::make_unique<NpcTalk::Condition>(NpcTalk::Condition{.SignLevel = 1, .Level = 10});
    PlayerState player;
    player.Level = 10;
    // Case 0 fails for level 10. Case 1 has no condition and so passes, which settles the choice
    // before case 2 is of any interest.
    EXPECT_EQ(CaseFor(&dialogue, 10, 0, 0, &player)->Text, "general");
    EXPECT_EQ(CaseFor(nullptr, 10, 0, 0, &player), nullptr);
}

} // namespace
} // namespace qel
