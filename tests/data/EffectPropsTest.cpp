/*
 * Checks that EffectProps::Parse turns a raw property block into the right record for its effect
 * type and version. The helpers lay a current or older head, often over a filler pattern, and each
 * test then writes body fields at fixed offsets and compares what Parse returns. Asserting the
 * block's size against ExpectedSize ties the offsets used here to the layout the parser assumes.
 * The later tests cover what depends on the version or on bad values: moved fields, clamped
 * ranges, old blend codes and blocks that are too short.
 */
#include "data/effect/EffectProps.h"

#include "base/ByteWriter.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

/// A block with the current head: a row-vector matrix that moves by `translation`, begin 0.5 s, life 2 s.
ByteWriter CurrentHead(Vec3 translation = {}, bool moveObj = true)
{
    // The matrix takes 64 bytes, the move word 4, begin and life 8: 76 in all, or 72 without the
    // move word, which is the form the decal test uses.
    ByteWriter out;
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, translation.x, translation.y, translation.z, 1};
    for (const float f : m)
        out.F32(f);
    if (moveObj)
        out.U32(1);
    out.F32(0.5f).F32(2);
    return out;
}

ByteWriter OlderHead(Vec3 position, Vec3 turn, Vec3 scale)
{
    ByteWriter out;
    // The matrix stays zero because the pose is taken from the position, turn and scale behind it.
    // 64 + 36 + 4 + 8 gives 112 bytes, with begin 0 and life 1.
    out.Zeros(64).V3(position).V3(turn).V3(scale).U32(0).F32(0).F32(1);
    return out;
}

/// A block of `size` bytes filled with 0x41 (so that a field read from a skipped place shows), with the current
/// head; the body starts at 76.
ByteWriter Filled(size_t size)
{
    ByteWriter out;
    out.Raw(Bytes(size, 0x41));
    const Bytes head = CurrentHead().Take();
    // Writing from offset 0 overwrites the filler and leaves the size alone, so a field that a
    // test later puts past the end shows up in its size check.
    out.At(0).Raw(head);
    return out;
}

/// The six floats of a four-key curve: rates 10 and 90, then `first` and the next three whole numbers.
ByteWriter& Curve(ByteWriter& out, float first)
{
    // Writes at the current position and returns the writer, so that more fields can be chained.
    // The keys read back as Start, Mid1, Mid2 and End; with `first` = 11, End is 14.
    return out.F32(10).F32(90).F32(first).F32(first + 1).F32(first + 2).F32(first + 3);
}

template <class Record>
const Record& As(const std::unique_ptr<EffBase>& record)
{
    EXPECT_NE(record, nullptr);
    // The reference points into the record and lasts only as long as its owner. A temporary from
    // Parse therefore works within a single full expression; for longer use the owner must first
    // be kept in a variable.
    return dynamic_cast<const Record&>(*record);
}

TEST(EffectPropsTest, SequenceFromHandLaidBytes)
{
    ByteWriter out = CurrentHead({10, 0, 5});
    const size_t body = out.Size();
    out.At(body).U32(SequenceProp::UseBillboard);
    out.At(body + 4).V3({1, 2, 3});
    // The curve's six floats are the rates 10 and 90 and the keys 1 to 4, so Rate2 is 90 and End
    // is 4.
    out.At(body + 72).F32(10).F32(90).F32(1).F32(2).F32(3).F32(4);
    out.At(body + 128).F32(1).F32(0).F32(0).F32(1);
    // A column count of 0 is raised to 1, while the 4 rows stay as stored.
    out.At(body + 180).I32(0).I32(4);
    // Blend code 3 reads as additive at power 4 for this type.
    out.At(body + 200).I32(3);
    // The texture closes the block: 76 + 204 + 256 = 536 bytes, which the size check below
    // confirms.
    out.At(body + 204).CStr("spark.dds", 256);
    const Bytes data = out.Take();
    ASSERT_EQ(data.size(), size_t(EffectProps::ExpectedSize(EffType::Sequence, 258)));

    const auto record = EffectProps::Parse(EffType::Sequence, 258, data);
    const auto& seq = As<SequenceProp>(record);
    EXPECT_EQ(TransformPoint(seq.Local, {1, 1, 1}), Vec3(11, 1, 6));
    EXPECT_TRUE(seq.MoveObj);
    EXPECT_FLOAT_EQ(seq.Begin, 0.5f);
    EXPECT_FLOAT_EQ(seq.Life, 2);
    EXPECT_EQ(seq.Flags, SequenceProp::UseBillboard);
    EXPECT_EQ(seq.Velocity, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(seq.Size.Rate2, 90);
    EXPECT_FLOAT_EQ(seq.Size.End, 4);
    EXPECT_FLOAT_EQ(seq.ColorStart.R, 1);
    EXPECT_FLOAT_EQ(seq.ColorStart.G, 0);
    EXPECT_EQ(seq.Cols, 1);
    EXPECT_EQ(seq.Rows, 4);
    EXPECT_TRUE(seq.Additive);
    EXPECT_FLOAT_EQ(seq.Power, 4);
    EXPECT_EQ(seq.Texture, "spark.dds");
}

// Each kind's fields at the offsets of its layout, in blocks of exactly the expected size, every skipped byte
// holding 0x41.
TEST(EffectPropsTest, GroundFieldsByOffset)
{
    const size_t body = 76;
    ByteWriter out = Filled(476);
    // The rotation is stored in degrees but kept in radians, so 90 reads back as Pi / 2.
    out.At(body).U32(GroundProp::UseRotate).F32(0.05f).I32(2).I32(3).F32(90);
    // Height, size and alpha follow each other 24 bytes apart. Their starts 1, 11 and 21 differ so
    // that swapped curves would show: Size.End is 14 and Alpha.Mid1 is 22.
    Curve(out.At(body + 20), 1);
    Curve(out.At(body + 44), 11);
    Curve(out.At(body + 68), 21);
    out.At(body + 92).V4({0.1f, 0.2f, 0.3f, 0.4f});
    // The first colour ends at 108 and the second starts at 124; the 16 bytes between keep their
    // filler and must not be read as a colour.
    out.At(body + 124).V4({0.5f, 0.6f, 0.7f, 0.8f}).I32(2).CStr("ring.dds", 256);
    ASSERT_EQ(out.Size(), size_t(EffectProps::ExpectedSize(EffType::Ground, 258)));
    const auto record = EffectProps::Parse(EffType::Ground, 258, out.Data());
    const auto& ground = As<GroundProp>(record);
    EXPECT_EQ(ground.Flags, GroundProp::UseRotate);
    EXPECT_FLOAT_EQ(ground.AniTime, 0.05f);
    EXPECT_EQ(ground.Cols, 2);
    EXPECT_EQ(ground.Rows, 3);
    EXPECT_NEAR(ground.Rotate, Pi / 2, 1e-6f);
    EXPECT_FLOAT_EQ(ground.Height.Start, 1);
    EXPECT_FLOAT_EQ(ground.Size.End, 14);
    EXPECT_FLOAT_EQ(ground.Alpha.Mid1, 22);
    EXPECT_FLOAT_EQ(ground.ColorStart.A, 0.4f);
    EXPECT_FLOAT_EQ(ground.ColorEnd.R, 0.5f);
    EXPECT_TRUE(ground.Additive);
    EXPECT_FLOAT_EQ(ground.Power, 2);
    EXPECT_EQ(ground.Texture, "ring.dds");
    EXPECT_FALSE(ground.Decal);
}

TEST(EffectPropsTest, MeshFieldsByOffset)
{
    const size_t body = 76;
    // The morph loops start here: 8 bytes, then 12 for columns, rows and time, four names of 256,
    // and 12 for rotation type, blend code and power word, together 1056.
    const size_t e = body + 1056;
    ByteWriter out = Filled(1304);
    out.At(body).U32(MeshProp::UseBlendMesh);
    out.At(body + 8).I32(2).I32(4).F32(0.1f).CStr("a.x", 256).CStr("b.x", 256).CStr("c.x", 256).CStr("m.dds", 256);
    // These follow directly on the last name. Blend code 6 reads as opaque, and the power word 1
    // as a power of 2.
    out.I32(3).I32(6).I32(1);
    out.At(e).F32(2.5f);
    Curve(out, 1).V3({1, 2, 3});
    Curve(out, 11).F32(4).F32(5).F32(45);
    // The colours start 64 bytes after the rotation angle ends at e + 76, and they finish the
    // block: 76 + 1056 + 172 = 1304.
    out.At(e + 140).V4({0.1f, 0.2f, 0.3f, 0.4f}).V4({0.5f, 0.6f, 0.7f, 0.8f});
    ASSERT_EQ(out.Size(), size_t(EffectProps::ExpectedSize(EffType::Mesh, 261)));
    const auto record = EffectProps::Parse(EffType::Mesh, 261, out.Data());
    const auto& mesh = As<MeshProp>(record);
    EXPECT_EQ(mesh.Flags, MeshProp::UseBlendMesh);
    EXPECT_EQ(mesh.Cols, 2);
    EXPECT_EQ(mesh.Rows, 4);
    EXPECT_FLOAT_EQ(mesh.AniTime, 0.1f);
    EXPECT_EQ(mesh.MeshFile, "a.x");
    EXPECT_EQ(mesh.MeshFile1, "b.x");
    EXPECT_EQ(mesh.MeshFile2, "c.x");
    EXPECT_EQ(mesh.Texture, "m.dds");
    EXPECT_EQ(mesh.RotationType, 3);
    EXPECT_TRUE(mesh.Opaque);
    EXPECT_FALSE(mesh.Additive);
    EXPECT_FLOAT_EQ(mesh.Power, 2);
    EXPECT_FLOAT_EQ(mesh.MorphLoops, 2.5f);
    EXPECT_FLOAT_EQ(mesh.Size.Start, 1);
    EXPECT_EQ(mesh.SizeXYZ, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(mesh.Alpha.End, 14);
    EXPECT_EQ(mesh.Height, Vec2(4, 5));
    EXPECT_FLOAT_EQ(mesh.RotationAngle, 45);
    EXPECT_FLOAT_EQ(mesh.ColorStart.R, 0.1f);
    EXPECT_FLOAT_EQ(mesh.ColorStart.A, 0.4f);
    EXPECT_FLOAT_EQ(mesh.ColorEnd.R, 0.5f);
    EXPECT_FLOAT_EQ(mesh.ColorEnd.A, 0.8f);

    // Version 259, in the older form, has no power word: its morph loops start four bytes earlier, and its blend
    // codes are the old ones (mesh code 3: additive at twice the power).
    ByteWriter old;
    old.Raw(Bytes(1336, 0x41));
    old.At(0).Raw(OlderHead({}, {}, {1, 1, 1}).Take());
    // The blend code sits at 1048 in the body and the morph loops follow at once at 1052, where
    // the newer form has its power word.
    old.At(112 + 1048).I32(3).F32(1.5f);
    ASSERT_EQ(old.Size(), size_t(EffectProps::ExpectedSize(EffType::Mesh, 259)));
    const auto legacy = EffectProps::Parse(EffType::Mesh, 259, old.Data());
    EXPECT_FLOAT_EQ(As<MeshProp>(legacy).MorphLoops, 1.5f);
    EXPECT_TRUE(As<MeshProp>(legacy).Additive);
    EXPECT_FLOAT_EQ(As<MeshProp>(legacy).Power, 2);
}

TEST(EffectPropsTest, BlurFieldsByOffsetInBothForms)
{
    const auto check = [](const BlurProp& blur, uint32_t flags) {
        EXPECT_EQ(blur.Flags, flags);
        EXPECT_TRUE(blur.Additive);
        EXPECT_FLOAT_EQ(blur.Power, 1);
        EXPECT_FLOAT_EQ(blur.TrailLife, 0.7f);
        EXPECT_FLOAT_EQ(blur.LengthStart, 0.1f);
        EXPECT_FLOAT_EQ(blur.LengthEnd, 0.9f);
        EXPECT_FLOAT_EQ(blur.AlphaStart, 0.8f);
        EXPECT_FLOAT_EQ(blur.AlphaEnd, 0.2f);
        EXPECT_FLOAT_EQ(blur.ColorStart.G, 0.2f);
        EXPECT_FLOAT_EQ(blur.ColorEnd.A, 0.8f);
        EXPECT_EQ(blur.Texture, "trail.dds");
    };
    // The word at f + 4 keeps its filler, so taking it for the trail life would fail the check.
    // The fields span 316 bytes from f, which gives 80 + 316 = 396 and 120 + 316 = 436 for the two
    // blocks.
    const auto fields = [](ByteWriter& out, size_t f) {
        out.At(f).I32(1);
        out.At(f + 8).F32(0.7f).F32(0.1f).F32(0.9f).F32(0.8f).F32(0.2f);
        out.V4({0.1f, 0.2f, 0.3f, 0.4f}).V4({0.5f, 0.6f, 0.7f, 0.8f}).CStr("trail.dds", 256);
    };
    // Version 258: the option word, then the fields from +4.
    ByteWriter current = Filled(396);
    current.At(76).U32(BlurProp::UseAbsolute);
    fields(current, 80);
    ASSERT_EQ(current.Size(), size_t(EffectProps::ExpectedSize(EffType::BlurSys, 258)));
    check(As<BlurProp>(EffectProps::Parse(EffType::BlurSys, 258, current.Data())), BlurProp::UseAbsolute);

    // Version 256 in the older form: a first word that sets the option when nonzero, a word skipped, fields
    // from +8 behind the 112-byte head.
    ByteWriter older;
    older.Raw(Bytes(436, 0x41));
    older.At(0).Raw(OlderHead({}, {}, {1, 1, 1}).Take());
    // The 5 has to come back as 1: the word acts as a yes or no and is not copied into the flags.
    older.At(112).I32(5);
    fields(older, 120);
    ASSERT_EQ(older.Size(), size_t(EffectProps::ExpectedSize(EffType::BlurSys, 256)));
    check(As<BlurProp>(EffectProps::Parse(EffType::BlurSys, 256, older.Data())), 1);
}

TEST(EffectPropsTest, LightningFieldsByOffset)
{
    const auto block = [](bool integers) {
        ByteWriter out = Filled(676);
        out.At(76).U32(LightningProp::UseOut).I32(3).I32(9).F32(1.5f).F32(0.25f);
        // Both forms take 8 bytes, so the offsets behind them agree. The bits of a whole 4 read as
        // a float are almost zero, so taking one form for the other cannot pass.
        if (integers)
            out.I32(4).I32(6);
        else
            out.F32(4.5f).F32(6.5f);
        Curve(out, 1).V4({0.1f, 0.2f, 0.3f, 0.4f}).V4({0.5f, 0.6f, 0.7f, 0.8f}).I32(3);
        out.CStr("in.dds", 256).CStr("out.dds", 256);
        return out.Take();
    };
    const Bytes current = block(false);
    ASSERT_EQ(current.size(), size_t(EffectProps::ExpectedSize(EffType::Lighting, 258)));
    const auto record = EffectProps::Parse(EffType::Lighting, 258, current);
    const auto& bolt = As<LightningProp>(record);
    EXPECT_EQ(bolt.Flags, LightningProp::UseOut);
    EXPECT_EQ(bolt.Bolts, 3);
    EXPECT_EQ(bolt.Division, 9);
    EXPECT_FLOAT_EQ(bolt.WidthIn, 1.5f);
    EXPECT_FLOAT_EQ(bolt.WidthOut, 0.25f);
    EXPECT_FLOAT_EQ(bolt.MaxLength, 4.5f);
    EXPECT_FLOAT_EQ(bolt.Velocity, 6.5f);
    EXPECT_FLOAT_EQ(bolt.Alpha.Mid2, 3);
    EXPECT_FLOAT_EQ(bolt.ColorStart.R, 0.1f);
    EXPECT_FLOAT_EQ(bolt.ColorEnd.A, 0.8f);
    EXPECT_FLOAT_EQ(bolt.Power, 4);
    EXPECT_EQ(bolt.Texture, "in.dds");
    EXPECT_EQ(bolt.TextureOut, "out.dds");
    // Version 256 stores the two lengths as whole numbers.
    const auto old = EffectProps::Parse(EffType::Lighting, 256, block(true));
    EXPECT_FLOAT_EQ(As<LightningProp>(old).MaxLength, 4);
    EXPECT_FLOAT_EQ(As<LightningProp>(old).Velocity, 6);
    EXPECT_EQ(As<LightningProp>(old).TextureOut, "out.dds");
}

TEST(EffectPropsTest, MoveTargetSkinMeshAndPointLightFieldsByOffset)
{
    ByteWriter target = Filled(364);
    // This name field holds 260 bytes, not the 256 of the other names here, and the blanks around
    // the name are trimmed: 76 + 28 + 260 = 364.
    target.At(76).U32(MoveTargetProp::UseAfterEffect).F32(0.75f).V3({1, 2, 3}).F32(30).F32(5).CStr("  hit.egp ", 260);
    ASSERT_EQ(target.Size(), size_t(EffectProps::ExpectedSize(EffType::MoveTarget, 257)));
    const auto moveRecord = EffectProps::Parse(EffType::MoveTarget, 257, target.Data());
    const auto& move = As<MoveTargetProp>(moveRecord);
    EXPECT_EQ(move.Flags, MoveTargetProp::UseAfterEffect);
    EXPECT_FLOAT_EQ(move.Radius, 0.75f);
    EXPECT_EQ(move.Velocity, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(move.RandomAngle, 30);
    EXPECT_FLOAT_EQ(move.GuidedAccel, 5);
    EXPECT_EQ(move.AfterEffect, "hit.egp");

    ByteWriter skin = Filled(352);
    skin.At(76).U32(0).CStr(" npc.chf ", 256).F32(90).V3({0, 1, 0});
    ASSERT_EQ(skin.Size(), size_t(EffectProps::ExpectedSize(EffType::SkinMesh, 257)));
    const auto skinRecord = EffectProps::Parse(EffType::SkinMesh, 257, skin.Data());
    const auto& figure = As<SkinMeshProp>(skinRecord);
    EXPECT_EQ(figure.MeshFile, "npc.chf");
    EXPECT_FLOAT_EQ(figure.RotationAngle, 90);
    EXPECT_EQ(figure.Rotation, Vec3(0, 1, 0));
    // The block is filled by its leading zero word, the name, the angle and the axis, so additive
    // blending comes from the kind of effect and not from a stored code.
    EXPECT_TRUE(figure.Additive);

    ByteWriter light = Filled(144);
    light.At(76).U32(0);
    Curve(light, 1);
    // The second curve starts at 11 so that range and power cannot be confused; the colour after
    // it ends the block at 76 + 4 + 24 + 24 + 16 = 144.
    Curve(light, 11).V4({0.1f, 0.2f, 0.3f, 0.4f});
    ASSERT_EQ(light.Size(), size_t(EffectProps::ExpectedSize(EffType::PointLight, 257)));
    const auto lightRecord = EffectProps::Parse(EffType::PointLight, 257, light.Data());
    const auto& lamp = As<PointLightProp>(lightRecord);
    EXPECT_FLOAT_EQ(lamp.PowerCurve.Start, 1);
    EXPECT_FLOAT_EQ(lamp.PowerCurve.End, 4);
    EXPECT_FLOAT_EQ(lamp.Range.Rate1, 10);
    EXPECT_FLOAT_EQ(lamp.Range.Start, 11);
    EXPECT_FLOAT_EQ(lamp.Color.R, 0.1f);
    EXPECT_FLOAT_EQ(lamp.Color.A, 0.4f);
    EXPECT_TRUE(lamp.Additive);
}

TEST(EffectPropsTest, OlderHeadTurnsByYawPitchRoll)
{
    // The first turn component is the yaw, in radians. The point (1, 0, 0) is scaled to (2, 0, 0),
    // turned to (0, 0, -2) and moved by 7 to (0, 0, 5).
    ByteWriter out = OlderHead({0, 0, 7}, {Pi / 2, 0, 0}, {2, 2, 2});
    out.At(112 + 28).Zeros(0);
    const Bytes data = out.Take();
    const auto record = EffectProps::Parse(EffType::MoveRotate, 258, data);
    const Vec3 moved = TransformPoint(As<MoveRotateProp>(record).Local, {1, 0, 0});
    // A quarter turn about the vertical axis takes +x to -z, after the scale and before the move.
    EXPECT_NEAR(moved.x, 0, 1e-5f);
    EXPECT_NEAR(moved.z, 7 - 2, 1e-5f);
}

TEST(EffectPropsTest, ParticleVersionsMoveTheirLaterFields)
{
    const auto block = [](uint32_t version) {
        ByteWriter out = CurrentHead();
        // `c` anchors the fields whose place depends on the version. For 261 and 262 it is 76 + 56
        // = 132; from 263 on, four more bytes come before it.
        const size_t c = 76 + (version >= 263 ? 60 : 56);
        out.At(76 + 52).U32(ParticleProp::UseTexture);
        out.At(c + 52).U32(12);
        out.At(c + 56).CStr("tex.dds", 256);
        size_t d = c + 568;
        // From 262 on a 256-byte sub-effect name sits at c + 568 and pushes the rest back to c +
        // 824. In version 261 the wind itself starts at c + 568, so a wrong version test would
        // read a name as a vector.
        if (version >= 262) {
            out.At(c + 568).CStr("sub.egp", 256);
            d = c + 824;
        }
        out.At(d).V3({0, 1, 0});
        // Blend code 6 gives opaque, and the power word 2 after it gives a power of 4.
        out.At(d + 148).I32(0).I32(3).F32(0.1f).I32(6).I32(2);
        return out.Take();
    };
    const auto v262 = EffectProps::Parse(EffType::Particle, 262, block(262));
    const auto& p262 = As<ParticleProp>(v262);
    EXPECT_EQ(p262.SubEffect, "sub.egp");
    EXPECT_EQ(p262.Wind, Vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(p262.PerSecond, 12);
    EXPECT_EQ(p262.Texture, "tex.dds");
    EXPECT_EQ(p262.Rows, 3);
    EXPECT_TRUE(p262.Opaque);
    EXPECT_FALSE(p262.Additive);
    EXPECT_FLOAT_EQ(p262.Power, 4);

    const auto v261 = EffectProps::Parse(EffType::Particle, 261, block(261));
    EXPECT_EQ(As<ParticleProp>(v261).SubEffect, "");
    EXPECT_EQ(As<ParticleProp>(v261).Wind, Vec3(0, 1, 0));
    EXPECT_EQ(As<ParticleProp>(v261).Flags, ParticleProp::UseTexture);
}

TEST(EffectPropsTest, StoredValuesAreHeldToTheirRanges)
{
    // These blocks hold little more than a head. The body fields left out read as zeros, so each
    // test sets just the value it is about.
    ByteWriter lightning = CurrentHead();
    // 20 bolts are cut to 16, and a division of 1 is raised to 2.
    lightning.At(76 + 4).I32(20).I32(1);
    const auto bolts = EffectProps::Parse(EffType::Lighting, 258, lightning.Data());
    EXPECT_EQ(As<LightningProp>(bolts).Bolts, 16);
    EXPECT_EQ(As<LightningProp>(bolts).Division, 2);
    // The same writer is patched again, which is why the calls use Data() and not Take(). This
    // time the division of 100 is cut to 64.
    lightning.At(76 + 8).I32(100);
    EXPECT_EQ(As<LightningProp>(EffectProps::Parse(EffType::Lighting, 258, lightning.Data())).Division, 64);

    ByteWriter blur = CurrentHead();
    // A trail life of 0 is raised to 0.01.
    blur.At(76 + 12).F32(0);
    EXPECT_FLOAT_EQ(As<BlurProp>(EffectProps::Parse(EffType::BlurSys, 258, blur.Take())).TrailLife, 0.01f);

    ByteWriter ground = CurrentHead();
    // A column count of -3 becomes 1, and the 180 degrees become Pi.
    ground.At(76 + 8).I32(-3).I32(1).F32(180);
    const auto groundRecord = EffectProps::Parse(EffType::Ground, 258, ground.Take());
    EXPECT_EQ(As<GroundProp>(groundRecord).Cols, 1);
    EXPECT_NEAR(As<GroundProp>(groundRecord).Rotate, Pi, 1e-5f);
}

TEST(EffectPropsTest, DecalsKeepTwoOptionsAndScaleTheirSize)
{
    // Decals leave out the move word, so their body starts at 72.
    ByteWriter out = CurrentHead({}, false);
    // Two bits are set in 0x10004 and the flags come back as 0x5, so the options are translated
    // rather than copied.
    out.At(72).U32(0x10004).V3({3, 0, 5});
    // The keys are multiplied by the 5 of the vector above: 1 becomes 5 and 4 becomes 20, while
    // the rate stays 10. The rotation stays 180 here, unlike that of a ground effect, which is
    // turned into radians.
    out.At(72 + 28).F32(180).F32(10).F32(90).F32(1).F32(2).F32(3).F32(4);
    const Bytes data = out.Take();
    ASSERT_LT(data.size(), 496u);
    const auto record = EffectProps::Parse(EffType::Decal, 256, data);
    const auto& decal = As<GroundProp>(record);
    EXPECT_TRUE(decal.Decal);
    EXPECT_EQ(decal.Flags, 0x5u);
    EXPECT_FLOAT_EQ(decal.Rotate, 180);
    EXPECT_FLOAT_EQ(decal.Size.Rate1, 10);
    EXPECT_FLOAT_EQ(decal.Size.Start, 5);
    EXPECT_FLOAT_EQ(decal.Size.End, 20);
}

TEST(EffectPropsTest, BlendCodes)
{
    struct Case {
        int32_t Old;
        bool Particle;
        bool Additive, Opaque;
        float Power;
    };
    // Code 3 depends on the particle switch: power 4 with it, 2 without. Code 5 is opaque, code 4
    // neither additive nor opaque, and the unlisted 9 falls back to additive at power 1.
    const Case cases[] = {{3, true, true, false, 4},
                          {3, false, true, false, 2},
                          {5, true, false, true, 2},
                          {4, false, false, false, 1},
                          {9, true, true, false, 1}};
    for (const Case& c : cases) {
        // A fresh record for each case keeps the result of one code from leaking into the next.
        EffBase record;
        EffectProps::PBlendLegacy(record, c.Old, c.Particle);
        EXPECT_EQ(record.Additive, c.Additive) << c.Old;
        EXPECT_EQ(record.Opaque, c.Opaque) << c.Old;
        EXPECT_FLOAT_EQ(record.Power, c.Power) << c.Old;
    }
    EffBase sequence;
    EffectProps::SBlend(sequence, 5);
    EXPECT_TRUE(sequence.Opaque);
    EXPECT_FALSE(sequence.Additive);
}

TEST(EffectPropsTest, BlocksWithoutALayoutOrTooShort)
{
    // 75 bytes are one short of the smallest head. The blocks after it are refused for other
    // reasons: no layout for the type, or none for that version, however large the block.
    EXPECT_EQ(EffectProps::Parse(EffType::Sequence, 258, Bytes(75)), nullptr);
    EXPECT_EQ(EffectProps::Parse(EffType::Camera, 256, Bytes(124)), nullptr);
    EXPECT_EQ(EffectProps::Parse(EffType::Mesh, 262, Bytes(1400)), nullptr);
    // Version 257 has the older head, so its full size is 112 + 460 = 572, and a single missing
    // byte means no record.
    EXPECT_EQ(EffectProps::Parse(EffType::Sequence, 257, Bytes(571)), nullptr);
    EXPECT_NE(EffectProps::Parse(EffType::Sequence, 257, Bytes(572)), nullptr);
    // The older head needs 112 bytes.
    EXPECT_THROW(EffectProps::Parse(EffType::MoveRotate, 258, Bytes(100)), std::out_of_range);
    // A short body reads as zeros.
    const auto shortMesh = EffectProps::Parse(EffType::Mesh, 261, CurrentHead().Take());
    EXPECT_EQ(As<MeshProp>(shortMesh).MeshFile, "");
    EXPECT_EQ(As<MeshProp>(shortMesh).Rows, 1);
    EXPECT_EQ(EffectProps::ExpectedSize(EffType::Wave, 258), 248);
    // For this version ExpectedSize answers 0 instead of failing, so callers have to treat 0 as no
    // size to compare with.
    EXPECT_EQ(EffectProps::ExpectedSize(EffType::Particle, 257), 0);
}

} // namespace
} // namespace qel
