#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <optional>
#include <string>

namespace qel {

/// A card's answer that is one result line: its code at 8, none when the message ends before it.
template <int32_t MessageType>
struct CardCodeMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 8;

    std::optional<int32_t> Code;

    void Read(ByteReader& r)
    {
        if (r.Holds(8, 4))
            Code = r.I32At(8);
    }
};

/// The bag-row card: from 12 bytes on the rows (u16 at 8) and whether they changed (u16 at 10 is 1); the line's
/// code is the i32 at 10.
struct InvenLineFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenInvenLineFb;
    static constexpr size_t MinSize = 8;

    std::optional<uint16_t> Lines;
    std::optional<int32_t> Code;

    void Read(ByteReader& r)
    {
        if (r.Size() >= 12 && r.U16At(10) == 1)
            Lines = r.U16At(8);
        if (r.Holds(10, 4))
            Code = r.I32At(10);
    }
};

/// The remote locker card: code 1 opens the locker.
using StorageOpenFbMsg = CardCodeMsg<NetConstants::GctrlInvenStorageOpenFb>;

/// A recall or a teleport: the code, and on success the map and place the whole message names for the move.
template <int32_t MessageType>
struct MoveFbMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 28;

    int32_t Code = 0;
    uint16_t Mid = 0;
    uint16_t Sid = 0;
    Vec3 Pos{};
    /// The move itself reads the whole message.
    Bytes Message;

    void Read(ByteReader& r)
    {
        Code = r.I32At(8);
        Mid = r.U16At(12);
        Sid = r.U16At(14);
        Pos = r.V3At(16);
        const ByteSpan all = r.All();
        Message.assign(all.begin(), all.end());
    }
};

using RecallFbMsg = MoveFbMsg<NetConstants::GctrlReqRecallFb>;
using TeleportFbMsg = MoveFbMsg<NetConstants::GctrlReqTeleportFb>;

/// A hair or face card: the code, and on success the new style's index.
template <int32_t MessageType>
struct LookFbMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 16;

    int32_t Code = 0;
    uint32_t Index = 0;

    void Read(ByteReader& r)
    {
        Code = r.I32At(8);
        Index = r.U32At(12);
    }
};

using HairChangeFbMsg = LookFbMsg<NetConstants::GctrlInvenHairChangeFb>;
using FaceChangeFbMsg = LookFbMsg<NetConstants::GctrlInvenFaceChangeFb>;

/// The rename card: the code, and from 45 bytes on the new name (33 bytes at 12).
struct RenameFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenRenameFb;
    static constexpr size_t MinSize = 12;

    int32_t Code = 0;
    std::string Name;

    void Read(ByteReader& r)
    {
        Code = r.I32At(8);
        if (r.Size() >= 45)
            Name = r.CStrAt(12, 33);
    }
};

/// The reset card: the stat points (u16 at 10) and the code at 12.
struct ResetSkstFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenResetSkstFb;
    static constexpr size_t MinSize = 16;

    uint16_t StatPoints = 0;
    int32_t Code = 0;

    void Read(ByteReader& r)
    {
        StatPoints = r.U16At(10);
        Code = r.I32At(12);
    }
};

/// The gender card: the code, the new face, hair and hair colour, and the new class as one bit.
struct GenderChangeFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenGenderChangeFb;
    static constexpr size_t MinSize = 24;

    int32_t Code = 0;
    uint16_t Face = 0;
    uint16_t Hair = 0;
    uint16_t HairColor = 0;
    uint32_t ClassMask = 0;

    void Read(ByteReader& r)
    {
        Code = r.I32At(8);
        Face = r.U16At(12);
        Hair = r.U16At(14);
        HairColor = r.U16At(16);
        ClassMask = r.U32At(18);
    }
};

/// The locker-rent card: the code, the page (u16 at 12) and from 22 bytes on the rent's end (i64 at 14).
struct StorageCardFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenStorageCardFb;
    static constexpr size_t MinSize = 14;

    int32_t Code = 0;
    uint16_t Page = 0;
    std::optional<int64_t> Expiry;

    void Read(ByteReader& r)
    {
        Code = r.I32At(8);
        Page = r.U16At(12);
        if (r.Size() >= 22)
            Expiry = r.I64At(14);
    }
};

/// A tool card's answer with a code at 8 and, from 14 bytes on, a number at 12: the trash can's opening, the
/// second reborn card and the exchange card.
template <int32_t MessageType>
struct ToolCountFbMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 12;

    int32_t Code = 0;
    uint16_t Count = 0;

    void Read(ByteReader& r)
    {
        Code = r.I32At(8);
        if (r.Size() >= 14)
            Count = r.U16At(12);
    }
};

using GarbageOpenFbMsg = ToolCountFbMsg<NetConstants::GctrlInvenGarbageOpenFb>;
using RebornBFbMsg = ToolCountFbMsg<NetConstants::GctrlCardRebornBFb>;
using ExchangeCardFbMsg = ToolCountFbMsg<NetConstants::GctrlReqExchangeItemCardFb>;

} // namespace qel
