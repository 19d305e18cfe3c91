/*
 * Tests the item window, with its quantity stepper and action buttons, and the card picker, then
 * takes pictures of these and other HUD windows at two screen shapes. ItemWindows installs one
 * item, opens windows through the HUD and taps their widgets by name, while callbacks record what
 * was chosen. A widget that should be absent is checked by expecting Find to throw. WindowShots
 * shows one window after another over the same HUD and hides each before the next, so the order of
 * its steps decides what a picture contains.
 */
#include "view/hud/ItemInfoWindow.h"
#include "view/hud/ItemPicker.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "platform/Files.h"
#include "testbed/driver/Driver.h"
#include "testbed/driver/Fingers.h"
#include "testbed/pack/hud-windows/DigitSheet.h"
#include "testbed/support/TempFolder.h"
#include "tests/model/ModelPack.h"
#include "view/hud/GameHud.h"
#include "view/hud/PcDamageDisplay.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace qel {
namespace {

using ::testing::ElementsAre;

class ItemWindows : public test::ModelPack {
protected:
    ItemWindows()
    {
        InstallItems({{.Main = 3, .Type = 2, .NameKey = "IN_003_000", .Sell = 40}});
        WriteGlogic("ItemStrTable.txt", "IN_003_000\tHealing Draught\n");
    }

    // Builds an item whose Id matches the Main value installed above, so its name and price can be
    // looked up. Raw is given its full length of zeros.
    std::shared_ptr<InvItem> Stack(int count) const
    {
        auto item = std::make_shared<InvItem>();
        item->Id = 3;
        item->Count = count;
        item->Raw.assign(static_cast<size_t>(InvItem::ItemCustomBytes), 0);
        return item;
    }
    // Looks only below ItemInfo, so a widget of the same name elsewhere in the HUD is not read by
    // mistake.
    std::string Text(std::string_view name) const
    {
        return driver.Find("ItemInfo").FindDescendant(name)->Get<TextLabel>()->Text();
    }

    testbed::Driver driver;
    GameHud& hud = GameHud::Create();
    std::vector<int> counts;
};

TEST_F(ItemWindows, TheStepperStaysWithinTheStackAndPricesTheChoice)
{
    // With a stack of 20 and OnCount set, the window offers a stepper that starts at the whole
    // stack. The second action gives way to it, so OnAlt fails the test if it ever runs.
    hud.ShowItemInfo(Stack(20), {.ActionLabel = "Sell now",
                                 .OnCount = [this](int n) { counts.push_back(n); },
                                 .AltLabel = "Drop",
                                 .OnAlt = [] { FAIL() << "no second action beside the stepper"; }});
    driver.Frames(2);
    EXPECT_EQ(Text("Qty"), "20");
    EXPECT_THROW(driver.Find("AltAct"), std::runtime_error);
    driver.Tap(driver.Find("Plus"));
    EXPECT_EQ(Text("Qty"), "20");
    // From 20, 19 taps reach 1 and the other 6 must change nothing. The Plus after them gives 2,
    // which is the count priced and sold below.
    for (int i = 0; i < 25; ++i)
        driver.Tap(driver.Find("Minus"));
    EXPECT_EQ(Text("Qty"), "1");
    driver.Tap(driver.Find("Plus"));
    const ItemInfo* info = GameData::FindItem(3, 0);
    ASSERT_NE(info, nullptr);
    // The expected price comes from the item's own SellPriceFor, so the test follows the pricing
    // rule instead of repeating it.
    EXPECT_EQ(Text("SellPrice"), fmt::format("Sell 2  ·  {} gold", info->SellPriceFor(2)));
    driver.Tap(driver.Find("Act"));
    EXPECT_THAT(counts, ElementsAre(2));
    EXPECT_FALSE(hud.ItemWindow().Shown());
    EXPECT_EQ(hud.ModalRoot().Object().Get<Canvas>()->SortingOrder(), ItemInfoWindow::CanvasOrder);

    hud.ShowItemInfo(Stack(20), {.ActionLabel = "Buy", .OnCount = [this](int n) { counts.push_back(n); }});
    driver.Frames(2);
    // Under the "Buy" label the line gives only the count, without a sale price.
    EXPECT_EQ(Text("SellPrice"), "Buy 20");
}

TEST_F(ItemWindows, EveryTapOnTheStepperCountsAtFourFramesASecond)
{
    hud.ShowItemInfo(Stack(200), {.ActionLabel = "Sell now", .OnCount = [this](int n) { counts.push_back(n); }});
    driver.Frames(2);
    // A finger taps twice in each quarter-second frame: each tap is a press and a release that one frame holds.
    const Vec2 minus = driver.CentreOf(driver.Find("Minus"));
    for (int frame = 0; frame < 50; ++frame) {
        for (int tap = 0; tap < 2; ++tap) {
            testbed::Fingers::Down(0, minus);
            testbed::Fingers::Up(0, minus);
        }
        driver.Frames(1, 0.25f);
    }
    // 50 frames with 2 taps each are 100 taps, and 200 - 100 = 100. Counting one tap per frame
    // would leave 150.
    EXPECT_EQ(Text("Qty"), "100");
    // A further second without a touch must not move the count: a press whose release was missed
    // would go on repeating here.
    driver.Frames(4, 0.25f);
    EXPECT_EQ(Text("Qty"), "100");
}

TEST_F(ItemWindows, ASingleItemOffersTwoActionsAndTheShadeCloses)
{
    int used = 0, dropped = 0;
    hud.ShowItemInfo(Stack(1), {.ActionLabel = "Use",
                                .OnAction = [&] { ++used; },
                                .OnCount = [this](int n) { counts.push_back(n); },
                                .AltLabel = "Drop",
                                .OnAlt = [&] { ++dropped; }});
    driver.Frames(2);
    EXPECT_THROW(driver.Find("Qty"), std::runtime_error);
    EXPECT_EQ(Text("Name"), "Healing Draught");
    driver.Tap(driver.Find("Act"));
    // A single item has no stepper, yet OnCount still takes precedence over OnAction and gets the
    // count 1.
    EXPECT_THAT(counts, ElementsAre(1));
    EXPECT_EQ(used, 0);

    hud.ShowItemInfo(
        Stack(1), {.ActionLabel = "Use", .OnAction = [&] { ++used; }, .AltLabel = "Drop", .OnAlt = [&] { ++dropped; }});
    driver.Frames(2);
    driver.Tap(driver.Find("AltAct"));
    EXPECT_EQ(dropped, 1);

    // A label without a callback, or a callback without a label, shows no action; the shade hides the window.
    hud.ShowItemInfo(Stack(1), {.ActionLabel = "", .OnAction = [&] { ++used; }, .AltLabel = "Drop"});
    driver.Frames(2);
    EXPECT_THROW(driver.Find("Act"), std::runtime_error);
    EXPECT_THROW(driver.Find("AltAct"), std::runtime_error);
    // The point lies 5% in from the left edge at half height, beside the window and so on the
    // shade.
    driver.Tap(driver.ScreenSize() * Vec2{0.05f, 0.5f});
    EXPECT_FALSE(hud.ItemWindow().Shown());
    EXPECT_EQ(used, 0);
    // Showing no item at all leaves the window hidden.
    hud.ShowItemInfo(nullptr, {});
    EXPECT_FALSE(hud.ItemWindow().Shown());
}

TEST_F(ItemWindows, CardsFillTwoColumnsAndATapRunsTheirAction)
{
    std::vector<int> picks;
    std::vector<PickCard> cards;
    for (int i = 0; i < 7; ++i)
        cards.push_back(
            {.Title = fmt::format("Card {}", i), .Badge = i == 1 ? "NEW" : "", .Selected = i == 0, .Pick = [&picks, i] {
                 picks.push_back(i);
             }});
    bool cleared = false;
    hud.ShowItemPicker("Pick one", "", cards, [&] { cleared = true; });
    driver.Frames(2);
    // Two columns put 7 cards in 4 rows, and 296 / 4 = 74 units for a row. The 10 cards further
    // down fill 5 rows: 5 * 74 = 370.
    EXPECT_FLOAT_EQ(driver.Find("Card0").Parent()->Get<RectTransform>()->SizeDelta().y, 296);
    EXPECT_THROW(driver.Find("Sub"), std::runtime_error);
    // The call is the check itself, since Find throws if there is no badge.
    driver.Find("Badge");
    driver.Tap(driver.FindText("Card 3"));
    EXPECT_THAT(picks, ElementsAre(3));
    EXPECT_FALSE(hud.Picker().Shown());

    // The three added cards are copies of the first, enough to fill a fifth row.
    cards.resize(10, cards[0]);
    hud.ShowItemPicker("Pick one", "Ten of them", cards);
    driver.Frames(2);
    EXPECT_FLOAT_EQ(driver.Find("Card0").Parent()->Get<RectTransform>()->SizeDelta().y, 370);
    // The Clear button depends on the callback, which this call leaves out.
    EXPECT_THROW(driver.Find("Clear"), std::runtime_error);
    driver.Tap(driver.Find("Close"));
    EXPECT_FALSE(hud.Picker().Shown());
    // Closing the picker is not the same as clearing the choice, so the callback must not have
    // run.
    EXPECT_FALSE(cleared);

    hud.ShowItemPicker("Pick one", "", cards, [&] { cleared = true; });
    driver.Frames(2);
    driver.Tap(driver.Find("Clear"));
    EXPECT_TRUE(cleared);
    hud.ShowItemPicker("Pick one", "", cards, {});
    // An empty list hides a picker that is already open instead of showing it without cards.
    hud.ShowItemPicker("Pick one", "", {}, {});
    EXPECT_FALSE(hud.Picker().Shown());
}

} // namespace
} // namespace qel

namespace qel {
namespace {

// Name goes into the picture files and the test's name, where GoogleTest allows only letters,
// digits and underscores; hence "4x3" and not "4:3".
struct Aspect {
    const char* Name;
    int Width, Height;
};

// ModelPack already is a test fixture, so the parameter is added through the interface;
// TestWithParam would bring in a second testing::Test base.
class WindowShots : public test::ModelPack, public testing::WithParamInterface<Aspect> {};

// Each window over the HUD, at the narrow and the wide end of the screens we meet, as pictures to look at.
TEST_P(WindowShots, EveryWindowFitsItsBox)
{
    // Items and texts are installed before the HUD is created. The second string is the item's
    // description, which the other fixture does without.
    InstallItems({{.Main = 3, .Type = 2, .NameKey = "IN_003_000", .Sell = 40}});
    WriteGlogic("ItemStrTable.txt", "IN_003_000\tHealing Draught\nID_003_000\tRestores a little of everything.\n");
    testbed::Driver driver{{.Width = GetParam().Width, .Height = GetParam().Height}};
    GameHud& hud = GameHud::Create();
    hud.Loot().Set({{1, nullptr, "1,250 Gold", true},
                    {2, nullptr, "Healing Draught", false},
                    {3, nullptr, "A very long item name that wraps", false},
                    {4, nullptr, "Fourth", false}});
    auto item = std::make_shared<InvItem>();
    item->Id = 3;
    item->Count = 12;
    item->Raw.assign(static_cast<size_t>(InvItem::ItemCustomBytes), 0);
    hud.ShowItemInfo(item, {.ActionLabel = "Sell", .OnCount = [](int) {}});

    const char* kept = std::getenv("QEL_SHOTS");
    // Declared outside the choice below, so the folder object lives until the last picture is
    // written, even when QEL_SHOTS names another place.
    const testbed::TempFolder temp;
    const std::filesystem::path folder = kept ? std::filesystem::path(kept) : temp.Path();
    driver.Frames(10);
    driver.Screenshot(folder / fmt::format("item-window-{}.png", GetParam().Name));
    // Hidden before the picker opens, so that the next picture shows one window only.
    hud.HideItemInfo();
    std::vector<PickCard> cards;
    for (int i = 0; i < 5; ++i)
        cards.push_back({.Title = fmt::format("Upgrade card {}", i + 1),
                         .Sub = "Rare",
                         .Stat = "Atk +12  ·  Def +4, and a second line of detail",
                         .Badge = i == 0 ? "BEST" : "",
                         .Selected = i == 0});
    hud.ShowItemPicker("Choose a card", "Tap a card to use it", cards, [] {});
    driver.Frames(10);
    driver.Screenshot(folder / fmt::format("item-picker-{}.png", GetParam().Name));
    hud.HideItemPicker();
    hud.ShowAutoPotion(50, 30, 75, {});
    driver.Frames(10);
    driver.Screenshot(folder / fmt::format("auto-potion-{}.png", GetParam().Name));
    hud.HideAutoPotion();
    // The values run from 0 to 1530, so the picture shows how the columns take one digit as well
    // as four.
    hud.ShowStatUpgrade(4, {120, 85, 40, 1530, 0, 66}, {});
    driver.Tap(*driver.Find("StatUpgrade").FindDescendant("P0"));
    driver.Tap(*driver.Find("StatUpgrade").FindDescendant("P3"));
    driver.Frames(10);
    driver.Screenshot(folder / fmt::format("stat-upgrade-{}.png", GetParam().Name));
    hud.HideStatUpgrade();

    // The digit sheet has to be written before the first popup needs it. Asset paths and cut
    // digits are reset after the write, so nothing found earlier stands in for the new file.
    Files::Write(Root() / "Textures" / "Gui" / "number.png", testbed::PracticeDigitSheet());
    AssetPaths::Reset();
    PcDamageDisplay::ClearCuts();
    // The popups get points in the world, here at depth 60, so the scene needs a main camera
    // looking forward along that axis.
    SceneObject& eye = SceneObject::Create("Eye");
    eye.Add<Camera>().IsMain = true;
    eye.LookAt(Axis::Forward);
    // The texts mix digits, a comma, signs, an exclamation mark and letters in several sizes and
    // colours, and are spread out so that one picture shows them side by side.
    hud.ShowDamage({-12, 4, 60}, "1,234", Color::White, 22, false);
    hud.ShowDamage({10, 6, 60}, "987!", Color::White, 30, true);
    hud.ShowDamage({0, -8, 60}, "-120", Color::White, 20, false);
    hud.ShowDamage({20, -4, 60}, "MISS", Color::White, 16, false);
    hud.ShowDamage({-22, -6, 60}, "+350", UiKit::Green, 18, false);
    driver.Frames(14);
    driver.Screenshot(folder / fmt::format("popups-{}.png", GetParam().Name));
    // The cut digits are static and outlive the HUD, so they are dropped here before another test
    // can meet them.
    PcDamageDisplay::ClearCuts();
    // This proves that the last picture was written; how the windows look is left to the eye.
    EXPECT_TRUE(std::filesystem::exists(folder / fmt::format("popups-{}.png", GetParam().Name)));
}

// The generator names the runs after the aspect, so a failure reads 4x3 or 21x9 instead of a bare
// index.
INSTANTIATE_TEST_SUITE_P(Aspects, WindowShots, testing::Values(Aspect{"4x3", 1024, 768}, Aspect{"21x9", 2520, 1080}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace qel
