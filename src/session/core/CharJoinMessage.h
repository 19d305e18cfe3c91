#pragma once

#include "base/Bytes.h"
#include "base/Math.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qel {

/// The character-join message, decoded. The server sends its character structure as it lies in memory, with a
/// part of varying length in front; the fields are found from the character's name and the natural alignment of
/// the structure. What lies beyond the message's end is absent, a block at a time.
struct CharJoinMessage {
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

    /// None for a message shorter than MinSize. Throws InvalidData for a position that is not finite, or for a
    /// message that ends inside a field that its length check does not cover.
    static std::optional<CharJoinMessage> Parse(ByteSpan message, std::string_view characterName);

    /// The index of the lowest class bit 0..15; none without flags or a bit in that range.
    std::optional<int32_t> ClassIndex() const;
};

} // namespace qel
