#pragma once

#include "model/LandWar.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// 3144: what the land the player stands on hosts; a flag beyond the message's end is off.
struct LandInfoMsg {
    static constexpr int32_t Type = NetConstants::GctrlLandInfo;
    static constexpr size_t MinSize = 17;

    /// The land's flags, with HasLandInfo set.
    LandWar War{.HasLandInfo = true};

    void Read(ByteReader& r)
    {
        const auto flag = [&](int64_t at) { return r.Holds(at, 1) && r.U8At(at) != 0; };
        War.ClubBattle = flag(12);
        War.ClubDeathMatch = flag(14);
        War.Pk = flag(16);
        War.Tyranny = flag(62);
        War.SchoolWars = flag(63);
        War.CaptureTheFlag = flag(64);
        War.CdmBattle = flag(65);
        War.CdmLobby = flag(66);
        War.PbgBattle = flag(67);
        War.PbgLobby = flag(68);
        War.Woe = flag(69);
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
