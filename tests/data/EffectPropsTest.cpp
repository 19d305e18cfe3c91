#include "data/effect/EffectProps.h"

#include "base/ByteWriter.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

/// A block with the current head: a row-vector matrix that moves by `translation`, begin 0.5 s, life 2 s.
ByteWriter CurrentHead(Vec3 translation = {}, bool moveObj = true)
{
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
    out.Zeros(64).V3(position).V3(turn).V3(scale).U32(0).F32(0).F32(1);
    return out;
}

template <class Record>
const Record& As(const std::unique_ptr<EffBase>& record)
{
    EXPECT_NE(record, nullptr);
    return dynamic_cast<const Record&>(*record);
}

TEST(EffectPropsTest, SequenceFromHandLaidBytes)
{
    ByteWriter out = CurrentHead({10, 0, 5});
    const size_t body = out.Size();
    out.At(body).U32(SequenceProp::UseBillboard);
    out.At(body + 4).V3({1, 2, 3});
    out.At(body + 72).F32(10).F32(90).F32(1).F32(2).F32(3).F32(4);
    out.At(body + 128).F32(1).F32(0).F32(0).F32(1);
    out.At(body + 180).I32(0).I32(4);
    out.At(body + 200).I32(3);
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

TEST(EffectPropsTest, OlderHeadTurnsByYawPitchRoll)
{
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
        const size_t c = 76 + (version >= 263 ? 60 : 56);
        out.At(76 + 52).U32(ParticleProp::UseTexture);
        out.At(c + 52).U32(12);
        out.At(c + 56).CStr("tex.dds", 256);
        size_t d = c + 568;
        if (version >= 262) {
            out.At(c + 568).CStr("sub.egp", 256);
            d = c + 824;
        }
        out.At(d).V3({0, 1, 0});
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
    ByteWriter lightning = CurrentHead();
    lightning.At(76 + 4).I32(20).I32(1);
    const auto bolts = EffectProps::Parse(EffType::Lighting, 258, lightning.Data());
    EXPECT_EQ(As<LightningProp>(bolts).Bolts, 16);
    EXPECT_EQ(As<LightningProp>(bolts).Division, 2);
    lightning.At(76 + 8).I32(100);
    EXPECT_EQ(As<LightningProp>(EffectProps::Parse(EffType::Lighting, 258, lightning.Data())).Division, 64);

    ByteWriter blur = CurrentHead();
    blur.At(76 + 12).F32(0);
    EXPECT_FLOAT_EQ(As<BlurProp>(EffectProps::Parse(EffType::BlurSys, 258, blur.Take())).TrailLife, 0.01f);

    ByteWriter ground = CurrentHead();
    ground.At(76 + 8).I32(-3).I32(1).F32(180);
    const auto groundRecord = EffectProps::Parse(EffType::Ground, 258, ground.Take());
    EXPECT_EQ(As<GroundProp>(groundRecord).Cols, 1);
    EXPECT_NEAR(As<GroundProp>(groundRecord).Rotate, Pi, 1e-5f);
}

TEST(EffectPropsTest, DecalsKeepTwoOptionsAndScaleTheirSize)
{
    ByteWriter out = CurrentHead({}, false);
    out.At(72).U32(0x10004).V3({3, 0, 5});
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
    const Case cases[] = {{3, true, true, false, 4},
                          {3, false, true, false, 2},
                          {5, true, false, true, 2},
                          {4, false, false, false, 1},
                          {9, true, true, false, 1}};
    for (const Case& c : cases) {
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
    EXPECT_EQ(EffectProps::Parse(EffType::Sequence, 258, Bytes(75)), nullptr);
    EXPECT_EQ(EffectProps::Parse(EffType::Camera, 256, Bytes(124)), nullptr);
    EXPECT_EQ(EffectProps::Parse(EffType::Mesh, 262, Bytes(1400)), nullptr);
    EXPECT_EQ(EffectProps::Parse(EffType::Sequence, 257, Bytes(571)), nullptr);
    EXPECT_NE(EffectProps::Parse(EffType::Sequence, 257, Bytes(572)), nullptr);
    // The older head needs 112 bytes.
    EXPECT_THROW(EffectProps::Parse(EffType::MoveRotate, 258, Bytes(100)), std::out_of_range);
    // A short body reads as zeros.
    const auto shortMesh = EffectProps::Parse(EffType::Mesh, 261, CurrentHead().Take());
    EXPECT_EQ(As<MeshProp>(shortMesh).MeshFile, "");
    EXPECT_EQ(As<MeshProp>(shortMesh).Rows, 1);
    EXPECT_EQ(EffectProps::ExpectedSize(EffType::Wave, 258), 248);
    EXPECT_EQ(EffectProps::ExpectedSize(EffType::Particle, 257), 0);
}

} // namespace
} // namespace qel
