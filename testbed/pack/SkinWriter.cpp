/*
 * Serialises skin and link specs into the byte layout that their version selects. Each public
 * method fills a body through the small helpers, branching on the version for field order and
 * optional fields, and then has PcContainer put the type and version in front. The layouts carry
 * no field tags, so the order of the calls is the format itself and a moved line changes the file.
 */
#include "testbed/pack/SkinWriter.h"

#include "testbed/pack/PcContainer.h"

namespace qel::testbed {
namespace {

// The count includes the empty slots, as each slot writes a flag and only a filled one adds its
// name: {"a.x", none} gives 2, 1, 3, "a.x", 0.
void Pieces(ByteWriter& out, const SkinSpec& spec)
{
    out.U32(static_cast<uint32_t>(spec.Pieces.size()));
    for (const auto& piece : spec.Pieces) {
        out.I32(piece ? 1 : 0);
        if (piece)
            CountedString(out, *piece);
    }
}

void Animations(ByteWriter& out, const SkinSpec& spec)
{
    out.U32(static_cast<uint32_t>(spec.Animations.size()));
    for (const std::string& name : spec.Animations)
        CountedString(out, name);
}

// An unset pair still writes its zero flag, so it takes 4 bytes and a set one 12.
void Flagged(ByteWriter& out, const std::optional<std::pair<float, float>>& pair)
{
    out.I32(pair ? 1 : 0);
    if (pair)
        out.F32(pair->first).F32(pair->second);
}

void Box(ByteWriter& out, const SkinSpec& spec)
{
    out.I32(spec.MaxMin ? 1 : 0);
    if (spec.MaxMin)
        out.V3(spec.MaxMin->first).V3(spec.MaxMin->second);
}

void NewTail(ByteWriter& out, const SkinSpec& spec)
{
    const auto [height, radius] = spec.HeightRadius.value_or(std::pair(20.f, 7.f));
    const auto [max, min] = spec.MaxMin.value_or(std::pair(Vec3(7, 20, 7), Vec3(-7, 0, -7)));
    out.F32(spec.Scale).F32(height).F32(radius).V3(max).V3(min).I32(spec.WorldObj);
}

// Passes the version twice: once for the container's header, and once as the clear word that opens
// the body ahead of the bytes stored through the table.
Bytes Wrap(std::string_view type, const SkinSpec& spec, ByteWriter& body, const PackKeys::Table* table)
{
    return PcContainer(type, spec.Version, body.Data(), table, spec.Version);
}

void Affine(ByteWriter& out, const std::array<float, 9>& parts)
{
    for (const float value : parts)
        out.F32(value);
}

} // namespace

Bytes SkinWriter::Chf(const SkinSpec& spec, const PackKeys::Table* table)
{
    ByteWriter body;
    const uint32_t v = spec.Version;
    if (v == 256) {
        Pieces(body, spec);
        // Version 256 gives names a field width, 260 for the skeleton and 128 for an animation,
        // where the later versions use counted strings.
        body.CStr(spec.Skeleton, 260).U32(static_cast<uint32_t>(spec.Animations.size()));
        for (const std::string& name : spec.Animations)
            body.CStr(name, 128);
        // Without a box not even a zero flag is written and the body ends here, unlike Flagged
        // below.
        if (spec.MaxMin)
            Box(body, spec);
    } else if (v <= 259) {
        // Scale comes first up to 259; from 260 to 264 it follows the animations.
        body.F32(spec.Scale);
        Pieces(body, spec);
        CountedString(body, spec.Skeleton);
        Animations(body, spec);
        if (spec.MaxMin)
            Box(body, spec);
    } else if (v <= 264) {
        Pieces(body, spec);
        CountedString(body, spec.Skeleton);
        Animations(body, spec);
        body.F32(spec.Scale);
        if (v >= 262)
            body.F32(0.5f);
        Flagged(body, spec.HeightRadius);
    } else {
        // Above 264 the skeleton precedes the pieces. 512 ends after the tail; the others add
        // ForceSafeSlot as a whole I32.
        CountedString(body, spec.Skeleton);
        Pieces(body, spec);
        Animations(body, spec);
        NewTail(body, spec);
        if (v != 512)
            body.I32(spec.ForceSafeSlot);
    }
    return Wrap("SKINCHARDATA", spec, body, table);
}

Bytes SkinWriter::Vcf(const SkinSpec& spec, const PackKeys::Table* table)
{
    ByteWriter body;
    if (spec.Version < 512) {
        Pieces(body, spec);
        CountedString(body, spec.Skeleton);
    } else {
        CountedString(body, spec.Skeleton);
        Pieces(body, spec);
    }
    Animations(body, spec);
    body.F32(spec.Scale);
    return Wrap("VEHICLE", spec, body, table);
}

Bytes SkinWriter::Abf(const SkinSpec& spec, const PackKeys::Table* table)
{
    ByteWriter body;
    if (spec.Version < 512) {
        Pieces(body, spec);
        CountedString(body, spec.Skeleton);
        Animations(body, spec);
        body.F32(spec.Scale);
        Flagged(body, spec.HeightRadius);
    } else {
        CountedString(body, spec.Skeleton);
        Pieces(body, spec);
        Animations(body, spec);
        NewTail(body, spec);
        body.I32(1);
    }
    return Wrap("ATTBONEDATA", spec, body, table);
}

Bytes SkinWriter::Abl(const LinkSpec& spec, const PackKeys::Table* table)
{
    ByteWriter body;
    const uint32_t v = spec.Version;
    if (v <= 257) {
        body.U32(0);
        CountedString(body, spec.AttBoneData);
        CountedString(body, spec.MaskPiece);
        CountedString(body, spec.Skeleton);
        CountedString(body, spec.BoneTrans);
        body.U32(0);
        if (v == 257)
            body.I32(spec.PieceStrike);
        body.I32(spec.PieceType).I32(spec.WeaponWhereBack);
        Affine(body, spec.BoneTransAffine);
        Affine(body, spec.PeaceZoneAffine);
    } else if (v == 258) {
        body.U32(0);
        CountedString(body, spec.AttBoneData);
        CountedString(body, spec.MaskPiece);
        CountedString(body, spec.Skeleton);
        body.U32(0).I32(spec.PieceStrike).I32(spec.PieceType);
        // These fields get a writer of their own because their byte count must stand before them.
        // With "Bip01 Spine" it is 4 + 11 + 4 + 36 + 36 = 91.
        ByteWriter sub;
        CountedString(sub, spec.BoneTrans);
        sub.I32(spec.WeaponWhereBack);
        Affine(sub, spec.BoneTransAffine);
        Affine(sub, spec.PeaceZoneAffine);
        body.U32(spec.SubVersion).U32(static_cast<uint32_t>(sub.Size())).Raw(sub.Data());
    } else {
        // Later versions move the three numbers to the front and drop the zero words.
        body.I32(spec.PieceStrike).I32(spec.PieceType).I32(spec.WeaponWhereBack);
        CountedString(body, spec.MaskPiece);
        CountedString(body, spec.AttBoneData);
        CountedString(body, spec.Skeleton);
        CountedString(body, spec.BoneTrans);
        Affine(body, spec.BoneTransAffine);
        Affine(body, spec.PeaceZoneAffine);
    }
    return PcContainer("ATTBONELINK", v, body.Data(), table, v);
}

} // namespace qel::testbed
