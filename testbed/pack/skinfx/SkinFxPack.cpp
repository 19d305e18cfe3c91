/*
 * Builds skin-effect records from zeroed blocks whose fields are set by byte offset, then writes a
 * sword's effect file and two textures under a data root. Write gathers the tip and glow records
 * into that file; the trail record goes back to the caller instead. The effects find their
 * textures by name, so the glow record and the texture file share one constant.
 */
#include "testbed/pack/skinfx/SkinFxPack.h"

#include "base/ByteWriter.h"
#include "platform/Files.h"
#include "testbed/pack/effect/SkinEffectWriter.h"
#include "testbed/pack/fx/FxPack.h"

#include <cstring>

namespace qel::testbed {

Bytes SkinFxPack::BladeTrail()
{
    // Sampled only during attacks (main kind 4), additive, white fading to a warm transparent tail.
    return SkinRecord(1, 262,
                      SkinData(220)
                          .U32(4, 1)
                          .F32(8, 0.3f)
                          .U32(12, 0xFFFFF0C0)
                          .U32(16, 0x00FF8040)
                          .U32(20, 4)
                          .Str(28, "practice_spark.tga")
                          .Str(156, "IMAGE01")
                          .Str(188, "IMAGE02")
                          .Take());
}

namespace {

// The attack condition is a bit mask here, 1 << 4 = 16, whereas BladeTrail stores the plain number
// 4.
Bytes TipFlash()
{
    // One point, at the tip, shown only during attacks.
    return SkinRecord(0, 262,
                      SkinData(360)
                          .U32(0, 1u << 4)
                          .U32(12, 1)
                          .F32(20, 0.3f)
                          .F32(24, 0)
                          .F32(28, 0)
                          .Str(36, "practice_buff.egp")
                          .Str(296, "IMAGE01")
                          .Take());
}

Bytes BladeGlow()
{
    // Four rows in the tail, one for each part the sword's mesh may hold.
    constexpr uint32_t Rows = 4;
    ByteWriter tail;
    for (uint32_t i = 0; i < Rows; ++i)
        tail.Raw(SkinData(596).U32(0, 1).F32(68, 1).Str(76, SkinFxPack::GlowTexture).Take());
    // The row count fills the last four bytes of the 296-byte block (292 to 295) and must match
    // the rows in the tail, here 4 x 596 = 2384 bytes.
    return SkinRecord(8, 263, SkinData(296).F32(276, 1).F32(280, 1).F32(284, 1).F32(288, 1).U32(292, Rows).Take(),
                      tail.Take());
}

} // namespace

SkinData& SkinData::Raw(size_t at, const void* data, size_t size)
{
    // The block grows but never shrinks: four bytes at 218 in a block of 220 make it 222 long.
    // Strings arrive without a terminator, so the zeros around them end them.
    if (at + size > _bytes.size())
        _bytes.resize(at + size, 0);
    std::memcpy(_bytes.data() + at, data, size);
    return *this;
}

void SkinFxPack::Write(const Path& root)
{
    const Path textures = root / "Textures" / "effect";
    Files::Write(textures / std::string(GlowTexture), SolidTga(16, {200, 230, 255, 255}, false));
    Files::Write(textures / std::string(FlowTexture), SolidTga(16, {255, 255, 255, 255}, true));
    Files::Write(root / "Data" / "effect" / "char" / std::string(SwordSelf),
                 WriteEffSkinSelf(4, {TipFlash(), BladeGlow()}));
}

} // namespace qel::testbed
