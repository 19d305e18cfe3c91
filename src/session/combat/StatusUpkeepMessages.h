#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <array>

namespace qel {

/// The buff slots a message may name: 0..13.
inline constexpr size_t BuffSlotCount = 14;

/// 3424: a buff held on an actor (or, with the skill id 0xFFFFFFFF, taken off).
struct SkillHoldBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlSkillHoldBrd;
    static constexpr size_t MinSize = 24;

    int32_t CrowKind = 0;
    uint32_t Id = 0;
    uint32_t SkillId = 0;
    uint16_t Level = 0;
    uint16_t Slot = 0;

    void Read(ByteReader& r)
    {
        CrowKind = r.I32At(8);
        Id = r.U32At(12);
        SkillId = r.U32At(16);
        Level = r.U16At(20);
        Slot = r.U16At(22);
    }
};

/// 3428: buffs taken off, one flag byte a slot.
struct SkillHoldResetBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlSkillHoldResetBrd;
    static constexpr size_t MinSize = 30;

    int32_t CrowKind = 0;
    uint32_t Id = 0;
    std::array<uint8_t, BuffSlotCount> Flags{};

    void Read(ByteReader& r)
    {
        CrowKind = r.I32At(8);
        Id = r.U32At(12);
        for (size_t i = 0; i < Flags.size(); ++i)
            Flags[i] = r.U8At(16 + static_cast<int64_t>(i));
    }
};

/// 3429: a buff held for a given number of seconds.
struct SkillHoldExBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlSkillHoldExBrd;
    static constexpr size_t MinSize = 30;

    int32_t CrowKind = 0;
    uint32_t Id = 0;
    uint16_t Slot = 0;
    uint32_t SkillId = 0;
    uint16_t Level = 0;
    float Seconds = 0;

    void Read(ByteReader& r)
    {
        CrowKind = r.I32At(8);
        Id = r.U32At(12);
        Slot = r.U16At(16);
        SkillId = r.U32At(18);
        Level = r.U16At(22);
        Seconds = r.F32At(26);
    }
};

/// 5062: buffs' durations lengthened (or shortened), a flag and a second count a slot.
struct BuffDurationBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlBuffDurationBrd;
    static constexpr size_t MinSize = 86;

    int32_t CrowKind = 0;
    uint32_t Id = 0;
    std::array<uint8_t, BuffSlotCount> Flags{};
    std::array<float, BuffSlotCount> Seconds{};

    void Read(ByteReader& r)
    {
        CrowKind = r.I32At(8);
        Id = r.U32At(12);
        for (size_t i = 0; i < Flags.size(); ++i) {
            Flags[i] = r.U8At(16 + static_cast<int64_t>(i));
            Seconds[i] = r.F32At(30 + 4 * static_cast<int64_t>(i));
        }
    }
};

/// 3435: a status effect (blow) on an actor.
struct StateBlowBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlStateBlowBrd;
    static constexpr size_t MinSize = 32;

    int32_t CrowKind = 0;
    uint32_t Id = 0;
    int32_t Blow = 0;
    float Seconds = 0;
    float Var1 = 0;
    float Var2 = 0;

    void Read(ByteReader& r)
    {
        CrowKind = r.I32At(8);
        Id = r.U32At(12);
        Blow = r.I32At(16);
        Seconds = r.F32At(20);
        Var1 = r.F32At(24);
        Var2 = r.F32At(28);
    }
};

/// 3436: status effects cured; bit k-1 for kind k.
struct CureStateBlowBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlCureStateBlowBrd;
    static constexpr size_t MinSize = 20;

    int32_t CrowKind = 0;
    uint32_t Id = 0;
    uint32_t KindMask = 0;

    void Read(ByteReader& r)
    {
        CrowKind = r.I32At(8);
        Id = r.U32At(12);
        KindMask = r.U32At(16);
    }
};

} // namespace qel
