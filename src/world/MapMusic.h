#pragma once

#include "base/Task.h"
#include "engine/scene/Component.h"
#include "platform/Folders.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qel {

class AudioSource;

/// The background music of the map being shown: one looping 2D player on a "Bgm" child of its object, reused
/// for every map. The volume follows GameSettings::BgmVolume, also when settings are applied while it plays.
class MapMusic : public Component {
public:
    /// Played when the map's own music is missing.
    static constexpr std::string_view Fallback = "vevozi.ogg";

    explicit MapMusic(SceneObject& object);

    /// Stops what plays, looks the file up in the data's "Sounds/bgm" (then "Sounds/BGM") folder, falling back
    /// to the stock tune, and loads and starts it. Maps whose music is not OGG stay silent. Only the latest
    /// request may start playing: a load that finishes after a newer request is dropped.
    void PlayMapBgm(const std::optional<std::string>& fileName);
    /// Loads one OGG file off the frame and starts it when it is still the latest request.
    Task<> LoadOgg(Path path, uint64_t request);
    /// Sets the player's volume to the setting; nothing before the first map.
    void ApplyBgmVolume();

    /// None before the first map.
    AudioSource* Player() const { return _bgm.Get(); }

private:
    Handle<AudioSource> _bgm;
    uint64_t _latestRequest = 0;
};

} // namespace qel
