#pragma once

#include "base/Math.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// 4520: the answer to our own summoning skill; the summon when it worked.
struct ReqUseSummonFbMsg {
    static constexpr int32_t Type = NetConstants::ReqUseSummonFb;
    static constexpr size_t MinSize = 64;

    uint32_t Guid = 0;
    uint32_t CrowId = 0;
    /// 0: summoned.
    int32_t Result = 0;
    Vec3 Position;
    Vec3 Direction;
    uint32_t Hp = 0;

    void Read(ByteReader& r)
    {
        Guid = r.U32At(12);
        CrowId = r.U32At(16);
        Result = r.I32At(32);
        Position = r.V3At(36);
        Direction = r.V3At(48);
        Hp = r.U32At(60);
    }
};

/// 4528 and 4529: a summon comes into view, as a 76-byte record at 8.
template <int32_t MessageType>
struct SummonDropMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 8 + 76;

    uint32_t Guid = 0;
    uint32_t CrowId = 0;
    uint32_t MapId = 0;
    Vec3 Position;
    Vec3 Direction;
    uint32_t Hp = 0;

    void Read(ByteReader& r)
    {
        Guid = r.U32At(8);
        CrowId = r.U32At(12);
        MapId = r.U32At(24);
        Position = r.V3At(32);
        Direction = r.V3At(44);
        Hp = r.U32At(80);
    }
};
using CreateAnySummonMsg = SummonDropMsg<NetConstants::CreateAnySummon>;
using DropAnySummonMsg = SummonDropMsg<NetConstants::DropAnySummon>;

/// What names a summon: its id at 8.
template <int32_t MessageType>
struct SummonIdMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 12;

    uint32_t Guid = 0;

    void Read(ByteReader& r) { Guid = r.U32At(8); }
};
/// 4521 and 4537: the summon is gone.
using ReqUseSummonDelMsg = SummonIdMsg<NetConstants::ReqUseSummonDel>;
using SummonEndLifeBrdMsg = SummonIdMsg<NetConstants::SummonEndLifeBrd>;
/// 4525, 4534 and 4535: the summon stops where it stands.
using SummonReqStopBrdMsg = SummonIdMsg<NetConstants::SummonReqStopBrd>;
using SummonEndRestMsg = SummonIdMsg<NetConstants::SummonEndRest>;
using SummonEndRestBrdMsg = SummonIdMsg<NetConstants::SummonEndRestBrd>;

/// 4526, 4538 and 4539: states of the summon the client does not show.
template <int32_t MessageType>
struct SummonQuietMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};
using SummonUpdateMoveStateBrdMsg = SummonQuietMsg<NetConstants::SummonUpdateMoveStateBrd>;
using SummonResetTargetMsg = SummonQuietMsg<NetConstants::SummonResetTarget>;
using SummonResetTargetBrdMsg = SummonQuietMsg<NetConstants::SummonResetTargetBrd>;

/// 4523: the summon runs from one point to another.
struct SummonGotoBrdMsg {
    static constexpr int32_t Type = NetConstants::SummonGotoBrd;
    static constexpr size_t MinSize = 36;

    uint32_t Guid = 0;
    Vec3 From;
    Vec3 To;

    void Read(ByteReader& r)
    {
        Guid = r.U32At(8);
        From = r.V3At(12);
        To = r.V3At(24);
    }
};

/// 4530 and 4531: the summon swings at a target.
template <int32_t MessageType>
struct SummonAttackMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 20;

    uint32_t Guid = 0;
    int32_t TargetKind = 0;
    uint32_t TargetId = 0;

    void Read(ByteReader& r)
    {
        Guid = r.U32At(8);
        TargetKind = r.I32At(12);
        TargetId = r.U32At(16);
    }
};
using SummonAttackOwnMsg = SummonAttackMsg<NetConstants::SummonAttack>;
using SummonAttackBrdMsg = SummonAttackMsg<NetConstants::SummonAttackBrd>;

/// 4532: the summon's swing missed.
struct SummonAttackAvoidMsg {
    static constexpr int32_t Type = NetConstants::SummonAttackAvoid;
    static constexpr size_t MinSize = 20;

    uint32_t Guid = 0;

    void Read(ByteReader& r) { Guid = r.U32At(8); }
};

/// 4533: the summon's swing hit for the damage at 20.
struct SummonAttackDamageMsg {
    static constexpr int32_t Type = NetConstants::SummonAttackDamage;
    static constexpr size_t MinSize = 24;

    uint32_t Guid = 0;
    int32_t Damage = 0;

    void Read(ByteReader& r)
    {
        Guid = r.U32At(8);
        Damage = r.I32At(20);
    }
};

} // namespace qel
