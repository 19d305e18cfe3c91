/*
 * Both writers append one gate record to a list: a marker word of 1, then a body whose fields are
 * placed by offset from its first byte, so records can follow one another in one buffer.
 */
#include "testbed/pack/map/GateWriter.h"

#include <fmt/format.h>

namespace qel::testbed {

void WriteGate259(ByteWriter& out, std::string_view name, uint32_t flags, uint32_t exits, uint32_t trailing,
                  bool padded)
{
    // The marker takes four bytes, so the body starts at the present size plus 4; this has to be
    // read before the marker is written.
    const size_t d = out.Size() + 4;
    out.U32(1);
    // The length counts from behind its own word: the box ends at 804, less the 8 bytes of version
    // and length, gives 796.
    out.At(d).U32(259).U32(796 + 12 * trailing + (padded ? 4 : 0)).CStr(name, 65);
    out.At(d + 140).U32(7).U32(flags).U32(trailing);
    for (uint32_t k = 0; k < 8; ++k) {
        out.At(d + 152 + 65 * k).CStr(fmt::format("GATE_{}", k), 65);
        out.At(d + 672 + 4 * k).I32(static_cast<int32_t>(k));
        out.At(d + 704 + 4 * k).U16(static_cast<uint16_t>(10 + k)).U16(2);
        out.At(d + 736 + 4 * k).U32(100 + k);
    }
    out.At(d + 768).U32(exits);
    out.At(d + 780).V3({0, 0, 0}).V3({4, 2, 40});
    out.At(d + 804).Zeros(12 * trailing);
}

void WritePracticeGate(ByteWriter& out, std::string_view name, uint32_t id, uint16_t toMap, uint32_t toGate, Vec3 min,
                       Vec3 max)
{
    const size_t d = out.Size() + 4;
    out.U32(1);
    // Of the eight slots in each exit array only slot 0 is filled below, in step with the exit
    // count of 1 at offset 768.
    out.At(d).U32(259).U32(796).CStr(name, 65);
    out.At(d + 140).U32(id).U32(2).U32(0);
    out.At(d + 152).CStr(fmt::format("{}_EXIT", name), 65);
    out.At(d + 672).I32(0);
    out.At(d + 704).U16(toMap).U16(0);
    out.At(d + 736).U32(toGate);
    out.At(d + 768).U32(1);
    out.At(d + 780).V3(min).V3(max);
}

} // namespace qel::testbed
