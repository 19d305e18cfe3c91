/*
 * Checks how the front end's screens look and how their pieces behave: which screen shows, where
 * labels stand, how shades and letterbox bars come out, how the slide show moves and how the
 * create wizard counts. Tests on the FrontEndRig fixture boot the client when they need its
 * screens, while the slide show tests build a canvas and a backdrop of their own with only a
 * device and a driver. Those step time by hand, mostly in frames of 0.1 s, so their checks depend
 * on the sum of the frames run before them.
 */
#include "tests/screens/frontend/FrontEndRig.h"

#include "data/AssetPaths.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RawImageWidget.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "screens/frontend/ArtBackdrop.h"
#include "screens/frontend/CreateWizard.h"
#include "screens/frontend/DeleteScreen.h"
#include "screens/frontend/LoadingScreen.h"
#include "screens/frontend/RegisterScreen.h"
#include "screens/frontend/Registration.h"
#include "screens/frontend/ScreenParts.h"
#include "screens/frontend/ServersScreen.h"
#include "testbed/pack/hud/DdsWriter.h"

#include <cmath>

namespace qel::testing_frontend {
namespace {

using Screens = FrontEndRig;

TEST_F(Screens, OnlyTheLoginScreenShowsAtFirstAndEachScreenHasItsLook)
{
    // With two servers in the list the login stops at the Servers screen; a test that leaves the
    // rig's list alone goes on to Characters. The second server is filled to its limit of 100,
    // which gives its row Full and High.
    login.SetAgents({{.Port = agent.Port(), .Number = 0, .Current = 10, .Max = 100},
                     {.Port = agent.Port(), .Number = 1, .Current = 100, .Max = 100}});
    Boot();
    FrontEnd& fe = Front();
    int shown = 0;
    for (const char* screen : {"Login", "Register", "Servers", "Characters", "Create", "Delete", "Loading"})
        shown += Showing(screen) ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Showing("Login"));
    EXPECT_TRUE(fe.Art().Object().IsActive());
    FramesUntil([&] { return TextOf(fe.Login().Status) == "Connected to login server"; });
    // The status line is pivoted on its top-right corner and stands where its placement puts it.
    RectTransform& status = *fe.Login().Status->Layout().ParentRect();
    EXPECT_EQ(status.Pivot(), Vec2(1, 1));
    const auto standsOn = [&](const RectTransform& part, const RectTransform& placed) {
        for (size_t corner = 0; corner < 4; ++corner) {
            EXPECT_NEAR(part.ScreenCorners()[corner].x, placed.ScreenCorners()[corner].x, 0.01f) << corner;
            EXPECT_NEAR(part.ScreenCorners()[corner].y, placed.ScreenCorners()[corner].y, 0.01f) << corner;
        }
    };
    // A second rectangle is placed under the same parent from the expected numbers, laid out for
    // one frame, and its corners compared with the label's. It is destroyed afterwards so it can't
    // show in the screenshot.
    RectTransform& placed = UiKit::Place(UiKit::Rect("Placed", *status.ParentRect()), {1, 0}, 700, 416, 280, 12);
    driver.Frames(1);
    standsOn(status, placed);
    placed.Object().Destroy();
    // The other parts are placed from their parent's top-left corner: the delete card's title runs across the
    // card's top, 62 under it.
    RectTransform& title = *fe.Delete().Root->Object().FindDescendant("Title")->Get<RectTransform>();
    RectTransform& fromTopLeft = UiKit::Place(UiKit::Rect("Placed", *title.ParentRect()), {0, 1}, 0, 62, 400, 22);
    driver.Frames(1);
    standsOn(title, fromTopLeft);
    fromTopLeft.Object().Destroy();
    Shot("screen-login");

    fe.Registrar().OpenRegister();
    fe.Register().User->SetText("wayfarer");
    fe.Register().Error->SetText("Enter a valid email address.");
    Shot("screen-register");

    // The register form is still open, so Login is shown again before the rig logs in.
    fe.Show(*fe.Login().Root);
    LogIn();
    ASSERT_TRUE(Showing("Servers"));
    const auto& row = fe.Servers().Rows[1]->Object();
    EXPECT_EQ(row.FindChild("Status/Text")->Get<TextLabel>()->Text(), "Full");
    EXPECT_EQ(row.FindChild("Pop")->Get<TextLabel>()->Text(), "Population: High");
    Shot("screen-servers");

    // Every label that shows a server's, a web service's or the pack's text shows it as text, never as markup.
    for (const TextLabel* outside : {fe.Login().Error, fe.Login().Status, fe.Servers().Error, fe.Characters().Error,
                                     fe.Characters().InfoName, fe.Create().Error, fe.Delete().Error, fe.Delete().Name,
                                     fe.Register().Error, fe.Loading().Tip, fe.Loading().Pct, fe.Loading().Sub})
        EXPECT_FALSE(outside->Settings().RichText) << outside->Object().Name();

    fe.Entry().SetLoading("Loading world data", 0.72f);
    fe.Loading().Tip->SetText(std::string(LoadingScreen::Tips[1]));
    fe.Show(*fe.Loading().Root);
    Shot("screen-loading");
}

TEST_F(Screens, FadeSpritesRunFromOpaqueToClear)
{
    // True gives the fade that is opaque in its last row, the top one, and clear in row 0; false
    // gives the reverse.
    const Image& top = ScreenParts::Fade(true)->Pixels();
    const Image& bottom = ScreenParts::Fade(false)->Pixels();
    ASSERT_EQ(top.Height, 64);
    EXPECT_EQ(top.At(0, 63).A, 255);
    EXPECT_EQ(top.At(0, 0).A, 0);
    EXPECT_EQ(bottom.At(0, 0).A, 255);
    EXPECT_EQ(bottom.At(0, 63).A, 0);
    // Asking twice gives the same sprite, not a second one with equal pixels.
    EXPECT_EQ(ScreenParts::Fade(true), ScreenParts::Fade(true));
}

TEST_F(Screens, EachCharacterSelectShadeIsDarkestAtTheScreensEdge)
{
    Boot();
    LogIn();
    ASSERT_TRUE(Showing("Characters"));
    // A picture's first row is its bottom one.
    for (const auto& [name, edgeRow, innerRow] : {std::tuple{"BottomShade", 0, 63}, std::tuple{"TopShade", 63, 0}}) {
        const SceneObject* shade = Front().Characters().Root->Object().FindChild(name);
        ASSERT_NE(shade, nullptr) << name;
        const Image& pixels = shade->Get<ImageWidget>()->GetSprite()->Pixels();
        EXPECT_EQ(pixels.At(0, edgeRow).A, 255) << name;
        EXPECT_EQ(pixels.At(0, innerRow).A, 0) << name;
    }
    Shot("characters-shades");
}

TEST_F(Screens, LetterBoxBarsAreCutOff)
{
    // Rows 20 to 279 are picture, 260 of 300, and 20 black rows lie on either side; the result is
    // given as shares of the height.
    Image picture(64, 300, Color32{0, 0, 0, 255});
    for (int y = 20; y < 280; ++y)
        for (int x = 0; x < 64; ++x)
            picture.At(x, y) = Color32{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y % 200), 30, 255};
    const Rect trimmed = ArtBackdrop::TrimBars(picture);
    EXPECT_FLOAT_EQ(trimmed.Y, 20.f / 300);
    EXPECT_FLOAT_EQ(trimmed.Height, 260.f / 300);
    // A flat picture would count as bar all the way. The cut starts the shown part at row 100 and
    // leaves 101 rows, about the middle third, so a plain picture isn't cut to nothing.
    const Rect flat = ArtBackdrop::TrimBars(Image(64, 300, Color32{9, 9, 9, 255}));
    EXPECT_FLOAT_EQ(flat.Y, 100.f / 300);
    EXPECT_FLOAT_EQ(flat.Height, 101.f / 300);

    // Less than 14 levels of luminance between a row's samples make a bar; 14 is picture already.
    const auto spread = [&](int from, int to, uint8_t level) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < 64; ++x)
                picture.At(x, y) = x % 4 == 0 ? Color32{level, level, level, 255} : Color32{0, 0, 0, 255};
    };
    spread(0, 20, 13);
    spread(280, 300, 14);
    // The 20 rows at level 13 are cut and the 20 at level 14 stay: 300 - 20 = 280.
    const Rect edges = ArtBackdrop::TrimBars(picture);
    EXPECT_FLOAT_EQ(edges.Y, 20.f / 300);
    EXPECT_FLOAT_EQ(edges.Height, 280.f / 300);
}

TEST(SlideShow, TheFirstPlayablePictureShowsAtOnceThenEachHoldsFadesAndPans)
{
    const testbed::FreshDevice device;
    testbed::Driver driver{{.Width = 959, .Height = 438}};
    // The first showcase picture and the third cannot be decoded; a wide red and a wide blue one can.
    const Path dir = ArtBackdrop::CachedSlideDir();
    Files::Write(dir / "loading_000.jpg", AsBytes("no picture"));
    // The file's name ends in .jpg but it holds PNG data; the picture is decoded by its content,
    // not its name.
    Files::Write(dir / "loading_00.jpg", ImageCodec::EncodePng(Image(400, 100, Color32{200, 40, 40, 255})));
    Files::Write(dir / "loading_001.jpg", AsBytes("no picture either"));
    Files::Write(dir / "loading_029.jpg", ImageCodec::EncodePng(Image(400, 100, Color32{40, 40, 200, 255})));
    RectTransform& canvas = *SceneObject::Create("Canvas").Add<Canvas>().Object().Get<RectTransform>();
    ArtBackdrop& art = ArtBackdrop::Create(canvas);
    art.ShowOnly("");
    ASSERT_NE(art.FrontLayer().GetTexture(), nullptr) << "the second picture, at once";
    EXPECT_EQ(art.FrontLayer().GetColor().A, 1);
    // Four files were written: the broken first one is already dropped, and the third stays
    // counted until it is fetched.
    EXPECT_EQ(art.SlideCount(), 3u);
    const auto red = art.FrontLayer().GetTexture();
    EXPECT_EQ(red->Name(), "loading_00.jpg");
    const float start = art.FrontLayer().UvRect().X;
    // The part shown is cut from the middle of the picture's height.
    const Rect trim = ArtBackdrop::TrimBars(Image(400, 100, Color32{200, 40, 40, 255}));
    const Rect shown = art.FrontLayer().UvRect();
    EXPECT_LT(std::abs(shown.Height), trim.Height);
    EXPECT_NEAR(shown.Y + shown.Height / 2, trim.Y + trim.Height / 2, 1e-4f);

    // An even slide pans from its left edge rightwards; the next is fetched at 5 s, where the broken one goes.
    driver.Frames(40, 0.1f);
    EXPECT_GT(art.FrontLayer().UvRect().X, start);
    // 4 s and 1.2 s make 5.2 s, just past the fetch at 5 s; the broken picture is dropped and the
    // count falls from 3 to 2.
    driver.Frames(12, 0.1f);
    EXPECT_EQ(art.SlideCount(), 2u);
    EXPECT_EQ(art.BackLayer().GetTexture(), nullptr);
    // From 7 s the blue one fades in over the red for 1.5 s, then takes its place and pans the other way.
    driver.Frames(25, 0.1f);
    EXPECT_NE(art.BackLayer().GetTexture(), nullptr);
    // At 7.7 s the fade is 0.7 s old, and 0.7 / 1.5 is about 0.47, well inside the two limits.
    EXPECT_GT(art.BackLayer().GetColor().A, 0.2f);
    EXPECT_LT(art.BackLayer().GetColor().A, 0.8f);
    EXPECT_EQ(art.FrontLayer().GetTexture(), red);
    // Another second brings the time to 8.7 s, past the end of the fade at 8.5 s.
    driver.Frames(10, 0.1f);
    EXPECT_EQ(art.Index(), 1u);
    EXPECT_NE(art.FrontLayer().GetTexture(), red);
    EXPECT_EQ(art.BackLayer().GetTexture(), nullptr);
    const float blueStart = art.FrontLayer().UvRect().X;
    driver.Frames(20, 0.1f);
    EXPECT_LT(art.FrontLayer().UvRect().X, blueStart);

    // A picture that cannot be found leaves only the shade, and the showcase comes back from its start.
    art.ShowOnly("nowhere.dds");
    EXPECT_EQ(art.FrontLayer().GetTexture(), nullptr);
    // A full second passes to show that the showcase doesn't step in by itself for the missing
    // picture.
    driver.Frames(10, 0.1f);
    EXPECT_EQ(art.FrontLayer().GetTexture(), nullptr);
    art.ShowOnly("");
    ASSERT_NE(art.FrontLayer().GetTexture(), nullptr);
    EXPECT_EQ(art.FrontLayer().GetTexture()->Name(), "loading_00.jpg");
    EXPECT_EQ(art.Index(), 0u);
}

TEST(SlideShow, MarketShowsUpsideDownAndAnEmptyShowLooksAgainEveryHalfSecond)
{
    const testbed::FreshDevice device;
    testbed::Driver driver{{.Width = 959, .Height = 438}};
    const testbed::TempFolder data;
    AssetPaths::SetDataRoot(data.Path());
    for (const char* name : {"market.dds", "harbour.dds"})
        data.Write(Path("Textures") / name, testbed::WriteDdsRgba(testbed::CoordinatePicture(400, 100)));
    AssetPaths::Reset();
    RectTransform& canvas = *SceneObject::Create("Canvas").Add<Canvas>().Object().Get<RectTransform>();
    ArtBackdrop& art = ArtBackdrop::Create(canvas);
    for (const auto& [name, upsideDown] :
         {std::pair{"harbour.dds", false}, std::pair{"MARKET.DDS", true}, std::pair{"harbour.dds", false}}) {
        // Both files hold the same picture, so only the name can turn it over. Capitals match too,
        // and the second harbour shows that the flip doesn't stay on after the market.
        art.ShowOnly(name);
        ASSERT_NE(art.FrontLayer().GetTexture(), nullptr) << name;
        driver.Frames(1);
        EXPECT_EQ(art.FrontLayer().UvRect().Height < 0, upsideDown) << name;
    }

    // Nothing to show: the show looks for its pictures again half a second after its last look, not sooner.
    art.ShowOnly("");
    driver.Frames(1, 0.1f);
    EXPECT_EQ(art.FrontLayer().GetTexture(), nullptr);
    Files::Write(ArtBackdrop::CachedSlideDir() / "loading_00.jpg",
                 ImageCodec::EncodePng(Image(400, 100, Color32{200, 40, 40, 255})));
    // The picture is on disk already, but these 0.4 s aren't enough for the next look; the 0.3 s
    // after them are.
    driver.Frames(4, 0.1f);
    EXPECT_EQ(art.FrontLayer().GetTexture(), nullptr);
    driver.Frames(3, 0.1f);
    EXPECT_NE(art.FrontLayer().GetTexture(), nullptr);
    // The data root outlives this test, so it is cleared before the temporary folder goes.
    AssetPaths::SetDataRoot({});
}

TEST_F(Screens, ClassIconsAndWizardTables)
{
    EXPECT_EQ(CreateWizard::ClassIcon(2), UiIcon::Bow);
    EXPECT_EQ(CreateWizard::ClassIcon(13), UiIcon::Star);
    // Indexes outside the table, here -1 and 14, fall back to the ring.
    EXPECT_EQ(CreateWizard::ClassIcon(14), UiIcon::Ring);
    EXPECT_EQ(CreateWizard::ClassIcon(-1), UiIcon::Ring);
    Boot();
    CreateWizard& wizard = Front().Create();
    wizard.OnCreateClass(2);
    // Choice 2 is class 8 for the sex set at first and class 2 once sex 0 is picked, six apart;
    // changing the sex works the index out again without a new class choice.
    EXPECT_EQ(wizard.CreateClassIndex(), 8);
    wizard.OnCreateSex(0);
    EXPECT_EQ(wizard.CreateClassIndex(), 2);
    wizard.ShiftLook(2, -1);
    // Look part 2 is the hair colour, which wraps round: one back from 0 is 19, and one on from 19
    // is 0.
    EXPECT_EQ(wizard.HairColor, 19);
    wizard.ShiftLook(2, +1);
    EXPECT_EQ(wizard.HairColor, 0);
    std::string error;
    wizard.Name->SetText(" Abcd ");
    EXPECT_TRUE(wizard.StepValid(CreateWizard::NameStep, error));
    // Five characters long, so it is the space inside that fails; the spaces around the name above
    // are accepted.
    wizard.Name->SetText("Ab cd");
    EXPECT_FALSE(wizard.StepValid(CreateWizard::NameStep, error));
    EXPECT_EQ(error, "Name must be at least 4 characters with no spaces.");
}

} // namespace
} // namespace qel::testing_frontend
