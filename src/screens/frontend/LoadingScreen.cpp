/*
 * Builds the loading screen's widgets once and leaves pointers to them in members, so that their
 * texts and progress can be changed later. RETRY starts hidden and only raises a flag when
 * clicked. SpinLogo turns the logo every frame, apart from the rest of the screen.
 */
#include "screens/frontend/LoadingScreen.h"

#include "base/Time.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RawImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "screens/frontend/FrontEnd.h"
#include "screens/frontend/ScreenParts.h"

namespace qel {

using namespace ScreenParts;

const std::array<std::string_view, 4> LoadingScreen::Tips = {
    "Tip: tap a monster to target it, then press ATK.",
    "Tip: pinch to zoom the camera; drag to look around.",
    "Tip: the arrow beside the joystick switches between walking and running.",
    "Tip: tap the war-mark icon above an ally to see who your Duzo has singled out.",
};

SpinLogo::SpinLogo(SceneObject& object) : Component(object)
{
    EachFrame(Phase::LateWidgets, [this] {
        // Works from the current angle, so the speed does not depend on the frame rate: at 140
        // degrees a second, a frame of 0.1 s turns the logo by 14 degrees.
        RectTransform& rt = *Object().Get<RectTransform>();
        rt.SetRotation(rt.Rotation() - DegreesPerSecond * Time::UnscaledDelta());
    });
}

void SpinLogo::OnEnable()
{
    // Starts upright each time the logo is enabled, not at the angle where it last stopped.
    Object().Get<RectTransform>()->SetRotation(0);
}

LoadingScreen::LoadingScreen(FrontEnd& frontEnd)
{
    RectTransform& screen = frontEnd.MakeScreen("Loading");
    Root = &screen;
    RectTransform& band = UiKit::Image(screen, "Band", Fade(false), {0, 0, 0, 0.85f}).Layout();
    band.SetAnchors({0, 0}, {1, 0});
    band.SetPivot({0.5f, 0});
    band.SetSizeDelta({800, 140});
    band.SetAnchoredPosition({0, 0});

    RectTransform& logo = Logo(screen, 26, 16, 100).Layout();
    // Spin about the centre: move the pivot there and keep the picture in place.
    const Vec2 size = logo.SizeDelta();
    logo.SetPivot({0.5f, 0.5f});
    // The shift counts from a top-left pivot. A picture 100 units square has its centre 50 to the
    // right and 50 down, so the position moves by (50, -50).
    logo.SetAnchoredPosition(logo.AnchoredPosition() + Vec2{size.x / 2, -size.y / 2});
    logo.Object().Add<SpinLogo>();

    Tip = &UiKit::Label(screen, "Tip", std::string(Tips[0]), 9, UiKit::Hex("E6DCC6"), TextAnchor::MiddleCenter);
    Tip->SetRichText(false); // may hold a character's name
    UiKit::Place(Tip->Layout(), TC, 179.5f, 352, 600, 13);
    Bar = UiKit::MakeBar(screen, "Bar", {.Fill = UiKit::Gold, .Back = {1, 1, 1, 0.15f}, .Radius = 3});
    UiKit::Place(*Bar.Root, TC, 161, 372, 638, 6);
    Pct = &UiKit::Label(screen, "Pct", "", 8.5f, UiKit::Hex("C9C0AE"), TextAnchor::MiddleCenter);
    // Both lines show the patch server's paths and the download's failures as they come.
    Pct->SetRichText(false);
    UiKit::Place(Pct->Layout(), TC, 179.5f, 384, 600, 12);
    Sub = &UiKit::Label(screen, "Subtitle", "ENTERING THE WORLD", 9, UiKit::TextDim, TextAnchor::MiddleCenter);
    Sub->SetRichText(false);
    UiKit::Place(Sub->Layout(), TC, 179.5f, 399, 600, 14);
    PackRetry = &UiKit::GoldButton(screen, "PackRetry", UiKit::Spaced("RETRY", 1), 12);
    UiKit::Place(*PackRetry->Object().Get<RectTransform>(), TC, 397, 414, 160, 24);
    // The handler captures this, so the LoadingScreen must stay at the same address for as long as
    // the button can be clicked.
    PackRetry->Clicked.Connect(frontEnd, [this] { PackRetryClicked = true; });
    PackRetry->Object().SetActive(false);
}

} // namespace qel
