#pragma once

#include "base/Math.h"

#include <functional>
#include <optional>
#include <vector>

namespace qel {

/// The path an automatic walker (the fight's chase, a walk to a point, following a player) steers along around
/// obstacles. The path is planned at most every half second unless the aim moves away from the point it was
/// planned for; corners already reached are dropped, and a corner the walker makes no headway on is skipped.
/// One path serves the character at a time. Times are game seconds.
class ChasePath {
public:
    static constexpr float ReplanSeconds = 0.5f;
    /// The aim may move this far (3D) before the path is planned anew.
    static constexpr float ReplanShift = 4;
    /// A corner closer than this (flat) counts as reached.
    static constexpr float ReachedRange = 2.2f;
    /// A corner not approached by more than StuckProgress within StuckSeconds is skipped.
    static constexpr float StuckSeconds = 0.45f;
    static constexpr float StuckProgress = 0.35f;
    /// Coming closer by more than this starts the watch afresh.
    static constexpr float Headway = 0.2f;

    /// A path from one point to another, corners in order and the goal last; none when there is no way.
    using Planner = std::function<std::optional<std::vector<Vec3>>(Vec3 from, Vec3 to)>;

    struct Step {
        Vec3 Point{};
        /// The point is a corner on the way, not the aim itself.
        bool Routed = false;
    };

    /// The next point to steer to from `me` toward `aim`. `straight` says the line between them is walkable (or
    /// there is no mesh), in which case the aim is answered and the path forgotten.
    Step Next(Vec3 me, Vec3 aim, bool straight, float now, const Planner& plan);
    /// Forgets the path; the next step plans anew.
    void Reset() { _path.reset(); }
    bool HasPath() const { return _path.has_value(); }

private:
    std::optional<std::vector<Vec3>> _path;
    Vec3 _goal{};
    float _plannedAt = 0;
    /// The corner watched for headway; none before the first.
    std::optional<Vec3> _stuckAt;
    float _stuckDist = 0;
    float _stuckSince = 0;
};

} // namespace qel
