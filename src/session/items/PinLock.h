#pragma once

#include "session/items/PinLockMessages.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qel {

class SessionContext;
struct InvItem;

/// The three personal PIN locks (what is worn, the bag, the locker). The server keeps the PINs and the states;
/// the client mirrors which locks are closed, stops guarded item actions with an offer to unlock, asks for PINs
/// in masked prompts and sends them, and runs the four lock cards. A typed PIN lives only in the open prompts'
/// callbacks and is never logged.
class PinLock {
public:
    enum Kind : int32_t { Equipment = 0, BagLock = 1, Locker = 2 };
    static constexpr std::array<std::string_view, 3> LockNames = {"equipment", "bag", "locker"};
    /// A PIN on the wire: at most 4 bytes of the trimmed text, in a 5-byte field padded with zeros.
    static constexpr size_t PinField = 5;

    // The lock cards, by item kind.
    static constexpr uint32_t CardCreate = 79;
    static constexpr uint32_t CardReset = 80;
    static constexpr uint32_t CardChange = 88;
    static constexpr uint32_t CardRecover = 89;

    explicit PinLock(SessionContext& session);

    /// Whether the lock of that kind is closed; when it is, offers to unlock it and the caller gives up.
    bool PinLocked(int32_t kind);
    bool IsClosed(int32_t kind) const { return kind >= 0 && kind < 3 && _pinLock[static_cast<size_t>(kind)]; }
    /// Asks for a new PIN twice and sends both.
    void CreatePin(int32_t kind);
    /// True when the item is a lock card, whose use has then started.
    bool UseLockCard(const std::shared_ptr<InvItem>& item);

private:
    void OnLockStates(const LockStatesMsg& msg);
    void OnPinRequestFb(const PinRequestFbMsg& msg);
    void OnPinInputFb(const PinInputFbMsg& msg);
    void OnCreatePinFb(const PinCreateFbMsg& msg);
    void OnResetPinFb(const PinResetFbMsg& msg);
    void OnChangePinFb(const PinChangeFbMsg& msg);
    void OnRecoverPinFb(const PinRecoverFbMsg& msg);

    static std::string_view NameOf(int32_t kind);
    void Ask(std::string title, std::string placeholder, std::function<void(const std::string&)> then) const;
    void Store(int32_t kind, bool closed);

    SessionContext& _session;
    std::array<bool, 3> _pinLock{};
};

} // namespace qel
