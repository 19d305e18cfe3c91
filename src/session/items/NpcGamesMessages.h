#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <algorithm>

namespace qel {

/// The odd-even game's step at an NPC: a bet, a double or a collect.
struct OddEvenMsg {
    static constexpr int32_t Type = NetConstants::MGameOddEven;
    static constexpr Channel Link = Channel::Field;

    uint32_t Npc = 0;
    int32_t Step = 0;
    int32_t Odd = 0;
    uint32_t Gold = 0;

    void Write(ByteWriter& w) const { w.U32(Npc).I32(Step).I32(Odd).U32(Gold); }
};

/// The game's answer: the code, what fell, the winnings and the round.
struct OddEvenFbMsg {
    static constexpr int32_t Type = NetConstants::MGameOddEvenFb;
    static constexpr size_t MinSize = 34;

    int32_t Code = 0;
    int32_t Outcome = 0;
    uint64_t Winnings = 0;
    uint16_t Round = 0;

    void Read(ByteReader& r)
    {
        Code = r.I32At(8);
        Outcome = r.I32At(12);
        Winnings = std::min<uint64_t>(r.U64At(16), MaxGold);
        Round = r.U16At(32);
    }
};

/// The chaos machine on the item at a bag cell, at an NPC's record.
struct ChaosMachineMsg {
    static constexpr int32_t Type = NetConstants::InvenChaosMachine;
    static constexpr Channel Link = Channel::Field;

    uint16_t X = 0;
    uint16_t Y = 0;
    uint32_t NpcRecord = 0;

    void Write(ByteWriter& w) const { w.U16(X).U16(Y).U32(NpcRecord); }
};

/// The machine's code.
struct ChaosMachineFbMsg {
    static constexpr int32_t Type = NetConstants::InvenChaosMachineFb;
    static constexpr size_t MinSize = 12;

    int32_t Code = 0;

    void Read(ByteReader& r) { Code = r.I32At(8); }
};

/// The size card's code and the new scale.
struct ScaleChangeFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenScaleChangeFb;
    static constexpr size_t MinSize = 16;

    int32_t Code = 0;
    float Scale = 0;

    void Read(ByteReader& r)
    {
        Code = r.I32At(8);
        Scale = r.F32At(12);
    }
};

} // namespace qel
