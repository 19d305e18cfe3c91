#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"
#include "session/social/SocialWire.h"

#include <optional>
#include <string>
#include <vector>

namespace qel {

/// Club, member and alliance names on the wire: code page 1252, 33 bytes with the NUL.
constexpr int64_t ClubNameWidth = 33;
/// The notice field: at most 418 bytes and a NUL.
constexpr int64_t ClubNoticeWidth = 419;

/// 3741: the player's club record; a club id of 0 or 0xFFFFFFFF means no club.
struct ClubInfo2CltMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubInfo2Clt;
    static constexpr size_t MinSize = 123;
    static constexpr uint32_t NoClub = 0xFFFFFFFF;

    uint32_t ClubId = 0;
    std::string Name;
    std::string Nick;
    uint32_t MasterId = 0;
    std::string MasterName;
    int32_t Rank = 0;
    /// Present only in a record of at least 144 bytes.
    std::optional<std::string> Notice;

    bool NoneLeft() const { return ClubId == 0 || ClubId == NoClub; }
    void Read(ByteReader& r)
    {
        ClubId = r.U32At(8);
        Name = r.CStrAt(12, ClubNameWidth);
        Nick = r.CStrAt(45, ClubNameWidth);
        MasterId = r.U32At(78);
        MasterName = r.CStrAt(82, ClubNameWidth);
        Rank = r.I32At(119);
        if (r.Size() >= 144)
            Notice = TextUpTo(r, 143, ClubNoticeWidth);
    }
};

/// 3743: club members, 41 bytes each; a record the message cuts short is not read.
struct ClubMember2CltMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubMember2Clt;
    static constexpr size_t MinSize = 12;
    static constexpr int64_t RecordSize = 41;

    struct Member {
        uint32_t CharId = 0;
        uint32_t Flags = 0;
        std::string Name;
    };
    std::vector<Member> Members;

    void Read(ByteReader& r)
    {
        const uint32_t count = r.U32At(8);
        for (int64_t i = 0, at = 12; i < count && r.Holds(at, RecordSize); ++i, at += RecordSize)
            Members.push_back({r.U32At(at), r.U32At(at + 4), r.CStrAt(at + 8, ClubNameWidth)});
    }
};

/// 3776: members' online state and map, 13 bytes each; a record the message cuts short is not read.
struct ClubMemberStateMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubMemberState;
    static constexpr size_t MinSize = 12;
    static constexpr int64_t RecordSize = 13;

    struct State {
        uint32_t CharId = 0;
        bool Online = false;
        uint32_t MapId = 0;
    };
    std::vector<State> States;

    void Read(ByteReader& r)
    {
        const uint32_t count = r.U32At(8);
        for (int64_t i = 0, at = 12; i < count && r.Holds(at, RecordSize); ++i, at += RecordSize)
            States.push_back({r.U32At(at), r.U8At(at + 4) != 0, r.U32At(at + 9)});
    }
};

/// 3772: a member left the club.
struct ClubMemberDel2CltMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubMemberDel2Clt;
    static constexpr size_t MinSize = 16;

    uint32_t CharId = 0;

    void Read(ByteReader& r) { CharId = r.U32At(12); }
};

/// 3636: a member's new name.
struct ClubMbrRenameCltMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubMbrRenameClt;
    static constexpr size_t MinSize = 49;

    uint32_t CharId = 0;
    std::string Name;

    void Read(ByteReader& r)
    {
        CharId = r.U32At(12);
        Name = r.CStrAt(16, ClubNameWidth);
    }
};

/// A message that carries nothing but its type.
template <int32_t MessageType>
struct ClubSignalMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};
/// 3738: the player is no longer in a club.
using ClubDel2CltMsg = ClubSignalMsg<NetConstants::GctrlClubDel2Clt>;
/// 3742: the club is to be disbanded.
using ClubInfoDissolutionMsg = ClubSignalMsg<NetConstants::GctrlClubInfoDissolution>;
/// 4587: the club master offers the club to the player.
using ClubAuthorityReqAskMsg = ClubSignalMsg<NetConstants::GctrlClubAuthorityReqAsk>;
/// 3857: the alliance was dissolved.
using ClubAllianceDisCltMsg = ClubSignalMsg<NetConstants::GctrlClubAllianceDisClt>;

/// 3744: a club's nick and mark version.
struct ClubInfoBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubInfoBrd;
    static constexpr size_t MinSize = 53;

    /// The player it concerns; not used.
    uint32_t CharId = 0;
    uint32_t ClubId = 0;
    uint32_t MarkVer = 0;
    std::string Nick;

    void Read(ByteReader& r)
    {
        CharId = r.U32At(8);
        ClubId = r.U32At(12);
        MarkVer = r.U32At(16);
        Nick = r.CStrAt(20, ClubNameWidth);
    }
};

/// 3745: the club mark's new version.
struct ClubInfoMarkBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubInfoMarkBrd;
    static constexpr size_t MinSize = 16;

    uint32_t MarkVer = 0;

    void Read(ByteReader& r) { MarkVer = r.U32At(12); }
};

/// 3746: the club's new nick.
struct ClubInfoNickBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubInfoNickBrd;
    static constexpr size_t MinSize = 45;

    std::string Nick;

    void Read(ByteReader& r) { Nick = r.CStrAt(12, ClubNameWidth); }
};

/// 3762: the club's new rank.
struct ClubRank2CltMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubRank2Clt;
    static constexpr size_t MinSize = 12;

    int32_t Rank = 0;

    void Read(ByteReader& r) { Rank = r.I32At(8); }
};

/// 3802, 3818: the club tax, as a fraction.
template <int32_t MessageType>
struct ClubCommissionMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 12;

    float Tax = 0;

    void Read(ByteReader& r) { Tax = r.F32At(8); }
};
using ClubCommissionBrdMsg = ClubCommissionMsg<NetConstants::GctrlClubCommissionBrd>;
using ClubCommissionRvBrdMsg = ClubCommissionMsg<NetConstants::GctrlClubCommissionRvBrd>;

/// 3833: the club notice.
struct ClubNoticeCltMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubNoticeClt;
    static constexpr size_t MinSize = 9;

    std::string Notice;

    void Read(ByteReader& r) { Notice = TextUpTo(r, 8, ClubNoticeWidth); }
};

/// A club request's result, 1 for success.
template <int32_t MessageType>
struct ClubResultMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 12;

    int32_t Result = 0;

    void Read(ByteReader& r) { Result = r.I32At(8); }
};
using ClubDissolutionFbMsg = ClubResultMsg<NetConstants::GctrlClubDissolutionFb>;
using ClubMemberDelFbMsg = ClubResultMsg<NetConstants::GctrlClubMemberDelFb>;
using ClubMemberSecedeFbMsg = ClubResultMsg<NetConstants::GctrlClubMemberSecedeFb>;
using ClubNoticeFbMsg = ClubResultMsg<NetConstants::GctrlClubNoticeFb>;
using ClubAllianceReqFbMsg = ClubResultMsg<NetConstants::GctrlClubAllianceReqFb>;
using ClubAllianceDelFbMsg = ClubResultMsg<NetConstants::GctrlClubAllianceDelFb>;
using ClubAllianceDisFbMsg = ClubResultMsg<NetConstants::GctrlClubAllianceDisFb>;
using ClubBattleReqFbMsg = ClubResultMsg<NetConstants::GctrlClubBattleReqFb>;
using ClubBattleArmisticeFbMsg = ClubResultMsg<NetConstants::GctrlClubBattleArmisticeFb>;
using ClubBattleSubmissionFbMsg = ClubResultMsg<NetConstants::GctrlClubBattleSubmissionFb>;
using AllianceBattleFbMsg = ClubResultMsg<NetConstants::GctrlAllianceBattleFb>;
using AllianceBattleArmisticeFbMsg = ClubResultMsg<NetConstants::GctrlAllianceBattleArmisticeFb>;
using AllianceBattleSubmissionFbMsg = ClubResultMsg<NetConstants::GctrlAllianceBattleSubmissionFb>;
using ClubAuthorityReqFbMsg = ClubResultMsg<NetConstants::GctrlClubAuthorityReqFb>;

/// 3835: the result of a sub-master change; a success longer than 19 bytes names the member and the rights.
struct ClubSubmasterFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubSubmasterFb;
    static constexpr size_t MinSize = 12;

    int32_t Result = 0;
    /// Present only in a message of at least 20 bytes.
    std::optional<uint32_t> CharId;
    uint32_t Flags = 0;

    void Read(ByteReader& r)
    {
        Result = r.I32At(8);
        if (r.Size() >= 20) {
            CharId = r.U32At(12);
            Flags = r.U32At(16);
        }
    }
};

/// 3836: a member's sub-master rights.
struct ClubSubmasterBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubSubmasterBrd;
    static constexpr size_t MinSize = 20;

    uint32_t CharId = 0;
    uint32_t Flags = 0;

    void Read(ByteReader& r)
    {
        CharId = r.U32At(8);
        Flags = r.U32At(12);
    }
};

/// 3765: another club's member invites the player.
struct ClubMemberReqAskMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubMemberReqAsk;
    static constexpr size_t MinSize = 78;

    uint32_t InviterId = 0;
    std::string ClubName;
    std::string InviterName;

    void Read(ByteReader& r)
    {
        InviterId = r.U32At(8);
        ClubName = r.CStrAt(12, ClubNameWidth);
        InviterName = r.CStrAt(45, ClubNameWidth);
    }
};

/// 3768: the result of the player's invitation.
struct ClubMemberReqFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubMemberReqFb;
    static constexpr size_t MinSize = 45;

    std::string Name;
    int32_t Result = 0;

    void Read(ByteReader& r)
    {
        Name = r.CStrAt(8, ClubNameWidth);
        Result = r.I32At(41);
    }
};

/// 4590 to the new master, 4591 to the club: the new master's character id.
template <int32_t MessageType>
struct ClubNewMasterMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 12;

    uint32_t MasterId = 0;

    void Read(ByteReader& r) { MasterId = r.U32At(8); }
};
using ClubAuthorityCltMsg = ClubNewMasterMsg<NetConstants::GctrlClubAuthorityClt>;
using ClubAuthorityBrdMsg = ClubNewMasterMsg<NetConstants::GctrlClubAuthorityBrd>;

/// 3841, 3859, 3880: another club or alliance asks for an alliance or a battle; `Answer` is the reply's type.
template <int32_t MessageType, int32_t AnswerType>
struct ClubPactAskMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr int32_t Answer = AnswerType;
    static constexpr size_t MinSize = 45;

    uint32_t Id = 0;
    std::string Name;
    /// 0 when the message is 48 bytes or shorter.
    uint32_t Minutes = 0;

    void Read(ByteReader& r)
    {
        Id = r.U32At(8);
        Name = r.CStrAt(12, ClubNameWidth);
        if (r.Size() > 48)
            Minutes = r.U32At(45);
    }
};
using ClubAllianceReqAskMsg =
    ClubPactAskMsg<NetConstants::GctrlClubAllianceReqAsk, NetConstants::GctrlClubAllianceReqAns>;
using ClubBattleReqAskMsg = ClubPactAskMsg<NetConstants::GctrlClubBattleReqAsk, NetConstants::GctrlClubBattleReqAns>;
using AllianceBattleAskMsg = ClubPactAskMsg<NetConstants::GctrlAllianceBattleAsk, NetConstants::GctrlAllianceBattleAns>;

/// 3868, 3884: the other side offers an armistice; `Answer` is the reply's type.
template <int32_t MessageType, int32_t AnswerType>
struct ClubIdAskMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr int32_t Answer = AnswerType;
    static constexpr size_t MinSize = 12;

    uint32_t Id = 0;

    void Read(ByteReader& r) { Id = r.U32At(8); }
};
using ClubBattleArmisticeAskMsg =
    ClubIdAskMsg<NetConstants::GctrlClubBattleArmisticeAsk, NetConstants::GctrlClubBattleArmisticeAns>;
using AllianceBattleArmisticeAskMsg =
    ClubIdAskMsg<NetConstants::GctrlAllianceBattleArmisticeAsk, NetConstants::GctrlAllianceBattleArmisticeAns>;

/// 3853: a club left the alliance.
struct ClubAllianceDelCltMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubAllianceDelClt;
    static constexpr size_t MinSize = 45;

    std::string Name;

    void Read(ByteReader& r) { Name = r.CStrAt(12, ClubNameWidth); }
};

/// 3863: a club battle begins.
struct ClubBattleBeginCltMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubBattleBeginClt;
    static constexpr size_t MinSize = 41;

    std::string Enemy;

    void Read(ByteReader& r) { Enemy = r.CStrAt(8, ClubNameWidth); }
};

/// 3866: a club battle is over.
struct ClubBattleOverCltMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubBattleOverClt;
    static constexpr size_t MinSize = 20;

    uint16_t Kills = 0;
    uint16_t Deaths = 0;

    void Read(ByteReader& r)
    {
        Kills = r.U16At(16);
        Deaths = r.U16At(18);
    }
};

/// 3875: the club battle's score.
struct ClubBattleKillUpdateMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubBattleKillUpdate;
    static constexpr size_t MinSize = 16;

    uint16_t Kills = 0;
    uint16_t Deaths = 0;

    void Read(ByteReader& r)
    {
        Kills = r.U16At(12);
        Deaths = r.U16At(14);
    }
};

/// 3764: invites the player in view into the own club.
struct ClubMemberReqMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubMemberReq;
    static constexpr Channel Link = Channel::Field;

    uint32_t GaeaId = 0;

    void Write(ByteWriter& w) const { w.U32(GaeaId); }
};

/// 3766: the answer to a club invitation.
struct ClubMemberReqAnsMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubMemberReqAns;
    static constexpr Channel Link = Channel::Field;

    uint32_t InviterId = 0;
    bool Yes = false;

    void Write(ByteWriter& w) const { w.U32(InviterId).U8(Yes ? 1 : 0); }
};

/// 3770: removes a member from the club.
struct ClubMemberDelMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubMemberDel;
    static constexpr Channel Link = Channel::Agent;

    uint32_t CharId = 0;

    void Write(ByteWriter& w) const { w.U32(CharId); }
};

/// 3778: leaves the club.
struct ClubMemberSecedeMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubMemberSecede;
    static constexpr Channel Link = Channel::Agent;

    void Write(ByteWriter&) const {}
};

/// 3734: disbands the club, or with `Cancel` keeps it after all.
struct ClubDissolutionMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubDissolution;
    static constexpr Channel Link = Channel::Agent;

    bool Cancel = false;

    void Write(ByteWriter& w) const { w.U8(Cancel ? 1 : 0); }
};

/// 4586: offers the club's leadership to a member.
struct ClubAuthorityReqMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubAuthorityReq;
    static constexpr Channel Link = Channel::Agent;

    uint32_t CharId = 0;

    void Write(ByteWriter& w) const { w.U32(CharId); }
};

/// 4588: the answer to the master's offer of the club.
struct ClubAuthorityReqAnsMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubAuthorityReqAns;
    static constexpr Channel Link = Channel::Agent;

    bool Yes = false;

    void Write(ByteWriter& w) const { w.U8(Yes ? 1 : 0); }
};

/// 3830: saves the club notice.
struct ClubNoticeReqMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubNoticeReq;
    static constexpr Channel Link = Channel::Agent;

    std::string Notice;

    void Write(ByteWriter& w) const { w.CStr(Notice, ClubNoticeWidth); }
};

/// 3842, 3860, 3881, 3869, 3885: the answer to an alliance, battle or armistice question, with its id.
template <int32_t MessageType>
struct ClubPactAnsMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr Channel Link = Channel::Agent;

    uint32_t Id = 0;
    bool Yes = false;

    void Write(ByteWriter& w) const { w.U32(Id).U8(Yes ? 1 : 0); }
};

} // namespace qel
