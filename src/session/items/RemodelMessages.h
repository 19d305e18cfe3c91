#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// The remodel's step at an NPC (open, commit, close).
struct RebuildStepMsg {
    static constexpr int32_t Type = NetConstants::RebuildResult;
    static constexpr Channel Link = Channel::Field;

    uint32_t Npc = 0;
    int32_t Step = 0;

    void Write(ByteWriter& w) const { w.U32(Npc).I32(Step); }
};

/// The remodel's answer, with the same type: its code at 12.
struct RebuildResultMsg {
    static constexpr int32_t Type = NetConstants::RebuildResult;
    static constexpr size_t MinSize = 16;

    int32_t Code = 0;

    void Read(ByteReader& r) { Code = r.I32At(12); }
};

/// The item at a bag cell goes onto the remodel table; the answer of the same type carries nothing needed.
struct RebuildMoveItemMsg {
    static constexpr int32_t Type = NetConstants::RebuildMoveItem;
    static constexpr Channel Link = Channel::Field;
    static constexpr size_t MinSize = 8;

    uint16_t X = 0;
    uint16_t Y = 0;

    void Read(ByteReader&) {}
    void Write(ByteWriter& w) const { w.U16(X).U16(Y); }
};

/// The remodel's price as asked; the answer of the same type carries nothing needed.
struct RebuildInputMoneyMsg {
    static constexpr int32_t Type = NetConstants::RebuildInputMoney;
    static constexpr Channel Link = Channel::Field;
    static constexpr size_t MinSize = 8;

    int64_t Price = 0;

    void Read(ByteReader&) {}
    void Write(ByteWriter& w) const { w.I64(Price); }
};

/// The price the server asks.
struct RebuildCostMoneyMsg {
    static constexpr int32_t Type = NetConstants::RebuildCostMoney;
    static constexpr size_t MinSize = 16;

    int64_t Price = 0;

    void Read(ByteReader& r) { Price = BoundedGold(r.I64At(8)); }
};

/// A randomize card at a bag cell opens the remodel.
struct RemodelOpenMsg {
    static constexpr int32_t Type = NetConstants::InvenRemodelOpen;
    static constexpr Channel Link = Channel::Field;

    uint16_t X = 0;
    uint16_t Y = 0;

    void Write(ByteWriter& w) const { w.U16(X).U16(Y); }
};

/// The card's code.
struct RemodelOpenFbMsg {
    static constexpr int32_t Type = NetConstants::InvenRemodelOpenFb;
    static constexpr size_t MinSize = 12;

    int32_t Code = 0;

    void Read(ByteReader& r) { Code = r.I32At(8); }
};

} // namespace qel
