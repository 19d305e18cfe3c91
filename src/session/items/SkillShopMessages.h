#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <optional>

namespace qel {

/// 5375: learn a skill for gold.
struct PurchaseSkillMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqPurchaseSkill;
    static constexpr Channel Link = Channel::Field;

    uint32_t SkillId = 0;

    void Write(ByteWriter& w) const { w.U32(SkillId); }
};

/// 5376: the purchase's code at 12.
struct PurchaseSkillFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqPurchaseSkillFb;
    static constexpr size_t MinSize = 16;

    int32_t Code = 0;

    void Read(ByteReader& r) { Code = r.I32At(12); }
};

/// 4580: the gathering's code; on success, from 16 bytes on, how long it takes in milliseconds.
struct GatheringFbMsg {
    static constexpr int32_t Type = NetConstants::ReqGatheringFb;
    static constexpr size_t MinSize = 12;

    int32_t Code = 0;
    std::optional<uint32_t> Milliseconds;

    void Read(ByteReader& r)
    {
        Code = r.I32At(8);
        if (r.Size() >= 16)
            Milliseconds = r.U32At(12);
    }
};

/// 6309: deposit points.
struct VumPointsDepositMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqVumPointsDeposit;
    static constexpr Channel Link = Channel::Field;

    uint32_t Amount = 0;

    void Write(ByteWriter& w) const { w.U32(Amount); }
};

} // namespace qel
