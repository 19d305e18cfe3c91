/*
 * Checks wave decoding on files assembled in memory, then the limits on playing them. LoadWav
 * walks the chunks, needs the format before the samples, and converts what it finds to 16 bits.
 * Play and Source share static state: the sources made so far, the clips already loaded, the
 * volume and the on/off switch. The fixture therefore clears the clips before a test and puts the
 * two settings back after it.
 */
#include "character/SoundFx.h"
#include "base/ByteWriter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "tests/character/CastFixture.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

/// A RIFF file: a format chunk unless `fmtAfter`, an odd-sized chunk to skip, then the samples.
Bytes Wav(uint16_t format, uint16_t channels, uint16_t bits, ByteSpan samples, bool fmtAfter = false)
{
    // The overall size, byte rate and block size are written as 0, so decoding has to rely on the
    // chunk sizes, channel count and bit width.
    ByteWriter out;
    out.Raw("RIFF").U32(0).Raw("WAVE");
    const auto fmt = [&] { out.Raw("fmt ").U32(16).U16(format).U16(channels).U32(8000).U32(0).U16(0).U16(bits); };
    if (!fmtAfter)
        fmt();
    // Five bytes of content plus one pad byte: chunks start at even offsets, so a walk that moved
    // on by 5 would miss the next header.
    out.Raw("LIST").U32(5).Raw("abcde").U8(0);
    out.Raw("data").U32(static_cast<uint32_t>(samples.size())).Raw(samples);
    if (fmtAfter)
        fmt();
    Bytes bytes = out.Take();
    bytes.resize(std::max<size_t>(bytes.size(), 44));
    return bytes;
}

std::vector<int16_t> Pcm(const std::shared_ptr<AudioClip>& clip)
{
    return {clip->Samples().begin(), clip->Samples().end()};
}

TEST(SoundFx, WavesOfEveryWidthDecode)
{
    const Bytes eight{0x80, 0xFF, 0x00};
    auto clip = SoundFx::LoadWav(Wav(1, 1, 8, eight), "e");
    ASSERT_TRUE(clip);
    // 0x80 is silence, 0xFF 0.9921875, 0x00 -1; the clip keeps 16 bits.
    EXPECT_THAT(Pcm(clip), testing::ElementsAre(0, 32511, -32767));

    // Two little-endian samples, the lowest and the highest 24-bit value. The highest scales to
    // about 32766.996 and must be rounded, as cutting it off would give 32766.
    const Bytes wide{0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F};
    EXPECT_THAT(Pcm(SoundFx::LoadWav(Wav(1, 1, 24, wide), "w")), testing::ElementsAre(-32767, 32767));

    const Bytes stereo(4000, 0);
    clip = SoundFx::LoadWav(Wav(1, 2, 16, stereo), "s");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    // 4000 bytes are 2000 16-bit samples, counted over both channels, so 1000 per channel.
    EXPECT_EQ(clip->Samples().size(), 2000u);
    EXPECT_EQ(clip->Name(), "s");
}

TEST(SoundFx, FilesThatAreNoWavesGiveNoClip)
{
    const Bytes samples(8, 0);
    EXPECT_FALSE(SoundFx::LoadWav(Wav(1, 1, 16, samples, true), "late format"));
    EXPECT_FALSE(SoundFx::LoadWav(Bytes(43, 0), "short"));
    Bytes notRiff = Wav(1, 1, 16, samples);
    notRiff[0] = 'X';
    EXPECT_FALSE(SoundFx::LoadWav(notRiff, "not riff"));
    // A chunk with a negative size ends the walk.
    ByteWriter out;
    // The 40 extra bytes take the file past the length that is refused as too short, so it is the
    // size of -12 that gets tested. Following it would move the walk backwards.
    out.Raw("RIFF").U32(0).Raw("WAVE").Raw("junk").I32(-12).Raw(Bytes(40, 0));
    EXPECT_FALSE(SoundFx::LoadWav(out.Take(), "negative"));
    // A format chunk cut short throws, for the loader to log.
    ByteWriter cut;
    // The 24 zero bytes read as three empty chunks and bring the file to 46 bytes. The format
    // chunk then promises 16 bytes and holds 2.
    cut.Raw("RIFF").U32(0).Raw("WAVE").Raw(Bytes(24, 0)).Raw("fmt ").U32(16).U16(1);
    EXPECT_THROW(SoundFx::LoadWav(cut.Take(), "cut"), std::exception);
}

class Sounds : public CastTest {
protected:
    Sounds()
    {
        // With the camera at the origin, a sound's x is its distance from the listener.
        Camera::Main()->Object().SetPosition({0, 0, 0});
        SoundFx::ForgetClips();
    }
    ~Sounds() override
    {
        SoundFx::Volume = 0.8f;
        SoundFx::Enabled = true;
    }
};

TEST_F(Sounds, DistantSoundsAreNotPlayedAndTheVolumeIsClamped)
{
    const std::string hit(testbed::PracticeCast::HitSound);
    SoundFx::Play(hit, {270, 0, 0}, 1);
    EXPECT_EQ(SoundFx::SourceCount(), 0);
    SoundFx::Play(hit, {269, 0, 0}, 2);
    ASSERT_EQ(SoundFx::SourceCount(), 1);
    AudioSource& source = SoundFx::Source();
    EXPECT_EQ(source.Volume, 1);
    EXPECT_TRUE(source.Positional);
    EXPECT_EQ(source.MaxDistance, 220);

    SoundFx::Play("nothing.wav", {}, 1);
    SoundFx::Play("nothing.wav", {}, 1);
    EXPECT_EQ(_log.Count("[SFX]"), 0);
    SoundFx::Enabled = false;
    SoundFx::Play(hit, {}, 1);
    EXPECT_EQ(SoundFx::SourceCount(), 2);
}

TEST_F(Sounds, NoMoreThanSixteenSourcesAreMade)
{
    for (int i = 0; i < 16; ++i)
        SoundFx::Source().Object().SetName(fmt::format("busy{}", i));
    EXPECT_EQ(SoundFx::SourceCount(), 16);
    const std::string hit(testbed::PracticeCast::HitSound);
    // One more play than there may be sources, so the limit is met whatever state the existing
    // ones are in.
    for (int i = 0; i < 17; ++i)
        SoundFx::Play(hit, {}, 1);
    EXPECT_EQ(SoundFx::SourceCount(), 16);
}

} // namespace
} // namespace qel
