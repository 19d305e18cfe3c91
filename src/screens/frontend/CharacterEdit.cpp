/*
 * Guards and runs the two character requests, create and delete. The Open methods prepare a screen
 * and show it, and the Start and Confirm methods check the state and hand a coroutine to
 * FrontEnd::Run. Each coroutine holds the shared Busy flag while it waits, which keeps the other
 * handlers from starting a second request. On success both rebuild the character list before the
 * characters screen returns, and on failure they leave the current screen up with an error text.
 */
#include "screens/frontend/CharacterEdit.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "screens/frontend/AccountFlow.h"
#include "screens/frontend/CharactersScreen.h"
#include "screens/frontend/CreateWizard.h"
#include "screens/frontend/DeleteScreen.h"
#include "screens/frontend/FrontEnd.h"
#include "screens/frontend/WorldEntry.h"
#include "view/kit/UiKit.h"

namespace qel {

void CharacterEdit::OpenCreate()
{
    const LoginClient* client = _frontEnd.CurrentClient();
    if (_frontEnd.Busy || !client)
        return;
    TextLabel& error = *_frontEnd.Characters().Error;
    // A full list is reported first, even if create slots are left too. With 16 characters the
    // test is 16 > 15.
    if (client->Characters.size() > MaxCharacters - 1) {
        error.SetText("This server's character slots are full.");
    } else if (client->ChaRemain != 0) {
        _frontEnd.Create().ResetCreateWizard();
        _frontEnd.Show(*_frontEnd.Create().Root);
    } else {
        error.SetText("No character create slots left (need a Character Card / ChaRemain).");
    }
}

void CharacterEdit::StartCreate(std::string name)
{
    if (_frontEnd.Busy || !_frontEnd.HasClient())
        return;
    _frontEnd.Run(CreateFlow(std::move(name)));
}

// Takes the name by value because the coroutine outlives the caller's string.
Task<> CharacterEdit::CreateFlow(std::string name)
{
    FrontEnd& fe = _frontEnd;
    CreateWizard& wizard = fe.Create();
    fe.Busy = true;
    wizard.Error->SetText("");
    wizard.NextButton->SetInteractable(false);
    wizard.NextText->SetText(UiKit::Spaced("CREATING…", 1));
    // The looks must be in range for the class before they are read for the request below.
    wizard.ClampLooks();
    const int32_t k = wizard.CreateClassIndex();
    // TakeBackAgent gives an error text, empty on success. Nothing is sent unless it succeeds.
    if (std::string failed = co_await fe.Entry().TakeBackAgent(); !failed.empty()) {
        // Busy is cleared before PaintNav, which reads it to enable the button again; PaintNav
        // also restores the caption that CREATING replaced.
        fe.Busy = false;
        wizard.PaintNav();
        wizard.Error->SetText(failed);
        co_return;
    }
    LoginClient& client = fe.Client();
    co_await client.CreateCharacter({.Name = name,
                                     .ClassIndex = k,
                                     .School = wizard.School,
                                     .Sex = wizard.Sex,
                                     .Face = wizard.Face,
                                     .Hair = wizard.Hair,
                                     .HairColor = GameData::HairColor(k, wizard.HairColor)});
    fe.Busy = false;
    wizard.PaintNav();
    // CreateCharacter's result is read from LastError, where empty means success.
    if (!client.LastError.empty()) {
        wizard.Error->SetText(client.LastError);
        co_return;
    }
    wizard.Name->SetText("");
    fe.Accounts().PopulateCharacters();
    fe.Show(*fe.Characters().Root);
}

void CharacterEdit::OpenDelete()
{
    const LoginClient* client = _frontEnd.CurrentClient();
    const int32_t selected = _frontEnd.SelectedChar;
    if (_frontEnd.Busy || !client || selected < 0 || static_cast<size_t>(selected) >= client->Characters.size()) {
        _frontEnd.Characters().Error->SetText("Select a character first.");
        return;
    }
    const LobbyCharacter& c = client->Characters[selected];
    DeleteScreen& screen = _frontEnd.Delete();
    screen.Name->SetText(c.Name);
    screen.Sub->SetText(AccountFlow::CharacterLine(c));
    // Clears what an earlier visit left, so a PIN has to be entered for each deletion.
    screen.Pin->SetText("");
    screen.Error->SetText("");
    _frontEnd.Show(*screen.Root);
}

// Checks the client and the selection again, since they are read afresh here and index the list
// below.
void CharacterEdit::OnConfirmDelete()
{
    const LoginClient* client = _frontEnd.CurrentClient();
    const int32_t selected = _frontEnd.SelectedChar;
    if (_frontEnd.Busy || !client || selected < 0 || static_cast<size_t>(selected) >= client->Characters.size())
        return;
    DeleteScreen& screen = _frontEnd.Delete();
    if (screen.Pin->Text().empty()) {
        screen.Error->SetText("Enter your PIN code.");
        return;
    }
    // The PIN goes as typed, spaces and all.
    _frontEnd.Run(DeleteFlow(client->Characters[selected], screen.Pin->Text()));
}

// Works on its own copy of the character, so a change to the list during the wait can't leave it
// with a dangling reference.
Task<> CharacterEdit::DeleteFlow(LobbyCharacter character, std::string pin)
{
    FrontEnd& fe = _frontEnd;
    DeleteScreen& screen = fe.Delete();
    fe.Busy = true;
    screen.Error->SetText("");
    screen.DeleteButton->SetInteractable(false);
    screen.DeleteButtonText->SetText(UiKit::Spaced("DELETING…", 1));
    const std::string failed = co_await fe.Entry().TakeBackAgent();
    LoginClient& client = fe.Client();
    if (failed.empty())
        co_await client.DeleteCharacter(character.CharId, std::move(pin));
    // The button is restored before the result is looked at, so that both outcomes leave it
    // usable.
    screen.DeleteButton->SetInteractable(true);
    screen.DeleteButtonText->SetText(UiKit::Spaced("DELETE", 1));
    fe.Busy = false;
    if (!failed.empty() || !client.LastError.empty()) {
        // If TakeBackAgent failed, no delete was sent and its own text is shown rather than
        // LastError.
        screen.Error->SetText(failed.empty() ? client.LastError : failed);
        co_return;
    }
    fe.Accounts().PopulateCharacters();
    fe.Show(*fe.Characters().Root);
}

} // namespace qel
