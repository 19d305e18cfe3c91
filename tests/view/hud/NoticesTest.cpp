/*
 * Shows notices, toasts and confetti through the HUD and checks their text, layering and timing
 * against unscaled time. Each timed check notes the moment of showing and lets RunTo step frames
 * up to an offset from it, so the expected values belong to the span since the latest call.
 */
#include "view/hud/Notices.h"

#include "base/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/TextLabel.h"
#include "testbed/driver/Driver.h"
#include "view/hud/GameHud.h"
#include "view/kit/UiKit.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

struct NoticesTest : testing::Test {
    testbed::Driver driver;
    GameHud& hud = GameHud::Create();

    TextLabel& NoticeText() const { return *driver.Find("Notice").FindChild("Text")->Get<TextLabel>(); }
    /// Runs frames until `seconds` of unscaled time have passed since `from`.
    void RunTo(float from, float seconds)
    {
        // Steps whole frames, so it may end up to a frame late. The small tolerance keeps float
        // rounding from costing one frame more.
        while (Time::Unscaled() - from < seconds - 1e-4f)
            driver.Frames();
    }
};

TEST_F(NoticesTest, TheNoticeFadesItsTextOverItsLastMomentsAndHides)
{
    hud.ShowNotice("Red notice", UiKit::Red);
    hud.ShowNotice("Double points!");
    const float start = Time::Unscaled();
    driver.Frames();
    EXPECT_EQ(NoticeText().Text(), "Double points!");
    EXPECT_EQ(NoticeText().GetColor(), UiKit::Gold); // no colour given: gold again
    hud.ShowNotice("");                              // leaves the banner alone
    EXPECT_EQ(NoticeText().Text(), "Double points!");

    // The text is solid until 4.2 s and gone at 5 s. At 4.6 s half of that 0.8 s is left, hence
    // alpha 0.5; the 0.03 allows for about one frame of fading.
    RunTo(start, 4.2f);
    EXPECT_NEAR(NoticeText().GetColor().A, 1, 0.03f);
    RunTo(start, 4.6f);
    EXPECT_NEAR(NoticeText().GetColor().A, 0.5f, 0.03f);
    // The backing stays at full strength while the text fades.
    EXPECT_NEAR(driver.Find("Notice").FindChild("Back")->Get<ImageWidget>()->GetColor().A, 1, 1e-4f);
    RunTo(start, 5.02f);
    EXPECT_FALSE(hud.Notice().NoticeShown());
}

TEST_F(NoticesTest, OutsideTextCannotRestyleTheNoticeOrTheToast)
{
    hud.ShowNotice("<size=40>Vess</size> took the keep");
    hud.ShowToast("<color=#FF0000>Combo</color>", "<b>x5</b>", 2, false);
    driver.Frames();
    for (const char* name : {"Notice", "Toast"})
        for (SceneObject* child : driver.Find(name).Children())
            if (const TextLabel* label = child->Get<TextLabel>())
                EXPECT_THAT(label->Text(), testing::Not(testing::HasSubstr("<"))) << name;
}

TEST_F(NoticesTest, AToastStaysForItsSecondsOverTheModalWindows)
{
    hud.ShowToast("Purchased", "Elixir x5", 0, false);
    EXPECT_TRUE(hud.Notice().ToastShown());
    driver.Frames();
    EXPECT_FALSE(hud.Notice().ToastShown()); // zero seconds: gone in the next pass

    hud.ShowToast("Refined", "+7 Blade", 1.5f, false);
    const float start = Time::Unscaled();
    // The last child of the modal root is drawn on top of its siblings.
    EXPECT_EQ(hud.ModalRoot().Object().Children().back()->Name(), "Toast");
    RunTo(start, 1.4f);
    EXPECT_TRUE(hud.Notice().ToastShown());
    RunTo(start, 1.52f);
    EXPECT_FALSE(hud.Notice().ToastShown());
}

TEST_F(NoticesTest, ASecondBurstRestartsTheConfettiWhichIsGoneAfterItsTime)
{
    hud.ShowToast("Streak!", "5 in a row", 3, true);
    driver.Frames();
    SceneObject& first = driver.Find("Confetti");
    EXPECT_EQ(first.Children().size(), Notices::ConfettiBits);
    // The toast stays above its confetti.
    EXPECT_EQ(hud.ModalRoot().Object().Children().back()->Name(), "Toast");
    driver.Frames(30);
    hud.ShowToast("Streak!", "6 in a row", 3, true);
    // The times below count from the second burst, so they hold only if it really started the
    // confetti anew.
    const float second = Time::Unscaled();
    // Asked before another frame runs, since a destroyed object goes at the end of its frame.
    EXPECT_TRUE(first.IsDestroyed());
    driver.Frames();
    // A handle turns false once its object is gone, which is what the last checks need; a plain
    // reference could not be tested then.
    Handle<SceneObject> layer = driver.Find("Confetti");

    // Every bit is clear by the end of its life (at most 1.45 s), and the layer goes at 1.6 s.
    RunTo(second, 1.47f);
    ASSERT_TRUE(layer);
    for (SceneObject* bit : layer->Children())
        EXPECT_EQ(bit->Get<ImageWidget>()->GetColor().A, 0) << bit->Name();
    RunTo(second, 1.62f);
    // One more frame lets the destruction of the layer take effect.
    driver.Frames();
    EXPECT_FALSE(layer);
    EXPECT_FALSE(hud.Notice().ConfettiRunning());
}

} // namespace
} // namespace qel
