#pragma once

#include "base/ByteWriter.h"

#include <string_view>

namespace qel::testbed {

/// A version 259 gate record behind its list marker, laid out by its offsets: id 7, eight exits to maps 10 + k
/// (sub id 2) named "GATE_k", and a box from the origin to (4, 2, 40). End a list with `out.U32(0)`.
void WriteGate259(ByteWriter& out, std::string_view name, uint32_t flags, uint32_t exits, uint32_t trailing = 0,
                  bool padded = false);

} // namespace qel::testbed
