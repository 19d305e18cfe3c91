#pragma once

#include "base/Signal.h"
#include "platform/Folders.h"

#include <array>
#include <string_view>

namespace qel {

/// The player's options as they stand. A fresh record holds the defaults of a first start.
struct GameOptions {
    /// 0 to 1 each.
    float BgmVolume = 0.35f;
    float SfxVolume = 0.8f;
    /// Kept for the menu; nothing plays by it.
    float EnvVolume = 0.7f;
    /// An index into GameSettings::QualityNames.
    int Quality = 1;
    /// 30 or 60 frames a second.
    int FrameRate = 60;
    bool KeepScreenOn = true;
    bool ShadowsEnabled = true;
    bool ShowNameplates = true;
    /// Kept for the menu; nothing hides by it.
    bool HideOtherSkillFx = false;
    bool HideSummons = false;
    bool InvertCameraPitch = false;
    /// Sent to the server, which then hides the player's stats from others.
    bool PrivateStats = true;

    bool operator==(const GameOptions&) const = default;
};

enum class ScreenSleep { SystemSetting, Never };

/// What applying the options asks of the parts of the app that own sound, drawing, music and the camera.
struct AppliedSettings {
    float SfxVolume = 0;
    /// Sound effects play only when their volume is above 0.
    bool SfxEnabled = false;
    /// The engine's detail level. An engine that defines no such level keeps the one it has.
    int DetailLevel = 0;
    /// False turns the engine's shadows off; true leaves them to the detail level.
    bool EngineShadows = false;
    /// With vertical sync off.
    int TargetFrameRate = 60;
    /// The running session's music, 0 to 1.
    float BgmVolume = 0;
    /// For the follow camera.
    bool InvertCameraPitch = false;

    bool operator==(const AppliedSettings&) const = default;
};

/// The persisted options: kept in a JSON file in the persistent folder and mirrored in "opt.*" preference keys,
/// read by anyone, changed through the setters, which save and apply them. The file wins over the keys
/// whenever it is usable. Main thread only.
///
/// Applying raises signals instead of reaching into the layers above; their owners subscribe.
class GameSettings {
public:
    GameSettings() = delete;

    static constexpr std::array<std::string_view, 3> QualityNames = {"Low", "Medium", "High"};
    /// The engine's detail level for each of QualityNames; its level 0 is never chosen.
    static constexpr std::array<int, 3> QualityLevels = {1, 2, 3};
    static constexpr std::string_view FileName = "qel_game_settings.json";

    /// The persistent folder joined with FileName.
    static Path FilePath();

    static const GameOptions& Options() { return _options; }
    static float BgmVolume() { return _options.BgmVolume; }
    static float SfxVolume() { return _options.SfxVolume; }
    static float EnvVolume() { return _options.EnvVolume; }
    static int Quality() { return _options.Quality; }
    static int FrameRate() { return _options.FrameRate; }
    static bool KeepScreenOn() { return _options.KeepScreenOn; }
    static bool ShadowsEnabled() { return _options.ShadowsEnabled; }
    static bool ShowNameplates() { return _options.ShowNameplates; }
    static bool HideOtherSkillFx() { return _options.HideOtherSkillFx; }
    static bool HideSummons() { return _options.HideSummons; }
    static bool InvertCameraPitch() { return _options.InvertCameraPitch; }
    static bool PrivateStats() { return _options.PrivateStats; }

    /// The file if it is usable, else the preference keys; then writes the keys back, saves them and applies.
    /// Never writes the file.
    static void Load();
    /// Load again, once the world join has finished.
    static void ReloadAndApply() { Load(); }
    /// Raises Applied, then MainLightShadows and ScreenSleepChanged.
    static void Apply();
    /// Writes the keys and the file, then applies.
    static void Save();
    /// Writes the keys and the file without applying: for when the app is paused or loses focus.
    static void Flush();

    /// Each setter keeps the value within its range, then saves.
    static void SetBgm(float volume);
    static void SetSfx(float volume);
    static void SetEnv(float volume);
    static void SetQuality(int quality);
    /// 30 stays 30; every other value becomes 60.
    static void SetFrameRate(int framesPerSecond);
    static void SetKeepScreenOn(bool on);
    static void SetShadowsEnabled(bool on);
    static void SetShowNameplates(bool on);
    static void SetHideOtherSkillFx(bool on);
    static void SetHideSummons(bool on);
    static void SetInvertCameraPitch(bool on);
    /// After saving, raises PrivateStatsChanged so that a running session sends the flag again.
    static void SetPrivateStats(bool on);

    /// Screen sleep while playing, or not: never while playing with KeepScreenOn, the system's when not
    /// playing, and unchanged when playing without KeepScreenOn.
    static void SetPlaying(bool playing);
    /// Soft shadows for the scene's directional lights when on, none when off.
    static void ApplyMainLightShadows(bool on);

    static inline Signal<const AppliedSettings&> Applied;
    static inline Signal<bool> MainLightShadows;
    static inline Signal<ScreenSleep> ScreenSleepChanged;
    static inline Signal<bool> PrivateStatsChanged;

private:
    /// The settings file's one object, in the order of its members. "v" is the format's version.
    struct Persist;

    static bool TryLoadFile();
    static void ReadPreferences();
    static void TrySaveFile();
    static void WritePreferences();

    static inline GameOptions _options;
};

} // namespace qel
