#pragma once

#include "base/GameEncoding.h"
#include "model/PlayerRecords.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <string>
#include <vector>

namespace qel {

/// The party's rules as the wire carries them: item rule, gold rule, the private flag and three bytes not read.
struct PartyRules {
    static constexpr int64_t Size = 12;

    int32_t Item = 0;
    int32_t Money = 0;
    bool Private = false;
    /// The block as it came, for the answer to an invitation.
    std::array<uint8_t, Size> Raw{};

    void Read(const ByteReader& r, int64_t at)
    {
        Item = r.I32At(at);
        Money = r.I32At(at + 4);
        Private = r.U8At(at + 8) != 0;
        if (r.Holds(at, Size)) {
            const ByteSpan raw = r.BytesAt(at, Size);
            std::copy(raw.begin(), raw.end(), Raw.begin());
        }
    }
    void Write(ByteWriter& w) const { w.I32(Item).I32(Money).U8(Private ? 1 : 0).Zeros(3); }
};

/// A member record of 52 bytes at `at`; none when the message does not hold it whole or its name is empty.
inline std::optional<PartyMember> ReadPartyMemberAt(const ByteReader& r, int64_t at)
{
    constexpr int64_t MemberSize = 52, NameWidth = 33;
    if (!r.Holds(at, MemberSize))
        return std::nullopt;
    PartyMember member;
    member.Name = GameEncoding::DecodeToNul(r.BytesAt(at + 4, NameWidth));
    if (member.Name.empty())
        return std::nullopt;
    member.GaeaId = r.U32At(at);
    const uint32_t classes = r.U32At(at + 40) & 0xFFFF;
    member.ClassIndex = classes == 0 ? -1 : std::countr_zero(classes);
    member.School = r.U16At(at + 44);
    member.MapMid = r.U16At(at + 48);
    member.MapSid = r.U16At(at + 50);
    return member;
}

/// A name field of 33 bytes at `at` that the message may cut short; empty when it ends before it.
inline std::string PartyNameAt(const ByteReader& r, int64_t at)
{
    if (r.Size() <= at)
        return {};
    return GameEncoding::DecodeToNul(r.BytesAt(at, std::min<int64_t>(33, r.Size() - at)));
}

/// 3480: the whole party, with up to eight members.
struct PartyFNewMsg {
    static constexpr int32_t Type = NetConstants::GctrlPartyFNew;
    static constexpr size_t MinSize = 32;
    static constexpr uint32_t MaxListed = 8;

    uint32_t PartyId = 0;
    uint32_t MasterId = 0;
    PartyRules Rules;
    std::vector<PartyMember> Members;

    void Read(ByteReader& r)
    {
        PartyId = r.U32At(8);
        MasterId = r.U32At(12);
        Rules.Read(r, 16);
        const uint32_t count = std::min(r.U32At(28), MaxListed);
        for (uint32_t i = 0; i < count; ++i)
            if (std::optional<PartyMember> member = ReadPartyMemberAt(r, 32 + 52 * int64_t{i}))
                Members.push_back(std::move(*member));
    }
};

/// 3474: a member joins; none when the record is nameless.
struct PartyAddMsg {
    static constexpr int32_t Type = NetConstants::GctrlPartyAdd;
    static constexpr size_t MinSize = 64;

    std::optional<PartyMember> Member;

    void Read(ByteReader& r) { Member = ReadPartyMemberAt(r, 12); }
};

/// A party message that names a member or the leader at 12: 3476 a member leaves, 3478 a new leader, 3487 the
/// leader renewed.
template <int32_t MessageType>
struct PartyMemberIdMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 16;

    uint32_t GaeaId = 0;

    void Read(ByteReader& r) { GaeaId = r.U32At(12); }
};
using PartyDelMsg = PartyMemberIdMsg<NetConstants::GctrlPartyDel>;
using PartyAuthorityMsg = PartyMemberIdMsg<NetConstants::GctrlPartyAuthority>;
using PartyMasterRenewMsg = PartyMemberIdMsg<NetConstants::GctrlPartyMasterRenew>;

/// 3479: the party ends.
struct PartyDissolveMsg {
    static constexpr int32_t Type = NetConstants::GctrlPartyDissolve;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};

/// The rules changed (3643 with the block at 16, 3644 at 12); a message that ends before the block changes none.
template <int32_t MessageType, int64_t RulesAt>
struct PartyOptionMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 8;

    std::optional<PartyRules> Rules;

    void Read(ByteReader& r)
    {
        if (r.Holds(RulesAt, 9))
            Rules.emplace().Read(r, RulesAt);
    }
};
using PartyChangeOptionMsg = PartyOptionMsg<NetConstants::GctrlPartyChangeOption, 16>;
using PartyOptionToPartyMsg = PartyOptionMsg<NetConstants::GctrlPartyOptionToParty, 12>;

/// 3471: an invitation to the player; the inviter is named only in a message longer than 60 bytes.
struct PartyLureTarMsg {
    static constexpr int32_t Type = NetConstants::GctrlPartyLureTar;
    static constexpr size_t MinSize = 28;

    uint32_t PartyId = 0;
    uint32_t MasterId = 0;
    PartyRules Rules;
    std::string Inviter = "A player";

    void Read(ByteReader& r)
    {
        PartyId = r.U32At(8);
        MasterId = r.U32At(12);
        Rules.Read(r, 16);
        if (r.Size() > 60)
            Inviter = PartyNameAt(r, 28);
    }
};

/// 3470: the result of the player's invitation; the result sits at 16 in a message shorter than 53 bytes.
struct PartyLureFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlPartyLureFb;
    static constexpr size_t MinSize = 20;
    enum Answer : int32_t { Joined = 0, Refused = 1 };

    std::string Name;
    int32_t Result = 0;

    void Read(ByteReader& r)
    {
        Name = PartyNameAt(r, 16);
        Result = r.I32At(r.Size() < 53 ? 16 : 49);
    }
};

/// 3635: a member's new name.
struct PartyMbrRenameCltMsg {
    static constexpr int32_t Type = NetConstants::GctrlPartyMbrRenameClt;
    static constexpr size_t MinSize = 49;

    uint32_t GaeaId = 0;
    std::string Name;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        Name = PartyNameAt(r, 16);
    }
};

/// A member's HP, now and full.
struct PartyHp {
    uint32_t GaeaId = 0;
    uint16_t HpNow = 0;
    uint16_t HpMax = 0;
};

/// 3481 and 3484: a member's place and HP, and the level when the message holds it.
template <int32_t MessageType>
struct PartyMemberDetailMsg : PartyHp {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 28;

    float X = 0;
    float Z = 0;
    std::optional<uint16_t> Level;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        X = r.F32At(12);
        Z = r.F32At(20);
        HpNow = r.U16At(24);
        HpMax = r.U16At(26);
        if (r.Holds(32, 2))
            Level = r.U16At(32);
    }
};
using PartyMbrDetailMsg = PartyMemberDetailMsg<NetConstants::GctrlPartyMbrDetail>;
using PartyMbrPosMsg = PartyMemberDetailMsg<NetConstants::GctrlPartyMbrPos>;

/// 3483: a member's HP.
struct PartyMbrPointMsg : PartyHp {
    static constexpr int32_t Type = NetConstants::GctrlPartyMbrPoint;
    static constexpr size_t MinSize = 16;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        HpNow = r.U16At(12);
        HpMax = r.U16At(14);
    }
};

/// 3482: a member went to another map.
struct PartyMbrMoveMapMsg {
    static constexpr int32_t Type = NetConstants::GctrlPartyMbrMoveMap;
    static constexpr size_t MinSize = 20;

    uint32_t GaeaId = 0;
    uint16_t MapMid = 0;
    uint16_t MapSid = 0;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(12);
        MapMid = r.U16At(16);
        MapSid = r.U16At(18);
    }
};

/// 3469: invites a player into the party, or into a new one with these rules.
struct PartyLureMsg {
    static constexpr int32_t Type = NetConstants::GctrlPartyLure;
    static constexpr Channel Link = Channel::Agent;

    uint32_t GaeaId = 0;
    PartyRules Rules;

    void Write(ByteWriter& w) const
    {
        w.U32(GaeaId);
        Rules.Write(w);
    }
};

/// 3472: the answer to an invitation, with its party, leader and rules as they came.
struct PartyLureTarAnsMsg {
    static constexpr int32_t Type = NetConstants::GctrlPartyLureTarAns;
    static constexpr Channel Link = Channel::Agent;

    bool Accept = false;
    uint32_t PartyId = 0;
    uint32_t MasterId = 0;
    std::array<uint8_t, PartyRules::Size> RawRules{};

    void Write(ByteWriter& w) const { w.I32(Accept ? 0 : 1).U32(PartyId).U32(MasterId).Raw(RawRules); }
};

/// 3473: a member leaves the party, or the leader removes one.
struct PartySecedeMsg {
    static constexpr int32_t Type = NetConstants::GctrlPartySecede;
    static constexpr Channel Link = Channel::Agent;

    uint32_t PartyId = 0;
    uint32_t GaeaId = 0;

    void Write(ByteWriter& w) const { w.U32(PartyId).U32(GaeaId); }
};

/// 3478: the leader hands the lead over.
struct PartyAuthorityReqMsg {
    static constexpr int32_t Type = NetConstants::GctrlPartyAuthority;
    static constexpr Channel Link = Channel::Agent;

    uint32_t PartyId = 0;
    uint32_t GaeaId = 0;

    void Write(ByteWriter& w) const { w.U32(PartyId).U32(GaeaId); }
};

/// 3479: the leader dissolves the party.
struct PartyDissolveReqMsg {
    static constexpr int32_t Type = NetConstants::GctrlPartyDissolve;
    static constexpr Channel Link = Channel::Agent;

    uint32_t PartyId = 0;

    void Write(ByteWriter& w) const { w.U32(PartyId); }
};

/// 3643: the leader changes the rules.
struct PartyChangeOptionReqMsg {
    static constexpr int32_t Type = NetConstants::GctrlPartyChangeOption;
    static constexpr Channel Link = Channel::Agent;

    uint32_t MyId = 0;
    uint32_t PartyId = 0;
    PartyRules Rules;

    void Write(ByteWriter& w) const
    {
        w.U32(MyId).U32(PartyId);
        Rules.Write(w);
    }
};

} // namespace qel
