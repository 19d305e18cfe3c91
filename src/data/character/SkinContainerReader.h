#pragma once

#include "data/character/ChfData.h"
#include "data/container/SerialFile.h"

#include <optional>
#include <string_view>

namespace qel {

/// The pieces that character, vehicle and attachment-bone files share.
class SkinContainerReader {
public:
    static constexpr uint32_t MaxPieces = 64;
    static constexpr uint32_t MaxAnimations = 100'000;

    struct Limits {
        std::optional<uint32_t> Count;
        /// The error's text, with the count as its one argument.
        std::string_view Problem;
    };

    /// A u32 count, then per entry a flag and, when it is set, a counted string; entries beyond the slots are read
    /// and dropped. A count above the limit, or beyond what the bytes left can hold, throws InvalidData.
    static void ReadPieces(SerialFile& file, ChfData& data, const Limits& limits);
    /// A u32 count of counted strings, each name's last extension becoming ".x".
    static void ReadAnimations(SerialFile& file, ChfData& data, const Limits& limits);
    /// A flag and, when it is set, Max then Min.
    static void ReadBoundBox(SerialFile& file, ChfData& data);

    /// The name an animation file goes by: "run01.cfg" is "run01.x"; a name without a "." stays as it is.
    static std::string AnimationName(std::string_view stored);

    /// The limits of character and vehicle files, and their texts.
    static constexpr Limits PieceLimit{MaxPieces, "implausible piece count {}"};
    static constexpr Limits AnimationLimit{MaxAnimations, "implausible animation count {}"};
};

} // namespace qel
