/*
 * Lays out the login form in a central column, with the version and server status at the bottom
 * right. The constructor keeps pointers to the fields and labels that are needed later. It checks
 * no input itself: ENTER goes to the front end's account flow, and the account line opens
 * registration. SetButton changes the ENTER button afterwards.
 */
#include "screens/frontend/LoginScreen.h"

#include "delivery/BuildInfo.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RawImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "engine/widgets/Toggle.h"
#include "screens/frontend/AccountFlow.h"
#include "screens/frontend/FrontEnd.h"
#include "screens/frontend/Registration.h"
#include "screens/frontend/ScreenParts.h"
#include "view/kit/UiKit.h"

namespace qel {

using namespace ScreenParts;

LoginScreen::LoginScreen(FrontEnd& frontEnd)
{
    RectTransform& screen = frontEnd.MakeScreen("Login");
    Root = &screen;

    ImageWidget& panel = UiKit::Image(screen, "Panel", nullptr, {0.04f, 0.08f, 0.07f, 0.92f});
    RectTransform& column = panel.Layout();
    column.SetAnchors({0.5f, 0}, {0.5f, 1});
    column.SetPivot({0.5f, 0.5f});
    // The column is 360 units wide. Its anchors span the full height, so a height delta of 0 makes
    // it as tall as the screen.
    column.SetSizeDelta({360, 0});
    column.SetAnchoredPosition({0, 0});
    for (const auto& [name, side] : {std::pair{"AccentBarL", 0.f}, std::pair{"AccentBar", 1.f}}) {
        RectTransform& bar = UiKit::Image(column, name, nullptr, UiKit::Gold).Layout();
        bar.SetAnchors({side, 0}, {side, 1});
        // Side 0 is the left edge and 1 the right. The pivot is the opposite side, so the left bar
        // hangs by its right edge and the right bar by its left: both lie just outside the column.
        bar.SetPivot({1 - side, 0.5f});
        bar.SetSizeDelta({3, 0});
        bar.SetAnchoredPosition({0, 0});
    }

    RectTransform& form = UiKit::PlaceCenter(UiKit::Rect("Form", column), C, 479.5f, 219, 360, 388);
    Logo(form, 144, 8, 72);
    UiKit::Place(UiKit::Label(form, "Brand", "TEVARON", 20, UiKit::Gold, TextAnchor::MiddleCenter, true).Layout(), TL,
                 24, 82, 312, 26);
    UiKit::Place(UiKit::Label(form, "Tag", "Enter the field", 10, UiKit::TextDim, TextAnchor::MiddleCenter).Layout(),
                 TL, 24, 108, 312, 14);
    UiKit::Place(UiKit::Label(form, "UserLabel", "USERNAME", 8, UiKit::TextDim).Layout(), TL, 24, 134, 200, 12);
    User = &UiKit::Input(form, "Username", "account_name", false);
    UiKit::Place(*User->Object().Get<RectTransform>(), TL, 24, 150, 312, 36);
    UiKit::Place(UiKit::Label(form, "PassLabel", "PASSWORD", 8, UiKit::TextDim).Layout(), TL, 24, 198, 200, 12);
    Pass = &UiKit::Input(form, "Password", "••••••••", true);
    UiKit::Place(*Pass->Object().Get<RectTransform>(), TL, 24, 214, 312, 36);
    Remember = &UiKit::Checkbox(form, "Remember", "Remember me", true);
    UiKit::Place(*Remember->Object().Get<RectTransform>(), TL, 28, 264, 140, 14);
    UiKit::Place(UiKit::Label(form, "Forgot", "Forgot password?", 9, UiKit::Blue, TextAnchor::MiddleRight).Layout(), TL,
                 196, 264, 140, 14);
    // Also hands back the button's label, which SetButton needs to change the caption.
    LoginButton = &UiKit::GoldButton(form, "LogIn", "ENTER", 14, &LoginButtonText);
    UiKit::Place(*LoginButton->Object().Get<RectTransform>(), TL, 24, 292, 312, 42);
    // Captures the front end and not this screen, so the handler depends only on the front end's
    // lifetime.
    LoginButton->Clicked.Connect(frontEnd, [&frontEnd] { frontEnd.Accounts().OnLogin(); });
    Error = &ErrorLabel(form, 24, 340, 312);
    Error->SetAlignment(TextAnchor::MiddleLeft);
    RectTransform& newHere =
        UiKit::Label(form, "NewHere", "New here? <color=#7EC8A8>Create an account</color>", 10, UiKit::TextDim)
            .Layout();
    UiKit::Place(newHere, TL, 24, 362, 312, 16);
    // The whole line takes the click, not just its coloured words.
    UiKit::Clickable(newHere, [&frontEnd] { frontEnd.Registrar().OpenRegister(); });

    PoweredBy(screen);
    UiKit::Place(
        UiKit::Label(screen, "Version", "v" + BuildInfo::AppVersion(), 8, UiKit::TextDim, TextAnchor::MiddleRight)
            .Layout(),
        BR, 815, 400, 120, 12);
    RectTransform& status = UiKit::Place(UiKit::Rect("Status", screen), BR, 700, 416, 280, 12);
    // Pivoted on its top-right corner, where it stands.
    status.SetAnchoredPosition(status.AnchoredPosition() + (Vec2{1, 1} - status.Pivot()) * status.SizeDelta());
    // Set after the shift, because the shift reads the old pivot. From a pivot of (0.5, 0.5), a
    // size of 280 by 12 gives a shift of (140, 6), which keeps the box where it was.
    status.SetPivot({1, 1});
    StatusDot = &UiKit::Image(status, "Dot", UiKit::Circle(), UiKit::TextDim);
    UiKit::PlaceCenter(StatusDot->Layout(), TL, 4, 6, 6, 6);
    Status = &UiKit::Label(status, "Text", "Checking servers…", 8, UiKit::TextDim);
    Status->SetRichText(false); // the login client's texts
    UiKit::Place(Status->Layout(), TL, 12, 0, 265, 12);
}

// Sets the state and the caption together, so a caller that re-enables the button must pass its
// caption again. The label is copied into a string and need not outlive the call.
void LoginScreen::SetButton(bool enabled, std::string_view label)
{
    LoginButton->SetInteractable(enabled);
    LoginButtonText->SetText(std::string(label));
}

} // namespace qel
