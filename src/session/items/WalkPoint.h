#pragma once

#include "session/items/MarketSearch.h"

#include <optional>
#include <string>

namespace qel {

class SessionContext;

/// Walking the character on its own to a point: a shop that the market search found, or a point tapped on the
/// map window. Once a frame it steers along the navigation mesh, tells the server with goto requests and stops on
/// arrival, when the player takes over or when a fight claims the character; a stun only pauses it. The same step
/// closes the own private shop once the player moves. The destination itself is the combat state's walk point,
/// which the fight cancels.
class WalkPoint {
public:
    /// Closer than this (flat units) counts as arrived.
    static constexpr float ArriveRange = 12;
    static constexpr float MinSpeed = 1;

    explicit WalkPoint(SessionContext& session);

    /// A market hit's button.
    void WalkToShop(const MarketSearch::SearchResult* hit);
    /// The map window's tap, world x and z.
    void WalkToMapPoint(float x, float z);
    /// Once a frame.
    void UpdateWalkPoint();

    bool MapWalk() const;

private:
    void Arrive();
    void ClearMarker();

    SessionContext& _session;
    float _nextChaseGoto = 0;
};

} // namespace qel
