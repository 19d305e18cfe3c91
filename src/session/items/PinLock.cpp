#include "session/items/PinLock.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Text.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/Prompts.h"

#include <algorithm>

namespace qel {
namespace {

constexpr size_t RequestFbMin = 16;
constexpr size_t InputFbAbove = 16;
constexpr size_t CreateFbMin = 16;
constexpr size_t ResetFbMin = 19;
constexpr size_t ChangeFbMin = 16;
constexpr size_t RecoverFbMin = 31;

// Result codes of the replies.
constexpr int32_t AskPin = 5;
constexpr int32_t NoPinYet = 4;
constexpr int32_t TooSoon = 3;
constexpr int32_t Done = 9;

Prompts* PromptsOf(const SessionContext& session)
{
    GameHud* hud = session.Hud.Get();
    return hud ? &hud->Ask() : nullptr;
}

} // namespace

PinLock::PinLock(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    table.On(NetConstants::LobbyCharInfoPersonalLock, this, &PinLock::OnLockStates);
    table.On(NetConstants::GctrlPersonalLockRequestFb, this, &PinLock::OnPinRequestFb);
    table.On(NetConstants::GctrlPersonalLockInputPinFb, this, &PinLock::OnPinInputFb);
    table.On(NetConstants::GctrlPersonalLockCreatePinFb, this, &PinLock::OnCreatePinFb);
    table.On(NetConstants::GctrlPersonalLockResetPinFb, this, &PinLock::OnResetPinFb);
    table.On(NetConstants::GctrlPersonalLockChangePinFb, this, &PinLock::OnChangePinFb);
    table.On(NetConstants::GctrlPersonalLockRecoverPinFb, this, &PinLock::OnRecoverPinFb);
}

std::string_view PinLock::NameOf(int32_t kind)
{
    return LockNames[static_cast<size_t>(std::clamp(kind, 0, 2))];
}

void PinLock::PutPin(Bytes& body, std::string_view pin)
{
    const std::string_view trimmed = Trim(pin);
    std::array<uint8_t, PinField> field{};
    std::copy_n(trimmed.begin(), std::min<size_t>(trimmed.size(), PinField - 1), field.begin());
    body.insert(body.end(), field.begin(), field.end());
}

void PinLock::SendKind(int32_t type, int32_t kind) const
{
    ByteWriter body;
    body.I32(kind);
    _session.SendField(type, body.Data());
}

void PinLock::Ask(std::string title, std::string placeholder, std::function<void(const std::string&)> then) const
{
    if (Prompts* ask = PromptsOf(_session))
        ask->ShowInput(std::move(title), std::move(placeholder), true, std::move(then), true);
}

void PinLock::Store(int32_t kind, bool closed)
{
    if (kind >= 0 && kind < 3)
        _pinLock[static_cast<size_t>(kind)] = closed;
}

bool PinLock::PinLocked(int32_t kind)
{
    if (!IsClosed(kind))
        return false;
    if (Prompts* ask = PromptsOf(_session))
        ask->ShowConfirm("PIN lock", "Your " + std::string(NameOf(kind)) + " is PIN-locked. Unlock it?",
                         [this, kind](bool yes) {
                             if (yes)
                                 SendKind(NetConstants::GctrlPersonalLockRequest, kind);
                         });
    return true;
}

void PinLock::CreatePin(int32_t kind)
{
    Ask("New " + std::string(NameOf(kind)) + " PIN (4 digits)", "PIN", [this, kind](const std::string& first) {
        Ask("Type the PIN again", "PIN", [this, kind, first](const std::string& second) {
            Bytes body;
            ByteWriter head;
            head.I32(kind);
            body = head.Take();
            PutPin(body, first);
            PutPin(body, second);
            _session.SendField(NetConstants::GctrlPersonalLockCreatePin, body);
        });
    });
}

bool PinLock::UseLockCard(const std::shared_ptr<InvItem>& item)
{
    const ItemInfo* info = item ? item->Info() : nullptr;
    if (!info)
        return false;
    const uint32_t card = info->ItemType;
    if (card == CardCreate) {
        CreatePin(Equipment);
        return true;
    }
    if (card != CardReset && card != CardChange && card != CardRecover)
        return false;
    Prompts* ask = PromptsOf(_session);
    if (!ask)
        return true;
    std::vector<Prompts::Action> actions;
    for (int32_t kind = 0; kind < 3; ++kind) {
        std::string label(LockNames[static_cast<size_t>(kind)]);
        label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
        actions.push_back({label, [this, card, kind] {
                               if (card == CardRecover) {
                                   SendKind(NetConstants::GctrlPersonalLockRecoverPin, kind);
                               } else if (card == CardReset) {
                                   if (Prompts* confirm = PromptsOf(_session))
                                       confirm->ShowConfirm(
                                           "Reset PIN", "Remove the " + std::string(NameOf(kind)) + " PIN?",
                                           [this, kind](bool yes) {
                                               if (yes)
                                                   SendKind(NetConstants::GctrlPersonalLockResetPin, kind);
                                           });
                               } else {
                                   Ask("Current PIN", "PIN", [this, kind](const std::string& current) {
                                       Ask("New PIN (4 digits)", "PIN", [this, kind, current](const std::string& next) {
                                           Ask("Type the new PIN again", "PIN",
                                               [this, kind, current, next](const std::string& again) {
                                                   ByteWriter head;
                                                   head.I32(kind);
                                                   Bytes body = head.Take();
                                                   PutPin(body, current);
                                                   PutPin(body, next);
                                                   PutPin(body, again);
                                                   _session.SendField(NetConstants::GctrlPersonalLockChangePin, body);
                                               });
                                       });
                                   });
                               }
                           }});
    }
    ask->ShowActions(info->Name() + ": which lock?", std::move(actions));
    return true;
}

void PinLock::OnLockStates(ByteSpan message)
{
    const ByteReader in(message);
    for (int32_t kind = 0; kind < 3; ++kind)
        if (in.Holds(8 + 8 * kind, 1))
            Store(kind, in.U8At(8 + 8 * kind) != 0);
}

void PinLock::OnPinRequestFb(ByteSpan message)
{
    if (message.size() < RequestFbMin)
        return;
    const ByteReader in(message);
    const int32_t kind = in.I32At(8);
    switch (in.I32At(12)) {
    case AskPin:
        Ask("Enter your " + std::string(NameOf(kind)) + " PIN", "4-digit PIN", [this, kind](const std::string& pin) {
            ByteWriter head;
            head.I32(kind);
            Bytes body = head.Take();
            PutPin(body, pin);
            _session.SendField(NetConstants::GctrlPersonalLockInputPin, body);
        });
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

void PinLock::OnPinInputFb(ByteSpan message)
{
    if (message.size() <= InputFbAbove)
        return;
    const ByteReader in(message);
    const int32_t kind = in.I32At(8);
    Store(kind, in.U8At(16) != 0);
    switch (in.I32At(12)) {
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

void PinLock::OnCreatePinFb(ByteSpan message)
{
    if (message.size() < CreateFbMin)
        return;
    const ByteReader in(message);
    const int32_t kind = in.I32At(8);
    switch (in.I32At(12)) {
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
        Store(kind, true);
        _session.Say("PIN set; your " + std::string(NameOf(kind)) + " is locked.");
        break;
    default:
        _session.Say("The PIN couldn't be set.");
        break;
    }
}

void PinLock::OnResetPinFb(ByteSpan message)
{
    if (message.size() < ResetFbMin)
        return;
    const ByteReader in(message);
    for (int32_t kind = 0; kind < 3; ++kind)
        Store(kind, in.U8At(16 + kind) != 0);
    switch (in.I32At(12)) {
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

void PinLock::OnChangePinFb(ByteSpan message)
{
    if (message.size() < ChangeFbMin)
        return;
    switch (ByteReader(message).I32At(12)) {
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

void PinLock::OnRecoverPinFb(ByteSpan message)
{
    if (message.size() < RecoverFbMin)
        return;
    const ByteReader in(message);
    const int32_t code = in.I32At(12);
    if (code == 4) {
        _session.Say("You don't have the recovery card.");
        return;
    }
    if (code != 5) {
        _session.Say("The PIN couldn't be recovered.");
        return;
    }
    std::string lines;
    for (int32_t kind = 0; kind < 3; ++kind) {
        std::string pin;
        for (int64_t i = 0; i < static_cast<int64_t>(PinField); ++i)
            pin.push_back(static_cast<char>(in.U8At(16 + 5 * kind + i)));
        while (!pin.empty() && pin.back() == '\0')
            pin.pop_back();
        if (!pin.empty())
            lines += std::string(LockNames[static_cast<size_t>(kind)]) + ": " + pin + "\n";
    }
    if (Prompts* ask = PromptsOf(_session))
        ask->ShowConfirm("Your PINs", lines.empty() ? "No PINs are set." : lines, [](bool) {});
}

} // namespace qel
