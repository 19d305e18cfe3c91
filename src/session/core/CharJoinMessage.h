#pragma once

#include "base/Math.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qel {

/// 2450: the character-join message. The server sends its character structure as it lies in memory, with a
/// part of varying length in front; the fields are found from the character's name and the natural alignment of
/// the structure, so the name is set before the message is read. What lies beyond the message's end is absent, a
/// block at a time.
struct CharJoinMsg {
    static constexpr int32_t Type = NetConstants::LobbyCharJoin;
    /// Indexes into the whole message, header included.
    static constexpr size_t MinSize = 53;
    static constexpr size_t StructStart = 53;
    /// The quick slots at the message's end are read from this length on.
    static constexpr size_t QuickSlotsMinSize = 358;

    struct Looks {
        int32_t School = 0;
        int32_t Hair = 0;
        int32_t HairColor = 0;
        int32_t Face = 0;
    };
    struct Standing {
        int32_t Bright = 0;
        int32_t LivingPoints = 0;
        int32_t Level = 0;
        int64_t Money = 0;
        uint32_t ClubId = 0;
    };
    struct Points {
        std::array<int32_t, 6> Stats{};
        int32_t StatPoints = 0;
    };
    struct Experience {
        int64_t Now = 0;
        int64_t Max = 0;
        int32_t SkillPoints = 0;
    };
    struct Gauges {
        int64_t HpNow = 0, HpMax = 0, MpNow = 0, MpMax = 0, SpNow = 0, SpMax = 0;
    };
    struct QuickSlots {
        std::array<uint32_t, 40> Skills{};
        /// Item ids; 0xFFFFFFFF for an empty slot.
        std::array<uint32_t, 6> Actions{};
    };

    /// What the name search looks for; set before the message is read.
    std::string CharacterName;

    uint32_t GaeaId = 0;
    uint16_t MapMid = 0;
    uint16_t MapSid = 0;
    Vec3 Position{};
    /// Where the name starts; none when the message does not hold it.
    std::optional<size_t> NameAt;
    std::optional<int32_t> InvenLines;
    /// One bit per class.
    std::optional<uint32_t> ClassFlags;
    std::optional<Looks> Look;
    std::optional<Standing> Stand;
    std::optional<Points> Stat;
    std::optional<Experience> Exp;
    std::optional<Gauges> Gauge;
    std::optional<QuickSlots> Quick;

    /// Throws InvalidData for a position that is not finite, or for a message that ends inside a field that its
    /// length check does not cover.
    void Read(ByteReader& r);

    /// The index of the lowest class bit 0..15; none without flags or a bit in that range.
    std::optional<int32_t> ClassIndex() const;
};

} // namespace qel
