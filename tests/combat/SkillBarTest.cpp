/*
 * Resolves what a skill bar slot holds, which skill automatic attack uses next, and how changes to
 * the item quick slots wait in line. Slots come from the player's saved quick slots once those
 * have arrived, and until then from the list of skills that can be animated. Automatic choice
 * walks the skills in order and takes the first that is learned, off cool-down, affordable and
 * supplied with ammunition. The queue is separate and needs no game data.
 */
#include "combat/SkillBar.h"

#include "combat/CooldownTable.h"
#include "combat/SkillExecution.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/SkillInfo.h"
#include "model/PlayerState.h"
#include "model/WornTable.h"
#include "tests/combat/CombatPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

class SkillBarTest : public test::CombatPack {
protected:
    SkillBarTest()
    {
        InstallItems({{.Main = 9, .Type = WornTable::ItemTypeBullet}});
        InstallSkills({{.Main = 1, .Role = 1},
                       {.Main = 2},
                       {.Main = 3},
                       {.Main = 4, .UseR = 9},
                       {.Main = 5, .AnimMain = -1},
                       {.Main = 6}});
        // Skill n ends up at index n - 1, which the expectations below use.
        for (uint16_t main = 1; main <= 6; ++main)
            _skills.push_back(GameData::FindSkill(main, 0));
    }
    SkillBar::Page Page(int tab = 0)
    {
        return {_player, tab, _skills, [](const SkillInfo& s) { return s.AniMain >= 0; }};
    }

    PlayerState _player;
    std::vector<const SkillInfo*> _skills;
};

TEST_F(SkillBarTest, QuickSlotsOfTheTabOrTheAnimatableFallback)
{
    ASSERT_THAT(_skills, testing::Each(testing::NotNull()));
    // Skill 5 has no clips, so the fallback list is 1, 2, 3, 4, 6 and its index 4 holds skill 6.
    // The passive skill does take a place here.
    EXPECT_EQ(SkillBar::SkillInSlot(Page(), 4), _skills[5]) << "the skill without clips is skipped";
    EXPECT_EQ(SkillBar::SkillInSlot(Page(), 5), nullptr);

    _player.HasQuickSlots = true;
    // Ten slots make a tab, so tab 3 slot 9 is 3 * 10 + 9 = 39, the last saved slot. Slots hold
    // the skill's main id.
    _player.SkillQuick[39] = 3;
    EXPECT_EQ(SkillBar::SkillInSlot(Page(3), 9), _skills[2]);
    _player.SkillQuick[0] = 1;
    EXPECT_EQ(SkillBar::SkillInSlot(Page(), 0), _skills[0]) << "the first slot of the first tab";
    // An empty saved slot stays empty; the fallback list is no longer consulted.
    EXPECT_EQ(SkillBar::SkillInSlot(Page(3), 8), nullptr);
    EXPECT_EQ(SkillBar::SkillInSlot(Page(4), 0), nullptr) << "past the last quick slot";
    EXPECT_EQ(SkillBar::SkillInSlot(Page(0), -1), nullptr);
}

TEST_F(SkillBarTest, AutoSkillTakesTheFirstReadyAttack)
{
    // The same skills aimed at enemies.
    std::vector<SkillInfo> attacks;
    for (const SkillInfo* skill : _skills) {
        attacks.push_back(*skill);
        attacks.back().ImpactSide = SkillExecution::SideEnemy;
    }
    _skills.clear();
    // Addresses are taken only once the vector is complete, because a later push_back could move
    // the elements and leave the pointers dangling.
    for (const SkillInfo& skill : attacks)
        _skills.push_back(&skill);
    _player.HpNow = _player.MpNow = 1000;
    WornTable worn;
    CooldownTable cool;
    // Captures by reference, so each call sees the current player, worn items and cool-downs; the
    // clock stays at 10.
    const auto choose = [&] { return SkillBar::AutoSkill(Page(), {_player, worn, cool, 10}); };
    EXPECT_EQ(choose(), nullptr) << "nothing learned";
    for (const SkillInfo* skill : _skills)
        _player.Skills.push_back({skill, 0});
    EXPECT_EQ(choose(), nullptr) << "the practice skills shoot bullets";
    worn.Set(static_cast<int>(WornSlot::Ammo), 9, 0, 0, std::nullopt);
    EXPECT_EQ(choose(), _skills[1]) << "the passive is skipped";
    // The delay runs until 15, so at 10 this skill is out and the search goes on to the others.
    cool.Start(_skills[1]->Id(), 5, 10);
    _player.MpNow = 0;
    EXPECT_EQ(choose(), nullptr) << "cooling down, then no MP for the rest";
    _player.MpNow = 1000;
    EXPECT_EQ(choose(), _skills[2]);
}

TEST(ActionQuickQueue, LaterSetsReplaceAndClearsForget)
{
    ActionQuickQueue queue;
    queue.Push({.Slot = 2, .ItemId = 10, .Previous = 1});
    queue.Push({.Slot = 3, .ItemId = 30, .Previous = 3});
    // Replaces the waiting change for slot 2 and goes to the back of the line, which is why slot 3
    // comes out first. It keeps the older previous item, 1, since 10 was never confirmed.
    queue.Push({.Slot = 2, .ItemId = 20, .Previous = 10});
    auto first = queue.Pop();
    EXPECT_EQ(first.Slot, 3);
    first = queue.Pop();
    EXPECT_EQ(first.ItemId, 20u);
    EXPECT_EQ(first.Previous, 1u) << "undoing restores what the slot held before either set";
    EXPECT_TRUE(queue.Empty());

    queue.Push({.Slot = 4, .ItemId = 40});
    queue.RemoveSlot(4);
    EXPECT_TRUE(queue.Empty());

    const ItemInfo potion{.ItemType = 2}, sword{.ItemType = 3};
    EXPECT_TRUE(ActionQuickQueue::CanActionQuick(&potion));
    EXPECT_FALSE(ActionQuickQueue::CanActionQuick(&sword));
    EXPECT_FALSE(ActionQuickQueue::CanActionQuick(nullptr));
}

} // namespace
} // namespace qel
