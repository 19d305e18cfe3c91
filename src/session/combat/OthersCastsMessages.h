#pragma once

#include "base/Math.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

#include <algorithm>
#include <vector>

namespace qel {

/// 3422: a skill that an actor near the client cast: who cast it, the skill, where it aims and the actors it
/// names. At most 24 targets are read, and only those the message holds whole.
struct ReqSkillBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqSkillBrd;
    static constexpr size_t MinSize = 50;
    static constexpr int MaxTargets = 24;
    /// The caster kind of a player, the only one shown.
    static constexpr int32_t PlayerCaster = 0;

    struct Target {
        uint16_t Kind = 0;
        uint16_t Id = 0;
    };

    int32_t CasterKind = 0;
    uint32_t Caster = 0;
    uint32_t SkillId = 0;
    Vec3 Aim{};
    uint16_t Count = 0;
    std::vector<Target> Targets;

    void Read(ByteReader& r)
    {
        CasterKind = r.I32At(8);
        Caster = r.U32At(12);
        SkillId = r.U32At(16);
        Aim = r.V3At(22);
        Count = r.U16At(46);
        for (int64_t i = 0, n = std::min<int>(Count, MaxTargets); i < n && r.Holds(50 + 4 * i, 4); ++i)
            Targets.push_back({.Kind = r.U16At(50 + 4 * i), .Id = r.U16At(52 + 4 * i)});
    }
};

} // namespace qel
