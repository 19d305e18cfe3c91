#pragma once

#include "base/Math.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// A drop's place as the server sent it; a point that is not a number would poison every distance.
inline Vec3 DropPlace(const ByteReader& r, int64_t offset)
{
    const Vec3 point = r.V3At(offset);
    if (!IsFinite(point))
        throw InvalidData("drop position is not finite");
    return point;
}

/// 3129: an item lies on the ground.
struct DropItemMsg {
    static constexpr int32_t Type = NetConstants::GctrlDropItem;
    static constexpr size_t MinSize = 52;

    uint32_t ItemId = 0;
    uint32_t GlobalId = 0;
    /// Server coordinates.
    Vec3 Pos{};
    size_t Length = 0;

    void Read(ByteReader& r)
    {
        Length = static_cast<size_t>(r.Size());
        ItemId = r.U32At(8);
        GlobalId = r.U32At(36);
        Pos = DropPlace(r, 40);
    }
};

/// 3130: money lies on the ground.
struct DropMoneyMsg {
    static constexpr int32_t Type = NetConstants::GctrlDropMoney;
    static constexpr size_t MinSize = 36;

    uint32_t GlobalId = 0;
    Vec3 Pos{};
    int64_t Amount = 0;
    size_t Length = 0;

    void Read(ByteReader& r)
    {
        Length = static_cast<size_t>(r.Size());
        GlobalId = r.U32At(12);
        Pos = DropPlace(r, 16);
        Amount = BoundedGold(r.I64At(28));
    }
};

/// 3230: money was picked up; the character's money as it now stands, and the amount.
struct PickupMoneyMsg {
    static constexpr int32_t Type = NetConstants::GctrlPickupMoney;
    static constexpr size_t MinSize = 24;

    int64_t Money = 0;
    int64_t Amount = 0;

    void Read(ByteReader& r)
    {
        Money = BoundedGold(r.I64At(8));
        Amount = BoundedGold(r.I64At(16));
    }
};

/// 3231: an item was picked up; the bag's insert says which, so nothing is read.
struct PickupItemMsg {
    static constexpr int32_t Type = NetConstants::GctrlPickupItem;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};

/// 3309: a pick-up's result code.
struct TakeFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqTakeFb;
    static constexpr size_t MinSize = 16;

    int32_t Code = 0;

    void Read(ByteReader& r) { Code = r.I32At(12); }
};

/// 3310: pick up a drop.
struct FieldToInvenMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqFieldToInven;
    static constexpr Channel Link = Channel::Field;

    int32_t Kind = 0;
    uint32_t GlobalId = 0;
    /// Set when the pet fetches it.
    bool ByPet = false;

    void Write(ByteWriter& w) const { w.I32(Kind).U32(GlobalId).U8(ByPet ? 1 : 0); }
};

} // namespace qel
