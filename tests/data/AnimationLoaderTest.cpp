/*
 * Writes clip files of several container and record versions and checks what AnimationLoader makes
 * of them: the tracks, their keys, the log lines and the errors. A container holds lists of bone
 * tracks, and its version decides how many lists there are, which of them is the main one and
 * whether the content is encrypted. Each record carries a version of its own that decides its
 * fields. Bad input has to end in InvalidData.
 */
#include "data/anim/AnimationLoader.h"

#include "base/ByteWriter.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/anim/AnimWriter.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testbed::AnimTrack;
using testbed::PackedKey;
using testing::HasSubstr;

class AnimationLoaderTest : public test::WithTestKeys {
protected:
    // Every call overwrites the same file, whose name the log checks expect.
    Path Write(const Bytes& bytes) { return _folder.Write("walk.bin", bytes); }
    testbed::TempFolder _folder;
};

TEST_F(AnimationLoaderTest, CompressedRotations)
{
    struct Case {
        uint32_t A, B;
        Vec4 Xyzw;
    };
    // The high and low halves of A are x and y, and the high half of B is z, each as (half -
    // 32767) / 32768: 0x7FFF gives 0 and 0 gives -32767 / 32768. The low half of B is w, divided
    // by 65535 and so never negative: 0x8000 gives 32768 / 65535.
    const Case cases[] = {
        {0x7FFF'7FFF, 0x7FFF'FFFF, {0, 0, 0, 1}},
        {0, 0x7FFF'0000, {-0.999969482421875f, -0.999969482421875f, 0, 0}},
        {0xFFFF'7FFF, 0x7FFF'8000, {1, 0, 0, 0.5000076293945312f}},
    };
    for (const Case& c : cases) {
        const Quat q = AnimationLoader::DecompressQuat(c.A, c.B);
        EXPECT_EQ(q.x, c.Xyzw.x);
        EXPECT_EQ(q.y, c.Xyzw.y);
        EXPECT_EQ(q.z, c.Xyzw.z);
        EXPECT_FLOAT_EQ(q.w, c.Xyzw.w);
    }
    // A high half of 65535 is 32768 steps up, one more than there are below.
    EXPECT_EQ(AnimationLoader::DecompressQuat(0xFFFF'0000, 0).x, 32768 * AnimationLoader::Div1_32768);
}

TEST_F(AnimationLoaderTest, HandLaidRecordOfTheNewestLayout)
{
    // Version 0x100 container, one list, one 0x103 record: name, rotations, a word, positions, compressed keys,
    // matrix keys, a word, scales.
    ByteWriter body;
    body.U32(1).U32(0x103);
    testbed::CountedString(body, "Bip01 Spine");
    body.U32(0).U32(0).U32(0);
    // One compressed key: the time 240, two vectors and the packed rotation. The second vector is
    // the position, and the time of this only key is the track's duration.
    body.U32(1).U32(240).V3({1, 1, 1}).V3({0, 5, 0}).U32(0x7FFF'7FFF).U32(0x7FFF'FFFF);
    body.U32(0).U32(0).U32(0);
    const AnimClip clip = AnimationLoader::Load(Write(testbed::PcContainer("ANI", 0x100, body.Data())));
    ASSERT_EQ(clip.Main.size(), 1u);
    const BoneAnim& track = clip.Main[0];
    EXPECT_EQ(track.Bone, "Bip01 Spine");
    ASSERT_EQ(track.Keys.size(), 1u);
    EXPECT_EQ(track.Keys[0].Pos, Vec3(0, 5, 0));
    EXPECT_EQ(track.DurationTicks(), 240u);
    EXPECT_FALSE(track.MatrixKeysUsed);
}

TEST_F(AnimationLoaderTest, ListOrderByVersion)
{
    const auto tracks = [](size_t n, std::string bone) { return std::vector<AnimTrack>(n, {.Bone = bone}); };
    // Version 0x104 has the main list first and then two upper-body lists, which are joined: 3 + 4
    // = 7.
    const AnimClip v104 =
        AnimationLoader::Load(Write(testbed::WriteAnimBin(0x104, {tracks(2, "m"), tracks(3, "u"), tracks(4, "u")})));
    EXPECT_EQ(v104.Main.size(), 2u);
    EXPECT_EQ(v104.UpperBody.size(), 7u);

    testbed::LogCapture log;
    // Here the upper body comes first, the reverse of 0x104, so a wrong order would swap the two
    // counts.
    const AnimClip v103 = AnimationLoader::Load(Write(testbed::WriteAnimBin(0x103, {tracks(1, "u"), tracks(2, "m")})));
    EXPECT_EQ(v103.UpperBody.at(0).Bone, "u");
    EXPECT_EQ(v103.Main.size(), 2u);
    EXPECT_TRUE(log.Has("[ANI] walk.bin ver=0x103 (unencrypted) main=2 upper=1"));

    const AnimClip v200 = AnimationLoader::Load(
        Write(testbed::WriteAnimBin(0x200, {tracks(1, "u"), tracks(1, "m")}, &Keys().GetTable("AniBinVer1"))));
    EXPECT_EQ(v200.Main.at(0).Bone, "m");
    const AnimClip v201 = AnimationLoader::Load(
        Write(testbed::WriteAnimBin(0x201, {tracks(1, "u"), tracks(1, "m")}, &Keys().GetTable("AniBinElse"))));
    EXPECT_EQ(v201.UpperBody.at(0).Bone, "u");
    EXPECT_TRUE(log.Has("[ANI] walk.bin ver=0x201 main=1 upper=1"));
}

TEST_F(AnimationLoaderTest, MatrixKeysStandInForMissingCompressedOnes)
{
    testbed::MatrixKey moved{.Time = 100};
    // Elements 12 and 14 are the x and z of the translation, which gives the position (3, 0, -2)
    // below.
    moved.Dx[12] = 3;
    moved.Dx[14] = -2;
    testbed::LogCapture log;
    const AnimClip clip = AnimationLoader::Load(
        Write(testbed::WriteAnimBin(0x100, {{{.RecordVersion = 0x100, .Matrices = std::vector(4, moved)}}})));
    const BoneAnim& track = clip.Main.at(0);
    EXPECT_TRUE(track.MatrixKeysUsed);
    EXPECT_EQ(track.LegacyMatrixCount, 4);
    ASSERT_EQ(track.Keys.size(), 4u);
    EXPECT_EQ(track.Keys[0].Pos, Vec3(3, 0, -2));
    EXPECT_FALSE(log.Has("legacy keys"));

    // With both kinds present the compressed keys win, and the matrix keys that go unused are
    // reported in the log.
    const AnimClip both = AnimationLoader::Load(Write(testbed::WriteAnimBin(
        0x100,
        {{{.RecordVersion = 0x101, .Matrices = std::vector(5, moved), .Compressed = std::vector(5, PackedKey{})}}})));
    EXPECT_FALSE(both.Main.at(0).MatrixKeysUsed);
    EXPECT_TRUE(log.Has("[ANI] 'Bip01' has legacy keys not evaluated: rotate=0 pos=0 scale=0 matrix=5 (quatPos=5)"));
}

TEST_F(AnimationLoaderTest, EveryCutEndsInAClipOrAnError)
{
    testbed::MatrixKey key{.Time = 5};
    // One track for each record version, with different key kinds, so that the cuts below fall
    // inside every sort of field.
    const std::vector<AnimTrack> tracks{{.RecordVersion = 0x100, .Positions = 1, .Matrices = {key}},
                                        {.RecordVersion = 0x101, .Rotations = 2, .Compressed = {PackedKey{}}},
                                        {.RecordVersion = 0x102, .Scales = 1, .Compressed = {PackedKey{}}},
                                        {.RecordVersion = 0x103, .Matrices = {key}}};
    const Bytes whole = testbed::WriteAnimBin(0x101, {tracks, tracks});
    testbed::LogCapture log;
    // Tries every length short of the whole, from the empty file to one byte missing. A shortened
    // clip must not load as if it were complete, and any exception other than InvalidData fails
    // the test.
    for (size_t length = 0; length < whole.size(); ++length) {
        const Path path = Write(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_THROW(AnimationLoader::Load(path), InvalidData) << length;
    }
    EXPECT_EQ(AnimationLoader::Load(Write(whole)).UpperBody.size(), 4u);
}

TEST_F(AnimationLoaderTest, FailuresNameTheirCause)
{
    const auto message = [&](const Bytes& bytes) {
        try {
            AnimationLoader::Load(Write(bytes));
        } catch (const InvalidData& error) {
            return std::string(error.what());
        }
        // Reached when the load succeeds, so the comparison fails with a readable text.
        return std::string("no error");
    };
    EXPECT_THAT(message(testbed::WriteAnimBin(0x1FF, {})), HasSubstr("Unsupported anim container version 0x1FF in "));
    EXPECT_THAT(message(testbed::WriteAnimBin(0x105, {})), HasSubstr("Unsupported anim container version 0x105"));
    // Compared as a whole: this message does not name the file, while the container message goes
    // on after "in ".
    EXPECT_EQ(message(testbed::WriteAnimBin(0x100, {{{.RecordVersion = 0x104}}})),
              "Unsupported per-bone anim record version 0x104");
    // A count that the rest of the file cannot hold fails before anything is made for it.
    ByteWriter huge;
    // One track of version 0x103 with an empty name and no rotations or positions, then a count of
    // 0x0FFFFFFF compressed keys with nothing behind it.
    huge.U32(1).U32(0x103).U32(0).U32(0).U32(0).U32(0).U32(0x0FFF'FFFF);
    EXPECT_THAT(message(testbed::PcContainer("ANI", 0x100, huge.Data())), HasSubstr("compressed keys do not fit"));
    ByteWriter tracks;
    tracks.U32(0xFFFF'FFFF);
    EXPECT_THAT(message(testbed::PcContainer("ANI", 0x100, tracks.Data())), HasSubstr("tracks do not fit"));
}

} // namespace
} // namespace qel
