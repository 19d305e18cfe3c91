#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// 3144: what the land the player stands on hosts; a flag beyond the message's end is off.
struct LandInfoMsg {
    static constexpr int32_t Type = NetConstants::GctrlLandInfo;
    static constexpr size_t MinSize = 17;

    bool ClubBattle = false;
    bool ClubDeathMatch = false;
    bool Pk = false;
    bool Tyranny = false;
    bool SchoolWars = false;
    bool CaptureTheFlag = false;
    bool CdmBattle = false;
    bool CdmLobby = false;
    bool PbgBattle = false;
    bool PbgLobby = false;
    bool Woe = false;

    void Read(ByteReader& r)
    {
        const auto flag = [&](int64_t at) { return r.Holds(at, 1) && r.U8At(at) != 0; };
        ClubBattle = flag(12);
        ClubDeathMatch = flag(14);
        Pk = flag(16);
        Tyranny = flag(62);
        SchoolWars = flag(63);
        CaptureTheFlag = flag(64);
        CdmBattle = flag(65);
        CdmLobby = flag(66);
        PbgBattle = flag(67);
        PbgLobby = flag(68);
        Woe = flag(69);
    }
};

/// A server-wide switch in the byte at 8: 3145 free PK between schools, 4010 the bright event. A bare header
/// leaves the switch as it is.
template <int32_t MessageType>
struct ServerSwitchMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 8;

    bool HasSwitch = false;
    bool On = false;

    void Read(ByteReader& r)
    {
        HasSwitch = r.Size() > 8;
        On = HasSwitch && r.U8At(8) != 0;
    }
};
using ServerInfoMsg = ServerSwitchMsg<NetConstants::GctrlServerInfo>;
using ServerBrightEventInfoMsg = ServerSwitchMsg<NetConstants::GctrlServerBrightEventInfo>;

/// 3585 and 3586: a player marked for player killing, or no longer.
template <int32_t MessageType>
struct PlayerKillingMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 12;

    uint32_t GaeaId = 0;

    void Read(ByteReader& r) { GaeaId = r.U32At(8); }
};
using PlayerKillingAddMsg = PlayerKillingMsg<NetConstants::GctrlPlayerKillingAdd>;
using PlayerKillingDelMsg = PlayerKillingMsg<NetConstants::GctrlPlayerKillingDel>;

} // namespace qel
