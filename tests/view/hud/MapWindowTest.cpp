#include "view/hud/MapWindow.h"
#include "view/hud/GameHud.h"
#include "view/hud/Minimap.h"
#include "view/hud/MinimapMap.h"
#include "view/hud/TimedPanels.h"

#include "base/Math.h"
#include "data/AssetPaths.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RawImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "testbed/driver/Driver.h"
#include "testbed/pack/hud/DdsWriter.h"
#include "testbed/pack/hud/MenuIconSheets.h"
#include "testbed/support/TempFolder.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

/// At 4:3 and 21:9.
struct MapWindowTest : testing::TestWithParam<std::pair<int, int>> {
    testbed::Driver driver{{.Width = GetParam().first, .Height = GetParam().second}};
    GameHud& hud = GameHud::Create();
    MapWindow& window = hud.Map();
    std::shared_ptr<MinimapMap> map = std::make_shared<MinimapMap>();
    std::vector<Vec2> walks;

    MapWindowTest()
    {
        map->Picture = Texture::White();
        map->TexW = map->TexH = 512;
        map->SizeX = map->SizeY = 4000;
        map->StartX = map->StartY = -2000;
        hud.Mini().SetMinimapMap(map);
        hud.MapWalkRequested.Connect([this](Vec2 at) { walks.push_back(at); });
        Camera::Main()->Object().SetRotation(NoRotation);
        window.SetMapOpen(true);
    }

    SceneObject& Part(std::string_view name) const
    {
        return *hud.SafeRoot().Object().FindDescendant("MapWindow")->FindDescendant(name);
    }
    RectTransform& Content() const { return *Part("Content").Get<RectTransform>(); }
    /// The player standing at a point of the picture, as the session's centring each frame.
    void StandAt(Vec2 uv)
    {
        const Vec2 world = map->UvToWorld(uv.x, uv.y);
        hud.Mini().SetMinimapCenter({world.x, 0, world.y}, {0, 0, 1});
    }
    float Unit() const { return hud.Object().Get<Canvas>()->ScaleFactor(); }
};

TEST_P(MapWindowTest, ThePictureFollowsThePlayerButNeverShowsItsMargin)
{
    EXPECT_EQ(Part("View").Get<RectTransform>()->Size(), Vec2(284, 184));
    StandAt({0.5f, 0.5f});
    EXPECT_EQ(Content().SizeDelta(), Vec2(512));
    EXPECT_EQ(Content().AnchoredPosition(), Vec2(0));
    StandAt({0.95f, 0.5f});
    EXPECT_NEAR(Content().AnchoredPosition().x, -114, 1e-3f);
    // The arrow: 0.45 of 512 right of the picture's centre, less the 114 that the picture moved.
    const Vec2 me = driver.CentreOf(Part("Me"));
    const Vec2 view = driver.CentreOf(Part("View"));
    EXPECT_NEAR((me.x - view.x) / Unit(), 116.4f, 0.01f);
}

TEST_P(MapWindowTest, ZoomStopsAtItsBoundsAndASmallPictureStaysCentred)
{
    for (int i = 0; i < 7; ++i)
        driver.Tap(Part("ZoomIn"));
    EXPECT_FLOAT_EQ(window.Zoom(), MapWindow::MaxZoom);
    for (int i = 0; i < 9; ++i)
        driver.Tap(Part("ZoomOut"));
    EXPECT_FLOAT_EQ(window.Zoom(), MapWindow::MinZoom);

    StandAt({0.1f, 0.1f});
    EXPECT_EQ(Content().SizeDelta(), Vec2(256));
    EXPECT_EQ(Content().AnchoredPosition().x, 0) << "256 is narrower than the view";
    EXPECT_NE(Content().AnchoredPosition().y, 0) << "but taller, so it pans up and down";
    // The black margins beside the picture ask for nothing.
    const Vec2 view = driver.CentreOf(Part("View"));
    driver.Tap(view + Vec2(-135, 0) * Unit());
    driver.Tap(view + Vec2(135, 0) * Unit());
    EXPECT_TRUE(walks.empty());
}

TEST_P(MapWindowTest, ATapAsksToWalkToTheWorldPointUnderIt)
{
    StandAt({0, 1});
    // The picture's top-left corner sits in the view's top-left corner; tap just inside it.
    const auto corners = Part("Content").Get<RectTransform>()->ScreenCorners();
    driver.Tap(corners[1] + Vec2(0.5f, -0.5f));
    ASSERT_EQ(walks.size(), 1u);
    EXPECT_NEAR(walks[0].x, map->StartX, 8);
    EXPECT_NEAR(walks[0].y, map->StartY + map->SizeY, 8);
}

TEST_P(MapWindowTest, TheHudsPanelsOpenOverTheMapAndTakeItsTaps)
{
    StandAt({0.5f, 0.5f});
    driver.Frames(1);
    const Vec2 middle = driver.CentreOf(Part("View"));
    hud.Timed().ShowDeath(true);
    driver.Frames(1);
    driver.Tap(middle);
    EXPECT_TRUE(walks.empty()) << "the death panel's shade lies over the map";
    hud.Timed().ShowDeath(false);
    driver.Frames(1);
    driver.Tap(middle);
    EXPECT_EQ(walks.size(), 1u);
}

TEST_P(MapWindowTest, DragsPanInLayoutUnitsAndTheViewGlidesBack)
{
    StandAt({0.5f, 0.5f});
    const Vec2 view = driver.CentreOf(Part("View"));
    driver.Drag(view, view + Vec2(40, 0) * Unit(), 8);
    StandAt({0.5f, 0.5f});
    EXPECT_TRUE(walks.empty()) << "a drag is not a tap";
    // The drag threshold eats the first pixels, so the picture moved a little less than the finger.
    EXPECT_GT(Content().AnchoredPosition().x, 25);
    EXPECT_LE(Content().AnchoredPosition().x, 40.01f);

    // Far beyond the picture's edge it stops: the left edge meets the view's.
    driver.Drag(view, view + Vec2(400, 0) * Unit(), 8);
    StandAt({0.5f, 0.5f});
    EXPECT_NEAR(Content().AnchoredPosition().x, (512 - 284) / 2.f, 1e-3f);
    EXPECT_NEAR(window.Pan().x, (512 - 284) / 2.f, 1e-3f);

    // Held for 2.5 s, then back onto the player.
    for (int i = 0; i < 140; ++i) {
        driver.Frames(1);
        StandAt({0.5f, 0.5f});
    }
    EXPECT_NEAR(Content().AnchoredPosition().x, (512 - 284) / 2.f, 1e-3f);
    for (int i = 0; i < 120; ++i) {
        driver.Frames(1);
        StandAt({0.5f, 0.5f});
    }
    EXPECT_LT(std::abs(Content().AnchoredPosition().x), 5);

    driver.Drag(view, view + Vec2(60, 0) * Unit(), 8);
    driver.Tap(Part("Center"));
    StandAt({0.5f, 0.5f});
    EXPECT_EQ(Content().AnchoredPosition(), Vec2(0)) << "Center returns at once";
}

TEST_P(MapWindowTest, TheArrowTurnsWithTheCameraAndTheWindowHidesTheMinimap)
{
    EXPECT_FALSE(hud.Mini().Root()->Object().IsActiveSelf());
    Camera::Main()->Object().SetRotation(LookRotation({1, 0, 0}));
    StandAt({0.5f, 0.5f});
    EXPECT_NEAR(Part("Me").Get<RectTransform>()->Rotation(), -90, 0.01f) << "a quarter turn clockwise";
    Camera::Main()->Object().SetRotation(LookRotation({0, 0, -1}));
    StandAt({0.5f, 0.5f});
    EXPECT_NEAR(std::abs(Part("Me").Get<RectTransform>()->Rotation()), 180, 0.01f);

    window.SetMapDestination(Vec2(0, 0));
    StandAt({0.5f, 0.5f});
    EXPECT_TRUE(Part("Dest").IsActiveSelf());
    window.SetMapDestination(std::nullopt);
    EXPECT_FALSE(Part("Dest").IsActiveSelf());

    const Minimap::PartyMarker markers[] = {{{0, 0, 0}, "1", true}};
    hud.Mini().SetPartyMapMarkers(markers, {0, 0, 0}, 160);
    EXPECT_TRUE(Part("MapParty0").IsActiveSelf());
    EXPECT_EQ(Part("Me").SiblingIndex(), static_cast<int>(Part("Content").Children().size()) - 1)
        << "the arrow draws over the badges";

    driver.Tap(Part("Close"));
    EXPECT_FALSE(window.IsOpen());
    EXPECT_TRUE(hud.Mini().Root()->Object().IsActiveSelf());
    EXPECT_TRUE(hud.SafeRoot().Object().FindDescendant("Run")->IsActive()) << "the docked buttons come back";
}

/// The map window over a grey level picture, with the practice pack's map icon sheet installed before the HUD is
/// built. The icon sheet is held for the process once loaded, and a texture does not outlive its drawing
/// context, so only one test may look at its pixels.
struct MapIconsTest : testing::Test {
    testbed::Driver driver{{.Width = 1600, .Height = 1200}};
    testbed::TempFolder data;
    GameHud* hud = nullptr;

    MapIconsTest()
    {
        namespace Sheets = testbed::MenuIconSheets;
        data.Write(Path("Textures") / "Gui" / std::string(Sheets::MapIcons),
                   testbed::WriteDdsRgba(Sheets::Draw(Sheets::MapIcons)));
        AssetPaths::SetDataRoot(data.Path());
        hud = &GameHud::Create();
        const Image grey(64, 64, {128, 128, 128, 255});
        auto map = std::make_shared<MinimapMap>();
        map->Picture = Texture::FromImage(grey);
        map->TexW = map->TexH = 512;
        map->SizeX = map->SizeY = 512;
        hud->Mini().SetMinimapMap(map);
        hud->Map().SetMapOpen(true);
    }
    ~MapIconsTest() override { AssetPaths::SetDataRoot({}); }
};

TEST_F(MapIconsTest, ThePlayersArrowIsCutFromItsCellAndPointsWhereTheCameraLooks)
{
    SceneObject& me = *hud->SafeRoot().Object().FindDescendant("MapWindow")->FindDescendant("Me");
    const RawImageWidget& arrow = *me.Get<RawImageWidget>();
    ASSERT_NE(arrow.GetTexture(), nullptr) << "the pack has the map's icon sheet";
    EXPECT_EQ(arrow.GetColor(), Color::White);
    // Exactly its cell: on a full sheet the neighbouring icons lie right beside it.
    EXPECT_EQ(arrow.UvRect(), (Rect{0.5703125f, 0.640625f, 0.15625f, 0.15625f}));

    const float unit = hud->Object().Get<Canvas>()->ScaleFactor();
    const auto isArrow = [](Color32 c) { return c.B > 150 && c.B > c.R + 50; };
    const auto isGround = [](Color32 c) { return std::abs(c.R - 128) < 6 && std::abs(c.B - 128) < 6; };
    // Camera headings in the world, and where on the screen the tip must point (y up).
    const std::pair<Vec3, Vec2> headings[] = {{{0, 0, 1}, {0, 1}}, {{1, 0, 0}, {1, 0}}, {{0, 0, -1}, {0, -1}}};
    for (const auto& [look, tip] : headings) {
        Camera::Main()->Object().SetRotation(LookRotation(look));
        hud->Mini().SetMinimapCenter({256, 0, 256}, {0, 0, 1});
        const Image frame = driver.Capture();
        const Vec2 centre = driver.CentreOf(me);
        const auto at = [&](Vec2 units) {
            const Vec2 p = centre + units * unit;
            return frame.At(static_cast<int>(p.x), static_cast<int>(p.y));
        };
        const Vec2 side{tip.y, -tip.x};
        // Narrow toward the tip, notched at the tail, and no wider than the cell: the ground shows around it.
        EXPECT_TRUE(isArrow(at(tip * 4.f))) << look.x << "," << look.z;
        EXPECT_TRUE(isArrow(at({})));
        EXPECT_TRUE(isGround(at(tip * -7.f))) << look.x << "," << look.z;
        EXPECT_TRUE(isGround(at(side * 7.f)));
        EXPECT_TRUE(isGround(at(side * -7.f)));
        EXPECT_TRUE(isGround(at(tip * 10.f + side * 10.f))) << "the cell's corner is clear";
    }
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(Path(folder) / "map-arrow.png");
}

TEST(MapIconUv, PixelBoxesBecomeUvRectsFromTheBottom)
{
    EXPECT_EQ(MapWindow::IconUv(73, 26, 20, 20), (Rect{0.5703125f, 0.640625f, 0.15625f, 0.15625f}));
    EXPECT_EQ(MapWindow::IconUv(0, 0, 128, 128), (Rect{0, 0, 1, 1}));
}

INSTANTIATE_TEST_SUITE_P(Aspects, MapWindowTest, testing::Values(std::pair(1600, 1200), std::pair(2520, 1080)));

} // namespace
} // namespace qel
