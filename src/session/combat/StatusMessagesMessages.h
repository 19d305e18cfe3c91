#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace qel {

/// The layout of the forced moves: who, where to, and (from 32 bytes on) how fast.
struct SkillMoveLayout {
    static constexpr size_t MinSize = 28;
    static constexpr size_t WithSpeed = 32;

    int32_t CrowKind = 0;
    uint32_t Id = 0;
    Vec3 Destination{};
    /// Units a second; 0 when the message stops before it.
    float Speed = 0;

    void Read(ByteReader& r)
    {
        CrowKind = r.I32At(8);
        Id = r.U32At(12);
        Destination = r.V3At(16);
        Speed = r.Size() >= static_cast<int64_t>(WithSpeed) ? r.F32At(28) : 0;
    }
};

/// 3181: a push.
struct SkillPushBrdMsg : SkillMoveLayout {
    static constexpr int32_t Type = NetConstants::GctrlSkillPushBrd;
};
/// 3182: a pull.
struct SkillPullBrdMsg : SkillMoveLayout {
    static constexpr int32_t Type = NetConstants::GctrlSkillPullBrd;
};
/// 3183: a dash.
struct SkillDashBrdMsg : SkillMoveLayout {
    static constexpr int32_t Type = NetConstants::GctrlSkillDashBrd;
};
/// 3184: a shift of place.
struct SkillPositionShiftBrdMsg : SkillMoveLayout {
    static constexpr int32_t Type = NetConstants::GctrlSkillPositionShiftBrd;
};
/// 4867: a teleport; any speed in it is not read.
struct SkillTeleportBrdMsg : SkillMoveLayout {
    static constexpr int32_t Type = NetConstants::GctrlSkillTeleportBrd;
};

/// 3419: a skill ran out.
struct SkillExpireFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlSkillExpireFb;
    static constexpr size_t MinSize = 12;

    uint32_t SkillId = 0;

    void Read(ByteReader& r) { SkillId = r.U32At(8); }
};

/// 3425: the gauges after a skill's cost was paid; the combat points from 18 bytes on.
struct SkillConsumeFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlSkillConsumeFb;
    static constexpr size_t MinSize = 16;
    static constexpr size_t WithCombatPoints = 18;

    uint16_t Hp = 0;
    uint16_t Mp = 0;
    uint16_t Sp = 0;
    std::optional<uint16_t> CombatPoints;

    void Read(ByteReader& r)
    {
        Hp = r.U16At(10);
        Mp = r.U16At(12);
        Sp = r.U16At(14);
        if (r.Size() >= static_cast<int64_t>(WithCombatPoints))
            CombatPoints = r.U16At(16);
    }
};

/// 3427: a player's skill was cancelled.
struct SkillCancelBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlSkillCancelBrd;
    static constexpr size_t MinSize = 12;

    uint32_t GaeaId = 0;

    void Read(ByteReader& r) { GaeaId = r.U32At(8); }
};

/// 4562: an item's or an item type's cool-down, as a span of the server's clock in seconds.
struct ItemCooltimeUpdateMsg {
    static constexpr int32_t Type = NetConstants::GctrlItemCooltimeUpdate;
    static constexpr size_t MinSize = 36;
    static constexpr int32_t ByType = 1;

    uint32_t Key = 0;
    int64_t Start = 0;
    int64_t End = 0;
    /// ByType for an item type; anything else is an item id.
    int32_t KeyKind = 0;

    void Read(ByteReader& r)
    {
        Key = r.U32At(12);
        Start = r.I64At(16);
        End = r.I64At(24);
        KeyKind = r.I32At(32);
    }
};

/// 4563: the item asked for is still cooling down.
struct ItemCooltimeErrorMsg {
    static constexpr int32_t Type = NetConstants::GctrlItemCooltimeError;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};

/// 4854: no revive time is left (field server).
struct DeathTimerFbFieldMsg {
    static constexpr int32_t Type = NetConstants::GctrlDeathTimerFbField;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};

/// 4855: no revive time is left (agent server).
struct DeathTimerFbAgentMsg {
    static constexpr int32_t Type = NetConstants::GctrlDeathTimerFbAgent;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};

/// 5060: one skill's cool-down scaled.
struct SkillDelayAdjustMsg {
    static constexpr int32_t Type = NetConstants::GctrlSkillDelayAdjust;
    static constexpr size_t MinSize = 16;

    uint32_t SkillId = 0;
    float Factor = 1;

    void Read(ByteReader& r)
    {
        SkillId = r.U32At(8);
        Factor = r.F32At(12);
    }
};

/// 5061: several skills' cool-downs scaled; only the entries the message holds whole are read.
struct SkillDelayAdjustMultiMsg {
    static constexpr int32_t Type = NetConstants::GctrlSkillDelayAdjustMulti;
    static constexpr size_t MinSize = 10;
    static constexpr int64_t EntrySize = 8;

    struct Entry {
        uint32_t SkillId = 0;
        float Factor = 1;
    };
    std::vector<Entry> Entries;

    void Read(ByteReader& r)
    {
        const int64_t count = r.U16At(8);
        const int64_t whole = (r.Size() - 10) / EntrySize;
        const int64_t taken = std::min(count, whole);
        Entries.reserve(static_cast<size_t>(taken));
        for (int64_t i = 0; i < taken; ++i)
            Entries.push_back({r.U32At(10 + EntrySize * i), r.F32At(14 + EntrySize * i)});
    }
};

/// 5429: the security check's prompt, its code and seconds to answer.
struct CaptchaShowMsg {
    static constexpr int32_t Type = NetConstants::GctrlCaptchaShow;
    static constexpr size_t MinSize = 16;

    uint32_t Code = 0;
    float Seconds = 0;

    void Read(ByteReader& r)
    {
        Code = r.U32At(8);
        Seconds = r.F32At(12);
    }
};

/// 5430: the number the player typed.
struct CaptchaInputMsg {
    static constexpr int32_t Type = NetConstants::GctrlCaptchaInput;
    static constexpr Channel Link = Channel::Agent;

    uint32_t Number = 0;

    void Write(ByteWriter& w) const { w.U32(Number); }
};

/// 5431: the verdict on the answer; a message without one counts as result 0.
struct CaptchaInputFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlCaptchaInputFb;
    static constexpr size_t MinSize = 8;

    int32_t Result = 0;

    void Read(ByteReader& r) { Result = r.Size() >= 12 ? r.I32At(8) : 0; }
};

} // namespace qel
