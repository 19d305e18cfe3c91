#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// 3158: the player's swing missed.
struct AttackAvoidMsg {
    static constexpr int32_t Type = NetConstants::GctrlAttackAvoid;
    static constexpr size_t MinSize = 16;

    int32_t CrowKind = 0;
    uint32_t Id = 0;

    void Read(ByteReader& r)
    {
        CrowKind = r.I32At(8);
        Id = r.U32At(12);
    }
};

/// 3159: someone else's swing missed this target.
struct AttackAvoidBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlAttackAvoidBrd;
    static constexpr size_t MinSize = 20;

    int32_t TargetKind = 0;
    uint32_t TargetId = 0;

    void Read(ByteReader& r)
    {
        TargetKind = r.I32At(12);
        TargetId = r.U32At(16);
    }
};

/// 3160: the player's swing hit.
struct AttackDamageMsg {
    static constexpr int32_t Type = NetConstants::GctrlAttackDamage;
    static constexpr size_t MinSize = 24;

    int32_t CrowKind = 0;
    uint32_t Id = 0;
    int32_t Damage = 0;
    uint32_t Flags = 0;

    void Read(ByteReader& r)
    {
        CrowKind = r.I32At(8);
        Id = r.U32At(12);
        Damage = r.I32At(16);
        Flags = r.U32At(20);
    }
};

/// 3161: someone else's swing hit this target.
struct AttackDamageBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlAttackDamageBrd;
    static constexpr size_t MinSize = 28;

    int32_t TargetKind = 0;
    uint32_t TargetId = 0;
    int32_t Damage = 0;
    uint32_t Flags = 0;

    void Read(ByteReader& r)
    {
        TargetKind = r.I32At(12);
        TargetId = r.U32At(16);
        Damage = r.I32At(20);
        Flags = r.U32At(24);
    }
};

/// 3162: an actor's action; falling and dying are read here.
struct ActionBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlActionBrd;
    static constexpr size_t MinSize = 20;

    int32_t CrowKind = 0;
    uint32_t Id = 0;
    int32_t Action = 0;

    void Read(ByteReader& r)
    {
        CrowKind = r.I32At(8);
        Id = r.U32At(12);
        Action = r.I32At(16);
    }
};

/// 3421: the verdict on the player's skill request.
struct ReqSkillFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqSkillFb;
    static constexpr size_t MinSize = 12;

    int32_t Result = 0;

    void Read(ByteReader& r) { Result = r.I32At(8); }
};

/// 3423: a skill changed an actor's HP: negative for damage, positive for healing.
struct SkillFactBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlSkillFactBrd;
    static constexpr size_t MinSize = 28;

    int32_t CrowKind = 0;
    uint32_t Id = 0;
    uint32_t Flags = 0;
    int32_t Change = 0;

    void Read(ByteReader& r)
    {
        CrowKind = r.I32At(8);
        Id = r.U32At(12);
        Flags = r.U32At(20);
        Change = r.I32At(24);
    }
};

/// The layout of a monster's attack and its miss: the monster and whom it aims at.
struct CrowStrike {
    static constexpr size_t MinSize = 20;

    uint32_t MonsterId = 0;
    int32_t TargetKind = 0;
    uint32_t TargetId = 0;

    void Read(ByteReader& r)
    {
        MonsterId = r.U32At(8);
        TargetKind = r.I32At(12);
        TargetId = r.U32At(16);
    }
};

/// 3621: a monster attacks.
struct CrowAttackMsg : CrowStrike {
    static constexpr int32_t Type = NetConstants::GctrlCrowAttack;
};

/// 3622: a monster missed.
struct CrowAvoidMsg : CrowStrike {
    static constexpr int32_t Type = NetConstants::GctrlCrowAvoid;
};

/// 3623: a monster hit.
struct CrowDamageMsg {
    static constexpr int32_t Type = NetConstants::GctrlCrowDamage;
    static constexpr size_t MinSize = 28;

    uint32_t MonsterId = 0;
    int32_t TargetKind = 0;
    uint32_t TargetId = 0;
    int32_t Damage = 0;

    void Read(ByteReader& r)
    {
        MonsterId = r.U32At(8);
        TargetKind = r.I32At(12);
        TargetId = r.U32At(16);
        Damage = r.I32At(20);
    }
};

/// 3624: a monster casts.
struct CrowSkillMsg {
    static constexpr int32_t Type = NetConstants::GctrlCrowSkill;
    static constexpr size_t MinSize = 12;

    uint32_t MonsterId = 0;

    void Read(ByteReader& r) { MonsterId = r.U32At(8); }
};

} // namespace qel
