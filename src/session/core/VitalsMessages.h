#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// 3163: the three gauges.
struct UpdateStateMsg {
    static constexpr int32_t Type = NetConstants::GctrlUpdateState;
    static constexpr size_t MinSize = 20;

    uint16_t HpNow = 0;
    uint16_t HpMax = 0;
    uint16_t MpNow = 0;
    uint16_t MpMax = 0;
    uint16_t SpNow = 0;
    uint16_t SpMax = 0;

    void Read(ByteReader& r)
    {
        HpNow = r.U16At(8);
        HpMax = r.U16At(10);
        MpNow = r.U16At(12);
        MpMax = r.U16At(14);
        SpNow = r.U16At(16);
        SpMax = r.U16At(18);
    }
};

/// 3164: the experience as it now stands.
struct UpdateExpMsg {
    static constexpr int32_t Type = NetConstants::GctrlUpdateExp;
    static constexpr size_t MinSize = 16;

    int64_t Exp = 0;

    void Read(ByteReader& r) { Exp = r.I64At(8); }
};

/// 3165: the money as it now stands.
struct UpdateMoneyMsg {
    static constexpr int32_t Type = NetConstants::GctrlUpdateMoney;
    static constexpr size_t MinSize = 16;

    int64_t Money = 0;

    void Read(ByteReader& r) { Money = BoundedGold(r.I64At(8)); }
};

/// 3166: SP alone.
struct UpdateSpMsg {
    static constexpr int32_t Type = NetConstants::GctrlUpdateSp;
    static constexpr size_t MinSize = 10;

    uint16_t SpNow = 0;

    void Read(ByteReader& r) { SpNow = r.U16At(8); }
};

/// 3169: the skill points left to spend.
struct UpdateSkpMsg {
    static constexpr int32_t Type = NetConstants::GctrlUpdateSkp;
    static constexpr size_t MinSize = 12;

    /// 0 to the largest i32: a count beyond it would show as a debt.
    int32_t SkillPoints = 0;

    void Read(ByteReader& r) { SkillPoints = static_cast<int32_t>(std::min<uint32_t>(r.U32At(8), INT32_MAX)); }
};

} // namespace qel
