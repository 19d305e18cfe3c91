#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// 5742: asks for the field bosses of a map.
struct BossDetailReqMsg {
    static constexpr int32_t Type = NetConstants::GctrlBossDetailReq;
    static constexpr Channel Link = Channel::Field;

    uint32_t MapId = 0;

    void Write(ByteWriter& w) const { w.I32(0).U32(MapId).I32(-1); }
};

/// 5743: one boss of the map asked for.
struct BossDetailFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlBossDetailFb;
    static constexpr size_t MinSize = 20;

    bool Alive = false;
    /// Seconds until the respawn.
    float Seconds = 0;
    uint32_t MobId = 0;

    void Read(ByteReader& r)
    {
        Alive = r.I32At(8) != 0;
        Seconds = r.F32At(12);
        MobId = r.U32At(16);
    }
};

} // namespace qel
