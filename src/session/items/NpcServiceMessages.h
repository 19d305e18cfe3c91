#pragma once

#include "base/Bytes.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

#include <optional>
#include <vector>

namespace qel {

// Requests.

/// A service of the NPC of that global id.
template <int32_t T>
struct NpcServiceMsg {
    static constexpr int32_t Type = T;
    static constexpr Channel Link = Channel::Field;

    uint32_t Npc = 0;

    void Write(ByteWriter& w) const { w.U32(Npc); }
};

/// A service that names the dialogue answer it was chosen by, then the NPC.
template <int32_t T>
struct NpcAnswerServiceMsg {
    static constexpr int32_t Type = T;
    static constexpr Channel Link = Channel::Field;

    uint32_t Answer = 0;
    uint32_t Npc = 0;

    void Write(ByteWriter& w) const { w.U32(Answer).U32(Npc); }
};

/// 3683: the NPC's exchange: the NPC, the items asked for (the empty mark where none), the exchange's number and
/// the answer it was chosen by.
struct NpcItemTradeMsg {
    static constexpr int32_t Type = NetConstants::GctrlNpcItemTrade;
    static constexpr Channel Link = Channel::Field;

    uint32_t Npc = 0;
    std::vector<uint32_t> Needs;
    uint32_t Exchange = 0;
    uint32_t Answer = 0;

    void Write(ByteWriter& w) const
    {
        w.U32(Npc);
        for (const uint32_t id : Needs)
            w.U32(id);
        w.U32(Exchange).U32(Answer);
    }
};

/// A new club's name: code page 1252 bytes, at most 32, in a field of 33.
struct ClubNewMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubNew;
    static constexpr Channel Link = Channel::Field;
    static constexpr size_t NameBytes = 32;

    uint32_t Npc = 0;
    Bytes Name;

    void Write(ByteWriter& w) const
    {
        const size_t length = std::min(Name.size(), NameBytes);
        w.U32(Npc).Raw(ByteSpan(Name).first(length)).Zeros(NameBytes + 1 - length);
    }
};

/// The club's tax rate, in per cent, on the agent link.
struct ClubCommissionMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubCommission;
    static constexpr Channel Link = Channel::Agent;

    float Rate = 0;

    void Write(ByteWriter& w) const { w.F32(Rate); }
};

// Answers.

/// A service's answer: the code at 8, or `Fallback` when the message ends before it.
template <int32_t Fallback>
struct NpcCodeAnswer {
    static constexpr size_t MinSize = 8;

    int32_t Code = Fallback;

    void Read(ByteReader& r) { Code = r.Holds(8, 4) ? r.I32At(8) : Fallback; }
};

/// The answer to a new save point: 1 is set, with the map's ids at 12 where the message has them.
struct RegenGateFbMsg : NpcCodeAnswer<-1> {
    static constexpr int32_t Type = NetConstants::GctrlRegenGateFb;

    std::optional<std::pair<uint16_t, uint16_t>> Map;

    void Read(ByteReader& r)
    {
        NpcCodeAnswer::Read(r);
        if (r.Holds(12, 4))
            Map = std::pair(r.U16At(12), r.U16At(14));
    }
};

/// The healer's answer; 1 is healed.
struct CureFbMsg : NpcCodeAnswer<-1> {
    static constexpr int32_t Type = NetConstants::GctrlCureFb;
};

/// The exchange's answer; a message without the code reads as 1.
struct NpcItemTradeFbMsg : NpcCodeAnswer<1> {
    static constexpr int32_t Type = NetConstants::GctrlNpcItemTradeFb;
};

/// What restoring lost experience costs, at the NPC of that global id.
struct GetExpRecoveryNpcFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlGetExpRecoveryNpcFb;
    static constexpr size_t MinSize = 28;

    int64_t Lost = 0;
    int64_t Price = 0;
    uint32_t Npc = 0;

    void Read(ByteReader& r)
    {
        Lost = BoundedExp(r.I64At(8));
        Price = BoundedGold(r.I64At(16));
        Npc = r.U32At(24);
    }
};

/// The answers read against a table of lines.
struct CharResetFbMsg : NpcCodeAnswer<-1> {
    static constexpr int32_t Type = NetConstants::GctrlCharResetFb;
};
struct ClubNewFbMsg : NpcCodeAnswer<-1> {
    static constexpr int32_t Type = NetConstants::GctrlClubNewFb;
};
struct ClubRankFbMsg : NpcCodeAnswer<-1> {
    static constexpr int32_t Type = NetConstants::GctrlClubRankFb;
};
/// The certification terminal answers with the request's own type.
struct ClubCdCertifyFbMsg : NpcCodeAnswer<-1> {
    static constexpr int32_t Type = NetConstants::GctrlClubCdCertify;
};
struct ClubCommissionFbMsg : NpcCodeAnswer<-1> {
    static constexpr int32_t Type = NetConstants::GctrlClubCommissionFb;
};
struct RecoveryNpcFbMsg : NpcCodeAnswer<-1> {
    static constexpr int32_t Type = NetConstants::GctrlRecoveryNpcFb;
};
struct ReqQuestStartFbMsg : NpcCodeAnswer<-1> {
    static constexpr int32_t Type = NetConstants::GctrlReqQuestStartFb;
};

/// The answers to the three buffs an NPC sells; 1 is applied, 2 is too little gold, and a message without the
/// code reads as 0.
struct SelfBuffBaOnlyFbMsg : NpcCodeAnswer<0> {
    static constexpr int32_t Type = NetConstants::GctrlSelfBuffBaOnlyFb;
};
struct SelfBuffFullFbMsg : NpcCodeAnswer<0> {
    static constexpr int32_t Type = NetConstants::GctrlSelfBuffFullFb;
};
struct SelfBuffFullNoBaFbMsg : NpcCodeAnswer<0> {
    static constexpr int32_t Type = NetConstants::GctrlSelfBuffFullNoBaFb;
};

} // namespace qel
