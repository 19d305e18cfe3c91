#pragma once

#include "base/ByteWriter.h"
#include "base/Math.h"

#include <string_view>

namespace qel::testbed {

/// A version 259 gate record behind its list marker, laid out by its offsets: id 7, eight exits to maps 10 + k
/// (sub id 2) named "GATE_k", and a box from the origin to (4, 2, 40). End a list with `out.U32(0)`.
void WriteGate259(ByteWriter& out, std::string_view name, uint32_t flags, uint32_t exits, uint32_t trailing = 0,
                  bool padded = false);

/// A gate record (version 259) one can leave by, laid out by its offsets: one exit to map `toMap` (sub 0), gate
/// `toGate` there, and the box from `min` to `max`.
void WritePracticeGate(ByteWriter& out, std::string_view name, uint32_t id, uint16_t toMap, uint32_t toGate, Vec3 min,
                       Vec3 max);

} // namespace qel::testbed
