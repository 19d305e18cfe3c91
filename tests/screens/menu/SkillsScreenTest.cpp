/*
 * Drives the skills tab of the in-game menu against a small skill pack, then checks the
 * presenter's rules on their own. The fixture writes the pack, resets the cached data and gives
 * the player two learned skills. Tests then tap through the menu and read labels, or wait for
 * requests to reach the field server. Others feed server messages in and look for the change on
 * the open screen. The last test calls the presenter's static functions on hand-built structs and
 * needs no pack or menu.
 */
#include "screens/menu/SkillsScreen.h"
#include "LiveMenuRig.h"
#include "data/AssetPaths.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "gamedata/GameData.h"
#include "model/CombatRatings.h"
#include "platform/Files.h"
#include "session/present/SkillsMenuPresenter.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/hud/MenuIconSheets.h"
#include "testbed/pack/tables/SkillWriter.h"
#include "view/kit/IconAtlas.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

/// Class 1's first category is main id 4. Learning needs level 5 + 2 x step, one point and POW 10 + step.
/// Every skill of the pack is one that is listed only once learned.
class SkillsScreenTest : public test::LiveMenuRig {
protected:
    SkillsScreenTest()
    {
        // Slash stands before Guard although its sub id is higher, so the order the rows show
        // cannot come from the order in the file.
        const std::vector<testbed::PracticeSkill> skills = {
            {.Main = 4, .Sub = 2, .Name = "Slash", .Grade = 1, .IconX = 1, .IconY = 2},
            {.Main = 4, .Sub = 1, .Name = "Guard", .Grade = 1, .Role = 1},
            {.Main = 4, .Sub = 3, .Name = "Rend", .Grade = 2},
            // Another class's skill and another category's are not listed.
            {.Main = 4, .Sub = 4, .Name = "Other", .LearnClass = 0x10},
            {.Main = 5, .Sub = 1, .Name = "Shot"},
        };
        Files::Write(pack.data.Path() / "Data" / "glogic" / "skill.ssf",
                     testbed::PcContainer("SKILL", 515, testbed::SkillBody(skills),
                                          &testbed::PackKeys::Standard().GetTable("V2021_1913_RYOZP_H4_BuildCh")));
        // The skills' icon sheet, which the skill records name.
        testbed::MenuIconSheets::Write(pack.data.Path());
        // Both resets must follow the writes and come before the first Find, so that the lookups
        // below read the new pack and not data cached earlier.
        AssetPaths::Reset();
        GameData::Reset();
        auto& state = Context().State;
        state.ClassIndex = 1;
        state.Level = 20;
        state.SkillPoints = 4;
        // Levels are stored from zero: 1 here is shown as Lv. 2, and 0 as Lv. 1.
        state.Skills = {{.Info = Find(4, 2), .Level = 1}, {.Info = Find(4, 1), .Level = 0}};
    }
    // The main id fills the low 16 bits and the sub id the high ones: Id(4, 2) is 0x20004.
    // Requests and server messages carry a skill in the same form.
    static uint32_t Id(uint32_t main, uint32_t sub) { return main | sub << 16; }
    static const SkillInfo* Find(uint32_t main, uint32_t sub)
    {
        const auto* skills = GameData::Skills();
        // Points into the GameData table, so the result must not be kept across a GameData::Reset.
        // Null when the table did not load or lacks the skill.
        return skills && skills->contains(Id(main, sub)) ? &skills->at(Id(main, sub)) : nullptr;
    }
    std::string RowText(int row, std::string_view child)
    {
        return InMenu("Skill" + std::to_string(row)).FindChild(child)->Get<TextLabel>()->Text();
    }
};

TEST_F(SkillsScreenTest, TheTreeListsTheClassesCategoryAndTheSelectedSkillGoesOnATray)
{
    // Stops here if the pack was not read, before a null Info reaches the screen.
    ASSERT_NE(Context().State.Skills[0].Info, nullptr);
    ASSERT_NE(Context().State.Skills[1].Info, nullptr);
    TapHudMenu(0);
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Skills);
    // By grade, then sub id; the practice pack's text table names the first of them.
    EXPECT_EQ(RowText(0, "Name"), "[Cleave] Rank. 1 | (Passive)");
    // This skill's name has no text in the table, so its key is shown instead.
    EXPECT_EQ(RowText(1, "Name"), "[SN_004_002] Rank. 1");
    // Not learned yet: not listed.
    EXPECT_EQ(menu->Content().Object().FindDescendant("Skill2"), nullptr);
    // Stored level 1 makes the next step 2, which needs level 5 + 2 x 2 = 9. Guard, stored at 0,
    // needs 5 + 2 x 1 = 7.
    EXPECT_EQ(RowText(1, "Need"), "Lv. 2 / 9   Need Lv.9 · SP 1");
    EXPECT_EQ(RowText(0, "Need"), "Lv. 1 / 9   Need Lv.7 · SP 1");

    // A passive skill cannot go on a tray.
    EXPECT_FALSE(Exists("QuickHint"));
    driver.Tap(InMenu("Skill1"));
    Frames();
    EXPECT_EQ(Text("QuickHint"), "Set → SN_004_002");
    // The picked skill's picture stands in the panel beside its name.
    const SceneObject* icon = InMenu("Big").FindChild("Icon");
    ASSERT_NE(icon, nullptr);
    // Checked before the comparison, since two null sprites would also be equal.
    EXPECT_NE(icon->Get<ImageWidget>()->GetSprite(), nullptr);
    EXPECT_EQ(icon->Get<ImageWidget>()->GetSprite(), IconAtlas::ForSkill(Find(4, 2)));
    Tap("Tray1");
    EXPECT_TRUE(Exists("Q19"));
    EXPECT_EQ(Text("Qn19"), "0");
    Tap("Set13");
    ASSERT_TRUE(FramesUntil([&] { return field.Count(NetConstants::GctrlReqSkillQSet) == 1; }));
    const testbed::wire::Request set = field.Requests().back();
    // The slot number runs on across the trays: the request carries 13, not a place within the
    // second tray.
    EXPECT_EQ(set.U16(0), 13);
    EXPECT_EQ(set.U32(2), Id(4, 2));
    Shot("menu-skills.png");

    Tap("SkillCat2");
    EXPECT_EQ(Text("Empty"), "No INT skills for your class.");
}

TEST_F(SkillsScreenTest, ThePlusAsksThenRaisesThroughTheSessionAndTheSkillGoesOnATray)
{
    auto& state = Context().State;
    // Step 2 needs POW 10 + 2 = 12, so 30 is enough; level 20 and four points from the fixture
    // meet the other needs.
    state.Stats.fill(30);
    TapHudMenu(0);
    SceneObject& up = *InMenu("Skill1").FindChild("Up");
    ASSERT_NE(up.Get<Button>(), nullptr);
    // A no sends nothing.
    driver.Tap(up);
    Frames();
    // FindText throws when the text is not on screen. Stored level 1 is shown as 2, so the
    // question offers 3.
    EXPECT_NO_THROW(driver.FindText("Do you want to upgrade SN_004_002 to Lv 3?\nCost: 1 skill point."));
    Tap("No");
    EXPECT_EQ(field.Count(NetConstants::GctrlReqSkillUp), 0);

    driver.Tap(*InMenu("Skill1").FindChild("Up"));
    Frames();
    Tap("Yes");
    ASSERT_TRUE(FramesUntil([&] { return field.Count(NetConstants::GctrlReqSkillUp) == 1; }));
    EXPECT_EQ(field.Requests().back().U32(0), Id(4, 2));
    // The tray takes the raised skill.
    driver.Tap(InMenu("Skill1"));
    Frames();
    Tap("Set0");
    ASSERT_TRUE(FramesUntil([&] { return field.Count(NetConstants::GctrlReqSkillQSet) == 1; }));
    EXPECT_EQ(field.Requests().back().U32(2), Id(4, 2));

    Shot("menu-skills-raise.png");
}

TEST_F(SkillsScreenTest, TheServersSkillPointsAndQuickSlotsShowOnTheOpenScreen)
{
    auto& state = Context().State;
    state.Stats.fill(30);
    state.SkillPoints = 0;
    TapHudMenu(0);
    // Without points the plus still stands in the row but has no Button, so the child is found and
    // only its component is null.
    EXPECT_EQ(InMenu("Skill1").FindChild("Up")->Get<Button>(), nullptr);
    EXPECT_EQ(InMenu("Q3").FindChild("Icon"), nullptr);

    Feed(testbed::wire::Message(NetConstants::GctrlUpdateSkp, [](ByteWriter& w) { w.U32(2); }));
    Frames(2);
    EXPECT_NE(InMenu("Skill1").FindChild("Up")->Get<Button>(), nullptr);
    // Slot first, then the packed skill id, as in the request that sets a slot.
    Feed(testbed::wire::Message(NetConstants::GctrlReqSkillQFb, [](ByteWriter& w) { w.U16(3).U32(Id(4, 2)); }));
    Frames(2);
    EXPECT_NE(InMenu("Q3").FindChild("Icon"), nullptr);
}

TEST(SkillsScreenRules, TreeBeginningsNeedsAndQuestions)
{
    EXPECT_EQ(SkillsMenuPresenter::SkillMidBegin(0), 0);
    EXPECT_EQ(SkillsMenuPresenter::SkillMidBegin(6), 0);
    EXPECT_EQ(SkillsMenuPresenter::SkillMidBegin(4), 30);
    EXPECT_EQ(SkillsMenuPresenter::SkillMidBegin(5), 30);
    EXPECT_EQ(SkillsMenuPresenter::SkillMidBegin(15), 56);
    EXPECT_EQ(SkillsMenuPresenter::SkillMidBegin(16), 0);

    SkillInfo skill;
    skill.MainId = 4;
    skill.MaxLevel = 9;
    skill.LearnSkp.fill(2);
    // Index 8 is the price of the ninth level. A skill stored at 7 is shown as 8 and pays this 1
    // next, not the 2 of the other steps.
    skill.LearnSkp[8] = 1;
    skill.LearnLevels.fill(0);
    PlayerState state;
    state.SkillPoints = 5;
    const LearnedSkill eighth{.Info = &skill, .Level = 7};
    const LearnedSkill ninth{.Info = &skill, .Level = 8};
    EXPECT_EQ(SkillsMenuPresenter::NeedLine(skill, &eighth), "Lv. 8 / 9   Point Needed: 1");
    EXPECT_EQ(SkillsMenuPresenter::NeedLine(skill, &ninth), "Lv. 9 / 9   Max Level");
    EXPECT_TRUE(SkillsMenuPresenter::CanRaiseTreeSkill(&skill, &eighth, state, nullptr));
    EXPECT_FALSE(SkillsMenuPresenter::CanRaiseTreeSkill(&skill, &ninth, state, nullptr));
    // Past nine levels the last step is the limit all the same.
    skill.MaxLevel = 12;
    EXPECT_FALSE(SkillsMenuPresenter::CanRaiseTreeSkill(&skill, &ninth, state, nullptr));
    // Unlearned and without a price: never.
    EXPECT_FALSE(SkillsMenuPresenter::CanRaiseTreeSkill(&skill, nullptr, state, nullptr));

    const auto one = SkillsMenuPresenter::RaiseQuestion(skill, &eighth);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->Title, "Upgrade skill");
    EXPECT_TRUE(one->Body.ends_with("to Lv 9?\nCost: 1 skill point."));
    // Stored level 0 pays LearnSkp[1], which is 2, so the question uses the plural.
    const LearnedSkill second{.Info = &skill, .Level = 0};
    EXPECT_TRUE(SkillsMenuPresenter::RaiseQuestion(skill, &second)->Body.ends_with("\nCost: 2 skill points."));
    // A skill not yet learned has no raise to ask about, so the result is empty.
    EXPECT_FALSE(SkillsMenuPresenter::RaiseQuestion(skill, nullptr));

    // Needs are met in order: level, points, stats, then the skill it builds on.
    skill.LearnLevels.fill(30);
    EXPECT_FALSE(SkillsMenuPresenter::MeetsLearnStep(skill, 0, state, nullptr));
    state.Level = 30;
    EXPECT_TRUE(SkillsMenuPresenter::MeetsLearnStep(skill, 0, state, nullptr));
    CombatRatings ratings;
    ratings.Stats = {5, 1, 1, 1, 1, 1};
    skill.LearnStats[0][0] = 6;
    EXPECT_FALSE(SkillsMenuPresenter::MeetsLearnStep(skill, 0, state, &ratings));
    // Exactly the needed value is enough: 5 fails against 6, and 6 passes.
    ratings.Stats[0] = 6;
    EXPECT_TRUE(SkillsMenuPresenter::MeetsLearnStep(skill, 0, state, &ratings));
    // Matched against the MainId of the learned skills. The player has none yet, so the step fails
    // until the entry for 77 is added below.
    skill.LearnSkill = 77;
    EXPECT_FALSE(SkillsMenuPresenter::MeetsLearnStep(skill, 0, state, &ratings));
    // Learned, it must stand at least at the step's level: one below is not enough, that level is.
    SkillInfo base;
    base.MainId = 77;
    skill.LearnSkillLevel[0] = 3;
    state.Skills = {{.Info = &base, .Level = 2}};
    EXPECT_FALSE(SkillsMenuPresenter::MeetsLearnStep(skill, 0, state, &ratings));
    state.Skills[0].Level = 3;
    EXPECT_TRUE(SkillsMenuPresenter::MeetsLearnStep(skill, 0, state, &ratings));
}

} // namespace
} // namespace qel
