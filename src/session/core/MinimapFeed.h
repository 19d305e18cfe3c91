#pragma once

#include "base/Color.h"
#include "base/Math.h"
#include "view/hud/HudViews.h"

#include <string>
#include <vector>

namespace qel {

class SessionContext;

/// What the minimap shows round the avatar: a blip for every actor in view and a marker for every party member,
/// rebuilt at most five times a second. Each rebuild marks the minimap, whose presenter draws them.
class MinimapFeed {
public:
    using Blip = MinimapBlip;
    using Marker = PartyMarker;

    static constexpr float RefreshSeconds = 0.2f;
    /// Dots shown at most, the nearest ones.
    static constexpr size_t MaxBlips = 128;
    /// The world range of the minimap without a drawn map.
    static constexpr float DefaultRange = 160;

    explicit MinimapFeed(SessionContext& session);

    /// Once a frame: rebuilds both lists when their time has come, and marks the minimap when it did. Nothing
    /// without the avatar.
    void UpdateMinimapFeed();
    /// Rebuilds both lists when their time has come; gives whether it did. Nothing without an avatar.
    bool Refresh();
    /// Both lists now.
    void Rebuild();

    const std::vector<Blip>& Blips() const { return _blips; }
    const std::vector<Marker>& Markers() const { return _markers; }

private:
    SessionContext& _session;
    float _nextBlips = 0;
    std::vector<Blip> _blips;
    std::vector<Marker> _markers;
};

} // namespace qel
