#pragma once

#include "base/Math.h"
#include "net/NetConstants.h"
#include "session/Wire.h"
#include "session/world/ActorWire.h"
#include "world/ActorRegistry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace qel {

/// Monsters and NPCs go by the global id as sent. An id that carries a player's, summon's or pet's key bit would
/// reach that actor instead, so the message is refused.
inline void RefuseOtherKindsKey(uint32_t id)
{
    constexpr uint32_t OtherKinds = ActorRegistry::PcKeyBit | ActorRegistry::SummonKeyBit | ActorRegistry::PetKeyBit;
    if ((id & OtherKinds) != 0)
        throw InvalidData("id 0x{:08X} is no monster's or NPC's", id);
}

/// 3133: a monster or NPC comes into view. The health, the action and the walk each come only in a message
/// long enough to hold them.
struct DropCrowMsg {
    static constexpr int32_t Type = NetConstants::GctrlDropCrow;
    static constexpr size_t MinSize = 52;
    static constexpr size_t HpMinSize = 84;
    static constexpr size_t ActionMinSize = 96;
    static constexpr size_t RouteMinSize = 120;
    /// The largest model scale a body is shown at; a larger one is taken as this.
    static constexpr float MaxScale = 10;
    static constexpr int32_t ActionMoving = 1;
    /// Actions above this report the actor dead.
    static constexpr int32_t ActionDeadAbove = 10;
    /// A next way point lies strictly within this, across, or it was not sent.
    static constexpr float RouteLimit = 10'000'000;

    uint16_t Mid = 0;
    uint16_t Sid = 0;
    uint32_t GlobId = 0;
    Vec3 Pos{};
    /// Zero: no facing.
    Vec3 Dir{};
    float Scale = 1;
    /// 0 when not sent.
    uint32_t Hp = 0;
    int32_t Action = 0;
    bool Dead = false;
    bool Walking = false;
    bool Running = false;
    /// While walking: the next way point, when one was sent that lies away from the position.
    std::optional<Vec3> Next;
    Vec3 Tar{};

    void Read(ByteReader& r)
    {
        const size_t length = r.All().size();
        Mid = r.U16At(8);
        Sid = r.U16At(10);
        GlobId = r.U32At(20);
        RefuseOtherKindsKey(GlobId);
        Pos = r.V3At(24);
        Dir = ActorWire::Direction(r.V3At(36));
        // A body blown up without bound would have a pick capsule that swallows every tap.
        Scale = std::min(ActorWire::Scale(r.F32At(48)).value_or(1), MaxScale);
        if (length >= HpMinSize)
            Hp = r.U32At(80);
        Action = length >= ActionMinSize ? r.I32At(92) : 0;
        Dead = Action > ActionDeadAbove;
        if (Action == ActionMoving && length >= RouteMinSize) {
            Walking = true;
            Running = (r.U32At(96) & 1) != 0;
            Tar = r.V3At(108);
            const Vec3 next = r.V3At(64);
            const bool inside =
                std::abs(next.x) < RouteLimit && std::abs(next.y) < RouteLimit && std::abs(next.z) < RouteLimit;
            if (inside && glm::distance(next, Pos) > 1)
                Next = next;
        }
        if (!ActorWire::SanePos(Pos) || (Walking && !ActorWire::SanePos(Tar)))
            throw InvalidData("crow position is not a sane point");
    }
};

/// 3136: actors that left view, each by its kind and its id.
struct DropOutMsg {
    static constexpr int32_t Type = NetConstants::GctrlDropOut;
    static constexpr size_t MinSize = 10;

    /// The kinds an entry names.
    static constexpr uint16_t Player = 0;
    static constexpr uint16_t Npc = 1;
    static constexpr uint16_t Monster = 2;
    static constexpr uint16_t Pet = 5;
    static constexpr uint16_t Summon = 6;

    struct Entry {
        uint16_t CrowType = 0;
        uint16_t Id = 0;
    };
    /// As many as the count says and the message holds.
    std::vector<Entry> Gone;

    void Read(ByteReader& r)
    {
        const uint8_t count = r.U8At(8);
        for (int64_t k = 0; k < count && r.Holds(10 + 4 * k, 4); ++k)
            Gone.push_back({.CrowType = r.U16At(10 + 4 * k), .Id = r.U16At(12 + 4 * k)});
    }
};

/// 3620: a move order for a monster or NPC, which may come before its drop.
struct CrowMoveToMsg {
    static constexpr int32_t Type = NetConstants::GctrlCrowMoveTo;
    static constexpr size_t MinSize = 40;

    uint32_t GlobId = 0;
    bool Running = false;
    Vec3 Cur{};
    Vec3 Tar{};

    void Read(ByteReader& r)
    {
        GlobId = r.U32At(8);
        RefuseOtherKindsKey(GlobId);
        Running = (r.U32At(12) & 1) != 0;
        Cur = r.V3At(16);
        Tar = r.V3At(28);
        if (!ActorWire::SanePos(Cur) || !ActorWire::SanePos(Tar))
            throw InvalidData("move order position is not a sane point");
    }
};

} // namespace qel
