#pragma once

#include "base/Bytes.h"
#include "data/gate/LandGate.h"

#include <optional>

namespace qel {

/// The gate-list format of map files and level files. Bad content never throws: it makes the list none.
class LandGates {
public:
    /// Entries from `cursor` up to the end marker; none when any record is bad or the marker is missing.
    /// The cursor ends behind what was read.
    static std::optional<std::vector<LandGate>> ReadList(ByteSpan bytes, int64_t& cursor);

    /// One record after its marker. The cursor moves past it only when it is good.
    static std::optional<LandGate> ReadOne(ByteSpan bytes, int64_t& cursor);

    /// The first non-empty list that starts anywhere in the bytes.
    static std::optional<std::vector<LandGate>> Scan(ByteSpan bytes);

    /// Little readers at a fixed offset; the caller has checked that the bytes are there.
    static uint32_t U(ByteSpan bytes, int64_t offset);
    static uint16_t W(ByteSpan bytes, int64_t offset);
    static Vec3 V(ByteSpan bytes, int64_t offset);
    /// Up to the first NUL, at most `width` bytes and never past the end, trimmed.
    static std::string Str(ByteSpan bytes, int64_t offset, int64_t width);
};

} // namespace qel
