#include "screens/menu/QuestsScreen.h"
#include "LiveMenuRig.h"
#include "engine/widgets/Button.h"
#include "gamedata/QuestText.h"
#include "model/PlayerRecords.h"
#include "platform/Preferences.h"
#include "session/present/QuestsMenuPresenter.h"
#include "session/social/Quests.h"
#include "testbed/server/game/QuestDesk.h"
#include "view/hud/GameHud.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

constexpr uint32_t Harbor = testbed::QuestDesk::QuestId;
/// Quests the data lacks.
constexpr uint32_t Lost = 99, Old = 98;

class QuestsScreenTest : public test::LiveMenuRig {
protected:
    // The tracked quests are kept in preferences shared by the whole process. They are removed
    // before and after a test, or one test's tracker would show up in the next.
    QuestsScreenTest() { Preferences::Shared().Remove(Quests::TrackKey); }
    ~QuestsScreenTest() override { Preferences::Shared().Remove(Quests::TrackKey); }

    // Valid only while the Quests tab holds a QuestsScreen, as the cast isn't checked.
    QuestsScreen& screen() { return *static_cast<QuestsScreen*>(menu->ScreenOf(GameMenu::Tab::Quests)); }
    bool Picked(uint32_t id) { return screen().Selected() == id; }
    /// The harbour quest taken from its NPC, as the stand-in hands it out.
    void TakeHarbor()
    {
        const std::array<uint32_t, 1> starts{Harbor};
        Context().Get<Quests>().StartQuests(12, 3, starts);
        // The quest enters the state only with the server's answer, so returning sooner would
        // leave the list empty.
        ASSERT_TRUE(FramesUntil([&] { return !Context().State.Quests.empty(); }));
    }

    /// A finger drawn up (rise > 0, the list moves up) or down over a row, then time for the list to settle.
    void Swipe(std::string_view row, float rise)
    {
        const Vec2 from = driver.CentreOf(driver.Find(row));
        driver.Press(from);
        // Eight small moves with a frame between them make a drag. A single jump would give the
        // list no path to follow.
        for (int step = 1; step <= 8; ++step) {
            driver.MoveTo(from + Vec2{0, rise * step / 8});
            Frames();
        }
        driver.Release(from + Vec2{0, rise});
        Frames(90);
    }

    testbed::QuestDesk questDesk{field};
};

TEST_F(QuestsScreenTest, TheQuestsButtonListsBothSubListsAndTheActionsReachTheServer)
{
    TakeHarbor();
    Context().State.Quests.push_back({.Id = Lost});
    Context().State.Quests.push_back({.Id = Old, .Done = true});
    TapHudMenu(2);
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Quests);
    // The first on-going quest is picked, with the tracker off.
    EXPECT_TRUE(Picked(Harbor));
    EXPECT_TRUE(Exists("Q" + std::to_string(Lost)));
    EXPECT_FALSE(Exists("Q" + std::to_string(Old)));
    EXPECT_EQ(Text("Reg"), "Quest Registration : 0/5");
    EXPECT_EQ(InMenu("Track").FindChild("Text")->Get<TextLabel>()->Text(), "Show");
    Shot("menu-quests.png");

    Tap("Track");
    // The tracker's count, the label and the on-screen flag must agree after one tap.
    EXPECT_EQ(Context().Get<Quests>().QuestHelperCount(), 1);
    EXPECT_EQ(Text("Reg"), "Quest Registration : 1/5");
    EXPECT_TRUE(Context().Get<Quests>().IsQuestOnScreen(Harbor));

    Tap("Done");
    // The answer is waited for, because the refusal of an unfinished quest comes after the tap.
    EXPECT_TRUE(FramesUntil([&] { return Says("Light the Harbor isn't finished yet."); }));

    // A quest without a text still shows its blocks, and its actions.
    Tap("Q" + std::to_string(Lost));
    EXPECT_TRUE(Picked(Lost));
    EXPECT_TRUE(Exists("Quit"));
    Tap("Quit");
    // FindText throws when the text is absent, so no throw means that the question is on screen.
    // Nothing is given up until Yes is tapped.
    EXPECT_NO_THROW(driver.FindText("Give up quest"));
    Tap("Yes");
    EXPECT_TRUE(FramesUntil([&] { return field.Count(NetConstants::GctrlQuestProgGiveUp) == 1; }));

    // The completed list has no actions; the pick moves to its first quest and back again.
    Tap("TabDone");
    EXPECT_TRUE(Picked(Old));
    EXPECT_FALSE(Exists("Track"));
    EXPECT_EQ(InMenu("Q" + std::to_string(Old)).FindChild("Chk")->FindChild("V")->Get<TextLabel>()->Text(), "v");
    Tap("TabOn");
    EXPECT_TRUE(Picked(Harbor));
}

TEST_F(QuestsScreenTest, AQuestTheServerHandsOutShowsOnTheOpenScreen)
{
    TapHudMenu(2);
    ASSERT_TRUE(Exists("Empty"));
    // Taken before the quest arrives, so that the rise proves the open screen was built again
    // without a tap.
    const int builds = menu->Rebuilds();
    TakeHarbor();
    Frames(2);
    EXPECT_TRUE(Exists("Q" + std::to_string(Harbor)));
    EXPECT_TRUE(Exists("Track"));
    EXPECT_GT(menu->Rebuilds(), builds);
}

TEST_F(QuestsScreenTest, TheHeaderFollowsTheExperienceTheServerSendsWhileTheTabIsOpen)
{
    menu->Open(MenuTab::Quests);
    // The label is looked up once and read again after the message, so the header has to change in
    // place.
    const auto& sub = *menu->Object().FindDescendant("Sub")->Get<TextLabel>();
    Feed(testbed::wire::Message(NetConstants::GctrlUpdateExp, [](ByteWriter& w) { w.I64(12345); }));
    Frames();
    EXPECT_THAT(sub.Text(), testing::HasSubstr(" School · 12,345 / "));
    Shot("menu-quests-header.png");
}

TEST_F(QuestsScreenTest, AnEmptyListShowsItsLineAndDropsThePick)
{
    TakeHarbor();
    TapHudMenu(2);
    Tap("TabDone");
    EXPECT_EQ(Text("Empty"), "No completed tasks.");
    EXPECT_FALSE(Exists("QuestPane"));
    // 0 stands for no quest picked.
    EXPECT_EQ(screen().Selected(), 0u);
    // The state is emptied behind the menu's back; the tap on the other sub-list is what makes the
    // screen read it again.
    Context().State.Quests.clear();
    Tap("TabOn");
    EXPECT_EQ(Text("Empty"), "No quests yet. NPCs with a quest marker have work for you.");
}

TEST_F(QuestsScreenTest, AScrolledListKeepsItsPlaceAcrossARowTapAndAnEmptySubListBringsItToTheTop)
{
    // Twelve rows in a list that shows nine and a half; the screen's widgets outlive every build that made them.
    for (uint32_t id = 200; id < 212; ++id)
        Context().State.Quests.push_back({.Id = id});
    TapHudMenu(2);
    RectTransform& list = *InMenu("Q200").Get<RectTransform>()->ParentRect();
    Swipe("Q205", 150); // the fling settles and every later scroll report has been made
    const float scrolled = list.AnchoredPosition().y;
    // A row is 26 high, so the list has moved by more than one row, and keeping its place can be
    // told from starting at the top.
    ASSERT_GT(scrolled, 26);

    Tap("Q210");
    EXPECT_TRUE(Picked(210));
    // Looked up again because the tap builds the list anew, and the earlier reference belongs to
    // the former widgets.
    RectTransform& again = *InMenu("Q200").Get<RectTransform>()->ParentRect();
    EXPECT_NEAR(again.AnchoredPosition().y, scrolled, 0.5f);
    // Twelve rows are 312 high in a view of 248, so 64 is the furthest the list may be scrolled.
    EXPECT_LE(again.AnchoredPosition().y, 26 * 12 - 248.f);
    Swipe("Q208", -60);

    Tap("TabDone");
    Tap("TabOn");
    // The empty sub-list has no place to keep, so the long list starts over at 0.
    EXPECT_EQ(InMenu("Q200").Get<RectTransform>()->ParentRect()->AnchoredPosition().y, 0);
}

TEST_F(QuestsScreenTest, BetweenTwoLongSubListsTheScrolledPlaceCarriesOver)
{
    // Twelve quests in hand and twelve completed: the menu keeps the list's place for the same list spot.
    for (uint32_t id = 200; id < 212; ++id) {
        Context().State.Quests.push_back({.Id = id});
        // The completed ones get ids 300 to 311. With twelve rows on both sides the scroll range
        // is the same, and the place carries over unclamped.
        Context().State.Quests.push_back({.Id = id + 100, .Done = true});
    }
    TapHudMenu(2);
    Swipe("Q205", 150);
    const float scrolled = InMenu("Q200").Get<RectTransform>()->ParentRect()->AnchoredPosition().y;
    ASSERT_GT(scrolled, 26);
    Tap("TabDone");
    EXPECT_NEAR(InMenu("Q300").Get<RectTransform>()->ParentRect()->AnchoredPosition().y, scrolled, 0.5f);
    Tap("TabOn");
    EXPECT_NEAR(InMenu("Q200").Get<RectTransform>()->ParentRect()->AnchoredPosition().y, scrolled, 0.5f);
}

TEST(QuestsDetailText, StepsObjectivesKillsAndRewardsFollowTheQuestsProgress)
{
    QuestText text{
        .Title = "",
        .Comment = "  Light the\r lamps. \n",
        .GiftExp = 1234567,
        .GiftItems = {},
        .Steps = {{.Title = "Go", .Comment = "", .MobNeed = 0, .Objectives = {}},
                  {.Title = "Hunt", .Comment = " Kill <b>moths</b> ", .MobNeed = 3, .Objectives = {"Moths", "Lamp"}},
                  {.Title = "Back", .Comment = "", .MobNeed = 0, .Objectives = {}}}};
    // Step counts from 0, so 1 is "Hunt". The negative kill count must be shown as 0, giving
    // [0/3].
    const QuestEntry hunting{.Id = Lost, .Step = 1, .Kills = -2, .Done = false, .QuestItems = 2};
    const std::string hunt = QuestsMenuPresenter::DetailText(hunting, &text);
    // Data text is shown as it is, trimmed and without carriage returns.
    EXPECT_NE(hunt.find("Light the lamps."), std::string::npos) << hunt;
    // The "<" of the data is swapped for another character, so its tags are read as text and not
    // as markup.
    EXPECT_NE(hunt.find("Kill \uE03Cb>moths\uE03C/b>"), std::string::npos) << hunt;
    // One colour marks steps passed, another the current step, and a third those ahead. Objectives
    // stand under the current step, with the kill count after the last of them.
    EXPECT_NE(hunt.find("\n<color=#6E6A62>Go</color>\n<color=#E8C26A>Hunt</color>\n<color=#F2EBDD>+Moths</color>"
                        "\n<color=#F2EBDD>+Lamp</color> <color=#F2EBDD>[0/3]</color>\n<color=#F2EBDD>Back</color>"),
              std::string::npos)
        << hunt;
    EXPECT_NE(hunt.find("Quest Items</color>  <color=#F2EBDD>x2</color>"), std::string::npos);
    EXPECT_NE(hunt.find("Experience : 1,234,567"), std::string::npos);

    struct Case {
        int32_t step;
        bool done;
        std::string_view steps;
        bool completed;
    };
    // Step -1 leaves every step ahead, and 3, past the last index, leaves every step passed. A
    // done quest has its steps passed even at step 1, but "Completed" appears here only with step
    // 5.
    for (const Case& c : {Case{-1, false, "#F2EBDD>Go</color>\n<color=#F2EBDD>Hunt", false},
                          Case{3, false, "#6E6A62>Go</color>\n<color=#6E6A62>Hunt", false},
                          Case{1, true, "#6E6A62>Go</color>\n<color=#6E6A62>Hunt</color>\n", false},
                          Case{5, true, "#6E6A62>Back", true}}) {
        const std::string out = QuestsMenuPresenter::DetailText({.Id = Lost, .Step = c.step, .Done = c.done}, &text);
        EXPECT_NE(out.find(c.steps), std::string::npos) << c.step << out;
        // None of these cases has a current step to work on, so objectives must not appear.
        EXPECT_EQ(out.find("+Moths"), std::string::npos) << c.step;
        EXPECT_EQ(out.find("Completed</color>") != std::string::npos, c.completed) << c.step;
    }

    // Without a text the blocks keep their headings, with a line in place of the details.
    const std::string none = QuestsMenuPresenter::DetailText({.Id = Lost, .Done = true}, nullptr);
    EXPECT_NE(none.find("No details for this quest.\n\n<color=#E8C26A>Details</color>\n<color=#9C9484>Completed"),
              std::string::npos);
    // Nothing follows the reward heading when there is no text to take rewards from.
    EXPECT_TRUE(none.ends_with("Mission Reward.</color>")) << none;
}

} // namespace
} // namespace qel
