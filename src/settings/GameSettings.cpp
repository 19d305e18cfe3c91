/*
 * Keeps the player's options in one shared record and moves them between a JSON file, the
 * preference keys and the parts of the app that act on them. Loading takes the file if it passes
 * its checks, else the keys, then brings the keys in step and raises the signals. A setter bounds
 * its value, stores it in the record, and goes through Save, which writes keys and file before it
 * applies. Persist is the file's form of the record, and the two key tables drive both the reading
 * and the writing of the keys.
 */
#include "settings/GameSettings.h"

#include "base/Math.h"
#include "base/Text.h"
#include "platform/Files.h"
#include "platform/Preferences.h"

#include <nlohmann/json.hpp>

namespace qel {
namespace {

using Json = nlohmann::ordered_json;

constexpr int FormatVersion = 1;

// Guards the later index into QualityLevels: with three names, 7 becomes 2 and -1 becomes 0.
int ClampQuality(int quality)
{
    return Clamp(quality, 0, static_cast<int>(GameSettings::QualityNames.size()) - 1);
}

// A file without "fps" reads as 0, so it ends up at 60 here.
int OneOfTheFrameRates(int framesPerSecond)
{
    return framesPerSecond == 30 ? 30 : 60;
}

/// Any JSON number as an int: a fraction is cut, and one out of range saturates.
void ReadNumber(const Json& value, int& field)
{
    field = value.is_number_float() ? ToInt(value.get<double>()) : value.get<int>();
}

// Serves the float and bool fields; an int field prefers the overload above, which is not a
// template. A value of the wrong type, such as a string, throws.
void ReadNumber(const Json& value, auto& field)
{
    value.get_to(field);
}

/// The shortest text that reads back as the same float, so that 0.35 is written as 0.35.
double AsWritten(float value)
{
    // Widening 0.35f straight to double would put 0.3499999940395355 in the file; going through
    // the text gives the double 0.35.
    return std::stod(fmt::format("{}", value));
}

// A flag's key holds 1 or 0; its default does not follow the current value.
struct FlagKey {
    std::string_view Key;
    bool GameOptions::*Field;
    // Used when the key is missing, whatever the option holds at that moment.
    bool Default;
};

// Both ReadPreferences and WritePreferences walk this table, so a flag listed here is read and
// mirrored without further code. The file does not use it: there a flag needs its own member in
// Persist.
constexpr std::array FlagKeys = {
    FlagKey{"opt.keepScreen", &GameOptions::KeepScreenOn, true},
    FlagKey{"opt.shadows", &GameOptions::ShadowsEnabled, true},
    FlagKey{"opt.nameplates", &GameOptions::ShowNameplates, true},
    FlagKey{"opt.hideOtherFx", &GameOptions::HideOtherSkillFx, false},
    FlagKey{"opt.hideSummons", &GameOptions::HideSummons, false},
    FlagKey{"opt.invertPitch", &GameOptions::InvertCameraPitch, false},
    FlagKey{"opt.privateStats", &GameOptions::PrivateStats, true},
};

struct VolumeKey {
    std::string_view Key;
    // There is no default beside it: a missing volume key leaves the current value standing.
    float GameOptions::*Field;
};

constexpr std::array VolumeKeys = {
    VolumeKey{"opt.bgm", &GameOptions::BgmVolume},
    VolumeKey{"opt.sfx", &GameOptions::SfxVolume},
    VolumeKey{"opt.env", &GameOptions::EnvVolume},
};

constexpr std::string_view QualityKey = "opt.quality";
constexpr std::string_view FrameRateKey = "opt.fps";

} // namespace

// The zero defaults are not those of GameOptions. A file holding just {"v":1} is accepted and
// loads as silent volumes, quality 0, 60 frames and all flags off.
struct GameSettings::Persist {
    // NOLINTBEGIN(readability-identifier-naming): the members carry the names of the keys they are stored under.
    int v = 0;
    float bgm = 0;
    float sfx = 0;
    float env = 0;
    int quality = 0;
    int fps = 0;
    bool keepScreen = false;
    bool shadows = false;
    bool nameplates = false;
    bool hideOtherFx = false;
    bool hideSummons = false;
    bool invertPitch = false;
    bool privateStats = false;
    // NOLINTEND(readability-identifier-naming)

    /// A missing member stays at zero or false; unknown ones are ignored. Throws on a member of the wrong type.
    static Persist FromJson(const Json& json)
    {
        Persist record;
        // The field's type picks the ReadNumber overload. The key strings must match those in
        // ToJson, or a saved value would be ignored on the next load.
        const auto take = [&](const char* key, auto& field) {
            if (const auto found = json.find(key); found != json.end())
                ReadNumber(*found, field);
        };
        take("v", record.v);
        take("bgm", record.bgm);
        take("sfx", record.sfx);
        take("env", record.env);
        take("quality", record.quality);
        take("fps", record.fps);
        take("keepScreen", record.keepScreen);
        take("shadows", record.shadows);
        take("nameplates", record.nameplates);
        take("hideOtherFx", record.hideOtherFx);
        take("hideSummons", record.hideSummons);
        take("invertPitch", record.invertPitch);
        take("privateStats", record.privateStats);
        return record;
    }

    Json ToJson() const
    {
        // A list made up of pairs that each start with a string becomes a JSON object, and
        // ordered_json writes the members in this order.
        return {{"v", v},
                {"bgm", AsWritten(bgm)},
                {"sfx", AsWritten(sfx)},
                {"env", AsWritten(env)},
                {"quality", quality},
                {"fps", fps},
                {"keepScreen", keepScreen},
                {"shadows", shadows},
                {"nameplates", nameplates},
                {"hideOtherFx", hideOtherFx},
                {"hideSummons", hideSummons},
                {"invertPitch", invertPitch},
                {"privateStats", privateStats}};
    }
};

Path GameSettings::FilePath()
{
    return Folders::Persistent() / FileName;
}

// Returns true only after replacing the whole record. On failure _options is untouched, because
// the file is fully read and checked before the assignment, so ReadPreferences still finds the
// earlier values to fall back on.
bool GameSettings::TryLoadFile()
{
    // The handlers run from the most derived exception to the most general; with std::exception
    // first, the two JSON cases would not be reached.
    try {
        const Path file = FilePath();
        // A missing file, like a blank one below, is no error: it gives way to the keys without a
        // log line.
        if (!Files::IsFile(file))
            return false;
        const std::string text = Files::ReadText(file);
        if (IsBlank(text))
            return false;
        const Json json = Json::parse(text);
        // JSON that is not an object, such as an array, gets an empty record, whose version 0
        // fails the next check.
        const Persist record = json.is_object() ? Persist::FromJson(json) : Persist{};
        // Any version above 0 passes, so a file marked 2 is read by the same member names.
        if (record.v <= 0) {
            // Readable, but not settings this client wrote: kept like any damaged file, so a save loses nothing.
            Log::Warning("[GameSettings] load file: {}: not settings (no object with a version above 0){}",
                         FilePath().string(), Files::KeepDamaged(FilePath()));
            return false;
        }
        // The file may hold any numbers, so they are bounded here as in the setters: a bgm of 1.7
        // becomes 1.
        _options = {
            .BgmVolume = Clamp01(record.bgm),
            .SfxVolume = Clamp01(record.sfx),
            .EnvVolume = Clamp01(record.env),
            .Quality = ClampQuality(record.quality),
            .FrameRate = OneOfTheFrameRates(record.fps),
            .KeepScreenOn = record.keepScreen,
            .ShadowsEnabled = record.shadows,
            .ShowNameplates = record.nameplates,
            .HideOtherSkillFx = record.hideOtherFx,
            .HideSummons = record.hideSummons,
            .InvertCameraPitch = record.invertPitch,
            .PrivateStats = record.privateStats,
        };
        return true;
    } catch (const Json::parse_error& error) {
        // The parser's own message quotes the bytes it stopped at: the file's text stays out of the log.
        Log::Warning("[GameSettings] load file: {}: not readable as settings at byte {}{}", FilePath().string(),
                     error.byte, Files::KeepDamaged(FilePath()));
        return false;
    } catch (const Json::exception& error) {
        // A member of the wrong type: the message names the type, never the file's bytes.
        Log::Warning("[GameSettings] load file: {}: {}{}", FilePath().string(), error.what(),
                     Files::KeepDamaged(FilePath()));
        return false;
    } catch (const std::exception& error) {
        // The file could not be read; it may be whole, so it stays where it is.
        Log::Warning("[GameSettings] load file: {}: {}", FilePath().string(), error.what());
        return false;
    }
}

// A missing volume, quality or frame rate key keeps what _options holds, which on a first start is
// the GameOptions default.
void GameSettings::ReadPreferences()
{
    const Preferences& keys = Preferences::Shared();
    // A stored volume out of range (or too large for a float) comes back as the nearest end of the range.
    for (const VolumeKey& volume : VolumeKeys)
        _options.*volume.Field = Clamp01(keys.GetFloat(volume.Key, _options.*volume.Field));
    _options.Quality = ClampQuality(keys.GetInt(QualityKey, _options.Quality));
    _options.FrameRate = OneOfTheFrameRates(keys.GetInt(FrameRateKey, _options.FrameRate));
    // Any stored number other than 0 counts as on.
    for (const FlagKey& flag : FlagKeys)
        _options.*flag.Field = keys.GetInt(flag.Key, flag.Default ? 1 : 0) != 0;
}

// Sets the values only; both callers follow it with Preferences::Save.
void GameSettings::WritePreferences()
{
    Preferences& keys = Preferences::Shared();
    for (const VolumeKey& volume : VolumeKeys)
        keys.SetFloat(volume.Key, _options.*volume.Field);
    keys.SetInt(QualityKey, _options.Quality);
    keys.SetInt(FrameRateKey, _options.FrameRate);
    for (const FlagKey& flag : FlagKeys)
        keys.SetInt(flag.Key, _options.*flag.Field ? 1 : 0);
}

void GameSettings::TrySaveFile()
{
    // The version has to be set, since TryLoadFile turns down a record whose v is 0.
    const Persist record{
        .v = FormatVersion,
        .bgm = _options.BgmVolume,
        .sfx = _options.SfxVolume,
        .env = _options.EnvVolume,
        .quality = _options.Quality,
        .fps = _options.FrameRate,
        .keepScreen = _options.KeepScreenOn,
        .shadows = _options.ShadowsEnabled,
        .nameplates = _options.ShowNameplates,
        .hideOtherFx = _options.HideOtherSkillFx,
        .hideSummons = _options.HideSummons,
        .invertPitch = _options.InvertCameraPitch,
        .privateStats = _options.PrivateStats,
    };
    try {
        Files::Replace(FilePath(), AsBytes(record.ToJson().dump()));
    } catch (const std::exception& error) {
        // A failed write is logged and not passed on, so a setter still reaches Apply and the new
        // value holds for this run.
        Log::Warning("[GameSettings] save file: {}: {}", FilePath().string(), error.what());
    }
}

void GameSettings::Load()
{
    if (!TryLoadFile())
        ReadPreferences();
    // After a load from the file the keys may be older than the record; after a load from the keys
    // this stores the bounded values and the defaults of missing ones.
    WritePreferences();
    Preferences::Shared().Save();
    Apply();
}

void GameSettings::Apply()
{
    // Quality is turned into the engine's level here: 0, 1 and 2 become 1, 2 and 3. Environment
    // volume, nameplates and the hide options are not passed on, so their users read them from the
    // getters.
    Applied({
        .SfxVolume = _options.SfxVolume,
        .SfxEnabled = _options.SfxVolume > 0,
        .DetailLevel = QualityLevels.at(ClampQuality(_options.Quality)),
        .EngineShadows = _options.ShadowsEnabled,
        .TargetFrameRate = _options.FrameRate,
        .BgmVolume = _options.BgmVolume,
        .InvertCameraPitch = _options.InvertCameraPitch,
    });
    ApplyMainLightShadows(_options.ShadowsEnabled);
    ScreenSleepChanged(_options.KeepScreenOn ? ScreenSleep::Never : ScreenSleep::SystemSetting);
}

void GameSettings::Flush()
{
    WritePreferences();
    Preferences::Shared().Save();
    TrySaveFile();
}

// Stores before raising signals, so a subscriber that looks at the keys finds the new values.
void GameSettings::Save()
{
    Flush();
    Apply();
}

// As with the other setters, one call rewrites all keys and the whole file and raises the signals
// of Apply, even when the value is unchanged. SetBgm(1.4f) stores 1.
void GameSettings::SetBgm(float volume)
{
    _options.BgmVolume = Clamp01(volume);
    Save();
}

void GameSettings::SetSfx(float volume)
{
    _options.SfxVolume = Clamp01(volume);
    Save();
}

void GameSettings::SetEnv(float volume)
{
    _options.EnvVolume = Clamp01(volume);
    Save();
}

void GameSettings::SetQuality(int quality)
{
    _options.Quality = ClampQuality(quality);
    Save();
}

void GameSettings::SetFrameRate(int framesPerSecond)
{
    _options.FrameRate = OneOfTheFrameRates(framesPerSecond);
    Save();
}

void GameSettings::SetKeepScreenOn(bool on)
{
    _options.KeepScreenOn = on;
    Save();
}

void GameSettings::SetShadowsEnabled(bool on)
{
    _options.ShadowsEnabled = on;
    Save();
}

void GameSettings::SetShowNameplates(bool on)
{
    _options.ShowNameplates = on;
    Save();
}

void GameSettings::SetHideOtherSkillFx(bool on)
{
    _options.HideOtherSkillFx = on;
    Save();
}

void GameSettings::SetHideSummons(bool on)
{
    _options.HideSummons = on;
    Save();
}

void GameSettings::SetInvertCameraPitch(bool on)
{
    _options.InvertCameraPitch = on;
    Save();
}

void GameSettings::SetPrivateStats(bool on)
{
    _options.PrivateStats = on;
    Save();
    // Raised last, when the record already holds the new flag, so a subscriber may read it from
    // Options as well.
    PrivateStatsChanged(on);
}

void GameSettings::SetPlaying(bool playing)
{
    if (!playing)
        ScreenSleepChanged(ScreenSleep::SystemSetting);
    else if (_options.KeepScreenOn)
        ScreenSleepChanged(ScreenSleep::Never);
}

// Raises the signal only; the stored ShadowsEnabled option stays as it is.
void GameSettings::ApplyMainLightShadows(bool on)
{
    MainLightShadows(on);
}

} // namespace qel
