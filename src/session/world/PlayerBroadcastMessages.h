#pragma once

#include "base/Math.h"
#include "net/NetConstants.h"
#include "net/PacketIO.h"
#include "session/Wire.h"
#include "session/world/ActorWire.h"

#include <optional>
#include <string>

namespace qel {

/// 3152: a player walks from where it stands to a target.
struct GotoBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlGotoBrd;
    static constexpr size_t MinSize = 40;

    uint32_t GaeaId = 0;
    bool Running = false;
    Vec3 Cur{};
    Vec3 Tar{};

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        Running = (r.U32At(12) & 1) != 0;
        Cur = ActorWire::SanePosAt(r, 16);
        Tar = ActorWire::SanePosAt(r, 28);
    }
};

/// 3154: a player swings at an actor, named by its crow type and id.
struct AttackBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlAttackBrd;
    static constexpr size_t MinSize = 20;

    uint32_t GaeaId = 0;
    int32_t CrowType = 0;
    uint32_t TargetId = 0;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        CrowType = r.I32At(12);
        TargetId = r.U32At(16);
    }
};

/// 3150: a player's run and peace flags.
struct MoveStateBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlMoveStateBrd;
    static constexpr size_t MinSize = 16;

    uint32_t GaeaId = 0;
    /// Bit 0 running, bit 2 peace mode.
    uint32_t Flags = 0;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        Flags = r.U32At(12);
    }
};

/// The player id alone, which several stops share.
struct PcOnlyMsg {
    static constexpr size_t MinSize = 12;

    uint32_t GaeaId = 0;

    void Read(ByteReader& r) { GaeaId = r.U32At(8); }
};

/// 3156: a player's swing is cut.
struct AttackCancelBrdMsg : PcOnlyMsg {
    static constexpr int32_t Type = NetConstants::GctrlAttackCancelBrd;
};

/// 5245: a player's skill ends and it stands idle.
struct SkillGoToIdleBrdMsg : PcOnlyMsg {
    static constexpr int32_t Type = NetConstants::GctrlSkillGoToIdleBrd;
};

/// 3170: a player's health.
struct UpdateStateBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlUpdateStateBrd;
    static constexpr size_t MinSize = 16;

    uint32_t GaeaId = 0;
    uint16_t HpNow = 0;
    uint16_t HpMax = 0;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        HpNow = r.U16At(12);
        HpMax = r.U16At(14);
    }
};

/// 3191: a player, or the own character, is put at a point.
struct JumpPosBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlJumpPosBrd;
    static constexpr size_t MinSize = 24;

    uint32_t GaeaId = 0;
    Vec3 Pos{};

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        Pos = ActorWire::SanePosAt(r, 12);
    }
};

/// 3213: a player takes off what one slot holds.
struct PutonReleaseBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlPutonReleaseBrd;
    static constexpr size_t MinSize = 16;

    uint32_t GaeaId = 0;
    int32_t Slot = 0;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        Slot = r.I32At(12);
    }
};

/// 3215: a player empties one slot and fills another; the grade comes only in a longer message.
struct PutonUpdateBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlPutonUpdateBrd;
    static constexpr size_t MinSize = 28;
    static constexpr int64_t GradeAt = 40;

    uint32_t GaeaId = 0;
    int32_t SlotClear = 0;
    int32_t SlotFill = 0;
    /// 0xFFFFFFFF: the filled slot is empty after all.
    uint32_t ItemId = 0;
    uint32_t Disguise = 0;
    uint8_t Grade = 0;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        SlotClear = r.I32At(12);
        SlotFill = r.I32At(16);
        ItemId = r.U32At(20);
        Disguise = r.U32At(24);
        Grade = r.Size() > GradeAt ? r.U8At(GradeAt) : uint8_t{0};
    }
};

/// 3323: the own character's weapon set now in the hands.
struct PutonChangeMsg {
    static constexpr int32_t Type = NetConstants::GctrlPutonChange;
    static constexpr size_t MinSize = 12;

    bool UseArmSub = false;

    void Read(ByteReader& r) { UseArmSub = r.I32At(8) != 0; }
};

/// 3324: another player's weapon set now in the hands.
struct PutonChangeBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlPutonChangeBrd;
    static constexpr size_t MinSize = 16;

    uint32_t GaeaId = 0;
    bool UseArmSub = false;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        UseArmSub = r.I32At(12) != 0;
    }
};

/// 3326: asks to switch the own weapon set, the header alone.
struct ReqSlotChangeMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqSlotChange;
    static constexpr Channel Link = Channel::Field;

    void Write(ByteWriter&) const {}
};

/// 3393: a player reached a level.
struct LevelUpBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqLevelUpBrd;
    static constexpr size_t MinSize = 14;

    uint32_t GaeaId = 0;
    uint16_t Level = 0;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        Level = r.U16At(12);
    }
};

/// 3553: a player plays a gesture.
struct GestureBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqGestureBrd;
    static constexpr size_t MinSize = 16;

    uint32_t GaeaId = 0;
    int32_t Gesture = 0;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        Gesture = r.I32At(12);
    }
};

/// A player's new hair style or face, which share a layout.
struct LooksBrdMsg {
    static constexpr size_t MinSize = 16;

    uint32_t GaeaId = 0;
    int32_t Value = 0;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        Value = static_cast<int32_t>(r.U32At(12));
    }
};

/// 3602: a player's new hair style.
struct HairChangeBrdMsg : LooksBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenHairChangeBrd;
};

/// 3612: a player's new face.
struct FaceChangeBrdMsg : LooksBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenFaceChangeBrd;
};

/// 3608: a player's new hair colour, a packed 15-bit colour.
struct HairColorChangeBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenHairColorChangeBrd;
    static constexpr size_t MinSize = 14;

    uint32_t GaeaId = 0;
    uint16_t Color = 0;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        Color = r.U16At(12);
    }
};

/// 3633: a player's new name.
struct RenameBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenRenameBrd;
    static constexpr size_t MinSize = 45;
    static constexpr size_t NameAt = 12;
    static constexpr size_t NameBytes = 33;

    uint32_t GaeaId = 0;
    std::string Name;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        Name = PacketIO::ReadCString(r.All(), NameAt, NameBytes);
    }
};

/// 4715: a player's new model scale; a scale that is not finite counts as not sent.
struct ScaleChangeBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenScaleChangeBrd;
    static constexpr size_t MinSize = 16;

    uint32_t GaeaId = 0;
    std::optional<float> Scale;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        Scale = ActorWire::Scale(r.F32At(12));
    }
};

} // namespace qel
