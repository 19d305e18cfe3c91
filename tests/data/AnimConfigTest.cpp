/*
 * Reads animation configurations and clips from a temporary data folder and checks parsing,
 * caching and grouping by slot. Parse works on bytes in memory, while ForAnimation and LoadClip
 * turn an animation's .x name into a .cfg or .bin file under Data/animation. The data root and the
 * caches are shared by the whole process, so the fixture sets the root for each test and clears it
 * afterwards, and files go in through Put or are followed by a Reset.
 */
#include "data/anim/AnimConfig.h"

#include "base/ByteWriter.h"
#include "data/AssetPaths.h"
#include "data/anim/AnimSet.h"
#include "data/character/ChfData.h"
#include "data/container/SerialFile.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/anim/AnimWriter.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testbed::AnimCfg;

/// Configurations are cached for the process by name, so every test uses names of its own.
class AnimConfigTest : public test::WithTestKeys {
protected:
    AnimConfigTest() { AssetPaths::SetDataRoot(_folder.Path()); }
    // Runs before the folder member is destroyed, so the shared root does not keep naming a
    // deleted folder.
    ~AnimConfigTest() override { AssetPaths::SetDataRoot({}); }

    void Put(std::string_view name, const Bytes& bytes)
    {
        _folder.Write(Path("Data") / "animation" / name, bytes);
        // Lookups remember what they found missing; without the reset, a file written after a
        // failed lookup would stay unseen.
        AssetPaths::Reset();
    }
    static std::optional<AnimConfig> Parse(const Bytes& bytes)
    {
        const SerialFile file{Bytes(bytes)};
        return AnimConfig::Parse(file, file.FileId(), std::nullopt);
    }

    testbed::TempFolder _folder;
};

TEST_F(AnimConfigTest, HandLaidVersion105)
{
    ByteWriter body;
    // Offsets in the body: 256 for the flags, 260 and 264 for the start and end times, 272 for the
    // unit time, 276 and 280 for Main and Sub. The strikes begin at 304.
    body.Zeros(256).U32(AnimConfig::FlagLoop).U32(10).U32(900).U32(0).U32(160).I32(4).I32(2).Zeros(18).U16(12);
    const size_t strikes = body.Size();
    // Nine slots of 12 bytes fill the 108 bytes from here, each with its frame 8 bytes in, so the
    // 5 goes to offset 8 and the 7 to offset 20. Slots left at zero are still returned, hence nine
    // frames below.
    body.At(strikes + 8).U32(5).At(strikes + 12 + 8).U32(7).At(strikes + 108);
    // The sound table: a count, then names in 32-byte slots, and their times 404 bytes on.
    const size_t table = body.Size() + 8;
    // The first name follows the 4-byte count and the second starts 32 bytes later, at 36. The
    // times are 16-bit values side by side, in the order of the names.
    body.At(table).I32(2).Raw("hit.wav").At(table + 36).Raw("swing.WAV").At(table + 404).U16(30).U16(60);
    body.At(table + 430);
    const auto config = Parse(testbed::PcContainer("CFG", 0x105, body.Data()));
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->Loop());
    EXPECT_EQ(config->STime, 10u);
    EXPECT_EQ(config->ETime, 900u);
    EXPECT_EQ(config->UnitTime, 160u);
    EXPECT_EQ(config->Main, 4);
    EXPECT_EQ(config->Sub, 2);
    ASSERT_EQ(config->StrikeFrames.size(), 9u);
    EXPECT_EQ(config->StrikeFrames[0], 5u);
    EXPECT_EQ(config->StrikeFrames[1], 7u);
    ASSERT_EQ(config->Sounds.size(), 2u);
    EXPECT_EQ(config->Sounds[1].File, "swing.WAV");
    EXPECT_EQ(config->Sounds[1].Time, 60u);
}

TEST_F(AnimConfigTest, LayoutsByVersion)
{
    for (const uint32_t version : {0x103u, 0x104u, 0x106u, 0x110u, 0x113u, 0x116u}) {
        const auto config = Parse(testbed::WriteAnimCfg({.Version = version,
                                                         .STime = 20,
                                                         .ETime = 40,
                                                         .Main = 9,
                                                         .Sub = 3,
                                                         .StrikeCount = 1,
                                                         .Strikes = {30},
                                                         .Sounds = {{"step.wav", 25}}}));
        ASSERT_TRUE(config) << std::hex << version;
        EXPECT_EQ(config->Main, 9);
        EXPECT_EQ(config->Sub, 3);
        EXPECT_EQ(config->ETime, 40u);
        // Strikes and sounds exist from 0x104 on; 0x103 yields empty lists although the writer was
        // given one of each.
        EXPECT_EQ(config->StrikeFrames.size(), version < 0x104 ? 0u : 1u) << std::hex << version;
        EXPECT_EQ(config->Sounds.size(), version < 0x104 ? 0u : 1u) << std::hex << version;
    }
    // Counts outside 1..10 read one sound.
    for (const int32_t count : {0, 11}) {
        const auto config = Parse(
            testbed::WriteAnimCfg({.Version = 0x116, .Sounds = {{"a.wav", 1}, {"b.wav", 2}}, .SoundCount = count}));
        ASSERT_EQ(config->Sounds.size(), 1u);
        EXPECT_EQ(config->Sounds[0].File, "a.wav");
    }
}

TEST_F(AnimConfigTest, ImplausibleValuesAreNoParse)
{
    // Main has to be 0 to 49, Sub 0 to 99, and the end time must not lie before the start time.
    // The check after the loop takes the largest allowed values and equal times.
    for (const AnimCfg& cfg :
         {AnimCfg{.Main = 50}, AnimCfg{.Sub = 100}, AnimCfg{.Main = -1}, AnimCfg{.STime = 10, .ETime = 9}})
        EXPECT_FALSE(Parse(testbed::WriteAnimCfg(cfg)));
    EXPECT_TRUE(Parse(testbed::WriteAnimCfg({.STime = 9, .ETime = 9, .Main = 49, .Sub = 99})));

    Put("bad.cfg", testbed::WriteAnimCfg({.Version = 0x110, .Main = 50}));
    testbed::LogCapture log;
    EXPECT_EQ(AnimConfig::ForAnimation("bad.x"), nullptr);
    EXPECT_TRUE(log.Has("[ANICFG] bad.x: cfg 0x110 did not parse"));
}

TEST_F(AnimConfigTest, VariantsAndTheCache)
{
    // The two encrypted versions are written with different key tables, and the reader has to find
    // the right one from the file alone.
    Put("run01.cfg",
        testbed::WriteAnimCfg({.Version = 0x201, .Main = 3}, &Keys().GetTable("V2021_2021_ANI_CFG_V1_BuildChy")));
    Put("old.cfg", testbed::WriteAnimCfg({.Version = 0x200, .Main = 6}, &Keys().GetTable("ANI_CFG_VER_1")));
    const auto run = AnimConfig::ForAnimation("run01.x");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Main, 3);
    EXPECT_EQ(run->Name, "run01.x");
    EXPECT_EQ(AnimConfig::ForAnimation("old.x")->Main, 6);

    std::filesystem::remove(_folder / "Data" / "animation" / "run01.cfg");
    // The file is gone and the name is in capitals, yet the same object comes back: the cache
    // ignores case and does not read the file again.
    EXPECT_EQ(AnimConfig::ForAnimation("RUN01.X"), run);

    Put("noise.cfg", testbed::PcContainer("CFG", 0x202, Bytes(40, 0x55)));
    testbed::LogCapture log;
    EXPECT_EQ(AnimConfig::ForAnimation("noise.x"), nullptr);
    EXPECT_TRUE(log.Has("cfg 0x202: no build variant decoded"));
}

TEST_F(AnimConfigTest, SetsGroupNamesBySlot)
{
    Put("atk_a.cfg", testbed::WriteAnimCfg({.Main = 4, .Sub = 2}));
    Put("atk_b.cfg", testbed::WriteAnimCfg({.Main = 4, .Sub = 2}));
    Put("odd.cfg", testbed::WriteAnimCfg({.Main = 22, .Sub = 0}));
    ChfData chf;
    // The name without a configuration is dropped, and a repeated name is kept each time, so slot
    // 4/2 holds atk_a, atk_b, atk_a.
    chf.Animations = {"atk_a.x", "atk_b.x", "nocfg.x", "atk_a.x", "odd.x"};
    const AnimSet set = AnimSet::FromChf(&chf);
    EXPECT_TRUE(AnimSet::FromChf(nullptr).Slots.empty());
    EXPECT_EQ(set.Count(4, 2), 3);
    EXPECT_EQ(set.Count(4, 3), 0);
    // An index wraps by its magnitude: 7 % 3 = 1 picks atk_b.
    EXPECT_EQ(*set.Get(4, 2, -7), "atk_b.x");
    // The magnitude of this value, 2147483648, does not fit an int32_t, so plain negation would
    // overflow. It leaves 2 when divided by 3, the second atk_a.
    EXPECT_EQ(*set.Get(4, 2, INT32_MIN), "atk_a.x");
    EXPECT_EQ(set.Get(5, 0, 0), nullptr);
    // Main 4 has a name to print, 22 has none and appears as a number.
    EXPECT_EQ(set.Describe(), "[Attack/2 x3] [22/0 x1] ");
}

TEST_F(AnimConfigTest, ClipsAreLoadedOnceAndMissesRemembered)
{
    Put("clip_a.bin", testbed::WriteAnimBin(0x100, {{{.Bone = "Bip01"}}}));
    const auto clip = AnimSet::LoadClip("clip_a.x");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Main.at(0).Bone, "Bip01");
    EXPECT_EQ(AnimSet::LoadClip("CLIP_A.X"), clip);

    testbed::LogCapture log;
    EXPECT_EQ(AnimSet::LoadClip("clip_missing.x"), nullptr);
    EXPECT_EQ(AnimSet::LoadClip("clip_missing.x"), nullptr);
    // A missing clip is not worth a log line, unlike the unreadable one further down.
    EXPECT_TRUE(log.Lines().empty());
    // Installed data is looked at again.
    Put("clip_missing.bin", testbed::WriteAnimBin(0x100, {{{.Bone = "Bip01"}}}));
    EXPECT_NE(AnimSet::LoadClip("clip_missing.x"), nullptr);

    Put("clip_bad.bin", testbed::WriteAnimBin(0x105, {}));
    EXPECT_EQ(AnimSet::LoadClip("clip_bad.x"), nullptr);
    EXPECT_TRUE(log.Has("[ANI] clip_bad.x: Unsupported anim container version 0x105"));
}

TEST_F(AnimConfigTest, ClipsNobodyPlaysGoOnceOthersAreUsedAndAllGoWithTheData)
{
    // Two clips to watch plus enough others to fill the whole allowance for kept clips.
    const int clips = 2 + static_cast<int>(AnimSet::KeptClips);
    for (int i = 0; i < clips; ++i)
        _folder.Write(Path("Data") / "animation" / fmt::format("kept_{}.bin", i),
                      testbed::WriteAnimBin(0x100, {{{.Bone = "Bip01"}}}));
    AssetPaths::Reset();
    const auto name = [](int i) { return fmt::format("kept_{}.x", i); };
    const std::string played = name(0);
    const std::string dropped = name(1);
    const auto held = AnimSet::LoadClip(played);
    // A weak pointer, so that the test does not keep this clip alive itself and can see the cache
    // let go of it.
    const std::weak_ptr<const AnimClip> let = AnimSet::LoadClip(dropped);
    ASSERT_NE(held, nullptr);
    ASSERT_FALSE(let.expired()) << "a clip just used stays read";
    // A server that names one character after another: each new clip pushes out one that nobody plays.
    for (int i = 2; i < clips; ++i)
        ASSERT_NE(AnimSet::LoadClip(name(i)), nullptr);
    EXPECT_TRUE(let.expired());
    EXPECT_EQ(AnimSet::LoadClip(played), held) << "a clip still played is found again";

    // New data: the same name is read from the new folder.
    testbed::TempFolder other;
    AssetPaths::SetDataRoot(other.Path());
    // The new folder is empty. Changing the root drops even a clip that is still held, so old data
    // is not served under the new root.
    EXPECT_EQ(AnimSet::LoadClip(played), nullptr);
}

} // namespace
} // namespace qel
