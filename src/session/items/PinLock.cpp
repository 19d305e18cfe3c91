/*
 * Mirrors which of three locks are closed and carries each PIN step between the prompts and the
 * server. An unlock runs from PinLocked through a request, OnPinRequestFb, a typed PIN and
 * OnPinInputFb, which stores the lock's new state; a lock without a PIN branches into CreatePin
 * instead. Lock cards enter through UseLockCard, and their results come back to the reply handlers
 * at the end. No PIN is judged here: wrong, malformed or mismatched ones show up only as reply
 * codes. The mirror in _pinLock changes only through Store, and only when a server message
 * arrives.
 */
#include "session/items/PinLock.h"

#include "base/RichText.h"
#include "base/Text.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"

#include <algorithm>

namespace qel {
namespace {

// Result codes of the replies.
constexpr int32_t AskPin = 5;
// The codes are not shared by all replies: 4 means no PIN yet in OnPinRequestFb, a badly formed
// PIN in OnCreatePinFb and a missing card in OnResetPinFb. Check the handler before reusing a
// name.
constexpr int32_t NoPinYet = 4;
constexpr int32_t TooSoon = 3;
// Success for input, create and change; reset and recover report success with 5 instead.
constexpr int32_t Done = 9;

} // namespace

// The handlers and the prompt callbacks hold a plain pointer to this object, so it has to outlive
// both the message traffic and any open prompt.
PinLock::PinLock(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    table.On(this, &PinLock::OnLockStates);
    table.On(this, &PinLock::OnPinRequestFb);
    table.On(this, &PinLock::OnPinInputFb);
    table.On(this, &PinLock::OnCreatePinFb);
    table.On(this, &PinLock::OnResetPinFb);
    table.On(this, &PinLock::OnChangePinFb);
    table.On(this, &PinLock::OnRecoverPinFb);
}

// Clamps instead of failing, so a kind from a message cannot index past the array: -1 gives
// "equipment" and 7 gives "locker".
std::string_view PinLock::NameOf(int32_t kind)
{
    return LockNames[static_cast<size_t>(std::clamp(kind, 0, 2))];
}

void PinLock::Ask(std::string title, std::string placeholder, std::function<void(const std::string&)> then) const
{
    // All PIN prompts pass through this call, which keeps their input flags the same.
    _session.Ask().ShowInput(std::move(title), std::move(placeholder), true, std::move(then), true);
}

// Ignores a kind outside 0 to 2, because handlers pass on the number from the message unchecked.
void PinLock::Store(int32_t kind, bool closed)
{
    if (kind >= 0 && kind < 3)
        _pinLock[static_cast<size_t>(kind)] = closed;
}

bool PinLock::PinLocked(int32_t kind)
{
    if (!IsClosed(kind))
        return false;
    // The prompt only starts the unlock. The caller still gets true at once, and nothing resumes
    // its action later, so the player has to repeat it after the lock opens.
    _session.Ask().ShowConfirm("PIN lock", "Your " + std::string(NameOf(kind)) + " is PIN-locked. Unlock it?",
                               [this, kind](bool yes) {
                                   if (yes)
                                       _session.Send(PinRequestMsg{.Kind = kind});
                               });
    return true;
}

void PinLock::CreatePin(int32_t kind)
{
    // Each callback copies what was typed before it, since the earlier prompt is gone when the
    // next one answers. The two entries are not compared here; a mismatch comes back as code 6 in
    // OnCreatePinFb. PutPin cuts each to four bytes, so "12345" is sent as "1234".
    Ask("New " + std::string(NameOf(kind)) + " PIN (4 digits)", "PIN", [this, kind](const std::string& first) {
        Ask("Type the PIN again", "PIN", [this, kind, first](const std::string& second) {
            _session.Send(PinCreateMsg{.Kind = kind, .First = first, .Second = second});
        });
    });
}

bool PinLock::UseLockCard(const std::shared_ptr<InvItem>& item)
{
    const ItemInfo* info = item ? item->Info() : nullptr;
    if (!info)
        return false;
    const uint32_t card = info->ItemType;
    // This card offers no choice and goes straight to the equipment lock. The other locks reach
    // CreatePin when an unlock request is answered with NoPinYet.
    if (card == CardCreate) {
        CreatePin(Equipment);
        return true;
    }
    // False tells the caller that the item is no lock card and that nothing has been started.
    if (card != CardReset && card != CardChange && card != CardRecover)
        return false;
    std::vector<PromptAction> actions;
    for (int32_t kind = 0; kind < 3; ++kind) {
        std::string label(LockNames[static_cast<size_t>(kind)]);
        // The cast matters because toupper is undefined for negative char values. "bag" becomes
        // "Bag".
        label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
        // Card and kind are captured by value: the action runs after this loop has ended.
        actions.push_back({label, [this, card, kind] {
                               if (card == CardRecover) {
                                   _session.Send(PinRecoverMsg{.Kind = kind});
                               } else if (card == CardReset) {
                                   // Only the reset asks for a yes first; recovery is sent as soon
                                   // as the lock is picked.
                                   _session.Ask().ShowConfirm("Reset PIN",
                                                              "Remove the " + std::string(NameOf(kind)) + " PIN?",
                                                              [this, kind](bool yes) {
                                                                  if (yes)
                                                                      _session.Send(PinResetMsg{.Kind = kind});
                                                              });
                               } else {
                                   Ask("Current PIN", "PIN", [this, kind](const std::string& current) {
                                       Ask("New PIN (4 digits)", "PIN", [this, kind, current](const std::string& next) {
                                           Ask("Type the new PIN again", "PIN",
                                               [this, kind, current, next](const std::string& again) {
                                                   _session.Send(PinChangeMsg{
                                                       .Kind = kind, .Current = current, .Next = next, .Again = again});
                                               });
                                       });
                                   });
                               }
                           }});
    }
    _session.Ask().ShowActions(info->Name() + ": which lock?", std::move(actions));
    return true;
}

void PinLock::OnLockStates(const LockStatesMsg& msg)
{
    // The list can be shorter than three when the message ends early. With two flags, the
    // equipment and bag states are replaced and the locker keeps its old one.
    for (size_t kind = 0; kind < msg.Closed.size(); ++kind)
        Store(static_cast<int32_t>(kind), msg.Closed[kind]);
}

void PinLock::OnPinRequestFb(const PinRequestFbMsg& msg)
{
    const int32_t kind = msg.Kind;
    switch (msg.Code) {
    case AskPin:
        Ask("Enter your " + std::string(NameOf(kind)) + " PIN", "4-digit PIN",
            [this, kind](const std::string& pin) { _session.Send(PinInputMsg{.Kind = kind, .Pin = pin}); });
        break;
    case NoPinYet:
        CreatePin(kind);
        break;
    case TooSoon:
        _session.Say("Wait a moment before trying again.");
        break;
    default:
        _session.Say("The PIN lock can't be opened right now.");
        break;
    }
}

void PinLock::OnPinInputFb(const PinInputFbMsg& msg)
{
    const int32_t kind = msg.Kind;
    // Stored before the code is looked at, because the reply carries the lock's state for failures
    // as well as for success.
    Store(kind, msg.Closed);
    switch (msg.Code) {
    case 7:
        _session.Say("Wrong PIN.");
        break;
    case 8:
        _session.Say("Too many wrong PINs.");
        break;
    case Done:
        _session.Say("Your " + std::string(NameOf(kind)) + " is unlocked.");
        break;
    default:
        _session.Say("Couldn't unlock.");
        break;
    }
}

void PinLock::OnCreatePinFb(const PinCreateFbMsg& msg)
{
    const int32_t kind = msg.Kind;
    switch (msg.Code) {
    case 3:
        _session.Say("That lock already has a PIN.");
        break;
    case 4:
    case 5:
    case 7:
        _session.Say("The PIN must be 4 digits.");
        break;
    case 6:
        _session.Say("The two PINs don't match.");
        break;
    case Done:
        // This reply has no state flag, so the closed state is derived from success. Other codes
        // leave the mirror as it was.
        Store(kind, true);
        _session.Say("PIN set; your " + std::string(NameOf(kind)) + " is locked.");
        break;
    default:
        _session.Say("The PIN couldn't be set.");
        break;
    }
}

void PinLock::OnResetPinFb(const PinResetFbMsg& msg)
{
    // The reply names no single lock but carries all three states, so the whole mirror is
    // rewritten whatever the code says.
    for (int32_t kind = 0; kind < 3; ++kind)
        Store(kind, msg.Closed[static_cast<size_t>(kind)]);
    switch (msg.Code) {
    case 5:
        _session.Say("PIN removed.");
        break;
    case 4:
        _session.Say("You don't have the reset card.");
        break;
    default:
        _session.Say("The PIN couldn't be reset.");
        break;
    }
}

// Only reports the result: a new PIN does not alter which locks the mirror holds as closed.
void PinLock::OnChangePinFb(const PinChangeFbMsg& msg)
{
    switch (msg.Code) {
    case 3:
        _session.Say("You don't have the change card.");
        break;
    case 4:
    case 5:
    case 6:
        _session.Say("The PIN must be 4 digits.");
        break;
    case 7:
        _session.Say("The new PINs don't match.");
        break;
    case 8:
        _session.Say("The old PIN is wrong.");
        break;
    case Done:
        _session.Say("PIN changed.");
        break;
    default:
        _session.Say("The PIN couldn't be changed.");
        break;
    }
}

void PinLock::OnRecoverPinFb(const PinRecoverFbMsg& msg)
{
    const int32_t code = msg.Code;
    if (code == 4) {
        _session.Say("You don't have the recovery card.");
        return;
    }
    if (code != 5) {
        _session.Say("The PIN couldn't be recovered.");
        return;
    }
    std::string lines;
    for (size_t kind = 0; kind < 3; ++kind) {
        // The server's bytes, shown as they are, never as markup.
        const std::string pin = RichText::Escape(msg.Pins[kind]);
        // An empty field is a lock without a PIN and gets no line. If only the bag has one, the
        // text is a single "bag: ..." line; if none has, the fallback sentence is shown.
        if (!pin.empty())
            lines += std::string(LockNames[kind]) + ": " + pin + "\n";
    }
    _session.Ask().ShowConfirm("Your PINs", lines.empty() ? "No PINs are set." : lines, [](bool) {});
}

} // namespace qel
