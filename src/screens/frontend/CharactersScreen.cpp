/*
 * Builds the characters screen's widgets once and publishes pointers to them, through which other
 * front-end code fills in names, texts and errors. Taps are passed on: entering goes to the world
 * entry, create and delete go to CharacterEdit, and the pager moves the selection through
 * AccountFlow. The handlers capture the FrontEnd rather than this struct, so they don't depend on
 * where the struct lives.
 */
#include "screens/frontend/CharactersScreen.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "screens/frontend/AccountFlow.h"
#include "screens/frontend/CharacterEdit.h"
#include "screens/frontend/FrontEnd.h"
#include "screens/frontend/LoginScreen.h"
#include "screens/frontend/ScreenParts.h"
#include "screens/frontend/ServersScreen.h"
#include "screens/frontend/WorldEntry.h"
#include "view/kit/UiKit.h"

#include <algorithm>

namespace qel {

using namespace ScreenParts;

CharactersScreen::CharactersScreen(FrontEnd& frontEnd)
{
    RectTransform& screen = frontEnd.MakeScreen("Characters");
    Root = &screen;
    // Each shade hangs on one screen edge: anchor and pivot share the same height, 1 for the top
    // and 0 for the bottom, so it grows inward from that edge.
    for (const auto& [name, top, height, alpha] :
         {std::tuple{"BottomShade", false, 130.f, 0.88f}, std::tuple{"TopShade", true, 90.f, 0.72f}}) {
        RectTransform& shade = UiKit::Image(screen, name, Fade(top), {0.02f, 0.06f, 0.05f, alpha}).Layout();
        shade.SetAnchors({0, top ? 1.f : 0.f}, {1, top ? 1.f : 0.f});
        shade.SetPivot({0.5f, top ? 1.f : 0.f});
        shade.SetSizeDelta({800, height});
        shade.SetAnchoredPosition({0, 0});
    }
    // Leaving drops the connection, so it is refused while a request is still using the client.
    // The way back leads to the login screen if server selection was skipped on the way in.
    BackButton(screen, [&frontEnd] {
        if (frontEnd.Busy)
            return;
        frontEnd.DropClient();
        frontEnd.Show(frontEnd.SkippedServerSelect ? *frontEnd.Login().Root : *frontEnd.Servers().Root);
    });
    Logo(screen, 56, 6, 110);
    // An empty full-screen holder, created before the info panel and the buttons so that they lie
    // over whatever is added to it.
    List = &UiKit::Fill(UiKit::Rect("Plates", screen));

    Info = &UiKit::Panel(screen, "Info", 8, UiKit::PanelFill, UiKit::GoldLineFaint);
    UiKit::Place(*Info, BL, 20, 368, 340, 54);
    UiKit::Place(UiKit::Image(*Info, "Accent", nullptr, UiKit::Gold).Layout(), TL, 0, 8, 3, 38);
    RectTransform& disc = UiKit::PlaceCenter(UiKit::Rect("IconDisc", *Info), TL, 33, 27, 38, 38);
    UiKit::Fill(UiKit::Image(disc, "Disc", UiKit::Circle(), UiKit::SlotFill).Layout());
    UiKit::Fill(UiKit::Image(disc, "Ring", UiKit::Ring(1.2f), UiKit::GoldLine).Layout());
    InfoIcon = &UiKit::Icon(disc, "Icon", UiIcon::Sword, UiKit::Gold, 22);
    InfoName = &UiKit::Label(*Info, "Name", "", 16, UiKit::Gold, TextAnchor::MiddleLeft, true);
    // Without this, markup typed into a name would be applied instead of shown as characters.
    InfoName->SetRichText(false); // a name the server sent
    UiKit::Place(InfoName->Layout(), TL, 62, 5, 270, 24);
    InfoSub = &UiKit::Label(*Info, "Sub", "", 8.5f, UiKit::Hex("C8D9D0"));
    UiKit::Place(InfoSub->Layout(), TL, 62, 31, 270, 14);
    // The panel takes taps, so that a tap on it never picks a character behind it.
    UiKit::Clickable(*Info);

    Pager = &UiKit::Place(UiKit::Rect("Pager", screen), BL, 20, 340, 140, 24);
    PagerArrow(*Pager, "Prev", 0, true, [&frontEnd] { Page(frontEnd, -1); });
    PagerText = &Shadowed(UiKit::Label(*Pager, "Count", "", 10, UiKit::Hex("C8D9D0"), TextAnchor::MiddleCenter, true));
    UiKit::Place(PagerText->Layout(), TL, 28, 0, 84, 24);
    PagerArrow(*Pager, "Next", 112, false, [&frontEnd] { Page(frontEnd, +1); });
    // Starts hidden, as there is nothing to page through until a list has more than one character.
    Pager->Object().SetActive(false);

    RectTransform& divider = UiKit::Image(screen, "Divider", nullptr, UiKit::GoldLineFaint).Layout();
    divider.SetAnchors({0, 0}, {1, 0});
    divider.SetPivot({0.5f, 0});
    divider.SetSizeDelta({0, 1});
    divider.SetAnchoredPosition({0, 77});

    RectTransform& server = UiKit::Place(UiKit::Rect("Server", screen), TL, 720, 26, 230, 12);
    UiKit::PlaceCenter(UiKit::Image(server, "Dot", UiKit::Circle(), UiKit::Green).Layout(), TL, 3, 6, 6, 6);
    ServerLine = &UiKit::Label(server, "Text", "", 9, UiKit::Hex("C8D9D0"));
    UiKit::Place(ServerLine->Layout(), TL, 12, 0, 290, 12);

    // The last argument receives the caption label, so the text can be changed later without
    // searching the button for it.
    EnterButton = &UiKit::GoldButton(screen, "Enter", "ENTER WORLD  ›", 13, &EnterText);
    UiKit::Place(*EnterButton->Object().Get<RectTransform>(), BR, 750, 372, 182, 46);
    EnterButton->Clicked.Connect(frontEnd, [&frontEnd] { frontEnd.Entry().OnEnterWorld(); });
    CreateButton = &UiKit::MetalButton(screen, "Create", "CREATE", 12, &CreateText);
    UiKit::Place(*CreateButton->Object().Get<RectTransform>(), BR, 604, 372, 134, 46);
    CreateButton->Clicked.Connect(frontEnd, [&frontEnd] { frontEnd.Edit().OpenCreate(); });
    DeleteButton = &UiKit::DangerButton(screen, "DeleteOpen", "DELETE", 11);
    UiKit::Place(*DeleteButton->Object().Get<RectTransform>(), BR, 504, 372, 88, 46);
    DeleteButton->Clicked.Connect(frontEnd, [&frontEnd] { frontEnd.Edit().OpenDelete(); });
    // OpenCreate and OpenDelete in CharacterEdit report here why they didn't open their screens.
    Error = &ErrorLabel(screen, 360, 346, 400);
}

// Going back adds m - 1 rather than subtracting 1, because % keeps a negative sign in C++. With 5
// characters, back from 0 gives (0 + 4) % 5 = 4 and forward from 4 gives 5 % 5 = 0. A selection of
// -1, meaning none, steps forward to 0.
void CharactersScreen::Page(FrontEnd& frontEnd, int step)
{
    const LoginClient* client = frontEnd.CurrentClient();
    if (!client)
        return;
    // The cap of 16 matches CharacterEdit::MaxCharacters and must change along with it.
    const int m = static_cast<int>(std::min<size_t>(client->Characters.size(), 16));
    // Also keeps the remainder below from dividing by zero on an empty list.
    if (m <= 1)
        return;
    frontEnd.Accounts().SelectCharacter((frontEnd.SelectedChar + (step < 0 ? m - 1 : 1)) % m);
}

} // namespace qel
