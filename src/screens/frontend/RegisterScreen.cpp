/*
 * Builds the registration form once, in its constructor, and keeps pointers to the widgets that
 * Registration reads and updates. The input fields come from one table, while taps on the button
 * go to the front end's Registrar. No input is checked here beyond the character limits.
 */
#include "screens/frontend/RegisterScreen.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "screens/frontend/FrontEnd.h"
#include "screens/frontend/LoginScreen.h"
#include "screens/frontend/Registration.h"
#include "screens/frontend/ScreenParts.h"
#include "view/kit/UiKit.h"

namespace qel {

using namespace ScreenParts;

RegisterScreen::RegisterScreen(FrontEnd& frontEnd)
{
    RectTransform& screen = frontEnd.MakeScreen("Register");
    Root = &screen;
    BackButton(screen, [&frontEnd] {
        // Back does nothing while a request runs, so its result still finds this screen in front.
        if (!frontEnd.Busy)
            frontEnd.Show(*frontEnd.Login().Root);
    });
    Title(screen, "Create account", 18, 18);
    Subtitle(screen, "Same fields as the PC launcher", 40);
    RectTransform& card = UiKit::Panel(screen, "Card", 8, UiKit::PanelFill, UiKit::GoldLine);
    UiKit::Place(card, TL, 48, 52, 700, 340);

    struct Row {
        // A pointer to member lets each row name the screen's pointer that the loop below fills.
        TextField* RegisterScreen::*Field;
        const char* Name;
        const char* Label;
        bool Password;
        float X, Y;
        int Limit;
    };
    // Two columns, at x 16 and 356, with rows 58 apart. The limits repeat the upper bounds that
    // Registration checks, 12 and 50, so change both together.
    static constexpr Row Rows[] = {
        {&RegisterScreen::User, "User", "USER ID", false, 16, 10, 12},
        {&RegisterScreen::Pass, "Pass", "PASSWORD", true, 356, 10, 12},
        {&RegisterScreen::Pass2, "Pass2", "REPEAT PASSWORD", true, 16, 68, 12},
        {&RegisterScreen::Pin, "Pin", "PIN CODE", true, 356, 68, 12},
        {&RegisterScreen::Pin2, "Pin2", "REPEAT PIN", true, 16, 126, 12},
        {&RegisterScreen::Mail, "Mail", "EMAIL ADDRESS", false, 356, 126, 50},
        {&RegisterScreen::Name, "Name", "FULL NAME", false, 16, 184, 50},
        {&RegisterScreen::Sa, "Sa", "SECURITY KEY", true, 356, 184, 12},
        {&RegisterScreen::Sa2, "Sa2", "REPEAT SECURITY KEY", true, 16, 242, 12},
    };
    for (const Row& row : Rows)
        this->*row.Field = &RegField(card, row.Name, row.Label, row.Password, row.X, row.Y, row.Limit);

    RegisterButton = &UiKit::GoldButton(card, "Register", UiKit::Spaced("REGISTER", 1), 13, &RegisterButtonText);
    // Nine fields leave the right column free in the fifth row, which is where the button goes.
    UiKit::Place(*RegisterButton->Object().Get<RectTransform>(), TL, 356, 262, 320, 36);
    RegisterButton->Clicked.Connect(frontEnd, [&frontEnd] { frontEnd.Registrar().OnRegister(); });
    Error = &ErrorLabel(card, 16, 308, 660);
    Error->SetAlignment(TextAnchor::MiddleLeft);
}

} // namespace qel
