/*
 * Fills the HUD with sample content at several window sizes and checks that its widgets stay on
 * the screen and clear of each other. Widgets are found by name, turned into pixel boxes and
 * compared pair by pair, with a list of allowed overlaps for the enlarged minimap. The tests first
 * show the samples, add states such as a target or a quest, and run frames before measuring.
 * Screenshots are written only when an environment variable names a folder.
 */
#include "view/hud/ActionBar.h"
#include "view/hud/GameHud.h"
#include "view/hud/InfoFrames.h"
#include "view/hud/MapWindow.h"
#include "view/hud/MenuButtons.h"
#include "view/hud/Minimap.h"
#include "view/hud/MinimapMap.h"
#include "view/hud/ModeButtons.h"
#include "view/hud/PlayerFrame.h"
#include "view/kit/UiKit.h"

#include "engine/render/Texture.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "testbed/driver/Driver.h"
#include "testbed/pack/hud/DdsWriter.h"
#include "testbed/support/TempFolder.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <set>

namespace qel {
namespace {

/// A window box in pixels.
struct Box {
    Vec2 Min, Max;
    bool Overlaps(const Box& other) const
    {
        // Touching edges are not an overlap.
        constexpr float Slack = 0.5f;
        // Two boxes overlap only when they share more than half a pixel on both axes. For example,
        // spans of 0 to 10 and 9.7 to 20 pass as touching, since 9.7 is not below 9.5.
        return Min.x < other.Max.x - Slack && other.Min.x < Max.x - Slack && Min.y < other.Max.y - Slack &&
               other.Min.y < Max.y - Slack;
    }
};

/// A label's box shrinks to its text on the side that it is not aligned to.
Box BoxOf(const SceneObject& widget)
{
    const auto corners = widget.Get<RectTransform>()->ScreenCorners();
    // Corners 0 and 2 serve as the least and greatest point, which holds for widgets that are not
    // rotated.
    Box box{corners[0], corners[2]};
    if (TextLabel* label = widget.Get<TextLabel>()) {
        // This is pixels per layout unit. A label 200 units wide that covers 100 pixels gives 0.5,
        // so a text of 80 units takes 40 pixels, and a left-aligned box from 10 to 110 shrinks to
        // 10 to 50. A label must therefore have a width above zero.
        const float unit = (box.Max.x - box.Min.x) / widget.Get<RectTransform>()->Size().x;
        const float text = label->PreferredWidth() * unit;
        // The min and max only ever shrink the box, so a text wider than its label keeps the
        // label's box. Other alignments keep the full box too.
        if (label->Settings().Alignment == TextAnchor::MiddleLeft)
            box.Max.x = std::min(box.Max.x, box.Min.x + text);
        else if (label->Settings().Alignment == TextAnchor::MiddleRight)
            box.Min.x = std::max(box.Min.x, box.Max.x - text);
    }
    return box;
}

struct DesignSamplesTest : testing::TestWithParam<std::pair<int, int>> {
    testbed::FreshDevice device;
    // The window takes its size from the test parameter, which GoogleTest sets before it builds
    // the fixture.
    testbed::Driver driver{{.Width = GetParam().first, .Height = GetParam().second}};
    GameHud& hud = GameHud::Create();

    std::string Shot(std::string_view what) const
    {
        return fmt::format("{}-{}x{}.png", what, GetParam().first, GetParam().second);
    }
    SceneObject& Widget(std::string_view name) const
    {
        // Direct children come first, so a top-level widget wins over one of the same name nested
        // deeper. The search below is dereferenced at once, so the name must exist somewhere under
        // the safe root.
        for (SceneObject* child : hud.SafeRoot().Object().Children())
            if (child->Name() == name)
                return *child;
        return *hud.SafeRoot().Object().FindDescendant(name);
    }
};

TEST_P(DesignSamplesTest, TheSampleHudFitsTheScreenWithoutOverlaps)
{
    hud.ShowDesignSamples();
    // These states are added on top of the samples, so that the overlap check covers the HUD with
    // its optional parts on show.
    hud.Info().SetQuestTrackerShown(true);
    hud.Info().SetTarget("Ruin Wraith", 54, 0.6f, false);
    hud.Player().SetPlayer("Lira", 2, "Mystic Order", 57);
    hud.Menus().SetPartyButton(true);
    hud.Modes().SetRideAvailable(true);
    hud.Menus().SetQBoxEffect(3, 0.6f);
    hud.Actions().SetSkillCooldown(1, 0.4f, 6.3f);
    hud.Actions().SetItemCooldown(0, 0.7f, 14);
    driver.Frames(31);

    EXPECT_EQ(Widget("Event").FindDescendant("Text")->Get<TextLabel>()->Text(), "School War begins in 04:32");
    EXPECT_EQ(Widget("Item4").FindDescendant("Count")->Get<TextLabel>()->Text(), "12");
    // The two slots show both cases: a filled one has its icon enabled, an empty one has it
    // disabled.
    EXPECT_TRUE(Widget("Skill7").FindDescendant("Icon")->Get<Graphic>()->IsEnabled());
    EXPECT_FALSE(Widget("Skill8").FindDescendant("Icon")->Get<Graphic>()->IsEnabled());

    const Vec2 screen = driver.ScreenSize();
    std::vector<std::pair<std::string, Box>> boxes;
    for (const char* name : {"PlayerFrame", "Party",        "Event",        "Target",     "Fps",
                             "Clock",       "Quest",        "Minimap",      "MapSide",    "Menu_hold",
                             "Menu_more",   "MenuCap_hold", "MenuCap_more", "Quick_qbox", "Quick_qbox_gauge",
                             "ChatDock",    "ShowChat",     "Attack",       "SkillHalf",  "SkillTray",
                             "Ride",        "Skill0",       "Skill1",       "Skill2",     "Skill3",
                             "Skill4",      "Item0",        "Item1",        "Item2",      "Item3",
                             "Item4",       "Item5"}) {
        // A hidden widget could pass the checks on its box without telling anything, so each one
        // must be active before it is measured.
        ASSERT_TRUE(Widget(name).IsActive()) << name;
        const Box box = BoxOf(Widget(name));
        EXPECT_GE(box.Min.x, -0.5f) << name;
        EXPECT_GE(box.Min.y, -0.5f) << name;
        EXPECT_LE(box.Max.x, screen.x + 0.5f) << name;
        EXPECT_LE(box.Max.y, screen.y + 0.5f) << name;
        boxes.emplace_back(name, box);
    }
    // Starting the inner loop at i + 1 checks each pair once and no box against itself.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].second.Overlaps(boxes[j].second)) << boxes[i].first << " and " << boxes[j].first;
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(Path(folder) / Shot("hud-samples"));

    hud.Menus().Menu(false)->Open();
    driver.Frames(20);
    // The fan grows with its open button; on a short screen its last item may pass the bottom by a few units,
    // and stays seen and tappable.
    const Box last = BoxOf(*Widget("Menu_hold").FindDescendant("Item6"));
    // Screen height over reference height is pixels per unit, so the limit is four units below the
    // bottom edge, where y is 0. The next check wants the item's middle on the screen.
    EXPECT_GE(last.Min.y, -4 * screen.y / UiKit::Reference.y);
    EXPECT_GE((last.Min.y + last.Max.y) / 2, 0);
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(Path(folder) / Shot("hud-menu-fan"));
}

TEST_P(DesignSamplesTest, TheMapWindowLiesOnTheScreen)
{
    auto map = std::make_shared<MinimapMap>();
    map->Picture = Texture::FromImage(testbed::CoordinatePicture(512, 512));
    map->TexW = map->TexH = 512;
    // The picture spans -200 to 200 on both axes, so the markers, the destination and the centre
    // used below all fall inside it.
    map->SizeX = map->SizeY = 400;
    map->StartX = map->StartY = -200;
    hud.Mini().SetMinimapMap(map);
    hud.ShowDesignSamples();
    const Minimap::PartyMarker party[] = {{{40, 0, 30}, "1", true}, {{-60, 0, -20}, "2", false}};
    hud.Mini().SetPartyMapMarkers(party, {}, 160);
    hud.Map().SetMapDestination(Vec2(80, 60));
    // With a map set, this tap must end with the map window open. The tests that set no map use
    // the same tap to enlarge the minimap.
    driver.Tap(hud.Mini().Root()->Object());
    for (int i = 0; i < 3; ++i) {
        hud.Mini().SetMinimapCenter({10, 0, 5}, {0, 0, 1});
        driver.Frames(1);
    }
    ASSERT_TRUE(hud.Map().IsOpen());
    const Vec2 screen = driver.ScreenSize();
    const Box window = BoxOf(Widget("MapWindow"));
    EXPECT_GE(window.Min.x, 0);
    EXPECT_GE(window.Min.y, 0);
    EXPECT_LE(window.Max.x, screen.x + 0.5f);
    EXPECT_LE(window.Max.y, screen.y + 0.5f);
    // It covers the corner's buttons and draws above them.
    const int above = Widget("MapWindow").SiblingIndex();
    for (const char* name : {"Quest", "Menu_hold", "Quick_qbox"})
        EXPECT_LT(Widget(name).SiblingIndex(), above) << name;
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(Path(folder) / Shot("map-window"));
}

TEST_P(DesignSamplesTest, TheQuestCardStaysClearOfTheEnlargedMinimap)
{
    hud.ShowDesignSamples();
    hud.Info().SetQuestTrackerShown(true);
    driver.Tap(hud.Mini().Root()->Object());
    driver.Frames(40);
    ASSERT_TRUE(hud.Mini().IsBig());
    // The width is checked before the overlap, because a minimap still growing would leave more
    // room and let the test pass too early.
    ASSERT_NEAR(hud.Mini().Root()->SizeDelta().x, GameHud::MinimapBig.x, 0.5f);
    EXPECT_FALSE(BoxOf(Widget("Quest")).Overlaps(BoxOf(Widget("Minimap"))));
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(Path(folder) / Shot("quest-card-big-minimap"));
    // Its close button is its own: the tracker goes, and the minimap keeps its size.
    driver.Tap(*Widget("Quest").FindDescendant("Close"));
    driver.Frames(2);
    EXPECT_FALSE(hud.Info().QuestTrackerShown());
    EXPECT_FALSE(Widget("Quest").IsActiveSelf());
    EXPECT_TRUE(hud.Mini().IsBig());
}

TEST_P(DesignSamplesTest, TheUpperRightKeepsClearWithAQuestLootATargetAndAnEventAtEitherMinimapSize)
{
    hud.ShowDesignSamples();
    hud.Info().SetQuestTrackerShown(true);
    hud.Info().SetTarget("Dusk Moth", 3, 0.9f, false);
    hud.SetLootList({{.Key = 1, .Name = "20 gold", .Money = true}, {.Key = 2, .Name = "Moth-silk Boots"}});
    driver.Frames(31);
    // The enlarged minimap draws over MORE, MENU and the Q-box: their places and its size are given as they are.
    // It also takes the stance and PK buttons down over the quest card's top edge, which stays where it was placed.
    const std::set<std::pair<std::string, std::string>> given = {
        {"Minimap", "Menu_more"}, {"Minimap", "Menu_hold"}, {"Minimap", "Quick_qbox"},
        {"Stance", "Quest"},      {"Pk", "Quest"},          {"Quest", "Stance"},
        {"Quest", "Pk"}};
    // The small size must come first: the tap that enlarges the minimap is not undone within the
    // loop.
    for (const bool big : {false, true}) {
        if (big) {
            driver.Tap(hud.Mini().Root()->Object());
            driver.Frames(40);
            ASSERT_TRUE(hud.Mini().IsBig());
        }
        // The boxes are measured anew each round, since enlarging the minimap also moves other
        // widgets.
        std::vector<std::pair<std::string, Box>> boxes;
        for (const char* name :
             {"Event", "Target", "Quest", "LootBox", "Minimap", "Quick_bag", "Run", "Stance", "Pk", "Menu_more",
              "Menu_hold", "MenuCap_more", "MenuCap_hold", "Quick_qbox", "Skill2", "Skill3", "Skill4"}) {
            ASSERT_TRUE(Widget(name).IsActive()) << name;
            boxes.emplace_back(name, BoxOf(Widget(name)));
        }
        // Allowed pairs count only beside the enlarged minimap; at the small size no overlap
        // passes. The lookup uses the order of the name list, so Quest with Stance matches but the
        // reverse is never asked for. A change to that list may need its pairs turned round.
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                if (!given.contains({boxes[i].first, boxes[j].first}) || !big)
                    EXPECT_FALSE(boxes[i].second.Overlaps(boxes[j].second))
                        << boxes[i].first << " and " << boxes[j].first << (big ? " beside the enlarged minimap" : "");
        if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
            driver.Screenshot(Path(folder) / Shot(big ? "upper-right-big-minimap" : "upper-right"));
    }
}

// Each test runs at all three sizes, with width to height ratios of about 1.33, 2.33 and 2.19, so
// both a squarish and a very wide layout are covered.
INSTANTIATE_TEST_SUITE_P(Aspects, DesignSamplesTest,
                         testing::Values(std::pair(1600, 1200), std::pair(2520, 1080), std::pair(1438, 657)));

} // namespace
} // namespace qel
