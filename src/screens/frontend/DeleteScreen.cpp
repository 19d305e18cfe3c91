/*
 * Builds the card that asks for a PIN before a character is deleted; all of it happens once, in
 * the constructor. The widgets are made inside a hidden screen of the front end, and those that
 * change or are read later are kept as pointers for other code. Cancel switches screens directly,
 * while Delete hands the work to the front end's edit flow.
 */
#include "screens/frontend/DeleteScreen.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "screens/frontend/CharacterEdit.h"
#include "screens/frontend/CharactersScreen.h"
#include "screens/frontend/FrontEnd.h"
#include "screens/frontend/ScreenParts.h"
#include "view/kit/UiKit.h"

namespace qel {

using namespace ScreenParts;

DeleteScreen::DeleteScreen(FrontEnd& frontEnd)
{
    // MakeScreen hangs the screen under the front end's safe area and leaves it inactive, so that
    // area must exist by now; FrontEnd::Show reveals the card later through Root.
    RectTransform& screen = frontEnd.MakeScreen("Delete");
    Root = &screen;
    UiKit::Fill(UiKit::Image(screen, "Dim", nullptr, {0, 0, 0, 0.62f}, true).Layout());
    RectTransform& card = UiKit::Panel(screen, "Card", 12, Color{0.07f, 0.05f, 0.05f, 0.94f}, UiKit::Hex("A8544E"));
    UiKit::Place(card, TC, 279.5f, 66, 400, 306);
    RectTransform& strip =
        UiKit::Image(card, "Strip", UiKit::Gradient("danger", UiKit::Hex("B8433D"), UiKit::Hex("5A1A17"), 4),
                     Color::White)
            .Layout();
    // The anchors span the card's full width at one edge, so a width delta of 0 keeps the strip
    // exactly as wide as the card, and 5 is its whole height.
    strip.SetAnchors({0, 1}, {1, 1});
    strip.SetPivot({0.5f, 1});
    strip.SetSizeDelta({0, 5});
    strip.SetAnchoredPosition({0, 0});

    RectTransform& warn = UiKit::PlaceCenter(UiKit::Rect("Warn", card), TL, 200, 36, 36, 36);
    UiKit::Fill(UiKit::Image(warn, "Disc", UiKit::Circle(), {0.45f, 0.1f, 0.09f, 0.9f}).Layout());
    UiKit::Fill(UiKit::Image(warn, "Ring", UiKit::Ring(1.5f), UiKit::Hex("E5534B")).Layout());
    UiKit::Fill(UiKit::Label(warn, "Bang", "!", 20, Color::White, TextAnchor::MiddleCenter, true).Layout());
    UiKit::Place(UiKit::Label(card, "Title", UiKit::Spaced("DELETE CHARACTER", 1), 14, UiKit::Hex("F08A80"),
                              TextAnchor::MiddleCenter, true, UiKit::Serif())
                     .Layout(),
                 TL, 0, 62, 400, 22);
    RectTransform& who = UiKit::Panel(card, "Who", 8, UiKit::SlotFill, UiKit::GoldLineFaint);
    UiKit::Place(who, TL, 24, 92, 352, 44);
    // Name and Sub start empty and nothing here fills them; they need their texts before the
    // screen is shown.
    Name = &UiKit::Label(who, "Name", "", 14, UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif());
    Name->SetRichText(false); // a name the server sent
    UiKit::Place(Name->Layout(), TL, 14, 4, 324, 22);
    Sub = &UiKit::Label(who, "Sub", "", 8.5f, UiKit::Hex("E6DCC6"));
    UiKit::Place(Sub->Layout(), TL, 14, 26, 324, 14);
    Prompt = &UiKit::Label(card, "Prompt",
                           "This character and everything it carries will be gone for good. This cannot be undone.", 9,
                           UiKit::TextDim, TextAnchor::MiddleCenter);
    Prompt->SetWrap(true);
    UiKit::Place(Prompt->Layout(), TL, 30, 144, 340, 28);
    UiKit::Place(UiKit::Label(card, "PinL", UiKit::Spaced("ENTER YOUR PIN CODE TO CONFIRM", 1), 8, UiKit::Hex("B5AC99"))
                     .Layout(),
                 TL, 24, 180, 352, 12);
    Pin = &UiKit::Input(card, "Pin", "••••", true);
    Pin->SetCharacterLimit(12);
    UiKit::Place(*Pin->Object().Get<RectTransform>(), TL, 24, 196, 352, 34);
    Error = &ErrorLabel(card, 24, 236, 352);

    // The buttons share the 352 units between the card's side margins of 24: Cancel spans 24 to
    // 184 and Delete 196 to 376, which leaves a gap of 12.
    Button& cancel = UiKit::MetalButton(card, "Cancel", UiKit::Spaced("CANCEL", 1), 12);
    UiKit::Place(*cancel.Object().Get<RectTransform>(), TL, 24, 254, 160, 40);
    cancel.Clicked.Connect(frontEnd, [&frontEnd] {
        // A running flow blocks leaving the card. The characters screen is looked up at the click,
        // not while the card is being built.
        if (!frontEnd.Busy)
            frontEnd.Show(*frontEnd.Characters().Root);
    });
    DeleteButton = &UiKit::DangerButton(card, "Delete", UiKit::Spaced("DELETE", 1), 12, &DeleteButtonText);
    UiKit::Place(*DeleteButton->Object().Get<RectTransform>(), TL, 196, 254, 180, 40);
    DeleteButton->Clicked.Connect(frontEnd, [&frontEnd] { frontEnd.Edit().OnConfirmDelete(); });
}

} // namespace qel
