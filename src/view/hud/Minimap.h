#pragma once

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Handle.h"
#include "view/hud/HudViews.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qel {

class GameHud;
class ImageWidget;
class MinimapMap;
class RawImageWidget;
class RectTransform;
class TextLabel;
class Texture;

/// The small rounded map in the top-right corner: the player in the middle, coloured dots for the actors near
/// them and lettered badges for the party. It shows a window of the level's picture when the level has one
/// (MinimapMap), and otherwise what the minimap camera renders. A tap opens the map window when there is a
/// picture, and otherwise toggles a small and a big size. World +z is up on the map, +x to the right.
class Minimap {
public:
    using Blip = MinimapBlip;
    using PartyMarker = qel::PartyMarker;
    /// A lettered badge's parts.
    struct Badge {
        Handle<RectTransform> Root;
        Handle<ImageWidget> Disc;
        Handle<TextLabel> Label;
    };

    /// World units from the player to the small map's top edge without a picture.
    static constexpr float DefaultRange = 160;

    explicit Minimap(GameHud& hud) : _hud(hud) {}

    void BuildMinimap(RectTransform& safe);

    /// The level's picture, or none for the camera's view. Losing it closes the map window.
    void SetMinimapMap(std::shared_ptr<const MinimapMap> map);
    const std::shared_ptr<const MinimapMap>& Map() const { return _map; }
    bool HasMinimapMap() const { return _map != nullptr; }
    /// The picture's world range, or `fallback` without one.
    float MinimapRange(float fallback) const;
    /// What the minimap camera renders into.
    void SetMinimapTexture(std::shared_ptr<Texture> texture);
    void ApplyMinimapSource();
    /// Each frame: centres the picture on the player, and refreshes the map window.
    void SetMinimapCenter(Vec3 world, Vec3 forward);
    /// `range` world units map to the map's half height; dots beyond the edge are left out.
    void SetMinimapBlips(std::span<const Blip> blips, float range);
    /// Members beyond the edge sit on it, faded.
    void SetPartyMapMarkers(std::span<const PartyMarker> markers, Vec3 player, float range);
    const std::vector<PartyMarker>& PartyMarkers() const { return _markers; }

    /// A round badge `name` under `parent`, centred on it, with a ring and a label; the caller tints the disc.
    static Badge CreatePartyMapBadge(RectTransform& parent, std::string name, float size, float fontSize);

    void ToggleMinimapSize();
    /// Each frame: eases the size toward the small or big one.
    void TickMinimapSize();
    bool IsBig() const { return _big; }

    RectTransform* Root() const { return _root.Get(); }
    /// The player's last place, once one came; the weather overlay follows it.
    std::optional<Vec3> WeatherAnchor() const { return _weatherAnchor; }

private:
    GameHud& _hud;
    Handle<RectTransform> _root, _blips;
    Handle<RawImageWidget> _picture;
    std::shared_ptr<const MinimapMap> _map;
    std::shared_ptr<Texture> _cameraTexture;
    bool _big = false;
    std::vector<Handle<ImageWidget>> _dots;
    std::vector<Badge> _badges;
    std::vector<PartyMarker> _markers;
    std::optional<Vec3> _weatherAnchor;
};

} // namespace qel
