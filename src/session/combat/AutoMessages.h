#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// 5389: the auto-potion thresholds the player wants, percent.
struct ReqAutoPotionMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqAutoPotion;
    static constexpr Channel Link = Channel::Field;

    float Hp = 0;
    float Mp = 0;
    float Sp = 0;

    void Write(ByteWriter& w) const { w.F32(Hp).F32(Mp).F32(Sp); }
};

/// 5390: the server's verdict on the thresholds, and the thresholds it took.
struct ReqAutoPotionFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqAutoPotionFb;
    static constexpr size_t MinSize = 24;

    int32_t Result = 0;
    float Hp = 0;
    float Mp = 0;
    float Sp = 0;

    void Read(ByteReader& r)
    {
        Result = r.I32At(8);
        Hp = r.F32At(12);
        Mp = r.F32At(16);
        Sp = r.F32At(20);
    }
};

/// 5394: auto-hunt starts, within this radius.
struct ReqAutoPilotSetMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqAutoPilotSet;
    static constexpr Channel Link = Channel::Field;

    float Range = 0;

    void Write(ByteWriter& w) const { w.I32(1).F32(Range); }
};

/// 5396: auto-hunt stops.
struct ReqAutoPilotResetMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqAutoPilotReset;
    static constexpr Channel Link = Channel::Field;

    void Write(ByteWriter& w) const { w.I32(0); }
};

/// The verdict layout of both auto-hunt answers.
struct AutoPilotVerdict {
    static constexpr size_t MinSize = 16;

    int32_t Result = 0;

    void Read(ByteReader& r) { Result = r.I32At(8); }
};

/// 5395: the verdict on starting auto-hunt.
struct ReqAutoPilotSetFbMsg : AutoPilotVerdict {
    static constexpr int32_t Type = NetConstants::GctrlReqAutoPilotSetFb;
};

/// 5397: the verdict on stopping it.
struct ReqAutoPilotResetFbMsg : AutoPilotVerdict {
    static constexpr int32_t Type = NetConstants::GctrlReqAutoPilotResetFb;
};

} // namespace qel
