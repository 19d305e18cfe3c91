#pragma once

#include "combat/SkillTargeting.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace qel {

/// 3153: one swing at a target.
struct AttackMsg {
    static constexpr int32_t Type = NetConstants::GctrlAttack;
    static constexpr Channel Link = Channel::Field;

    /// The target's wire kind: 0 player, 1 NPC, 2 monster.
    uint32_t Kind = 0;
    uint32_t TargetId = 0;
    /// The attack clip the animator chose; never negative on the wire.
    int32_t AniSel = 0;

    void Write(ByteWriter& w) const
    {
        w.U32(Kind).U32(TargetId).U32(static_cast<uint32_t>(std::max(0, AniSel))).U32(0);
    }
};

/// 3155: stop attacking, the header alone.
struct AttackCancelMsg {
    static constexpr int32_t Type = NetConstants::GctrlAttackCancel;
    static constexpr Channel Link = Channel::Field;

    void Write(ByteWriter&) const {}
};

/// 3148 on the agent link: the action-state bits (peace, run).
struct ActStateMsg {
    static constexpr int32_t Type = NetConstants::GctrlActState;
    static constexpr Channel Link = Channel::Agent;

    uint32_t Bits = 0;

    void Write(ByteWriter& w) const { w.U32(Bits).U32(0); }
};

/// 3420: a skill use with the skill's data digest, the aim and up to 24 targets, 278 bytes in all. Offsets count
/// from the message's first byte; the body starts after the header.
struct ReqSkillMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqSkill;
    static constexpr Channel Link = Channel::Field;
    static constexpr size_t Size = 278;
    static constexpr size_t DigestAt = 25, DigestWidth = 32;
    static constexpr size_t AimAt = 58;
    static constexpr size_t CountAt = 82;
    static constexpr size_t TargetsAt = 86;
    static constexpr size_t Targets = 24;
    /// An unused target entry: kind 0, id 0xFFFF.
    static constexpr uint16_t NoTarget = 0xFFFF;

    uint32_t SkillId = 0;
    std::string_view Digest;
    Vec3 Aim{};
    std::span<const SkillTarget> List;

    void Write(ByteWriter& w) const
    {
        constexpr size_t Header = NetConstants::HeaderSize;
        w.At(0).U32(SkillId);
        w.At(DigestAt - Header).Raw(Digest.substr(0, DigestWidth));
        w.At(AimAt - Header).V3(Aim);
        const size_t count = std::min(List.size(), Targets);
        w.At(CountAt - Header).U16(static_cast<uint16_t>(count));
        // The named targets, then unused entries to the end: twice as many places as a use may name.
        w.At(TargetsAt - Header);
        for (size_t i = 0; i < 2 * Targets; ++i) {
            if (i < count)
                w.U16(static_cast<uint16_t>(static_cast<int32_t>(List[i].Kind) & 0xFFFF)).U16(List[i].Id & 0xFFFF);
            else
                w.U16(0).U16(NoTarget);
        }
    }
};

} // namespace qel
