#pragma once

#include "base/ByteWriter.h"
#include "testbed/pack/PackKeys.h"

#include <optional>

namespace qel::testbed {

/// A u32 byte length and the bytes, as the PC files store names.
ByteWriter& CountedString(ByteWriter& writer, std::string_view text);

/// The PC container: the type field padded to 128 bytes, the version word, and the body, stored through `table`
/// when there is one. With `bodyVersion` the body opens with that word in the clear, as the character, piece
/// and attachment files have it.
Bytes PcContainer(std::string_view type, uint32_t version, ByteSpan body, const PackKeys::Table* table = nullptr,
                  std::optional<uint32_t> bodyVersion = std::nullopt);

} // namespace qel::testbed
