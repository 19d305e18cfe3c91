/*
 * Checks the numbers and words that rise from a hit: which sprites or label a text turns into, how
 * the pieces are laid out, and how a popup moves, fades and goes. Each test sends texts through
 * the HUD's damage call and inspects the newest child of the world root. The digit art comes from
 * a sheet file that a test may or may not install, and its cut sprites are shared state, cleared
 * around every test.
 */
#include "view/hud/DamagePopups.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "platform/Files.h"
#include "testbed/driver/Driver.h"
#include "testbed/pack/hud-windows/DigitSheet.h"
#include "testbed/support/TempFolder.h"
#include "tests/gamedata/GameDataPack.h"
#include "view/hud/GameHud.h"
#include "view/hud/PcDamageDisplay.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

class Popups : public test::GameDataPack {
protected:
    Popups()
    {
        // The cuts are reached through static calls and would outlive a fixture, so they are
        // cleared here and again in the destructor. Otherwise a sheet from one test could serve
        // the next.
        PcDamageDisplay::ClearCuts();
        SceneObject& eye = SceneObject::Create("Eye");
        eye.Add<Camera>().IsMain = true;
        eye.LookAt(Axis::Forward);
    }
    ~Popups() override { PcDamageDisplay::ClearCuts(); }

    void InstallSheet(int side = 256)
    {
        // The file must be in place before the paths are reset, because the next popup after this
        // pair looks for the sheet anew.
        Files::Write(Root() / "Textures" / "Gui" / "number.png", testbed::PracticeDigitSheet(side));
        AssetPaths::Reset();
    }
    // The newest popup is the last child, so at least one must exist before this is called.
    SceneObject& Last() const { return *hud.WorldRoot().Object().Children().back(); }
    std::vector<std::string> Pieces() const
    {
        std::vector<std::string> names;
        for (const SceneObject* child : Last().Children())
            names.push_back(child->Name());
        return names;
    }

    testbed::Driver driver;
    GameHud& hud = GameHud::Create();
    const Vec3 ahead = Axis::Forward * 50.f;
};

TEST_F(Popups, NumbersUseTheDigitSheetAndEverythingElseIsText)
{
    InstallSheet();
    // The comma gets no piece of its own: four digits make four sprites. An unsigned number takes
    // the red digits, and the minus further down selects the blue ones and is not drawn either.
    hud.ShowDamage(ahead, "1,234", Color::White, 22, false);
    EXPECT_THAT(Pieces(), testing::ElementsAre("D0", "D1", "D2", "D3"));
    EXPECT_EQ(Last().FindChild("D0")->Get<ImageWidget>()->GetSprite(), PcDamageDisplay::RedDigit(1));
    // Widths 21, 28, 30 and 32 at 0.4; each digit starts 0.92 of the last one's width after it, so the row is
    // 7.728 + 10.304 + 11.04 + 11.776 wide and centred on the point. The tallest digit (3) sets its height.
    EXPECT_NEAR(Last().Get<RectTransform>()->SizeDelta().x, 40.848f, 1e-3f);
    EXPECT_NEAR(Last().Get<RectTransform>()->SizeDelta().y, 18.8f, 1e-3f);
    const float starts[] = {0, 7.728f, 18.032f, 29.072f};
    for (int i = 0; i < 4; ++i) {
        const RectTransform& digit = *Last().FindChild("D" + std::to_string(i))->Get<RectTransform>();
        // Starts count from the row's left edge and positions from its middle, so half the width
        // comes off: the first digit lies at -20.424.
        EXPECT_NEAR(digit.AnchoredPosition().x, starts[i] - 40.848f / 2, 1e-3f) << "digit " << i;
    }

    hud.ShowDamage(ahead, "-120", Color::White, 20, false);
    EXPECT_EQ(Last().FindChild("D2")->Get<ImageWidget>()->GetSprite(), PcDamageDisplay::BlueDigit(0));

    hud.ShowDamage(ahead, "987!", Color::White, 30, true);
    EXPECT_THAT(Pieces(), testing::ElementsAre("Crit", "D0", "D1", "D2"));
    EXPECT_EQ(Last().FindChild("Crit")->Get<RectTransform>()->SizeDelta(), Vec2(69, 20.5f));
    // The digits follow the whole CRITICAL piece, 69 units on.
    EXPECT_NEAR(Last().FindChild("D0")->Get<RectTransform>()->AnchoredPosition().x -
                    Last().FindChild("Crit")->Get<RectTransform>()->AnchoredPosition().x,
                69, 1e-3f);

    // A leading plus is enough to make a text of "+50", and an empty string still gets its label.
    // These keep the caller's colour.
    for (const char* text : {"+50", "MISS", "LEVEL UP!", ""}) {
        hud.ShowDamage(ahead, text, Color{0.5f, 1, 0.5f, 1}, 16, false);
        const TextLabel* label = Last().FindChild("Damage")->Get<TextLabel>();
        EXPECT_EQ(label->Text(), text);
        EXPECT_EQ(label->GetColor(), (Color{0.5f, 1, 0.5f, 1}));
    }
    // Seven popups were shown by now, but the sheet was loaded just once.
    EXPECT_EQ(PcDamageDisplay::LoadAttempts(), 1);
}

TEST_F(Popups, AMissingSheetIsLookedForOnceUntilTheDataChanges)
{
    const int before = PcDamageDisplay::LoadAttempts();
    for (int i = 0; i < 5; ++i)
        hud.ShowDamage(ahead, "77", Color::White, 22, true);
    // A failed search is remembered like a successful one, so five popups cost one attempt and one
    // set of log lines.
    EXPECT_EQ(PcDamageDisplay::LoadAttempts(), before + 1);
    EXPECT_EQ(_log.Count("[DMGDISP] missing"), 1);
    EXPECT_EQ(_log.Count("[DMGDISP] digit art unavailable"), 1);
    EXPECT_EQ(Last().FindChild("CritWord")->Get<TextLabel>()->Text(), "CRITICAL");

    InstallSheet(512);
    hud.ShowDamage(ahead, "77", Color::White, 22, false);
    EXPECT_EQ(PcDamageDisplay::LoadAttempts(), before + 2);
    EXPECT_THAT(Pieces(), testing::ElementsAre("D0", "D1"));
    // A sheet twice the size gives sprites twice the pixels, shown at the same size.
    EXPECT_EQ(Last().FindChild("D0")->Get<RectTransform>()->SizeDelta(), PcDamageDisplay::RedDigitSize(7) * 0.4f);
}

TEST_F(Popups, APopupRisesDriftsFadesAndGoes)
{
    hud.ShowDamage(ahead, "MISS", Color::White, 16, false);
    // This reference points into the popup, so it may be read only while the popup lives; the
    // checks after the last 19 frames use the count instead.
    RectTransform& root = *Last().Get<RectTransform>();
    const Vec2 start = root.AnchoredPosition();
    EXPECT_FLOAT_EQ(root.Scale().x, 1.6f);
    driver.Frames(18); // 0.3 s
    EXPECT_FLOAT_EQ(Last().Get<CanvasGroup>()->Alpha(), 1);
    driver.Frames(36); // 0.9 s
    EXPECT_NEAR(root.AnchoredPosition().y - start.y, 25.5f, 0.6f);
    EXPECT_FLOAT_EQ(root.Scale().x, 1);
    EXPECT_NEAR(Last().Get<CanvasGroup>()->Alpha(), 0.55f, 0.04f);
    // That makes 73 frames, about 1.2 seconds, by which time the popup is gone.
    driver.Frames(19);
    EXPECT_EQ(hud.Popups().Count(), 0u);

    // A flood of hits in one frame keeps the newest popups, never more than the cap.
    for (int i = 0; i < 3 * static_cast<int>(DamagePopups::MaxPopups); ++i)
        hud.ShowDamage(ahead, std::to_string(1000 + i), Color::White, 22, false);
    // The cap holds within the frame, right after the calls. The scene is counted after one more
    // frame and must agree.
    EXPECT_EQ(hud.Popups().Count(), DamagePopups::MaxPopups);
    driver.Frames(1);
    int live = 0;
    for (const SceneObject* child : hud.WorldRoot().Object().Children())
        live += child->Name() == "DmgPop";
    EXPECT_EQ(live, static_cast<int>(DamagePopups::MaxPopups));
    driver.Frames(80);
    EXPECT_EQ(hud.Popups().Count(), 0u);

    // Behind the camera a popup hides and still goes on time.
    hud.ShowDamage(-ahead, "5", Color::White, 16, false);
    // The hidden popup is still a child of the world root, so it can be found here, and its time
    // runs on while it is inactive.
    EXPECT_FALSE(Last().IsActiveSelf());
    driver.Frames(80);
    EXPECT_EQ(hud.Popups().Count(), 0u);
}

} // namespace
} // namespace qel
