/*
 * Checks the HUD's minimap at two screen shapes: where dots and party badges land, how a tap acts,
 * and which part of the level picture is drawn. The widget has two sources, a level picture set
 * with SetMinimapMap or, without one, the texture of a camera above the player; the source also
 * decides whether a tap opens the map window or enlarges the minimap. Some tests read widget state
 * directly, while others capture a frame and tell by pixel colour which way the picture moved.
 * Pixel tests set the map first, then the centre, then capture.
 */
#include "view/hud/Minimap.h"
#include "view/hud/GameHud.h"
#include "view/hud/MapWindow.h"
#include "view/hud/MinimapCamera.h"
#include "view/hud/MinimapMap.h"

#include "base/RichText.h"
#include "data/AssetPaths.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RawImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "testbed/driver/Driver.h"
#include "testbed/driver/Frames.h"
#include "testbed/pack/hud/MinimapWriter.h"
#include "testbed/support/TempFolder.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace qel {
namespace {

/// A level picture of `width` x `height` whose northern half (top rows) is red and the rest blue, covering the
/// world from (startX, startZ) over sizeX by sizeZ.
std::shared_ptr<MinimapMap> HalfAndHalf(int width, int height, float startX, float startZ, float sizeX, float sizeZ)
{
    Image picture(width, height);
    // Image rows count from the bottom, so y from height / 2 up is the northern half. In a picture
    // 256 high, rows 128 to 255 are red.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.At(x, y) = y >= height / 2 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255};
    auto map = std::make_shared<MinimapMap>();
    map->Picture = Texture::FromImage(picture);
    map->TexW = static_cast<float>(width);
    map->TexH = static_cast<float>(height);
    map->StartX = startX;
    // The map's Y axis is the world's z, so the z values go into the Y fields.
    map->StartY = startZ;
    map->SizeX = sizeX;
    map->SizeY = sizeZ;
    return map;
}

/// At 4:3 and 21:9.
struct MinimapTest : testing::TestWithParam<std::pair<int, int>> {
    // The driver has to be built before the HUD, and minimap is a reference into that HUD, so the
    // order of these members matters.
    testbed::Driver driver{{.Width = GetParam().first, .Height = GetParam().second}};
    GameHud& hud = GameHud::Create();
    Minimap& minimap = hud.Mini();

    RectTransform& Blips() const { return *minimap.Root()->Object().FindDescendant("Blips")->Get<RectTransform>(); }
    // Positions of the dots now visible, in child order. Party badges hang under the same parent
    // but carry other names, and pooled dots that are not in use are inactive, so both are left
    // out.
    std::vector<Vec2> ShownDots() const
    {
        std::vector<Vec2> dots;
        for (SceneObject* child : Blips().Object().Children())
            if (child->Name() == "Blip" && child->IsActiveSelf())
                dots.push_back(child->Get<RectTransform>()->AnchoredPosition());
        return dots;
    }
    RawImageWidget& Picture() const { return *minimap.Root()->Object().FindDescendant("Map")->Get<RawImageWidget>(); }
};

TEST_P(MinimapTest, DotsShareOneScaleAndStopAtTheEdge)
{
    EXPECT_EQ(Blips().Size(), Vec2(117, 77));
    // Both axes use one scale, 36.5 units for a range of 160. So 240 to the east lands at 54.75
    // and is kept, while 250 would land at 57.03, too near the edge of a widget 117 wide, and is
    // dropped. To the south, 161 would land at 36.73, just past the 36.5 that still fits.
    const Minimap::Blip blips[] = {
        {{0, 160}, Color::White}, {{240, 0}, Color::White}, {{250, 0}, Color::White}, {{0, -161}, Color::White}};
    minimap.SetMinimapBlips(blips, 160);
    EXPECT_THAT(ShownDots(), testing::ElementsAre(Vec2(0, 36.5f), Vec2(54.75f, 0)));

    std::vector<Minimap::Blip> many(15, {{1, 1}, Color::White});
    minimap.SetMinimapBlips(many, 160);
    minimap.SetMinimapBlips(std::span(many).first(5), 160);
    EXPECT_EQ(ShownDots().size(), 5u);
    // Counted while only five dots show, so it includes the ten hidden ones. Going back to fifteen
    // must not add a child.
    const size_t pool = Blips().Object().Children().size();
    minimap.SetMinimapBlips(many, 160);
    EXPECT_EQ(ShownDots().size(), 15u);
    EXPECT_EQ(Blips().Object().Children().size(), pool) << "the hidden dots are reused";
}

TEST_P(MinimapTest, PartyMembersBeyondTheEdgeSitOnItFaded)
{
    const Minimap::PartyMarker markers[] = {{{400, 0, 100}, "2", false}, {{10, 0, 0}, "<b>1", true}};
    minimap.SetPartyMapMarkers(markers, {0, 0, 0}, 160);
    SceneObject& far = *Blips().Object().FindDescendant("PartyBlip0");
    // On the dots' scale this member would land at 91.25, 22.8, outside the widget. It is pulled
    // in along its own direction, so x stops at 50 and y keeps the 4 to 1 ratio at 12.5. Unlike a
    // dot beyond the edge, it stays visible, only fainter.
    EXPECT_NEAR(far.Get<RectTransform>()->AnchoredPosition().x, 50, 1e-3f);
    EXPECT_NEAR(far.Get<RectTransform>()->AnchoredPosition().y, 12.5f, 1e-3f);
    EXPECT_FLOAT_EQ(far.Get<ImageWidget>()->GetColor().A, 0.78f);
    SceneObject& near = *Blips().Object().FindDescendant("PartyBlip1");
    // Inside the edge a member sits where its distance puts it, on the scale of the dots: 10 of 160 across 36.5.
    EXPECT_NEAR(near.Get<RectTransform>()->AnchoredPosition().x, 10.f / 160 * 36.5f, 1e-3f);
    EXPECT_EQ(near.Get<ImageWidget>()->GetColor(), GameHud::PartyLeaderBadge);
    EXPECT_EQ(near.FindDescendant("T")->Get<TextLabel>()->Text(), RichText::Escape("<b>1")) << "no markup from outside";

    EXPECT_TRUE(far.IsActiveSelf());
    EXPECT_TRUE(near.IsActiveSelf());

    // An empty list comes with a range of 0 here, and must simply hide every badge.
    minimap.SetPartyMapMarkers({}, {0, 0, 0}, 0);
    EXPECT_FALSE(far.IsActiveSelf());
    EXPECT_FALSE(near.IsActiveSelf());
    minimap.SetPartyMapMarkers(std::span(markers).first(1), {0, 0, 0}, 160);
    EXPECT_TRUE(far.IsActiveSelf()) << "a hidden badge comes back for the next member";
    EXPECT_FALSE(near.IsActiveSelf());
}

TEST_P(MinimapTest, WithoutAPictureATapGrowsTheMapAboveItsNeighbours)
{
    RectTransform& root = *minimap.Root();
    driver.Tap(root.Object());
    EXPECT_TRUE(minimap.IsBig());
    // Being the last sibling puts the grown map above the other HUD widgets, which it now
    // overlaps.
    EXPECT_EQ(root.Object().SiblingIndex(), static_cast<int>(hud.SafeRoot().Object().Children().size()) - 1);
    // Two frames in, the size lies strictly between small and big, so the growth is gradual. After
    // sixty it must equal the target exactly, which means the animation ends on the target itself
    // and does not just come close.
    driver.Frames(2);
    EXPECT_GT(root.SizeDelta().x, GameHud::MinimapSmall.x);
    EXPECT_LT(root.SizeDelta().x, GameHud::MinimapBig.x);
    driver.Frames(60);
    EXPECT_EQ(root.SizeDelta(), GameHud::MinimapBig);
    driver.Tap(root.Object());
    driver.Frames(60);
    EXPECT_EQ(root.SizeDelta(), GameHud::MinimapSmall);
    EXPECT_FALSE(hud.Map().IsOpen());
}

TEST_P(MinimapTest, APictureOpensTheWindowAndLosingItShowsTheCameraAgain)
{
    minimap.SetMinimapMap(HalfAndHalf(512, 512, -2000, -2000, 4000, 4000));
    EXPECT_TRUE(Picture().IsEnabled());
    EXPECT_EQ(Picture().GetColor(), Color::White);
    // With a picture set, the same tap opens the map window and leaves the minimap's own size
    // state alone.
    driver.Tap(minimap.Root()->Object());
    EXPECT_TRUE(hud.Map().IsOpen());
    EXPECT_FALSE(minimap.Root()->Object().IsActiveSelf()) << "the window takes the minimap's place";
    EXPECT_FALSE(minimap.IsBig());

    // Taking the picture away must undo everything that depended on it: the window closes, the
    // minimap returns, and the drawn part goes back to the whole texture, since a camera's view is
    // not cut like a level picture.
    minimap.SetMinimapMap(nullptr);
    EXPECT_FALSE(hud.Map().IsOpen());
    EXPECT_TRUE(minimap.Root()->Object().IsActiveSelf());
    EXPECT_FALSE(Picture().IsEnabled()) << "no camera picture yet";
    EXPECT_EQ(Picture().UvRect(), (Rect{0, 0, 1, 1}));
    // The widget stays disabled until there is a texture to draw, and this call alone enables it
    // again.
    minimap.SetMinimapTexture(Texture::White());
    EXPECT_TRUE(Picture().IsEnabled());
    EXPECT_EQ(Picture().GetTexture(), Texture::White());
}

TEST_P(MinimapTest, ThePictureWindowWidensToTheWidgetsShape)
{
    auto map = HalfAndHalf(512, 512, -2000, -2000, 4000, 4000);
    minimap.SetMinimapMap(map);
    minimap.SetMinimapCenter({0, 0, 0}, {0, 0, 1});
    const Rect view = map->ViewRect(0, 0);
    const Vec2 size = Picture().Layout().Size();
    // The map's own view is square, so its width is stretched by the widget's aspect and its
    // height kept. For a widget 3 wide to 2 high, a width of 0.25 would become 0.375 and X would
    // move from 0.375 to 0.3125, keeping the centre at 0.5.
    const float width = view.Width * size.x / size.y;
    EXPECT_FLOAT_EQ(Picture().UvRect().Width, width);
    EXPECT_FLOAT_EQ(Picture().UvRect().Height, view.Height);
    EXPECT_FLOAT_EQ(Picture().UvRect().X + width / 2, view.X + view.Width / 2) << "round the same centre";
    EXPECT_EQ(minimap.WeatherAnchor(), Vec3(0, 0, 0));
}

/// The screen row, from the bottom, where the minimap turns from red (north) to blue at its middle column.
int Boundary(const Image& frame, Vec2 centre, float halfHeight)
{
    // Walks down from the top and stops at the first clearly blue pixel. The limits on both
    // channels pass over red and over light marks, in which red is high too. Without such a pixel
    // the result is -1.
    const int x = static_cast<int>(centre.x);
    for (int y = static_cast<int>(centre.y + halfHeight); y > static_cast<int>(centre.y - halfHeight); --y) {
        const Color32 p = frame.At(x, y);
        if (p.B > 150 && p.R < 100)
            return y;
    }
    return -1;
}

TEST_P(MinimapTest, WalkingNorthMovesAnUnevenPictureDownTheMinimap)
{
    // A picture twice as wide as high, over a world rectangle away from the origin.
    minimap.SetMinimapMap(HalfAndHalf(512, 256, -100, 50, 800, 400));
    // The player stays at x 300, the middle of a world that runs from -100 to 700, and z runs from
    // 50 to 450, which puts the colour line at 250. Mixing up the axes or forgetting the start
    // would move the line.
    const Vec2 centre = driver.CentreOf(minimap.Root()->Object());
    const float half = minimap.Root()->ScreenCorners()[1].y - centre.y;
    int last = -1;
    for (float z : {220.f, 240.f, 260.f, 280.f}) { // the halves meet at z 250
        minimap.SetMinimapCenter({300, 0, z}, {0, 0, 1});
        const int row = Boundary(driver.Capture(), centre, half * 0.9f);
        // This has to come before the comparison: a -1 for "not found" is lower than any row and
        // would pass as a line that moved down.
        ASSERT_GE(row, 0) << z;
        if (last >= 0) {
            EXPECT_LT(row, last) << "the line lies further south of the player, so lower on the map, at z " << z;
        }
        last = row;
    }
    // At z 240 the player stands south of the line: north of the centre is red, the centre blue.
    minimap.SetMinimapCenter({300, 0, 240}, {0, 0, 1});
    const Image frame = driver.Capture();
    EXPECT_GT(frame.At(static_cast<int>(centre.x + 8), static_cast<int>(centre.y + half * 0.6f)).R, 150);
    EXPECT_GT(frame.At(static_cast<int>(centre.x + 8), static_cast<int>(centre.y - half * 0.6f)).B, 150);
}

TEST_P(MinimapTest, ALevelWithoutAPictureShowsTheCameraView)
{
    SceneObject& ground = Primitives::Create(PrimitiveKind::Plane, "Ground");
    ground.SetLocalScale(Vec3(100));
    ground.Get<MeshRenderer>()->SetMaterial(testbed::FlatMaterial("QEL/CharacterUnlit", Color{0, 1, 0, 1}));
    SceneObject& avatar = SceneObject::Create("Avatar");
    // Creating the camera is enough to connect it: the minimap shows its texture with no further
    // call. The frames that follow give it time to draw the ground.
    MinimapCamera& camera = MinimapCamera::Create(avatar, Minimap::DefaultRange);
    EXPECT_EQ(Picture().GetTexture(), camera.GetTexture());
    driver.Frames(15);
    const Vec2 centre = driver.CentreOf(minimap.Root()->Object());
    const Color32 seen = driver.Capture().At(static_cast<int>(centre.x) + 10, static_cast<int>(centre.y) + 6);
    EXPECT_GT(seen.G, 150) << "the green ground under the player";
    EXPECT_LT(seen.R, 80);
}

TEST_P(MinimapTest, TheExpandGlyphShowsOnlyWhenItsPictureLoads)
{
    const RawImageWidget& glyph = *minimap.Root()->Object().FindDescendant("Expand")->Get<RawImageWidget>();
    ASSERT_NE(glyph.GetTexture(), nullptr) << "the app carries its own picture";
    EXPECT_EQ(glyph.GetColor(), Color::White.WithAlpha(0.9f));
    // The glyph lies on the minimap, so it must not catch the taps meant for the widget beneath
    // it.
    EXPECT_FALSE(glyph.RaycastTarget());
    EXPECT_EQ(glyph.Layout().AnchorMin(), Vec2(0.85f, 0.03f));
    // A part whose picture cannot be found is still created, but with a clear colour, so that
    // nothing is drawn in its place.
    const RawImageWidget& missing =
        GameHud::PcPart(*minimap.Root(), "Missing", "PcUi/no_such_picture", {0, 0}, {1, 1}, 0.9f);
    EXPECT_EQ(missing.GetTexture(), nullptr);
    EXPECT_EQ(missing.GetColor(), Color::Clear);
}

TEST_P(MinimapTest, ThePracticeCampusHasAPictureAndTheFieldHasNone)
{
    testbed::TempFolder data;
    testbed::WritePracticeMinimaps(data.Path());
    AssetPaths::SetDataRoot(data.Path());
    // Read past the process's cache, whose pictures belong to the first test's drawing context.
    const std::shared_ptr<const MinimapMap> campus = MinimapMap::Read("campus.wld");
    const std::shared_ptr<const MinimapMap> field = MinimapMap::Read("field.wld");
    // Cleared before the first ASSERT, which leaves the test when it fails and would otherwise
    // leave the global data root pointing at this test's folder. Both levels have been read by
    // now.
    AssetPaths::SetDataRoot({});
    ASSERT_NE(campus, nullptr);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(Vec2(campus->TexW, campus->TexH), Vec2(512, 448));

    // The wall along x at z 120 lies north of a player at z 100, so above the minimap's centre, and south of one
    // at z 140; the building east of the wall shows on the right, the meadow and the cobbled path to the west.
    minimap.SetMinimapMap(campus);
    const Vec2 centre = driver.CentreOf(minimap.Root()->Object());
    // Pixels in one eightieth of the minimap's height, so that the offsets below fit both screen
    // shapes.
    const float unit = (minimap.Root()->ScreenCorners()[1].y - centre.y) / 40;
    // Puts the player at the given z and looks up the centre column from 35 units below the centre
    // to 35 above, returning the offset of the first pixel as light as the wall. Positive means
    // north of the player, negative south, and 999 that no such pixel was seen.
    const auto wallRow = [&](float z) {
        minimap.SetMinimapCenter({180, 0, z}, {0, 0, 1});
        const Image frame = driver.Capture();
        for (int dy = -35; dy <= 35; ++dy) {
            const Color32 p = frame.At(static_cast<int>(centre.x), static_cast<int>(centre.y + dy * unit));
            if (p.R > 190 && p.G > 180 && p.B > 160)
                return dy;
        }
        return 999;
    };
    EXPECT_GT(wallRow(100), 0);
    EXPECT_LT(wallRow(140), 0);
    EXPECT_EQ(wallRow(300), 999) << "out of sight";

    minimap.SetMinimapCenter({250, 0, 80}, {0, 0, 1});
    const Image frame = driver.Capture();
    // The ground is told apart by how the channels compare, not by exact colours: red leads on the
    // roof, green on the meadow, and on the path the two are nearly equal, with red well above the
    // meadow's.
    const Color32 east = frame.At(static_cast<int>(centre.x + 45 * unit), static_cast<int>(centre.y));
    const Color32 west = frame.At(static_cast<int>(centre.x - 12 * unit), static_cast<int>(centre.y));
    const Color32 path = frame.At(static_cast<int>(centre.x - 45 * unit), static_cast<int>(centre.y));
    EXPECT_GT(east.R, east.G) << "the roof to the east";
    EXPECT_GT(west.G, west.R) << "the meadow to the west";
    EXPECT_NEAR(path.R, path.G, 12) << "the path beyond it, grey where the roof is red";
    EXPECT_GT(path.R, west.R + 30);
    // Pictures are saved only when the variable names a folder. The size in the name keeps the two
    // runs apart, as in minimap-campus-1600x1200.png.
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(Path(folder) / fmt::format("minimap-campus-{}x{}.png", GetParam().first, GetParam().second));
}

// Every test of the suite runs once for each pair, given as width and height: 1600 by 1200 is 4:3,
// and 2520 by 1080 is 21:9.
INSTANTIATE_TEST_SUITE_P(Aspects, MinimapTest, testing::Values(std::pair(1600, 1200), std::pair(2520, 1080)));

} // namespace
} // namespace qel
