/*
 * Writes generated Ogg tunes into a temporary data root, asks the music component for them by file
 * name and steps the engine until the decoded clip reaches the player. Decoding runs on a worker
 * thread, so a test has to wait with PlaysClip before it looks at the player. The data root is
 * shared by the whole program, so the fixture sets it for each test and clears it afterwards.
 */
#include "world/MapMusic.h"
#include "data/AssetPaths.h"
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "platform/Files.h"
#include "settings/GameSettings.h"
#include "testbed/pack/OggWriter.h"
#include "testbed/support/Await.h"
#include "testbed/support/TempFolder.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

class MapMusicTest : public testing::Test {
protected:
    MapMusicTest() { AssetPaths::SetDataRoot(_folder.Path()); }
    ~MapMusicTest() override { AssetPaths::SetDataRoot({}); }

    void WriteTune(const std::string& name, float seconds)
    {
        // At 8000 samples a second, 60 seconds make 480000 samples and 0.2 seconds make 1600; that
        // gap is what keeps the long tune decoding after the short one is done.
        std::vector<float> samples(static_cast<size_t>(seconds * 8000));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.1f);
        Files::Write(_folder.Path() / "Sounds" / "bgm" / name, testbed::OggVorbis(samples, 1, 8000));
    }

    /// Frames until the player holds the named clip, which a worker thread decodes.
    bool PlaysClip(const std::string& name)
    {
        // The player is null until a first tune is requested and its clip can still be unset, so
        // both are tested before the name is read.
        return testbed::Eventually([&] {
            _engine.Step();
            return _music.Player() && _music.Player()->Clip && _music.Player()->Clip->Name() == name;
        });
    }

    // Members are built in this order, so the engine exists before the scene object that carries
    // the music is created.
    Engine _engine{{.Width = 32, .Height = 32}};
    testbed::TempFolder _folder;
    MapMusic& _music = SceneObject::Create("session").Add<MapMusic>();
};

TEST_F(MapMusicTest, OnlyTheLatestRequestStartsPlaying)
{
    // The first map's music takes far longer to decode than the second's.
    WriteTune("long.ogg", 60);
    // The request below spells the extension in lower case, while the clip must carry the name as
    // it stands on disk.
    WriteTune("short.OGG", 0.2f);
    _music.PlayMapBgm("long.ogg");
    _music.PlayMapBgm("short.ogg");
    ASSERT_TRUE(PlaysClip("short.OGG"));
    // The first request's load, finishing now, is dropped.
    testbed::Await(_music.LoadOgg(_folder.Path() / "Sounds" / "bgm" / "long.ogg", 1));
    _engine.Step();
    EXPECT_EQ(_music.Player()->Clip->Name(), "short.OGG");
    EXPECT_TRUE(_music.Player()->IsPlaying());
    EXPECT_TRUE(_music.Player()->Loop);
    EXPECT_FALSE(_music.Player()->Positional);
    EXPECT_EQ(_music.Player()->Object().Name(), "Bgm");
}

TEST_F(MapMusicTest, MissingMusicFallsBackAndOtherFormatsStaySilent)
{
    WriteTune("vevozi.ogg", 0.2f);
    Files::Write(_folder.Path() / "Sounds" / "bgm" / "theme.wav", Bytes{1, 2, 3});
    _music.PlayMapBgm(std::string());
    ASSERT_TRUE(PlaysClip("vevozi.ogg"));

    // The file exists and the fallback tune is already playing, so silence here comes from the
    // format and means the old tune was stopped.
    _music.PlayMapBgm("theme.wav");
    _engine.Step();
    EXPECT_FALSE(_music.Player()->IsPlaying());
}

TEST_F(MapMusicTest, TheVolumeFollowsTheSettingWhileItPlays)
{
    _music.ApplyBgmVolume(); // before the first map: nothing to set
    EXPECT_FALSE(_music.Player());
    GameSettings::SetBgm(0.6f);
    WriteTune("vevozi.ogg", 0.2f);
    _music.PlayMapBgm("none.ogg");
    ASSERT_TRUE(PlaysClip("vevozi.ogg"));
    EXPECT_FLOAT_EQ(_music.Player()->Volume, 0.6f);
    // No step follows, so the new setting must reach the existing player at once.
    GameSettings::SetBgm(0.25f);
    EXPECT_FLOAT_EQ(_music.Player()->Volume, 0.25f);
}

} // namespace
} // namespace qel
