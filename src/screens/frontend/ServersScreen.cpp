/*
 * Lays out the channel choice and hands its taps on: CONTINUE goes to the account flow, News opens
 * the announcement and Back returns to the login screen. The constructor makes only the frame and
 * an empty list.
 */
#include "screens/frontend/ServersScreen.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "screens/frontend/AccountFlow.h"
#include "screens/frontend/FrontEnd.h"
#include "screens/frontend/LoginScreen.h"
#include "screens/frontend/ScreenParts.h"
#include "view/kit/NewsPanels.h"
#include "view/kit/UiKit.h"

namespace qel {

using namespace ScreenParts;

ServersScreen::ServersScreen(FrontEnd& frontEnd)
{
    RectTransform& screen = frontEnd.MakeScreen("Servers");
    Root = &screen;
    BackButton(screen, [&frontEnd] {
        // Back would pull the connection from under a running flow.
        if (frontEnd.Busy)
            return;
        // The client is dropped before the login screen shows, so the next login doesn't start
        // with the old connection.
        frontEnd.DropClient();
        frontEnd.Show(*frontEnd.Login().Root);
    });
    Title(screen, "Pick a channel", 22, 16);
    Subtitle(screen, "Live Tevaron field servers", 44);
    List = &UiKit::Place(UiKit::Rect("List", screen), TL, 48, 68, 520, 250);
    ContinueButton = &UiKit::GoldButton(screen, "Continue", "CONTINUE  ›", 12, &ContinueText);
    UiKit::Place(*ContinueButton->Object().Get<RectTransform>(), TL, 48, 332, 200, 40);
    // Accounts() is asked for at the tap, not while the screen is being built.
    ContinueButton->Clicked.Connect(frontEnd, [&frontEnd] { frontEnd.Accounts().OnContinue(); });
    Error = &ErrorLabel(screen, 48, 380, 500);
    // ErrorLabel centres its text; here it lines up with the list and the button.
    Error->SetAlignment(TextAnchor::MiddleLeft);
    Button& news = UiKit::MetalButton(screen, "Announcement", "News", 9);
    UiKit::Place(*news.Object().Get<RectTransform>(), TL, 830, 18, 100, 28);
    news.Clicked.Connect(frontEnd, [&frontEnd] { NewsPanels::ShowAnnouncement(frontEnd.Safe()); });
}

} // namespace qel
