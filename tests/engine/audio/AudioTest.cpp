/*
 * Plays generated tones through a loopback AudioSystem and measures what reaches each ear, so no
 * sound hardware is needed. The tests move a source or the camera, call Update to bring the new
 * positions into the mix, then render and compare loudness. Further tests cover when playing ends,
 * loading Ogg files, and a system whose device cannot be opened.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "platform/Files.h"
#include "testbed/pack/OggWriter.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

constexpr int Rate = 44100;

// Samples are interleaved: i divided by the channel count is the frame number, so all channels of
// a frame carry the same value of a 440 Hz sine with amplitude 0.5.
std::vector<float> Tone(int channels, float seconds = 1)
{
    std::vector<float> samples(static_cast<size_t>(seconds * Rate) * static_cast<size_t>(channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * std::sin(2 * Pi * 440 * static_cast<float>(i / static_cast<size_t>(channels)) / Rate);
    return samples;
}

/// Root mean square of the left and the right channel over a tenth of a second, once changes have settled.
std::pair<float, float> Loudness(AudioSystem& audio)
{
    // 4410 stereo frames, thus 8820 floats. The first Render is overwritten by the second, which
    // keeps the ramp after a change out of the figure; each call therefore moves playback on by
    // 0.2 seconds.
    std::vector<float> mix(Rate / 10 * 2);
    audio.Render(mix);
    audio.Render(mix);
    double left = 0, right = 0;
    for (size_t i = 0; i + 1 < mix.size(); i += 2) {
        left += mix[i] * mix[i];
        right += mix[i + 1] * mix[i + 1];
    }
    return {static_cast<float>(std::sqrt(left / (mix.size() / 2))),
            static_cast<float>(std::sqrt(right / (mix.size() / 2)))};
}

/// A loopback device and a main camera at the origin looking along +z.
class Sound : public testing::Test {
protected:
    // Runs after the members are built, so the camera is created while _scene already exists.
    Sound() { SceneObject::Create("camera").Add<Camera>().IsMain = true; }

    // Looping keeps the tone from running out between measurements, and the maximum distance of
    // 100 is what the distance test reckons with.
    AudioSource& SourceAt(Vec3 position, std::shared_ptr<AudioClip> clip)
    {
        SceneObject& object = SceneObject::Create("source");
        object.SetLocalPosition(position);
        auto& source = object.Add<AudioSource>(std::move(clip));
        source.Positional = true;
        source.Loop = true;
        source.MaxDistance = 100;
        return source;
    }

    Scene _scene;
    AudioSystem _audio{AudioOutput::Loopback, Rate};
};

TEST_F(Sound, ASoundOnTheLeftIsLouderOnTheLeft)
{
    auto clip = AudioClip::FromFloats(Tone(2), 2, Rate, "tone"); // stereo, mixed down to be placed
    AudioSource& source = SourceAt({-5, 0, 1}, clip);
    source.Play();
    _audio.Update();
    auto [left, right] = Loudness(_audio);
    EXPECT_GT(left, 2 * right);

    source.Object().SetLocalPosition({5, 0, 1});
    _audio.Update();
    std::tie(left, right) = Loudness(_audio);
    EXPECT_GT(right, 2 * left);

    // The listener turns with the camera: turned half round, the right is the left.
    Camera::Main()->Object().SetLocalRotation(Euler(0, 180, 0));
    _audio.Update();
    std::tie(left, right) = Loudness(_audio);
    EXPECT_GT(left, 2 * right);
}

TEST_F(Sound, LoudnessFallsLinearlyToSilenceAtTheMaximumDistance)
{
    auto clip = AudioClip::FromFloats(Tone(1), 1, Rate);
    AudioSource& source = SourceAt({0, 0, 1}, clip);
    // At distance 1 the source is inside the minimum of 10 and plays at full loudness. At 55 the
    // share left is (100 - 55) / (100 - 10) = 0.5.
    source.MinDistance = 10;
    source.Play();
    _audio.Update();
    const float full = Loudness(_audio).first;
    source.Object().SetLocalPosition({0, 0, 55}); // halfway between 10 and 100
    _audio.Update();
    EXPECT_NEAR(Loudness(_audio).first / full, 0.5f, 0.05f);
    source.Object().SetLocalPosition({0, 0, 150});
    _audio.Update();
    EXPECT_LT(Loudness(_audio).first, full * 0.01f);

    // A plain source sounds the same everywhere and from both sides.
    source.Positional = false;
    // The object still stands 150 away, past the maximum distance, so hearing it at all shows that
    // distance no longer counts.
    source.Play();
    _audio.Update();
    const auto [left, right] = Loudness(_audio);
    EXPECT_NEAR(left, right, left * 0.05f);
    EXPECT_GT(left, full * 0.5f);
}

TEST_F(Sound, ASwitchedOffSourceStopsAndAShortClipEnds)
{
    auto clip = AudioClip::FromFloats(Tone(1, 0.05f), 1, Rate);
    AudioSource& source = SourceAt({0, 0, 1}, clip);
    source.Loop = false;
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // Called only to move playback on: 0.2 seconds rendered outlast the clip's 0.05.
    Loudness(_audio);
    EXPECT_FALSE(source.IsPlaying());

    // A looping clip has no end of its own, so only switching the object off can stop it here.
    source.Loop = true;
    source.Play();
    source.Object().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_LT(Loudness(_audio).first, 1e-4f);
}

TEST_F(Sound, OggMusicLoadsOffTheFrame)
{
    const testbed::TempFolder folder;
    const Path file = folder.Path() / "theme.ogg";
    for (const int channels : {2, 1}) {
        // Tone makes 0.5 * 44100 = 22050 frames; declared as 22050 a second they last one second.
        Files::Write(file, testbed::OggVorbis(Tone(channels, 0.5f), channels, 22050));
        auto task = AudioClip::LoadOggAsync(file);
        const auto clip = task.RunToEnd();
        ASSERT_TRUE(clip) << channels;
        EXPECT_EQ(clip->Channels(), channels);
        EXPECT_EQ(clip->Rate(), 22050);
        EXPECT_NEAR(clip->Length(), 1.0f, 0.01f); // 44100 frames written at 22050 a second
    }

    testbed::LogCapture log;
    // The opening bytes are a real Ogg page marker, but what follows is no valid stream: loading
    // yields no clip and logs one line.
    Files::Write(file, Bytes{'O', 'g', 'g', 'S', 0, 1, 2});
    EXPECT_FALSE(AudioClip::LoadOgg(file));
    EXPECT_EQ(log.Count("[AUDIO]"), 1);
}

TEST(SoundWithoutDevice, StaysSilentWithOneLine)
{
    testbed::LogCapture log;
    Scene scene;
    AudioSystem audio(AudioOutput::Device, Rate, "no such device");
    EXPECT_TRUE(audio.IsSilent());
    auto& source = SceneObject::Create("source").Add<AudioSource>(AudioClip::FromFloats(Tone(1), 1, Rate));
    // Neither playing nor updating may add to the single line logged.
    source.Play();
    source.PlayOneShot(source.Clip);
    audio.Update();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(AudioClip::FromPcm({}, 1, Rate));
}

} // namespace
} // namespace qel
