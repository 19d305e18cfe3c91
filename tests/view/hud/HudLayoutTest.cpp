/*
 * Checks the layout of the in-game HUD at two screen shapes by reading widget rectangles back
 * after the HUD has run some frames. Each test builds a driver of the given size, creates the HUD,
 * gives its frames content through FillHud, opens the panels in question and runs frames before it
 * measures. Two tests ask that corners stay on the screen, the other two that one box shares no
 * area with its neighbours. Pictures are written only when QEL_SCREENSHOTS names a folder, and no
 * expectation depends on them.
 */
#include "view/hud/BuffRow.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"
#include "view/hud/GatePrompt.h"
#include "view/hud/InfoFrames.h"
#include "view/hud/ModeButtons.h"
#include "view/hud/PlayerFrame.h"
#include "view/hud/Prompts.h"
#include "view/hud/SecurityCheck.h"
#include "view/hud/TalkPanel.h"
#include "view/hud/TimedPanels.h"

#include "base/Time.h"
#include "engine/widgets/RectTransform.h"
#include "testbed/driver/Driver.h"
#include "view/kit/UiKit.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

/// Fills the HUD with what a player in a party, with a target and a quest, sees.
void FillHud(GameHud& hud)
{
    hud.PingMs = 48;
    hud.NetTag = "TCP";
    hud.ServerLabel = "Iron Vale";
    PlayerFrame& player = hud.Player();
    player.SetPlayer("Lira", 2, "Mystic Order", 57);
    player.SetHp(8420, 10200);
    player.SetMp(3100, 4000);
    player.SetSp(900, 1200);
    player.SetExp(0.4375f);
    player.SetAutoPotion("AUTO-POTION HP<50% · MP<30%");
    player.SetPeriod("Night");
    player.SetWeather("Rain");
    player.SetGather("Mining 3/5");
    InfoFrames& info = hud.Info();
    const InfoFrames::Member party[] = {{"Lira", 0.92f}, {"Doran", 0.65f}, {"Vess", 0.95f}};
    info.SetParty(party);
    info.SetEvent("School War begins in 04:32");
    info.SetQItem("Fury 0:42");
    info.SetTarget("Ruin Wraith", 54, 0.6f, false);
    info.SetBonusTime(true, true, 0.4f);
    info.SetQuestTrackerShown(true);
    info.SetQuest("Shadows Over Iron Vale", "Defeat Ruin Wraiths (3/8)", 2);
    // Buffs and blows take the game time at which they end, not a duration, so now + 95 is a buff
    // with 95 seconds left. Lasting stands in the place of an end time.
    const float now = Time::Game();
    const BuffRow::Buff buffs[] = {{nullptr, BuffRow::Lasting}, {nullptr, now + 95}};
    const BuffRow::Blow blows[] = {{2, now + 4}, {7, now + 30}};
    hud.Buffs().SetBuffs(buffs, blows);
    hud.AddChat("Party", "Lira: focus the healer", UiKit::Blue);
    hud.AddSystem("Welcome to Iron Vale.");
}

// The parameter is the screen's width and height. The driver gets it before the HUD is created, so
// the HUD is built on a screen of that shape.
struct HudLayoutTest : testing::TestWithParam<std::pair<int, int>> {};

TEST_P(HudLayoutTest, EveryFrameLiesOnTheScreen)
{
    const auto [width, height] = GetParam();
    testbed::Driver driver({.Width = width, .Height = height});
    GameHud& hud = GameHud::Create();
    FillHud(hud);
    driver.Frames(31);
    const Vec2 screen = driver.ScreenSize();
    for (const char* name : {"PlayerFrame", "Party", "Event", "QItem", "Target", "StatusStrip", "Fps", "BonusTime",
                             "Clock", "Quest", "Buffs", "ChatDock", "ShowChat"}) {
        // Find throws when nothing bears the name, so a renamed frame ends the test instead of
        // dropping out of it unnoticed.
        const auto corners = driver.Find(name).Get<RectTransform>()->ScreenCorners();
        for (Vec2 corner : corners) {
            // Half a unit of slack absorbs rounding at the edges: on a screen 1600 wide, x may run
            // from -0.5 to 1600.5.
            EXPECT_GE(corner.x, -0.5f) << name;
            EXPECT_GE(corner.y, -0.5f) << name;
            EXPECT_LE(corner.x, screen.x + 0.5f) << name;
            EXPECT_LE(corner.y, screen.y + 0.5f) << name;
        }
    }
    // The size is part of the file name, as in hud-1600x1200.png, so the two runs do not overwrite
    // each other's picture.
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(Path(folder) / fmt::format("hud-{}x{}.png", width, height));

    // The prompts stand inside the screen above everything else.
    hud.Ask().ShowConfirm("Sell the ring?", "Sell Ring of Embers for 4,200 gold? This cannot be undone.", {});
    std::vector<Prompts::Action> actions;
    for (const char* label : {"Trade", "Whisper", "Invite to party", "Inspect"})
        actions.push_back({label, {}});
    // The confirmation is not closed first, so the one frame below serves both prompts and the
    // loop can measure both.
    hud.Ask().ShowActions("Vess", actions);
    driver.Frames(1);
    for (const char* name : {"Confirm", "Actions"}) {
        const auto corners =
            hud.ModalRoot().Object().FindDescendant(name)->FindDescendant("Box")->Get<RectTransform>()->ScreenCorners();
        // Corner 0 lies at the bottom and corner 2 at the top, with y growing upwards. Only the
        // vertical fit is checked for the prompts, and without slack.
        EXPECT_GE(corners[0].y, 0) << name;
        EXPECT_LE(corners[2].y, screen.y) << name;
    }
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(Path(folder) / fmt::format("prompts-{}x{}.png", width, height));
}

TEST_P(HudLayoutTest, TheHudOwnPanelsLieOnTheScreen)
{
    const auto [width, height] = GetParam();
    testbed::Driver driver({.Width = width, .Height = height});
    GameHud& hud = GameHud::Create();
    FillHud(hud);
    hud.Gate().ShowGatePrompt("The road to Iron Vale", {{"Iron Vale", {}}, {"Ruin Fields", {}}});
    hud.Timed().ShowCountdown("Transmitting", 10, {});
    driver.Frames(2);
    const Vec2 screen = driver.ScreenSize();
    // Takes a rectangle rather than a name, because for the dialogs it is the inner Box that has
    // to fit, while Gate and Countdown are measured as a whole.
    const auto onScreen = [&](const RectTransform& rt, std::string_view name) {
        for (Vec2 corner : rt.ScreenCorners()) {
            EXPECT_GE(corner.x, -0.5f) << name;
            EXPECT_GE(corner.y, -0.5f) << name;
            EXPECT_LE(corner.x, screen.x + 0.5f) << name;
            EXPECT_LE(corner.y, screen.y + 0.5f) << name;
        }
    };
    onScreen(*driver.Find("Gate").Get<RectTransform>(), "Gate");
    onScreen(*driver.Find("Countdown").Get<RectTransform>(), "Countdown");
    const char* folder = std::getenv("QEL_SCREENSHOTS");
    if (folder)
        driver.Screenshot(Path(folder) / fmt::format("gate-{}x{}.png", width, height));

    std::vector<TalkPanel::Option> options;
    for (const char* label : {"Buy and sell", "Repair my gear", "Tell me about the war", "Goodbye"})
        options.push_back({label, {}});
    hud.Talk().ShowTalk("Smith Harrow", "Steel does not forge itself, traveller. What brings you to my anvil?",
                        std::move(options));
    driver.Frames(1);
    onScreen(*driver.Find("Talk").FindDescendant("Box")->Get<RectTransform>(), "Talk");
    if (folder)
        driver.Screenshot(Path(folder) / fmt::format("talk-{}x{}.png", width, height));
    // The talk panel is put away before the next step, which shows the death and captcha panels
    // together.
    hud.Talk().HideTalk();

    hud.Timed().ShowDeath(true);
    hud.Security().ShowCaptcha(4096, 30, {});
    driver.Frames(1);
    onScreen(*driver.Find("Death").FindDescendant("Box")->Get<RectTransform>(), "Death");
    onScreen(*driver.Find("Captcha").FindDescendant("Box")->Get<RectTransform>(), "Captcha");
    if (folder)
        driver.Screenshot(Path(folder) / fmt::format("captcha-{}x{}.png", width, height));
}

TEST_P(HudLayoutTest, TheLootBoxCoversNoControlAndNoCaption)
{
    const auto [width, height] = GetParam();
    testbed::Driver driver({.Width = width, .Height = height});
    GameHud& hud = GameHud::Create();
    FillHud(hud);
    hud.Modes().SetRideAvailable(true);
    // A money row, a named item and an entry with nothing but its key: the box is measured with
    // three different kinds of row.
    hud.SetLootList({{.Key = 1, .Name = "20 gold", .Money = true}, {.Key = 2, .Name = "Moth-silk Boots"}, {.Key = 3}});
    driver.Frames(31);
    const auto box = [&](std::string_view name) {
        const auto corners = driver.Find(name).Get<RectTransform>()->ScreenCorners();
        // Between gets the smaller and the larger corner, so the size cannot turn negative
        // whichever way the two corners are ordered.
        return Rect::Between(glm::min(corners[0], corners[2]), glm::max(corners[0], corners[2]));
    };
    const Rect loot = box("LootBox");
    for (const char* name : {"Menu_hold", "MenuCap_hold", "Menu_more", "MenuCap_more", "Quick_qbox", "MapSide",
                             "Minimap", "Quest", "Attack", "Skill0", "Skill1", "Skill2", "Skill3", "Skill4",
                             "SkillHalf", "SkillTray", "Ride", "ChatDock", "Target"}) {
        const Vec2 both = loot.Intersection(box(name)).Size();
        // The product is the shared area. Boxes that merely touch pass: a strip 40 wide and 0 high
        // gives 0, while an overlap of 2 by 3 gives 6 and fails.
        EXPECT_EQ(both.x * both.y, 0) << name;
    }
}

TEST_P(HudLayoutTest, TheGatePromptLeavesTheTopFramesWhole)
{
    const auto [width, height] = GetParam();
    testbed::Driver driver({.Width = width, .Height = height});
    GameHud& hud = GameHud::Create();
    FillHud(hud);
    const auto box = [&](std::string_view name) {
        const auto corners = driver.Find(name).Get<RectTransform>()->ScreenCorners();
        return Rect::Between(glm::min(corners[0], corners[2]), glm::max(corners[0], corners[2]));
    };
    // One exit, two, and the scrolling list of seven: only its height changes.
    for (const size_t count : {1u, 2u, 7u}) {
        // The list is moved into the prompt, so each pass builds a new one. The prompt is not
        // hidden between passes, so the later counts are also shown over an open prompt.
        std::vector<GatePrompt::Exit> exits;
        for (size_t i = 0; i < count; ++i)
            exits.push_back({fmt::format("Gate {}", i), {}});
        hud.Gate().ShowGatePrompt("Iron Vale: Move to the area.", std::move(exits));
        driver.Frames(2);
        const Rect gate = box("Gate");
        for (const char* name : {"Target", "Event", "QItem", "Minimap", "MapSide", "PlayerFrame"}) {
            const Vec2 both = gate.Intersection(box(name)).Size();
            EXPECT_EQ(both.x * both.y, 0) << name << " under a prompt of " << count << " exits";
        }
    }
}

// Each test above runs twice, once at 1600 / 1200 = 1.33 and once at 2520 / 1080 = 2.33, so a
// frame that fits only a narrow or only a wide screen is caught.
INSTANTIATE_TEST_SUITE_P(Aspects, HudLayoutTest, testing::Values(std::pair(1600, 1200), std::pair(2520, 1080)));

} // namespace
} // namespace qel
