/*
 * Lays out a piece file's body in the field order of its version and wraps it in a container.
 * Versions 257 to 263 follow one order and all others a second; both share the writers for
 * materials and traces. The spec can replace a material body, its size field or the whole tail
 * with given values, which lets tests make damaged files.
 */
#include "testbed/pack/CpsWriter.h"

#include "testbed/pack/PcContainer.h"

namespace qel::testbed {
namespace {

void RawString(ByteWriter& out, std::string_view text)
{
    // A four-byte length, then the characters without a terminator: "abc" takes 7 bytes.
    out.U32(static_cast<uint32_t>(text.size())).Raw(text);
}

void Materials(ByteWriter& out, const CpsSpec& spec)
{
    out.U32(static_cast<uint32_t>(spec.Materials.size()));
    for (const CpsMaterialSpec& material : spec.Materials) {
        // The body is built apart because its size is written ahead of it. A version 257 body with
        // the texture "a.tga" takes 4 + 4 + 4 + 5 = 17 bytes.
        ByteWriter body;
        if (material.RawBody) {
            body.Raw(*material.RawBody);
        } else if (material.Version == 256) {
            RawString(body, material.Texture);
            body.U32(material.Flags).U32(material.ZBias);
        } else if (material.Version == 258) {
            body.U32(material.Flags).U32(material.ZBias).U32(0);
            RawString(body, material.Texture);
        } else if (material.Version == 260) {
            // This layout has 64 zero bytes where others hold the flags and the depth bias, so
            // those two fields of the spec are not written.
            body.Zeros(64);
            RawString(body, material.Texture);
        } else {
            body.U32(material.Flags).U32(material.ZBias);
            RawString(body, material.Texture);
        }
        // A given Size changes only the number; the body keeps its real length.
        out.U32(material.Version).U32(material.Size.value_or(static_cast<uint32_t>(body.Size()))).Raw(body.Data());
    }
}

void Traces(ByteWriter& out, const CpsSpec& spec)
{
    if (spec.RawTail) {
        out.Raw(*spec.RawTail);
        return;
    }
    out.U32(static_cast<uint32_t>(spec.Traces.size()));
    for (const CpsTraceSpec& trace : spec.Traces) {
        CountedString(out, trace.Name);
        if (trace.Version != 257) {
            out.U32(trace.Version).U32(trace.SkipSize).Zeros(trace.SkipSize);
            continue;
        }
        // 0xFFFFFFFF stands for no bones: it counts as zero in the size but is itself written in
        // the count field. The fixed 32 bytes are the index (4), two vectors (12 each) and that
        // count (4), so two bones give 48.
        const uint32_t bones = trace.Bones == 0xFFFF'FFFF ? 0 : trace.Bones;
        out.U32(257).U32(32 + bones * 8).I32(trace.VertexIndex).V3(trace.Position).V3(trace.Normal).U32(trace.Bones);
        out.Zeros(bones * 8);
    }
    out.U32(static_cast<uint32_t>(spec.Effects.size()));
    for (const Bytes& record : spec.Effects)
        out.Raw(record);
}

} // namespace

Bytes WriteCps(const CpsSpec& spec, const PackKeys::Table* table)
{
    const uint32_t v = spec.Version;
    ByteWriter body;
    body.U32(spec.Ref);
    if (v >= 257 && v <= 263) {
        CountedString(body, spec.XFile);
        CountedString(body, spec.Skeleton);
        body.I32(spec.PieceType);
        if (v >= 262)
            body.I32(spec.WeaponWhereBack);
        CountedString(body, spec.MeshName);
        // Versions 257 to 259 end with the mesh name.
        if (v >= 260) {
            Materials(body, spec);
            Traces(body, spec);
        }
    } else {
        CountedString(body, spec.Skeleton);
        CountedString(body, spec.XFile);
        CountedString(body, spec.MeshName);
        if (v >= 274 && v <= 278)
            body.U32(0);
        Materials(body, spec);
        body.I32(spec.PieceType).I32(spec.WeaponWhereBack);
        // Version 264 has neither traces nor effects and ends with the two numbers above.
        if (v != 264) {
            if (v >= 274) {
                CountedString(body, "unused");
                body.Zeros(64).U32(0);
            }
            Traces(body, spec);
        }
    }
    return PcContainer("SKINPIECE", v, body.Data(), table, v);
}

} // namespace qel::testbed
