#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <algorithm>
#include <string>

namespace qel {

/// A request whose body is the joined character's id alone.
template <int32_t MessageType, Channel On>
struct CharacterIdRequest {
    static constexpr int32_t Type = MessageType;
    static constexpr Channel Link = On;

    uint32_t CharId = 0;

    void Write(ByteWriter& w) const { w.U32(CharId); }
};

/// A request for a board of the current map, named by its key (main id | sub id << 16); on the field link.
template <int32_t MessageType>
struct MapKeyRequest {
    static constexpr int32_t Type = MessageType;
    static constexpr Channel Link = Channel::Field;

    uint32_t MapKey = 0;

    void Write(ByteWriter& w) const { w.U32(MapKey); }
};

using TyrannyClubRankListReqMsg = MapKeyRequest<NetConstants::GctrlTyrannyClubRankListReq>;
using TyrannyRankListReqMsg = MapKeyRequest<NetConstants::GctrlTyrannyRankListReq>;
using TyrannyRankListResuReqMsg = MapKeyRequest<NetConstants::GctrlTyrannyRankListResuReq>;
using ClubWarClubRankListReqMsg = MapKeyRequest<NetConstants::GctrlClubWarClubRankListReq>;
using ClubWarRankListReqMsg = MapKeyRequest<NetConstants::GctrlClubWarRankListReq>;
using ClubWarRankListResuReqMsg = MapKeyRequest<NetConstants::GctrlClubWarRankListResuReq>;
/// 4604: the club challenge's board, asked on arrival.
using CdmRankListReqMsg = MapKeyRequest<NetConstants::GctrlCdmRankListReq>;

using TyrannyRejoinReqMsg = CharacterIdRequest<NetConstants::GctrlTyrannyRejoinReq, Channel::Agent>;
using PvpCdmRejoinReqMsg = CharacterIdRequest<NetConstants::GctrlPvpCdmRejoinReq, Channel::Agent>;
using TyrannyMapExitReqMsg = CharacterIdRequest<NetConstants::GctrlTyrannyMapExitReq, Channel::Agent>;
using PvpCdmMapExitReqMsg = CharacterIdRequest<NetConstants::GctrlPvpCdmMapExitReq, Channel::Agent>;
using TyrannyReviveReqMsg = CharacterIdRequest<NetConstants::GctrlTyrannyReviveReq, Channel::Field>;
using PvpCdmReviveReqMsg = CharacterIdRequest<NetConstants::GctrlPvpCdmReviveReq, Channel::Agent>;
/// 4659: the Tyranny controllers, asked on arrival.
using TyrannyTowerInfoReqMsg = CharacterIdRequest<NetConstants::GctrlTyrannyTowerInfoReq, Channel::Agent>;
/// 5032: the Club Death Match scores, asked on arrival.
using PvpCdmScoreInfoReqMsg = CharacterIdRequest<NetConstants::GctrlPvpCdmScoreInfoReq, Channel::Field>;

/// 4673: joins a Tyranny battle that runs without having registered; 142 bytes in all.
struct TyrannyLateJoinReqMsg {
    static constexpr int32_t Type = NetConstants::GctrlTyrannyLateJoinReq;
    static constexpr Channel Link = Channel::Agent;
    static constexpr size_t DigestWidth = 128;

    uint32_t CharId = 0;
    int16_t Level = 0;
    /// The device digest as ASCII; at most 127 bytes leave, the rest of the field is zero.
    std::string Digest;

    void Write(ByteWriter& w) const
    {
        w.U32(CharId).I16(Level);
        const size_t length = std::min(Digest.size(), DigestWidth - 1);
        w.Raw(std::string_view(Digest).substr(0, length)).Zeros(DigestWidth - length);
    }
};

} // namespace qel
