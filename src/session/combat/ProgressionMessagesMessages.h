#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <array>
#include <optional>

namespace qel {

/// 3392: the own level went up, with the free stat and skill points.
struct ReqLevelUpFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqLevelUpFb;
    static constexpr size_t MinSize = 16;

    uint16_t Level = 0;
    uint16_t StatPoints = 0;
    uint32_t SkillPoints = 0;

    void Read(ByteReader& r)
    {
        Level = r.U16At(8);
        StatPoints = r.U16At(10);
        SkillPoints = r.U32At(12);
    }
};

/// The verdict on learning a skill.
struct ReqLearnSkillFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqLearnSkillFb;
    static constexpr size_t MinSize = 28;

    uint32_t SkillId = 0;
    int32_t Result = 0;

    void Read(ByteReader& r)
    {
        SkillId = r.U32At(8);
        Result = r.I32At(24);
    }
};

/// A skill one level up.
struct ReqSkillUpMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqSkillUp;
    static constexpr Channel Link = Channel::Field;

    uint32_t SkillId = 0;

    void Write(ByteWriter& w) const { w.U32(SkillId).U32(0); }
};

/// The verdict on a skill's upgrade, with its new level index.
struct ReqSkillUpFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqSkillUpFb;
    static constexpr size_t MinSize = 36;

    uint32_t SkillId = 0;
    uint16_t Level = 0;
    int32_t Result = 0;

    void Read(ByteReader& r)
    {
        SkillId = r.U32At(8);
        Level = r.U16At(16);
        Result = r.I32At(32);
    }
};

/// One point into a stat.
struct ReqStatsUpMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqStatsUp;
    static constexpr Channel Link = Channel::Field;

    int32_t Stat = 0;

    void Write(ByteWriter& w) const { w.I32(Stat); }
};

/// A stat went up by one; the free points follow from 14 bytes on.
struct ReqStatsUpFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqStatsUpFb;
    static constexpr size_t MinSize = 12;
    static constexpr size_t WithPoints = 14;

    int32_t Stat = 0;
    std::optional<uint16_t> StatPoints;

    void Read(ByteReader& r)
    {
        Stat = r.I32At(8);
        if (r.Size() >= static_cast<int64_t>(WithPoints))
            StatPoints = r.U16At(12);
    }
};

/// Several stats raised at once: six amounts.
struct ReqStatsUpModernMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqStatsUpModern;
    static constexpr Channel Link = Channel::Field;

    std::array<uint16_t, 6> Amounts{};

    void Write(ByteWriter& w) const
    {
        for (const uint16_t amount : Amounts)
            w.U16(amount);
        w.I32(0);
    }
};

/// The six amounts raised and the free points left.
struct ReqStatsUpModernFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqStatsUpModernFb;
    static constexpr size_t MinSize = 22;

    std::array<uint16_t, 6> Amounts{};
    uint16_t FreePoints = 0;

    void Read(ByteReader& r)
    {
        for (size_t i = 0; i < Amounts.size(); ++i)
            Amounts[i] = r.U16At(8 + 2 * static_cast<int64_t>(i));
        FreePoints = r.U16At(20);
    }
};

} // namespace qel
