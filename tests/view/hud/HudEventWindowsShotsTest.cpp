/*
 * Puts the HUD's event displays on the screen one after another, takes a picture of each, and
 * checks that the windows among them stay within the screen's edges. One long test runs once for
 * each screen size, with a single driver and HUD throughout. Because the HUD is shared, a window
 * is hidden or destroyed before the next one is shown, and the order of the steps matters. The
 * pictures are not compared with anything: only the corner checks in Shoot can fail, and the rest
 * is for the eye.
 */
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "model/InvItem.h"
#include "model/PlayerState.h"
#include "platform/Preferences.h"
#include "testbed/driver/Driver.h"
#include "testbed/support/TempFolder.h"
#include "tests/model/ModelPack.h"
#include "view/hud/GameHud.h"
#include "view/hud/Minimap.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace qel {
namespace {

// Name becomes part of both the picture's file name and the test's name, and GoogleTest accepts
// only letters, digits and underscores there.
struct Screen {
    const char* Name;
    int Width, Height;
};

class EventWindowShots : public test::ModelPack, public testing::WithParamInterface<Screen> {
protected:
    EventWindowShots()
    {
        // Item 3 is the one the inspect sheet wears further down, so it needs an entry and a name
        // in the tables before the HUD looks it up.
        InstallItems({{.Main = 3, .Type = 2, .NameKey = "IN_003_000", .Sell = 40}});
        WriteGlogic("ItemStrTable.txt", "IN_003_000\tHealing Draught\n");
    }

    /// Keeps the picture in QEL_SHOTS when that names a folder, and checks that `box` lies on the screen.
    void Shoot(testbed::Driver& driver, std::string_view name, SceneObject* box = nullptr)
    {
        driver.Frames(4);
        // The half-pixel margin allows for rounding in the layout. The weather pictures pass no
        // box, as they have no window to measure.
        if (box) {
            const Vec2 screen = driver.ScreenSize();
            for (Vec2 corner : box->Get<RectTransform>()->ScreenCorners()) {
                EXPECT_GE(corner.x, -0.5f) << name;
                EXPECT_GE(corner.y, -0.5f) << name;
                EXPECT_LE(corner.x, screen.x + 0.5f) << name;
                EXPECT_LE(corner.y, screen.y + 0.5f) << name;
            }
        }
        driver.Screenshot(_folder / fmt::format("{}-{}.png", name, GetParam().Name));
    }

private:
    // Must stay above _folder, whose initializer reads it: members are built in the order they are
    // declared. Without QEL_SHOTS the pictures go into this folder.
    testbed::TempFolder _temp;
    std::filesystem::path _folder =
        std::getenv("QEL_SHOTS") ? std::filesystem::path(std::getenv("QEL_SHOTS")) : _temp.Path();
};

// The war, notice, inspect, lottery and weather displays over the HUD, at the narrow and the wide end of the
// screens we meet: each stays on the screen, and the pictures are there to be looked at.
TEST_P(EventWindowShots, EachDisplayStandsOnTheScreen)
{
    testbed::Driver driver{{.Width = GetParam().Width, .Height = GetParam().Height}};
    GameHud& hud = GameHud::Create();

    std::vector<WarBoard::Row> board{{"Iron Wolves", "1,240", false}, {"Ash Covenant", "1,105", true},
                                     {"Sacred Gate", "980", false},   {"Night Bloom", "640", false},
                                     {"Tide Callers", "410", false},  {"Old Oaks", "95", false}};
    hud.War().SetWarBoard("Keep War  12:41", "Clubs", board, "Your club: 2nd · 1,105", {}, {});
    hud.ShowNotice("The keep war begins: Iron Wolves hold the gate!");
    hud.ShowToast("Refine success", "Blade of Embers is now +7", 0.1f, false);
    Shoot(driver, "war-board-notice-toast", &driver.Find("WarBoard"));

    const std::vector<std::string> headers{"#", "Club", "Kills", "Deaths", "Score"};
    const std::vector<float> widths{40, 220, 80, 80, 100};
    std::vector<std::vector<std::string>> rows;
    // The score is put together from two parts, the second padded to three digits: the first row
    // reads 9,000, the second 9,037 and the last 3,481.
    for (int i = 0; i < 14; ++i)
        rows.push_back({std::to_string(i + 1), fmt::format("Club number {}", i + 1), std::to_string(40 - i),
                        std::to_string(i * 2), fmt::format("{},{:03}", 9 - i / 2, i * 37)});
    RectTransform& table = hud.ShowWarTable("Keep war results", "Season 4 · week 12", headers, widths, rows, 1);
    Shoot(driver, "war-table", table.Object().FindChild("Box"));
    // Takes the table away so that it does not lie over or under the inspect window in the next
    // picture.
    table.Object().Destroy();

    InspectInfo sheet;
    sheet.Name = "Vess the Wanderer";
    sheet.ClassName = "Archer";
    sheet.School = "Mystic Peak";
    sheet.Club = "Ash Covenant";
    sheet.Badge = "Keep Breaker";
    sheet.Level = 187;
    sheet.Reborn = 3;
    sheet.Pow = 412;
    sheet.Dex = 1280;
    sheet.DmgLow = 1450;
    sheet.DmgHigh = 2210;
    sheet.Hp = 48210;
    sheet.Resist = {32, 18, 25, 40, 12};
    auto bow = std::make_shared<InvItem>();
    bow->Id = 3;
    bow->Count = 1;
    bow->Raw.assign(static_cast<size_t>(InvItem::ItemCustomBytes), 0);
    bow->DamageGrade = 9;
    sheet.Items[5] = bow;
    // The player's own sheet is lower in one value, 300 against 412, and higher in another, 2,500
    // against 2,210, so one picture holds a difference in each direction.
    InspectInfo own = sheet;
    own.Pow = 300;
    own.DmgHigh = 2500;
    hud.ShowInspect(sheet, InspectWindow::Mine::From(nullptr, nullptr, own), {});
    Shoot(driver, "inspect", driver.Find("Inspect").FindChild("Box"));
    hud.HideInspect();

    // Skip must be off for the first draw, or it would be settled at once and there would be no
    // turning wheel to picture.
    Preferences::Shared().SetInt(DrawLots::SkipKey, 0);
    PlayerState state;
    state.DrawLotsCanSpin = true;
    state.DrawLotsSpinCount = 2;
    state.DrawLotsPity = 6;
    state.DrawLotsPityNeed = 30;
    state.PremiumPoints = 1840;
    state.Money = 152'300'000;
    // Eight labels fill the whole wheel, so no slot shows the dash of an empty one.
    for (const char* label : {"Dragon Necklace", "Elixir x25", "Angel Wings", "Pet Food x10", "Hover Board",
                              "Medicine Box", "Costume Chest", "Lucky Coin x3"})
        state.DrawLotsPrizes.push_back({.ItemId = 0, .Qty = 1, .Label = label});
    state.DrawLotsPrizes[1].Qty = 25;
    hud.Lots().ShowDrawLots(state, {});
    hud.Lots().BeginDrawLotsSpin(std::vector<int>{2}, std::vector<std::string>{"Angel Wings"});
    // The spin and the weather go by the clock, not by frames: the waits below step a twentieth of a second,
    // for the same seconds in a third of the frames (each one costly at this size).
    driver.Frames(40, 0.05f);
    // Two seconds into a spin of 3.6, the wheel is still turning. The two seconds after the
    // picture bring the spin to its end before the window is shown again.
    Shoot(driver, "draw-lots", driver.Find("DrawLots").FindChild("Box"));
    driver.Frames(40, 0.05f);
    Preferences::Shared().SetInt(DrawLots::SkipKey, 1);
    hud.Lots().ShowDrawLots(state, {});
    hud.Lots().ToggleLotsRates();
    Shoot(driver, "draw-lots-pool", driver.Find("DrawLots").FindChild("Box"));
    hud.Lots().ToggleLotsRates();
    hud.Lots().HideDrawLots();
    hud.Lots().ShowDrawLots(state, {});
    driver.Tap(*driver.Find("DrawLots").FindDescendant("Skip")->FindChild("Box"));
    // Slot 3 comes up four times and six other slots once each, so the batch holds a repeated
    // prize. The names are taken from the same slots, which keeps the two lists in step.
    std::vector<int> ten{0, 3, 3, 5, 1, 3, 7, 2, 3, 6};
    std::vector<std::string> names;
    for (int s : ten)
        names.push_back(state.DrawLotsPrizes[static_cast<size_t>(s)].Label);
    hud.Lots().BeginDrawLotsSpin(ten, names);
    Shoot(driver, "draw-lots-results", driver.Find("DrawLots").FindChild("Box"));
    hud.Lots().HideDrawLots();

    SceneObject& eye = SceneObject::Create("Eye");
    // The eye stands 6 units up and looks slightly down at a point 40 units ahead. As the main
    // camera it sets the view for the weather pictures, and the minimap is centred on the same
    // spot ahead.
    eye.Add<Camera>().IsMain = true;
    eye.SetPosition({0, 6, 0});
    eye.LookAt({0, 4, 40});
    hud.Mini().SetMinimapCenter({0, 0, 40}, {0, 0, 1});
    hud.SetWeatherFx(WeatherFx::Rain | WeatherFx::Thunder);
    driver.Frames(30, 0.05f);
    Shoot(driver, "weather-rain");
    hud.SetWeatherFx(WeatherFx::Snow);
    // Four seconds let the snow spread before the flash. After the flash only two frames and the
    // four in Shoot pass, so the picture is taken soon after it begins.
    driver.Frames(80, 0.05f);
    hud.TriggerLightningFlash();
    driver.Frames(2);
    Shoot(driver, "weather-snow-flash");
}

INSTANTIATE_TEST_SUITE_P(Screens, EventWindowShots,
                         testing::Values(Screen{"4x3", 1024, 768}, Screen{"21x9", 2520, 1080}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace qel
