/*
 * Tests how the game options are loaded, kept in range, stored and announced. The options live in
 * two stores, a JSON settings file and the preference keys: a usable file wins, the keys stand in
 * when it is missing or unusable, and loading writes the result back to the keys. GameSettings is
 * static, so its options and signals outlast a single test; the fixture therefore resets the
 * options through a load, and tests that connect handlers disconnect them again. Most checks read
 * the stores back from disk instead of trusting the values in memory.
 */
#include "settings/GameSettings.h"
#include "base/Text.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace qel {
namespace {

using testing::ElementsAre;

// The same values that the first-start test expects to find in the keys, so loading this file
// undoes whatever an earlier test left in the static options.
constexpr std::string_view DefaultsFile = R"({"v":1,"bgm":0.35,"sfx":0.8,"env":0.7,"quality":1,"fps":60,
    "keepScreen":true,"shadows":true,"nameplates":true,"hideOtherFx":false,"hideSummons":false,
    "invertPitch":false,"privateStats":true})";

/// A device on which the app has never run, with the options as they are before the first load.
class Settings : public testing::Test {
protected:
    // Loads the defaults on a throwaway device, then sets up a second one, so that the test starts
    // with default options but with neither the file nor the keys that this load left behind.
    Settings()
    {
        const testbed::FreshDevice before;
        Files::Write(GameSettings::FilePath(), AsBytes(DefaultsFile));
        GameSettings::Load();
        _device.emplace();
    }

    // Writes the bytes directly, past the setters, so that a load meets exactly this text.
    static void WriteFile(std::string_view json) { Files::Write(GameSettings::FilePath(), AsBytes(json)); }
    static Preferences& Keys() { return Preferences::Shared(); }

    // Optional so that it can be made in the constructor's body, after the defaults are loaded; a
    // plain member would be built before that.
    std::optional<testbed::FreshDevice> _device;
};

TEST_F(Settings, FirstStartUsesTheDefaultsAndWritesOnlyTheKeys)
{
    std::vector<AppliedSettings> applied;
    GameSettings::Applied.Connect([&](const AppliedSettings& settings) { applied.push_back(settings); });
    GameSettings::Load();
    // The signal outlives this test, while the handler refers to the local vector, so it must be
    // disconnected before the vector goes.
    GameSettings::Applied.DisconnectAll();

    EXPECT_EQ(GameSettings::Options(), GameOptions{});
    EXPECT_FALSE(Files::IsFile(GameSettings::FilePath()));
    // A second Preferences object reads the file from disk, which proves that the keys were saved.
    // The fallback of -1 matches none of the expected values, so a missing key fails.
    const Preferences saved(Folders::Persistent() / "preferences.json");
    EXPECT_FLOAT_EQ(saved.GetFloat("opt.bgm", -1), 0.35f);
    EXPECT_FLOAT_EQ(saved.GetFloat("opt.sfx", -1), 0.8f);
    EXPECT_FLOAT_EQ(saved.GetFloat("opt.env", -1), 0.7f);
    for (const auto* key : {"opt.keepScreen", "opt.shadows", "opt.nameplates", "opt.privateStats"})
        EXPECT_EQ(saved.GetInt(key, -1), 1) << key;
    for (const auto* key : {"opt.hideOtherFx", "opt.hideSummons", "opt.invertPitch"})
        EXPECT_EQ(saved.GetInt(key, -1), 0) << key;
    EXPECT_EQ(saved.GetInt("opt.quality", -1), 1);
    EXPECT_EQ(saved.GetInt("opt.fps", -1), 60);
    // Exactly one signal for the load. Quality 1 comes out as detail level 2.
    EXPECT_THAT(applied, ElementsAre(AppliedSettings{.SfxVolume = 0.8f,
                                                     .SfxEnabled = true,
                                                     .DetailLevel = 2,
                                                     .EngineShadows = true,
                                                     .TargetFrameRate = 60,
                                                     .BgmVolume = 0.35f}));
}

// Members missing from a usable file become zero or false, not the first-start defaults, except
// for the frame rate, which becomes 60. In the second case bgm 1.5 becomes 1, sfx -2 becomes 0,
// quality 7 becomes 2 and fps 45 becomes 60. Unknown members are ignored, and version 2 is read
// like version 1.
TEST_F(Settings, AUsableFileIsReadAndKeptInRange)
{
    struct Case {
        std::string_view File;
        GameOptions Expected;
    };
    const Case cases[] = {
        {R"({"v":1})", {0, 0, 0, 0, 60, false, false, false, false, false, false, false}},
        {R"({"v":1,"bgm":1.5,"sfx":-2,"env":0.25,"quality":7,"fps":45,"shadows":true,"extra":"x"})",
         {1, 0, 0.25f, 2, 60, false, true, false, false, false, false, false}},
        {R"({"v":2,"quality":-1,"fps":30,"hideSummons":true,"privateStats":true,"quality2":1})",
         {0, 0, 0, 0, 30, false, false, false, false, true, false, true}},
    };
    for (const Case& test : cases) {
        WriteFile(test.File);
        GameSettings::Load();
        EXPECT_EQ(GameSettings::Options(), test.Expected) << test.File;
    }
}

// Key values are brought into range as well: volume 1.5 gives 1, fps 45 gives 60, quality 9 gives
// 2, and any nonzero flag such as 7 counts as on. An empty or blank file is passed over silently,
// the others with a warning. One member of the wrong type rejects the whole file, and the fps of
// 30 in a rejected file must not get through.
TEST_F(Settings, AnUnusableFileFallsBackToTheKeys)
{
    Keys().SetFloat("opt.bgm", 1.5f);
    Keys().SetInt("opt.fps", 45);
    Keys().SetInt("opt.quality", 9);
    Keys().SetInt("opt.hideSummons", 7);
    Keys().SetInt("opt.privateStats", 0);
    struct Case {
        std::string_view File;
        bool Warns;
    };
    const Case cases[] = {{"", false},
                          {" \n\t", false},
                          {"null", true},
                          {R"({"v":0,"fps":30})", true},
                          {R"({"bgm":0.1,"fps":30})", true},
                          {R"({"v":1,"fps":3)", true},
                          {R"({"v":1,"shadows":"yes"})", true},
                          {"\x01\xff garbage", true}};
    for (const Case& test : cases) {
        WriteFile(test.File);
        // A new capture for each case, so that a warning from an earlier one cannot count.
        const testbed::LogCapture log;
        GameSettings::Load();
        EXPECT_EQ(log.Has(fmt::format("[GameSettings] load file: {}: ", GameSettings::FilePath().string())), test.Warns)
            << test.File;
        EXPECT_FLOAT_EQ(GameSettings::BgmVolume(), 1) << "a stored volume is kept in range";
        EXPECT_EQ(GameSettings::FrameRate(), 60);
        EXPECT_EQ(GameSettings::Quality(), 2);
        EXPECT_TRUE(GameSettings::HideSummons());
        EXPECT_FALSE(GameSettings::PrivateStats());
        EXPECT_TRUE(GameSettings::KeepScreenOn()) << "a missing flag key has its own default";
    }
}

TEST_F(Settings, ADamagedFileIsKeptBesideTheNewOneAndItsBytesStayOutOfTheLog)
{
    // Holds a line break followed by what looks like a log line, and an escape character; echoed
    // into the log, it would read as a separate entry.
    const std::string garbage = "\x01\xff{\"v\":1,\r\n[GameSettings] forged line\x1b[2J";
    for (const std::string_view file : {std::string_view(garbage), std::string_view(R"({"v":1,"shadows":"yes"})")}) {
        WriteFile(file);
        const testbed::LogCapture log;
        GameSettings::Load();
        // `+=` appends to the file name itself, where `/=` would add a folder level. The second
        // round also shows that a newer damaged file replaces the older copy.
        EXPECT_EQ(Files::ReadText(Path(GameSettings::FilePath()) += ".bad"), file);
        EXPECT_FALSE(Files::IsFile(GameSettings::FilePath())) << "the defaults are kept in the keys until a change";
        EXPECT_TRUE(log.Has("(kept as qel_game_settings.json.bad)"));
        EXPECT_FALSE(log.Has("forged"));
        EXPECT_FALSE(log.Has("\x1b"));
    }
}

// These are all valid JSON, but without an object whose version is at least 1. The bgm of 0.1 in
// two of them must not be taken over, so the volume stays at 0.35.
TEST_F(Settings, AReadableFileThatIsNotSettingsIsKeptBesideTheNewOne)
{
    for (const std::string_view file :
         {"null", "[1,2]", R"("text")", R"({"v":0,"bgm":0.1})", R"({"v":-3,"fps":30})", R"({"bgm":0.1,"fps":30})"}) {
        WriteFile(file);
        const testbed::LogCapture log;
        GameSettings::Load();
        EXPECT_TRUE(log.Has("(kept as qel_game_settings.json.bad)")) << file;
        EXPECT_FLOAT_EQ(GameSettings::BgmVolume(), 0.35f) << file;
        // Any setter writes a new settings file, and that must leave the copy alone.
        GameSettings::SetFrameRate(30);
        EXPECT_EQ(Files::ReadText(Path(GameSettings::FilePath()) += ".bad"), file) << "the save keeps the copy";
        EXPECT_EQ(nlohmann::json::parse(Files::ReadText(GameSettings::FilePath())).at("fps"), 30) << file;
        // Removed so that the next round cannot pass on this round's copy.
        Files::Remove(Path(GameSettings::FilePath()) += ".bad");
    }
}

TEST_F(Settings, AVolumeKeyBeyondAFloatComesBackAsTheTopOfItsRange)
{
    // 1e39 is beyond the largest float, about 3.4e38, and would turn into infinity, which JSON
    // cannot hold. Both the loaded and the stored values must end at the limits, 1 and 0.
    Files::Write(Folders::Persistent() / "preferences.json", AsBytes(R"({"opt.bgm": 1e39, "opt.sfx": -1e39})"));
    GameSettings::Load();
    EXPECT_FLOAT_EQ(GameSettings::BgmVolume(), 1);
    EXPECT_FLOAT_EQ(GameSettings::Options().SfxVolume, 0);
    const auto stored = nlohmann::json::parse(Files::ReadText(Folders::Persistent() / "preferences.json"));
    EXPECT_EQ(stored.at("opt.bgm"), 1.0) << stored.dump();
    EXPECT_EQ(stored.at("opt.sfx"), 0.0) << stored.dump();
}

TEST_F(Settings, SettersKeepTheirRangeAndWriteBothStores)
{
    GameSettings::SetBgm(1.5f);
    GameSettings::SetSfx(-1);
    GameSettings::SetEnv(0.25f);
    GameSettings::SetQuality(7);
    GameSettings::SetFrameRate(45);
    GameSettings::SetKeepScreenOn(false);
    GameSettings::SetHideOtherSkillFx(true);
    GameSettings::SetInvertCameraPitch(true);
    GameSettings::SetShowNameplates(false);

    // The ordered variant keeps the members as they stand in the file; plain json would sort them
    // by name and hide a change of order.
    const auto file = nlohmann::ordered_json::parse(Files::ReadText(GameSettings::FilePath()));
    std::vector<std::string> members;
    for (const auto& member : file.items())
        members.push_back(member.key());
    EXPECT_THAT(members, ElementsAre("v", "bgm", "sfx", "env", "quality", "fps", "keepScreen", "shadows", "nameplates",
                                     "hideOtherFx", "hideSummons", "invertPitch", "privateStats"));
    EXPECT_EQ(file.dump(), R"({"v":1,"bgm":1.0,"sfx":0.0,"env":0.25,"quality":2,"fps":60,"keepScreen":false,)"
                           R"("shadows":true,"nameplates":false,"hideOtherFx":true,"hideSummons":false,)"
                           R"("invertPitch":true,"privateStats":true})");
    const Preferences saved(Folders::Persistent() / "preferences.json");
    EXPECT_FLOAT_EQ(saved.GetFloat("opt.bgm"), 1);
    EXPECT_EQ(saved.GetInt("opt.keepScreen", -1), 0);

    // 30 is accepted as it is, so 45 became 60 above because it is not a supported rate. Quality
    // is limited at its lower end too.
    GameSettings::SetFrameRate(30);
    EXPECT_EQ(GameSettings::FrameRate(), 30);
    GameSettings::SetQuality(-1);
    EXPECT_EQ(GameSettings::Quality(), 0);
}

// Each setter must raise exactly one signal and have the file written by the time it returns, with
// no call to Flush.
TEST_F(Settings, EachVolumeSliderAppliesAndKeepsItsValueAtOnce)
{
    std::vector<AppliedSettings> applied;
    GameSettings::Applied.Connect([&](const AppliedSettings& settings) { applied.push_back(settings); });
    struct Case {
        void (*Set)(float);
        std::string_view Key;
    };
    const Case cases[] = {{GameSettings::SetSfx, "sfx"}, {GameSettings::SetEnv, "env"}, {GameSettings::SetBgm, "bgm"}};
    for (const Case& test : cases) {
        const size_t before = applied.size();
        test.Set(0.25f);
        EXPECT_EQ(applied.size(), before + 1) << test.Key;
        EXPECT_FLOAT_EQ(nlohmann::json::parse(Files::ReadText(GameSettings::FilePath()))[test.Key].get<float>(), 0.25f)
            << test.Key;
    }
    GameSettings::SetSfx(0);
    // Disconnected before the assertion, which returns from the test when it fails and would leave
    // the handler pointing at a dead vector. The assertion in turn guards back(), which is
    // undefined on an empty vector.
    GameSettings::Applied.DisconnectAll();
    ASSERT_FALSE(applied.empty());
    EXPECT_FALSE(applied.back().SfxEnabled);
    EXPECT_FLOAT_EQ(applied.back().BgmVolume, 0.25f);
}

TEST_F(Settings, EachQualityAppliesItsOwnDetailLevel)
{
    std::vector<int> levels;
    GameSettings::Applied.Connect([&](const AppliedSettings& settings) { levels.push_back(settings.DetailLevel); });
    for (const int quality : {0, 1, 2})
        GameSettings::SetQuality(quality);
    GameSettings::Applied.DisconnectAll();
    // "Low", "Medium" and "High"; the engine's level 0 is never chosen.
    EXPECT_THAT(levels, ElementsAre(1, 2, 3));
}

TEST_F(Settings, TheFileWinsOverTheKeysOnceWritten)
{
    GameSettings::SetEnv(0.5f);
    // Makes the stores disagree, 0.5 in the file and 0.1 in the keys, to show which one a reload
    // follows.
    Keys().SetFloat("opt.env", 0.1f);
    Keys().Save();
    GameSettings::ReloadAndApply();
    EXPECT_FLOAT_EQ(GameSettings::EnvVolume(), 0.5f);
    EXPECT_FLOAT_EQ(Keys().GetFloat("opt.env"), 0.5f) << "loading writes the keys back";
}

// Pins the order of the signals: each change raises applied, lights and sleep, and the privacy
// change adds its own signal after these. Flush adds none.
TEST_F(Settings, ApplyingSignalsShadowsSleepAndPrivacy)
{
    std::vector<std::string> events;
    const auto listen = [&](auto& signal, std::string name) {
        // `name` is captured by copy because the parameter is gone once `listen` returns, whereas
        // `events` lives until the handlers are disconnected.
        signal.Connect([&events, name](auto value) { events.push_back(fmt::format("{} {}", name, value)); });
    };
    GameSettings::Applied.Connect([&](const AppliedSettings& settings) {
        events.push_back(fmt::format("applied shadows {} detail {}", settings.EngineShadows, settings.DetailLevel));
    });
    listen(GameSettings::MainLightShadows, "lights");
    GameSettings::ScreenSleepChanged.Connect(
        [&](ScreenSleep sleep) { events.push_back(sleep == ScreenSleep::Never ? "sleep never" : "sleep system"); });
    // Reads the file from inside the handler, so "saved true" proves that the new value was on
    // disk before the signal went out.
    GameSettings::PrivateStatsChanged.Connect([&](bool on) {
        events.push_back(fmt::format("private {} saved {}", on,
                                     Contains(Files::ReadText(GameSettings::FilePath()), R"("privateStats":false)")));
    });

    GameSettings::SetShadowsEnabled(false);
    GameSettings::SetShadowsEnabled(true);
    GameSettings::SetPrivateStats(false);
    GameSettings::Flush();

    GameSettings::Applied.DisconnectAll();
    GameSettings::MainLightShadows.DisconnectAll();
    GameSettings::ScreenSleepChanged.DisconnectAll();
    GameSettings::PrivateStatsChanged.DisconnectAll();
    EXPECT_THAT(events,
                ElementsAre("applied shadows false detail 2", "lights false", "sleep never",
                            "applied shadows true detail 2", "lights true", "sleep never",
                            "applied shadows true detail 2", "lights true", "sleep never", "private false saved true"));
}

TEST_F(Settings, SleepFollowsThePlayState)
{
    std::vector<std::string> sleeps;
    GameSettings::ScreenSleepChanged.Connect(
        [&](ScreenSleep sleep) { sleeps.emplace_back(sleep == ScreenSleep::Never ? "never" : "system"); });
    GameSettings::SetKeepScreenOn(false);
    // Drops what switching the option off has signalled, so that only the four calls below count.
    // They yield three signals, not four.
    sleeps.clear();
    GameSettings::SetPlaying(true);
    GameSettings::SetPlaying(false);
    GameSettings::SetKeepScreenOn(true);
    GameSettings::SetPlaying(true);
    GameSettings::ScreenSleepChanged.DisconnectAll();
    EXPECT_THAT(sleeps, ElementsAre("system", "never", "never"));
}

TEST_F(Settings, AFileThatCannotBeWrittenLeavesTheKeys)
{
    // Puts a folder where the file belongs, and one inside it so that it is not empty and cannot
    // simply be replaced or removed. The save then fails with a warning, but the key must still
    // reach the disk.
    std::filesystem::create_directories(GameSettings::FilePath() / "in-the-way");
    const testbed::LogCapture log;
    GameSettings::SetHideSummons(true);
    EXPECT_TRUE(log.Has(fmt::format("[GameSettings] save file: {}: ", GameSettings::FilePath().string())));
    EXPECT_EQ(Preferences(Folders::Persistent() / "preferences.json").GetInt("opt.hideSummons"), 1);
}

} // namespace
} // namespace qel
