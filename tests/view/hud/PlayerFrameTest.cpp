/*
 * Feeds the player frame, the player's own nameplate and the buff row through their setters and
 * reads back label texts, fill fractions and colours. Most results are checked straight after the
 * call, with no frame between, because the setters rewrite the widgets themselves; portrait
 * retries and buff countdowns need frames or a tick. The fixture points the global data root at a
 * pack without icon sheets, so pictures start from their fallbacks, and BuffRowTest builds on the
 * same setup.
 */
#include "view/hud/PlayerFrame.h"
#include "view/hud/BuffRow.h"
#include "view/hud/GameHud.h"

#include "base/Time.h"
#include "data/AssetPaths.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/SkillInfo.h"
#include "testbed/driver/Driver.h"
#include "testbed/pack/hud/MenuIconSheets.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"
#include "view/kit/PcMenuIcons.h"
#include "view/kit/UiKit.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::MatchesRegex;

struct PlayerFrameTest : testing::Test {
    testbed::TempFolder data; // no PC sheets at all
    testbed::Driver driver;
    GameHud& hud = GameHud::Create();
    PlayerFrame& player = hud.Player();

    PlayerFrameTest()
    {
        // A pack is installed, but without the sheets.
        data.Write(Path("none") / "readme.txt", "");
        AssetPaths::SetDataRoot(data / "none");
    }
    // The data root is global. This body runs before the members are destroyed, so the root is
    // cleared while the temporary folder still exists.
    ~PlayerFrameTest() override { AssetPaths::SetDataRoot({}); }

    std::string Text(std::string_view path) const
    {
        SceneObject* at = &driver.Find("PlayerFrame");
        // Takes the path apart at each slash and searches below the widget found so far. For
        // "HP/Text" the parts are 0 to 2 and 3 to 7; start then becomes 8, past the length of 7,
        // and the loop ends. A path without a slash is one part.
        for (size_t start = 0; start <= path.size();) {
            const size_t end = std::min(path.find('/', start), path.size());
            at = at->FindDescendant(path.substr(start, end - start));
            start = end + 1;
        }
        return at->Get<TextLabel>()->Text();
    }
    // A bar shows its value by the right anchor of its Fill, so this is the filled fraction from 0
    // to 1.
    float Fill(std::string_view bar) const
    {
        return driver.Find("PlayerFrame")
            .FindDescendant(bar)
            ->FindDescendant("Fill")
            ->Get<RectTransform>()
            ->AnchorMax()
            .x;
    }

    /// A stand-in own nameplate: a name label and an HP bar under the HUD.
    void GiveOwnPlate()
    {
        // Call this before the setters whose effect on the plate is to be checked, since they
        // write to whatever hud.OwnPlate holds at that time.
        RectTransform& root = UiKit::Rect("OwnPlate", hud.SafeRoot());
        hud.OwnPlate.Root = root;
        hud.OwnPlate.Name = UiKit::Label(root, "Name", "", 8, Color::White);
        UiKit::Bar bar = UiKit::MakeBar(root, "Hp", {.Fill = GameHud::HeadHp, .Back = GameHud::HeadHpBack});
        hud.OwnPlate.Hp = *bar.Root;
        hud.OwnPlate.HpFill = *bar.Fill;
        hud.OwnPlate.HpBack = *bar.Root->Object().FindDescendant("Back")->Get<ImageWidget>();
    }
};

TEST_F(PlayerFrameTest, GaugesShowTheirValues)
{
    // Level 0 is shown as 1, the lowest level the label gives.
    player.SetLevel(0);
    EXPECT_EQ(Text("Level/Text"), "Lv. <color=#EBC84A>1</color>");
    player.SetLevel(57);
    EXPECT_EQ(Text("Level/Text"), "Lv. <color=#EBC84A>57</color>");

    GiveOwnPlate();
    // The maximum is exactly twice the value, so both bars must stand at one half.
    player.SetHp(1234567, 2469134);
    EXPECT_EQ(Text("HP/Text"), "1,234,567");
    EXPECT_FLOAT_EQ(Fill("HP"), 0.5f);
    EXPECT_FLOAT_EQ(hud.OwnPlate.HpFill->Layout().AnchorMax().x, 0.5f);
    player.SetHp(5, 0); // no maximum: empty bars, the value still shown
    EXPECT_EQ(Text("HP/Text"), "5");
    EXPECT_EQ(Fill("HP"), 0);
    EXPECT_EQ(hud.OwnPlate.HpFill->Layout().AnchorMax().x, 0);

    EXPECT_EQ(Text("SP/Text"), "");
    EXPECT_EQ(Text("EXP/Text"), "0%");
    // Fractions above 1 are cut to 1 in the text as well as in the bar.
    player.SetExp(1.5f);
    EXPECT_EQ(Text("EXP/Text"), "100%");
    EXPECT_EQ(Fill("EXP"), 1);
    // 12.3456 percent rounds to two decimals, 12.35; whole values such as 0% and 100% carry none.
    player.SetExp(0.123456f);
    EXPECT_EQ(Text("EXP/Text"), "12.35%");
    player.SetMp(3, 4);
    EXPECT_FLOAT_EQ(Fill("MP"), 0.75f);
}

TEST_F(PlayerFrameTest, NamesFromPlayersCannotRestyleTheLabels)
{
    GiveOwnPlate();
    // The tags are left unclosed on purpose of the check: an opening tag alone would already
    // restyle the rest of a label.
    player.SetPlayer("<size=40><color=#FF0000>Bob", 1, "<b>Sacred Gate", 3);
    for (const std::string& shown : {Text("Name"), hud.OwnPlate.Name->Text(), Text("Sub")}) {
        EXPECT_THAT(shown, testing::Not(testing::HasSubstr("<size"))) << shown;
        EXPECT_THAT(shown, testing::Not(testing::HasSubstr("<color"))) << shown;
        EXPECT_THAT(shown, testing::Not(testing::HasSubstr("<b>"))) << shown;
    }
    EXPECT_THAT(Text("Sub"), testing::StartsWith("Swordsman · "));
    // The tag in front of the school's name does not keep it from being recognised.
    EXPECT_EQ(player.SchoolIndex(), 0);
}

TEST_F(PlayerFrameTest, SchoolsByName)
{
    // Matching ignores case and accepts a key word inside a longer name. "Sacred Phoenix" fits
    // both 0 and 2, and the lower index wins.
    const std::pair<std::string_view, int> cases[] = {{"", -1},       {"Sacred Gate", 0},    {"the mystic order", 1},
                                                      {"PHOENIX", 2}, {"Sacred Phoenix", 0}, {"None", -1}};
    for (const auto& [school, index] : cases)
        EXPECT_EQ(PlayerFrame::ParseSchoolIndex(school), index) << school;
}

TEST_F(PlayerFrameTest, OwnNameColourFollowsPartyThenPk)
{
    GiveOwnPlate();
    const Color pk{0.9f, 0.2f, 0.2f, 1};
    player.SetOwnParty(true);
    // The PK colour is stored although the party colour hides it, so it appears below as soon as
    // the party ends, without being set again.
    player.SetOwnPkNameColor(pk);
    EXPECT_EQ(hud.OwnPlate.Name->GetColor(), GameHud::PartyName);
    player.SetOwnParty(false);
    EXPECT_EQ(hud.OwnPlate.Name->GetColor(), pk);
    // Color::Clear stands for no PK colour and brings back the normal text colour.
    player.SetOwnPkNameColor(Color::Clear);
    EXPECT_EQ(hud.OwnPlate.Name->GetColor(), UiKit::TextMain);

    player.SetDuelBars(true);
    EXPECT_EQ(hud.OwnPlate.HpFill->GetColor(), UiKit::Hp);
    EXPECT_EQ(hud.OwnPlate.HpBack->GetColor(), UiKit::HpBack);
    player.SetDuelBars(false);
    EXPECT_EQ(hud.OwnPlate.HpFill->GetColor(), GameHud::HeadHp);
}

TEST_F(PlayerFrameTest, ClockLineAndStatusStrip)
{
    TextLabel& clock = *driver.Find("Clock").Get<TextLabel>();
    // A plain field that redraws nothing by itself; the SetPeriod call after it rebuilds the line
    // and picks the label up.
    hud.ServerLabel = "Iron Vale";
    player.SetPeriod("Night");
    // Date and time come from the running clock, so only their shape can be matched.
    EXPECT_THAT(
        clock.Text(),
        MatchesRegex(
            R"(^<size=6><color=#A89F8A>Night</color></size>  [0-9][0-9]/[0-9][0-9] [0-9][0-9]:[0-9][0-9]  Iron Vale$)"));
    player.SetWeather("Rain");
    EXPECT_THAT(clock.Text(), testing::StartsWith("<size=6><color=#A89F8A>Night · Rain</color></size>  "));
    // With one part empty the dot between period and weather goes too; with both empty the whole
    // coloured prefix is dropped.
    player.SetPeriod("");
    EXPECT_THAT(clock.Text(), testing::StartsWith("<size=6><color=#A89F8A>Rain</color></size>  "));
    player.SetWeather("");
    EXPECT_THAT(clock.Text(), MatchesRegex(R"(^[0-9][0-9]/[0-9][0-9] [0-9][0-9]:[0-9][0-9]  Iron Vale$)"));

    SceneObject& strip = *hud.SafeRoot().Object().FindDescendant("StatusStrip");
    EXPECT_FALSE(strip.IsActiveSelf());
    // The period belongs to the clock line and must not open the strip, which follows the gather
    // text.
    player.SetPeriod("Day");
    EXPECT_FALSE(strip.IsActiveSelf());
    player.SetGather("Mining 3/5");
    EXPECT_TRUE(strip.IsActiveSelf());
    EXPECT_EQ(strip.FindDescendant("Text")->Get<TextLabel>()->Text(), "Mining 3/5");
    player.SetGather("");
    EXPECT_FALSE(strip.IsActiveSelf());
}

TEST_F(PlayerFrameTest, PortraitTapsAndFallsBackWithOneWarning)
{
    int taps = 0;
    hud.PortraitPressed.Connect([&] { ++taps; });
    driver.Tap(driver.Find("Portrait"));
    EXPECT_EQ(taps, 1);

    testbed::LogCapture log;
    player.SetPlayer("Ann", 3, "", 1);
    driver.Frames(10); // the driver retries each frame while only the fallback shows
    const ImageWidget& icon = *driver.Find("Portrait").FindDescendant("Class")->Get<ImageWidget>();
    EXPECT_EQ(icon.GetColor(), UiKit::Hex("E6E6E6"));
    // Ten frames of retries may log the missing icon just once.
    EXPECT_EQ(log.Count("PC icon missing for Class3"), 1);
}

TEST_F(PlayerFrameTest, AClassSheetThatComesLateTakesThePortraitsPlace)
{
    player.SetPlayer("Ann", 3, "", 1);
    driver.Frames(2);
    const ImageWidget& icon = *driver.Find("Portrait").FindDescendant("Class")->Get<ImageWidget>();
    // Held so that the later check can tell a new sprite from the same one drawn in another
    // colour.
    const SpritePtr fallback = icon.GetSprite();
    ASSERT_EQ(icon.GetColor(), UiKit::Hex("E6E6E6"));

    // The data pack brings the sheets in while the player stands in the world; nobody sets the player again.
    testbed::MenuIconSheets::Write(data / "none");
    AssetPaths::Reset();
    // One frame is enough, as the portrait looks again each frame while it shows the fallback.
    // White leaves the sheet's own colours untinted.
    driver.Frames(1);
    EXPECT_EQ(icon.GetColor(), Color::White);
    EXPECT_NE(icon.GetSprite(), fallback);
    EXPECT_EQ(icon.GetSprite(), PcMenuIcons::Get("Class3"));
}

TEST_F(PlayerFrameTest, HiddenIndicatorsStayHidden)
{
    SceneObject& pool = *hud.SafeRoot().Object().FindDescendant("VumPoints");
    // The widget starts active, so its hiding below is the work of SetVumPointsPool.
    EXPECT_TRUE(pool.IsActiveSelf());
    player.SetVumPointsPool(10, 2, true);
    EXPECT_FALSE(pool.IsActiveSelf());
    // The '<' here is part of the text and has to reach the label unchanged.
    player.SetAutoPotion("AUTO-POTION HP<50%");
    EXPECT_TRUE(driver.Find("AutoPotion").IsActiveSelf());
    EXPECT_EQ(driver.Find("AutoPotion").FindDescendant("Text")->Get<TextLabel>()->Text(), "AUTO-POTION HP<50%");
    player.SetAutoPotion("");
    EXPECT_FALSE(hud.SafeRoot().Object().FindDescendant("AutoPotion")->IsActiveSelf());
}

struct BuffRowTest : PlayerFrameTest {
    BuffRow& buffs = hud.Buffs();

    // Hides the clock class Time for plain calls in these tests, but Time::Game() still works,
    // because a name before :: is looked up among types and namespaces, not functions.
    std::string Time(int cell) const { return driver.Find(fmt::format("Time{}", cell)).Get<TextLabel>()->Text(); }
    bool Shown(int cell) const
    {
        return hud.SafeRoot().Object().FindDescendant(fmt::format("Buff{}", cell))->IsActiveSelf();
    }
};

TEST_F(BuffRowTest, BuffsComeFirstAndTheRowHoldsEighteen)
{
    // Twenty buffs overfill the row's eighteen cells, so the last two and the blows get no place.
    std::vector<BuffRow::Buff> many(20, BuffRow::Buff{nullptr, BuffRow::Lasting});
    const BuffRow::Blow blows[] = {{2, 5}, {0, 5}, {9, 5}};
    buffs.SetBuffs(many, blows);
    for (int i = 0; i < BuffRow::Cells; ++i)
        EXPECT_TRUE(Shown(i)) << i;
    EXPECT_EQ(driver.Find("Buff0").FindDescendant("Tag")->Get<TextLabel>()->Text(), "BUFF");
    EXPECT_EQ(driver.Find("Buff0").FindDescendant("Icon")->Get<ImageWidget>()->GetColor(), UiKit::Gold);

    // Unknown kinds take no cell.
    const BuffRow::Buff one[] = {{nullptr, BuffRow::Lasting}};
    // Each call replaces the whole row: cells filled a moment ago are hidden again. One buff plus
    // the single known blow makes two cells.
    buffs.SetBuffs(one, blows);
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    EXPECT_EQ(driver.Find("Buff1").FindDescendant("Tag")->Get<TextLabel>()->Text(), "STUN");
    EXPECT_EQ(driver.Find("Buff1").FindDescendant("Icon")->Get<ImageWidget>()->GetColor(), UiKit::Hex("F1C232"));

    buffs.SetBuffs({}, {});
    EXPECT_FALSE(hud.SafeRoot().Object().FindDescendant("Buffs")->IsActiveSelf());
}

TEST_F(BuffRowTest, RemainingTimesInMinutesThenSeconds)
{
    driver.Frames(2);
    const float now = Time::Game();
    // Times round up, in minutes from 60 s on and in seconds below: 61 gives 2m, 60 gives 1m and
    // 59.2 gives 60s. A time already past stops at 0s, and a lasting buff shows no time.
    const BuffRow::Buff kept[] = {{nullptr, now + 61},
                                  {nullptr, now + 60},
                                  {nullptr, now + 59.2f},
                                  {nullptr, now - 3},
                                  {nullptr, BuffRow::Lasting}};
    buffs.SetBuffs(kept, {});
    EXPECT_EQ(Time(0), "2m");
    EXPECT_EQ(Time(1), "1m");
    EXPECT_EQ(Time(2), "60s");
    EXPECT_EQ(Time(3), "0s");
    EXPECT_EQ(Time(4), "");

    // The tick rewrites them at most four times a second of game time.
    driver.Frames(6); // a tenth of a second
    hud.TickStatus();
    EXPECT_EQ(Time(2), "60s");
    // In total 36 frames, or 0.6 s, have passed, so 58.6 s remain and round up to 59.
    driver.Frames(30);
    hud.TickStatus();
    EXPECT_EQ(Time(2), "59s");
}

} // namespace
} // namespace qel
