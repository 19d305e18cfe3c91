#pragma once

#include "session/Wire.h"

namespace qel {

/// 4420: asks for the bonus-time event's state, once a session.
struct BonusTimeStateReqMsg {
    static constexpr int32_t Type = 4420;
    static constexpr Channel Link = Channel::Agent;

    uint32_t GaeaId = 0;

    void Write(ByteWriter& w) const { w.U32(GaeaId); }
};

/// 4418: the event runs; a gauge charge starts.
struct BonusTimeEventOnMsg {
    static constexpr int32_t Type = 4418;
    static constexpr size_t MinSize = 24;

    int32_t LevelStart = 0;
    int32_t LevelEnd = 0;
    int32_t PlaySeconds = 0;
    int32_t BoosterSeconds = 0;

    void Read(ByteReader& r)
    {
        LevelStart = r.I32At(8);
        LevelEnd = r.I32At(12);
        PlaySeconds = r.I32At(16);
        BoosterSeconds = r.I32At(20);
    }
};

/// 4421: the event's state as asked; its fields sit unaligned after the flag.
struct BonusTimeEventStateMsg {
    static constexpr int32_t Type = 4421;
    static constexpr size_t MinSize = 33;

    bool On = false;
    int32_t PlaySeconds = 0;
    int32_t BoosterSeconds = 0;
    int32_t LevelStart = 0;
    int32_t LevelEnd = 0;

    void Read(ByteReader& r)
    {
        On = r.U8At(8) != 0;
        PlaySeconds = r.I32At(17);
        BoosterSeconds = r.I32At(21);
        LevelStart = r.I32At(25);
        LevelEnd = r.I32At(29);
    }
};

/// A bonus-time notice that is its header alone.
template <int32_t MessageType>
struct BonusTimeNoticeMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};
/// 4419: the event is over.
using BonusTimeEventOffMsg = BonusTimeNoticeMsg<4419>;
/// 4416: the gauge is full; the booster period starts.
using BonusTimeBoosterOnMsg = BonusTimeNoticeMsg<4416>;
/// 4417: the booster period is over; a new charge starts.
using BonusTimeBoosterOffMsg = BonusTimeNoticeMsg<4417>;

} // namespace qel
