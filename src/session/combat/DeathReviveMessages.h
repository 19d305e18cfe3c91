#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// The layout that every revive answer shares: the map to stand up on, the position there and the gauges.
struct RebirthAnswer {
    static constexpr size_t MinSize = 30;

    uint16_t Mid = 0;
    uint16_t Sid = 0;
    Vec3 Position{};
    uint16_t Hp = 0;
    uint16_t Mp = 0;
    uint16_t Sp = 0;

    void Read(ByteReader& r)
    {
        Mid = r.U16At(8);
        Sid = r.U16At(10);
        Position = r.V3At(12);
        Hp = r.U16At(24);
        Mp = r.U16At(26);
        Sp = r.U16At(28);
    }
};

/// 3390: the answer to the revive request.
struct ReqRebirthFbMsg : RebirthAnswer {
    static constexpr int32_t Type = NetConstants::GctrlReqRebirthFb;
};

/// 5026: a revive in a club death match.
struct PvpCdmReviveFbMsg : RebirthAnswer {
    static constexpr int32_t Type = NetConstants::GctrlPvpCdmReviveFb;
};

/// 5528: a revive on a battleground.
struct PvpPbgReviveFbMsg : RebirthAnswer {
    static constexpr int32_t Type = NetConstants::GctrlPvpPbgReviveFb;
};

/// 3389: the death panel's revive request, one zero byte.
struct ReqRebirthMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqRebirth;
    static constexpr Channel Link = Channel::Agent;

    void Write(ByteWriter& w) const { w.U8(0); }
};

/// 3142 after a revive: the character has landed on its map (the same request a map move ends with).
struct ReviveLandinMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqLandin;
    static constexpr Channel Link = Channel::Agent;

    void Write(ByteWriter&) const {}
};

/// 3143 after a revive: the client is ready for the map's actors.
struct ReviveReadyMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqReady;
    static constexpr Channel Link = Channel::Agent;

    void Write(ByteWriter&) const {}
};

} // namespace qel
