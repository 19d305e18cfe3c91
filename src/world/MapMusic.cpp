/*
 * Plays one map tune at a time: a request silences the player at once, picks a file and hands it
 * to a coroutine that loads and starts it. A request counter shared by the two ties each load to
 * the call that began it.
 */
#include "world/MapMusic.h"

#include "base/Text.h"
#include "data/AssetPaths.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "settings/GameSettings.h"

namespace qel {

MapMusic::MapMusic(SceneObject& object) : Component(object)
{
    GameSettings::Applied.Connect(*this, [this](const AppliedSettings&) { ApplyBgmVolume(); });
}

void MapMusic::PlayMapBgm(const std::optional<std::string>& fileName)
{
    if (!_bgm) {
        _bgm = Object().CreateChild("Bgm").Add<AudioSource>();
        _bgm->Loop = true;
        _bgm->Positional = false;
    }
    _bgm->Stop();
    // Counted before the lookup, so that even a request that finds no playable file makes an
    // earlier load still under way stale.
    const uint64_t request = ++_latestRequest;

    Path path;
    if (const Path root = AssetPaths::Root(); !root.empty()) {
        const std::vector<Path> folders{root / "Sounds" / "bgm", root / "Sounds" / "BGM"};
        if (fileName && !fileName->empty())
            path = AssetPaths::FindFile(*fileName, folders);
        if (path.empty())
            path = AssetPaths::FindFile(Fallback, folders);
    }
    if (path.empty() || !EqualsIgnoreCase(path.extension().string(), ".ogg"))
        return;
    StartTask(LoadOgg(path, request));
}

Task<> MapMusic::LoadOgg(Path path, uint64_t request)
{
    std::shared_ptr<AudioClip> clip = co_await AudioClip::LoadOggAsync(path);
    // A newer map asked for its own music meanwhile; this one came too late.
    if (!clip || !_bgm || request != _latestRequest)
        co_return;
    _bgm->Clip = std::move(clip);
    // Read after the load, so a setting changed while the file was loading already counts.
    _bgm->Volume = GameSettings::BgmVolume();
    _bgm->Play();
}

void MapMusic::ApplyBgmVolume()
{
    if (_bgm)
        _bgm->Volume = GameSettings::BgmVolume();
}

} // namespace qel
