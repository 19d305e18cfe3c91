#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// 3764: invites the player in view into the own club.
struct ClubMemberReqMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubMemberReq;
    static constexpr Channel Link = Channel::Field;

    uint32_t GaeaId = 0;

    void Write(ByteWriter& w) const { w.U32(GaeaId); }
};

/// 3770: removes a member from the club.
struct ClubMemberDelMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubMemberDel;
    static constexpr Channel Link = Channel::Agent;

    uint32_t CharId = 0;

    void Write(ByteWriter& w) const { w.U32(CharId); }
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

} // namespace qel
