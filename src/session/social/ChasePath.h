#pragma once

#include "base/Math.h"

#include <functional>
#include <optional>
#include <vector>

namespace qel {

/// The way a chase steers round what stands between the avatar and its aim: the aim itself while the straight
/// line is walkable, else the corners of a path that is kept for a while rather than searched afresh each
/// frame. A corner that the avatar cannot get nearer to is given up after a moment. Flat distances use x and z;
/// times are game-clock seconds.
class ChasePath {
public:
    /// A kept path is searched again after this long, or when the aim has moved more than RePlanDistance.
    static constexpr float RePlanSeconds = 0.5f;
    static constexpr float RePlanDistance = 4;
    /// A corner this near counts as reached.
    static constexpr float ReachedDistance = 2.2f;
    /// A corner approached by less than StuckProgress within StuckSeconds is skipped.
    static constexpr float StuckSeconds = 0.45f;
    static constexpr float StuckProgress = 0.35f;
    /// More than this much nearer restarts the watch on a corner.
    static constexpr float Progress = 0.2f;

    /// How the path is found: whether the straight line is walkable, and a path of corners (none when there is
    /// no way). The default plans on the current navigation mesh; without one every line counts as walkable.
    struct Planner {
        std::function<bool(Vec3 from, Vec3 to)> CanWalk;
        std::function<std::optional<std::vector<Vec3>>(Vec3 from, Vec3 to)> FindPath;
    };
    static Planner OnCurrentMesh();

    struct Waypoint {
        Vec3 At{};
        /// More corners follow this one.
        bool Routed = false;
    };

    explicit ChasePath(Planner planner = OnCurrentMesh());

    /// The next point to steer to from `me` towards `aim`, at game time `now`.
    Waypoint Next(Vec3 me, Vec3 aim, float now);
    /// Forgets the kept path, as when the chase ends.
    void Forget() { _path.reset(); }

private:
    Planner _planner;
    std::optional<std::vector<Vec3>> _path;
    Vec3 _goal{};
    float _plannedAt = 0;
    Vec3 _stuckAt{};
    float _stuckDistance = 0;
    float _stuckSince = 0;
};

} // namespace qel
