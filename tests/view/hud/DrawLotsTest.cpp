/*
 * Checks the draw-lots wheel at three levels: the spin's plan and motion without a window, the
 * static price and caption rules, and the whole window on a HUD driven by taps and frames. The
 * window tests share a fixture that fills a PlayerState and gives the window callbacks that only
 * record what they are told. Each window test calls Show first, and calls it again after changing
 * the state. Draws go in through BeginDrawLotsSpin, as no server answers a tap here; the test then
 * steps the clock and reads the labels.
 */
#include "view/hud/DrawLots.h"

#include "base/Math.h"
#include "base/Time.h"
#include "data/AssetPaths.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "engine/widgets/Toggle.h"
#include "gamedata/GameData.h"
#include "model/PlayerState.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "testbed/driver/Driver.h"
#include "testbed/pack/hud/DdsWriter.h"
#include "tests/model/ModelPack.h"
#include "view/hud/GameHud.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/UiKit.h"

#include <gmock/gmock.h>

#include <limits>

namespace qel {
namespace {

TEST(DrawLotsSpinTest, SlotsWrapAndMissingNamesAreAPrize)
{
    // Both entries lie outside the wheel's slots, 0 to 7, and wrap into it: 9 becomes 9 - 8 = 1,
    // and -1 becomes 7, where a bare % would leave it at -1. There is one name for two slots, so
    // the second draw takes the fallback name instead of reading past the end.
    const std::vector<int> slots{9, -1};
    const std::vector<std::string> names{"Elixir"};
    const auto plan = DrawLotsSpin::MakePlan(slots, names);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].Slot, 1);
    EXPECT_EQ(plan[1].Slot, 7);
    EXPECT_EQ(plan[0].Name, "Elixir");
    EXPECT_EQ(plan[1].Name, "a prize");
}

TEST(DrawLotsSpinTest, ASpinTurnsClockwiseSeveralTurnsOntoItsSlot)
{
    // A slot spans π/4, so slot 2 lies at π/2. The spin adds four whole turns, 8π, or two, 4π,
    // when the third argument is true. The result is an absolute angle, not a distance from the
    // start.
    EXPECT_FLOAT_EQ(DrawLotsSpin::Target(0, 2, false), 8 * Pi + Pi / 2);
    // From slot 6, 8π is not beyond 3π/2 + 7π: one more turn.
    EXPECT_FLOAT_EQ(DrawLotsSpin::Target(1.5f * Pi, 0, false), 10 * Pi);
    EXPECT_FLOAT_EQ(DrawLotsSpin::Target(0, 3, true), 4 * Pi + 3 * Pi / 4);

    DrawLotsSpin spin;
    spin.Begin({{2, "Elixir"}});
    EXPECT_TRUE(spin.Spinning());
    // Half of the 3.6 seconds a lone draw takes. The hand slows down towards the end, so by half
    // time only 0.5^4 = 0.0625 of the way is left.
    EXPECT_EQ(spin.Update(1.8f), DrawLotsSpin::Step::Turned);
    EXPECT_NEAR(spin.Angle() / (8 * Pi + Pi / 2), 0.9375f, 1e-5f); // 1 - 0.5^4 of the way
    EXPECT_EQ(spin.Update(1.8f), DrawLotsSpin::Step::Finished);
    EXPECT_FLOAT_EQ(spin.Angle(), Pi / 2); // lands within the first turn
    EXPECT_FALSE(spin.Spinning());
    EXPECT_EQ(DrawLotsSpin::SlotAt(spin.Angle()), 2);
}

TEST(DrawLotsRules, EpPricesSumInClosedFormAndGoldIsShortened)
{
    // The sums pin down the price of each spin: the first two cost 15 together, the third 20, the
    // fourth 30, and from the fifth on each costs 50. Five spins after three made are therefore 30
    // + 4 × 50 = 230, and ten are 30 + 9 × 50 = 480.
    EXPECT_EQ(DrawLots::EpCost(0, 3), 35);
    EXPECT_EQ(DrawLots::EpCost(3, 1), 30);
    EXPECT_EQ(DrawLots::EpCost(3, 5), 230);
    EXPECT_EQ(DrawLots::EpCost(3, 10), 480);
    EXPECT_EQ(DrawLots::EpCost(-7, 2), 15); // a negative count from the server counts as none made
    EXPECT_EQ(DrawLots::EpPrice(-1), 50);
    // The largest 32-bit count gives a sum far past the 32-bit range, so the arithmetic must be
    // 64-bit, and a loop over the spins would run two billion times.
    const int64_t most = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(DrawLots::EpCost(0, most), 115 + (most - 5) * 50);

    // The save badges' percentage: whole, halves to the even neighbour, and held within 1 to 40.
    for (const auto& [bulk, singles, percent] :
         {std::tuple{90, 100, 10}, std::tuple{875, 1000, 12}, std::tuple{865, 1000, 14}, std::tuple{999, 1000, 1},
          std::tuple{59, 100, 40}, std::tuple{0, 100, 40}})
        EXPECT_EQ(DrawLots::SavePercent(bulk, singles), percent) << bulk << " of " << singles;

    // Amounts below 100 million are written out with separators; from there on they are shortened
    // with a letter, so 1,234,567,890 becomes 1.23B. A negative amount shows as 0.
    struct Case {
        int64_t Amount;
        const char* Text;
    };
    for (const Case& c : {Case{99'999'999, "99,999,999"}, Case{100'000'000, "100M"}, Case{1'234'567'890, "1.23B"},
                          Case{2'500'000'000'000, "2.5T"}, Case{-5, "0"}})
        EXPECT_EQ(DrawLots::FormatHudGold(c.Amount), c.Text) << c.Amount;

    // Only a final x or X followed by nothing but digits counts as an amount, and only with a name
    // before it. "Sword x" has no digits, "Gem x12b" ends in a letter and "x5" has no name, so all
    // three stay whole. Outer spaces are trimmed, and an empty label takes the second argument.
    for (const auto& [raw, shown] : std::vector<std::pair<std::string, std::string>>{{"  Potion x10 ", "Potion"},
                                                                                     {"Elixir X25", "Elixir"},
                                                                                     {"Sword x", "Sword x"},
                                                                                     {"Gem x12b", "Gem x12b"},
                                                                                     {"x5", "x5"},
                                                                                     {"", "Item"}})
        EXPECT_EQ(DrawLots::LotsCaption(raw, "Item"), shown) << raw;
    EXPECT_EQ(DrawLots::LotsFrameColor(3, "Angel wings"), (Color{0.72f, 0.45f, 0.95f, 0.95f}));
    // Slot 0, the grand prize, keeps its gold frame even with a name that gets another colour in
    // slot 3.
    EXPECT_EQ(DrawLots::LotsFrameColor(0, "Angel wings"), UiKit::Gold);
}

/// The window on a HUD of its own, over a data pack whose tables start empty.
struct DrawLotsTest : test::ModelPack {
    // A small window: the wheel runs for hundreds of frames.
    testbed::Driver driver{{.Width = 959, .Height = 438}};
    GameHud& hud = GameHud::Create();
    DrawLots& lots = hud.Lots();
    PlayerState state;
    std::vector<int> spins, kinds;
    int done = 0;

    DrawLotsTest()
    {
        // Preferences are shared between tests and one of them ticks Skip, so each test starts
        // with the animation on.
        Preferences::Shared().SetInt(DrawLots::SkipKey, 0);
        state.DrawLotsCanSpin = true;
        state.PremiumPoints = 1234;
        state.Money = 1'234'567'890;
        state.DrawLotsPityNeed = 10;
        // Five prizes leave slots 5 to 7 empty. Slots 0 and 1 hold the same elixir, so a test can
        // compare how the grand prize and a plain slot show an amount.
        for (int i = 0; i < 5; ++i)
            state.DrawLotsPrizes.push_back({.Qty = i == 1 ? 25 : 1, .Label = i == 1 ? "Elixir x25" : "Prize"});
        state.DrawLotsPrizes[0].Qty = 25;
        state.DrawLotsPrizes[0].Label = "Elixir x25";
    }
    void Show()
    {
        lots.ShowDrawLots(state, {.Spin = [this](int n) { spins.push_back(n); },
                                  .Kind = [this](int k) { kinds.push_back(k); },
                                  .Done = [this] { ++done; }});
        driver.Frames();
    }
    SceneObject& Box() const { return *driver.Find("DrawLots").FindChild("Box"); }
    std::string Text(std::string_view path) const { return Box().FindChild(path)->Get<TextLabel>()->Text(); }
    void Tap(std::string_view path) { driver.Tap(*Box().FindChild(path)); }
};

TEST_F(DrawLotsTest, TheWindowShowsThePrizesPricesAndPity)
{
    state.DrawLotsSpinCount = 3;
    state.DrawLotsPity = 3;
    Show();
    EXPECT_EQ(Text("Info"), "EP draw  ·  spin #4");
    // The info line is not hidden under the grand prize's banner, and the longest one fits its room.
    const auto bounds = [this](std::string_view path) {
        const SceneObject& widget = path.empty() ? Box() : *Box().FindChild(path);
        const auto corners = widget.Get<RectTransform>()->ScreenCorners();
        return Rect::Between(corners[0], corners[2]);
    };
    const Rect info = bounds("Info"), banner = bounds("GBanner");
    EXPECT_LE(info.X + info.Width, banner.X);
    // The spin buttons stand side by side along the bottom, each 8 units from the next; an amount sits in its
    // slot's upper right corner.
    const Rect x1 = bounds("X1"), x5 = bounds("X5"), x10 = bounds("X10"), whole = bounds("");
    // The layout is 372 units wide, so dividing the window's width on the screen by 372 gives the
    // size of one unit, whatever the scale. Screen y grows upwards, so Y + Height is a top edge.
    const float unit = whole.Width / 372;
    EXPECT_NEAR(x1.X - whole.X, 12 * unit, 0.5f);
    EXPECT_NEAR(x5.X - (x1.X + x1.Width), 8 * unit, 0.5f);
    EXPECT_NEAR(x10.X - (x5.X + x5.Width), 8 * unit, 0.5f);
    EXPECT_NEAR(x1.Y, x10.Y, 0.5f);
    const Rect slot = bounds("Slot1"), amount = bounds("Slot1/A");
    EXPECT_NEAR(slot.X + slot.Width - (amount.X + amount.Width), 4 * unit, 0.5f);
    EXPECT_NEAR(slot.Y + slot.Height - (amount.Y + amount.Height), 2 * unit, 0.5f);
    TextLabel& infoLabel = *Box().FindChild("Info")->Get<TextLabel>();
    infoLabel.SetText("Gold draw  ·  spin #9999");
    EXPECT_LE(infoLabel.PreferredWidth(), infoLabel.Layout().Size().x);
    EXPECT_EQ(Text("DailyT"), "Daily EP Earned: 35 / 50 (Resets Daily)");
    EXPECT_EQ(Text("EP/T"), "EP: 1,234  ●");
    EXPECT_EQ(Text("Gold/T"), "GOLD: 1.23B");
    EXPECT_EQ(Text("X1/Text"), "SPIN ×1\n30 EP");
    EXPECT_EQ(Text("X5/Text"), "SPIN ×5\n230 EP");
    EXPECT_EQ(Text("X10/Text"), "SPIN ×10\n480 EP");
    EXPECT_FALSE(Box().FindChild("Save5")->IsActiveSelf());
    EXPECT_EQ(Text("Save10/T"), "BEST VALUE");
    EXPECT_EQ(Text("PityT"), "GUARANTEED IN 10 SPINS  (3 / 10)");
    // The grand prize carries its amount in its name; the others apart.
    EXPECT_EQ(Text("Slot0/N"), "Elixir x25");
    EXPECT_EQ(Text("Slot0/A"), "");
    EXPECT_EQ(Text("Slot1/N"), "Elixir");
    EXPECT_EQ(Text("Slot1/A"), "x25");
    EXPECT_EQ(Text("Slot2/A"), "");
    for (const char* empty : {"Slot5/N", "Slot6/N", "Slot7/N"})
        EXPECT_EQ(Text(empty), "—");
    EXPECT_FALSE(Box().FindChild("Slot6/Icon")->IsActiveSelf());

    // With nine of ten done the next spin is the tenth, which changes the pity text once the EP
    // draw is back. The Gold draw multiplies a flat cost, 5 × 1,000, and an EP balance of -1 shows
    // as a dash.
    state.DrawLotsPity = 9;
    state.DrawLotsKind = 1;
    state.DrawLotsCost = 1000;
    state.PremiumPoints = -1;
    Show();
    EXPECT_EQ(Text("X5/Text"), "SPIN ×5\n5,000 Gold");
    EXPECT_EQ(Text("EP/T"), "EP: —");
    EXPECT_EQ(Text("Save10/T"), "BEST VALUE");
    EXPECT_FALSE(Box().FindChild("Pity")->IsActiveSelf()); // no pity for the Gold draw
    state.DrawLotsKind = 0;
    Show();
    EXPECT_EQ(Text("PityT"), "GUARANTEED THIS SPIN  (9 / 10)");

    // The prize pool is made anew each time it opens, never on top of the last one.
    for (int open = 0; open < 3; ++open) {
        Tap("Rates");
        driver.Frames(1);
        Tap("Rates");
    }
    Tap("Rates");
    driver.Frames(1);
    int titles = 0;
    for (const SceneObject* child : Box().FindChild("RatesBox")->Children())
        titles += child->Name() == "RT";
    EXPECT_EQ(titles, 1);
}

TEST_F(DrawLotsTest, TenDrawsLandOnTheirSlotsOneAfterAnother)
{
    Show();
    // Slot 11 wraps to 3, which is why the landed list below ends in 3 while the text still says
    // Prize 11. The pair 1, 1 checks that a draw onto the slot the hand already points at still
    // counts as a draw of its own.
    const std::vector<int> slots{3, 0, 7, 1, 1, 5, 2, 6, 4, 11};
    std::vector<std::string> names;
    for (int s : slots)
        names.push_back(fmt::format("Prize {}", s));
    lots.BeginDrawLotsSpin(slots, names);
    EXPECT_TRUE(lots.DrawLotsSpinning());
    EXPECT_EQ(Text("Result"), "Spinning…   (1/10)");

    // Inert while it spins.
    Tap("X10");
    Tap("EP");
    Tap("Rates");
    EXPECT_TRUE(spins.empty());
    EXPECT_TRUE(kinds.empty());
    EXPECT_FALSE(Box().FindChild("RatesBox")->IsActiveSelf());

    std::vector<int> landed;
    std::string lastLine;
    // The hand sweeps round while a draw spins, not only to where it lands.
    const RectTransform& hand = *Box().FindDescendant("Hand")->Get<RectTransform>();
    float lastAngle = hand.Rotation();
    int turning = 0, spinning = 0;
    while (lots.DrawLotsSpinning()) {
        driver.Frames(1, 0.1f);
        const std::string line = Text("Result");
        // A result line stays up through the 0.45 s pause, several frames long, so only a changed
        // line is a new landing. The counter in the line, such as (4/10) and (5/10), tells two
        // wins of the same prize apart.
        if (line.starts_with("You won") && line != lastLine)
            landed.push_back(lots.RingedSlot());
        if (line.starts_with("Spinning")) {
            ++spinning;
            turning += hand.Rotation() != lastAngle;
        }
        lastLine = line;
        lastAngle = hand.Rotation();
        // Ends the test if the spin never finishes, since the loop waits on the window alone.
        ASSERT_LT(Time::Unscaled(), 30);
    }
    EXPECT_EQ(landed, (std::vector<int>{3, 0, 7, 1, 1, 5, 2, 6, 4, 3}));
    EXPECT_GT(turning, spinning * 3 / 4) << "of " << spinning << " frames of spinning";
    EXPECT_EQ(Text("Result"), "You won: Prize 11   (10/10)");
    EXPECT_EQ(done, 1);
    // Ten spins of 1.8 s with nine pauses of 0.45 s between, give or take a frame of 0.1 s each.
    EXPECT_NEAR(Time::Unscaled(), 10 * 1.8f + 9 * 0.45f, 2.1f);
    Tap("X5");
    EXPECT_EQ(spins, (std::vector<int>{5}));
}

TEST_F(DrawLotsTest, APlayerWhoNeverTickedSkipSeesTheWheelSpin)
{
    // The fixture stored a 0; here the key must be absent, so that the default decides.
    Preferences::Shared().Remove(DrawLots::SkipKey);
    Show();
    EXPECT_FALSE(Box().FindChild("Skip")->Get<Toggle>()->IsOn());
    lots.BeginDrawLotsSpin(std::vector<int>{1}, std::vector<std::string>{"Elixir"});
    EXPECT_TRUE(lots.DrawLotsSpinning());
}

TEST_F(DrawLotsTest, SkippedDrawsListEachPrizeOnceAndAHiddenWindowTellsTheChat)
{
    Show();
    Tap("Skip/Box");
    EXPECT_EQ(Preferences::Shared().GetInt(DrawLots::SkipKey), 1);
    // With Skip on, the whole batch is settled inside this call: no frame passes before the
    // checks, and Done comes once for the batch, not once per draw.
    lots.BeginDrawLotsSpin(std::vector<int>{1, 2, 1}, std::vector<std::string>{"Elixir", "Wings", "Elixir"});
    EXPECT_FALSE(lots.DrawLotsSpinning());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Text("Result"), "You won 3 prizes");
    EXPECT_EQ(lots.Spin().Won(), "3× prizes");
    EXPECT_EQ(Text("SkipResult/Body"), "· Elixir  ×2\n· Wings");
    EXPECT_EQ(lots.RingedSlot(), 1);
    Tap("SkipResult/OK");
    driver.Frames();
    EXPECT_FALSE(Box().FindChild("SkipResult"));

    lots.HideDrawLots();
    lots.BeginDrawLotsSpin(std::vector<int>{4}, std::vector<std::string>{"Gold"});
    driver.Frames();
    EXPECT_NO_THROW(driver.FindText("You won: Gold"));
    EXPECT_EQ(done, 2);
}

TEST_F(DrawLotsTest, AnUnseenSpinEndsWithOneChatLine)
{
    Show();
    lots.HideDrawLots();
    lots.BeginDrawLotsSpin(std::vector<int>{6}, {});
    // Four seconds, a little more than the 3.6 of a lone draw: a hidden window still runs its spin
    // to the end.
    driver.Frames(40, 0.1f);
    EXPECT_FALSE(lots.DrawLotsSpinning());
    EXPECT_NO_THROW(driver.FindText("You won: a prize"));
    EXPECT_EQ(done, 1);
}

TEST_F(DrawLotsTest, ThePityMarkShowsTheGrandPrizesIconOrTheGoldDiscWithoutOne)
{
    testbed::PracticeItem elixir{.Main = 6, .Sub = 1, .Type = 2, .NameKey = "IN_006_001"};
    elixir.IconFile = "lots_icons.dds";
    elixir.IconX = 1;
    InstallItems({elixir});
    Files::Write(Root() / "Textures" / "Item" / "lots_icons.dds",
                 testbed::WriteDdsRgba(testbed::CoordinatePicture(512, 256)));
    AssetPaths::Reset();
    // The id packs the main number into the low 16 bits and the sub number above them: 6 | 65,536
    // = 65,542, which is the item FindItem(6, 1) returns below.
    state.DrawLotsPrizes[0].ItemId = 6 | 1 << 16;
    Show();
    const SpritePtr icon = IconAtlas::ForItem(GameData::FindItem(6, 1));
    ASSERT_NE(icon, nullptr);
    const ImageWidget& mark = *Box().FindChild("PityIcon")->Get<ImageWidget>();
    EXPECT_EQ(mark.GetSprite(), icon);
    EXPECT_EQ(mark.GetColor(), Color::White);

    // Id 0 stands for a prize without an item. The mark's reference is used again after this
    // second Show, so the window has to update that widget and not rebuild it.
    state.DrawLotsPrizes[0].ItemId = 0;
    Show();
    EXPECT_EQ(mark.GetSprite(), UiKit::Circle());
    EXPECT_EQ(mark.GetColor(), UiKit::Gold);
}

} // namespace
} // namespace qel
