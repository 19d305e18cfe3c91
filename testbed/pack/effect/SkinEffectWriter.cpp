/*
 * Builds skin-effect files from nested byte blocks. SkinRecord makes one record, and both file
 * writers put finished records behind the same head, each after its size in bytes.
 */
#include "testbed/pack/effect/SkinEffectWriter.h"

#include "base/ByteWriter.h"

namespace qel::testbed {

Bytes SkinRecord(uint32_t type, uint32_t version, const Bytes& data, const Bytes& tail)
{
    ByteWriter out;
    // The size word counts `data` alone: 10 bytes with a 6-byte tail store 10 in a record of 28.
    out.U32(type).U32(version).U32(static_cast<uint32_t>(data.size())).Raw(data).Raw(tail);
    return out.Take();
}

Bytes WriteEffSkin(const std::vector<SkinSlot>& slots)
{
    ByteWriter out;
    out.CStr("SKIN EFFECT", 128).U32(0x100).U32(static_cast<uint32_t>(slots.size()));
    for (const SkinSlot& slot : slots) {
        if (!slot.Used) {
            // An unused slot still counts in the total, so later slots keep their index.
            out.U32(0);
            continue;
        }
        out.U32(1).I32(slot.Piece).U32(static_cast<uint32_t>(slot.Records.size()));
        for (const Bytes& record : slot.Records)
            out.I32(static_cast<int32_t>(record.size())).Raw(record);
    }
    return out.Take();
}

Bytes WriteEffSkinSelf(int32_t piece, const std::vector<Bytes>& records)
{
    ByteWriter out;
    out.CStr("SKIN EFFECT", 128).U32(0x100).I32(piece).U32(static_cast<uint32_t>(records.size()));
    for (const Bytes& record : records)
        out.I32(static_cast<int32_t>(record.size())).Raw(record);
    return out.Take();
}

} // namespace qel::testbed
