#pragma once

#include "base/Text.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

#include <array>
#include <string>
#include <vector>

namespace qel {

/// A PIN as its field holds it: at most four characters of the trimmed text, NUL-padded to 5 bytes.
inline void PutPin(ByteWriter& w, std::string_view pin)
{
    constexpr size_t Field = 5;
    const std::string_view trimmed = Trim(pin);
    const size_t n = std::min(trimmed.size(), Field - 1);
    w.Raw(trimmed.substr(0, n)).Zeros(Field - n);
}

/// A request that names only the lock: unlock (4944), reset (4950) or recover (4954).
template <int32_t MessageType>
struct PinKindMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr Channel Link = Channel::Field;

    int32_t Kind = 0;

    void Write(ByteWriter& w) const { w.I32(Kind); }
};

using PinRequestMsg = PinKindMsg<NetConstants::GctrlPersonalLockRequest>;
using PinResetMsg = PinKindMsg<NetConstants::GctrlPersonalLockResetPin>;
using PinRecoverMsg = PinKindMsg<NetConstants::GctrlPersonalLockRecoverPin>;

/// 4946: a new PIN for a lock, typed twice.
struct PinCreateMsg {
    static constexpr int32_t Type = NetConstants::GctrlPersonalLockCreatePin;
    static constexpr Channel Link = Channel::Field;

    int32_t Kind = 0;
    std::string First;
    std::string Second;

    void Write(ByteWriter& w) const
    {
        w.I32(Kind);
        PutPin(w, First);
        PutPin(w, Second);
    }
};

/// 4948: the PIN that opens a lock.
struct PinInputMsg {
    static constexpr int32_t Type = NetConstants::GctrlPersonalLockInputPin;
    static constexpr Channel Link = Channel::Field;

    int32_t Kind = 0;
    std::string Pin;

    void Write(ByteWriter& w) const
    {
        w.I32(Kind);
        PutPin(w, Pin);
    }
};

/// 4952: the current PIN and the new one, typed twice.
struct PinChangeMsg {
    static constexpr int32_t Type = NetConstants::GctrlPersonalLockChangePin;
    static constexpr Channel Link = Channel::Field;

    int32_t Kind = 0;
    std::string Current;
    std::string Next;
    std::string Again;

    void Write(ByteWriter& w) const
    {
        w.I32(Kind);
        PutPin(w, Current);
        PutPin(w, Next);
        PutPin(w, Again);
    }
};

/// 2559: which of the three locks are closed, a flag every 8 bytes from 8, as far as the message goes.
struct LockStatesMsg {
    static constexpr int32_t Type = NetConstants::LobbyCharInfoPersonalLock;
    static constexpr size_t MinSize = 8;

    std::vector<bool> Closed;

    void Read(ByteReader& r)
    {
        for (int64_t kind = 0; kind < 3 && r.Holds(8 + 8 * kind, 1); ++kind)
            Closed.push_back(r.U8At(8 + 8 * kind) != 0);
    }
};

/// An answer that names the lock at 8 and its code at 12: unlock (4945), create (4947), change (4953).
template <int32_t MessageType>
struct PinCodeFbMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 16;

    int32_t Kind = 0;
    int32_t Code = 0;

    void Read(ByteReader& r)
    {
        Kind = r.I32At(8);
        Code = r.I32At(12);
    }
};

using PinRequestFbMsg = PinCodeFbMsg<NetConstants::GctrlPersonalLockRequestFb>;
using PinCreateFbMsg = PinCodeFbMsg<NetConstants::GctrlPersonalLockCreatePinFb>;
using PinChangeFbMsg = PinCodeFbMsg<NetConstants::GctrlPersonalLockChangePinFb>;

/// 4949: the PIN's code and whether the lock is still closed.
struct PinInputFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlPersonalLockInputPinFb;
    static constexpr size_t MinSize = 17;

    int32_t Kind = 0;
    int32_t Code = 0;
    bool Closed = false;

    void Read(ByteReader& r)
    {
        Kind = r.I32At(8);
        Code = r.I32At(12);
        Closed = r.U8At(16) != 0;
    }
};

/// 4951: the reset's code and the three locks' states after it.
struct PinResetFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlPersonalLockResetPinFb;
    static constexpr size_t MinSize = 19;

    int32_t Code = 0;
    std::array<bool, 3> Closed{};

    void Read(ByteReader& r)
    {
        Code = r.I32At(12);
        for (int64_t kind = 0; kind < 3; ++kind)
            Closed[static_cast<size_t>(kind)] = r.U8At(16 + kind) != 0;
    }
};

/// 4955: the recovery's code and the three locks' PINs, 5 bytes each from 16.
struct PinRecoverFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlPersonalLockRecoverPinFb;
    static constexpr size_t MinSize = 31;

    int32_t Code = 0;
    std::array<std::string, 3> Pins;

    void Read(ByteReader& r)
    {
        Code = r.I32At(12);
        for (int64_t kind = 0; kind < 3; ++kind)
            Pins[static_cast<size_t>(kind)] = r.CStrAt(16 + 5 * kind, 5);
    }
};

} // namespace qel
