/*
 * Picks the point a walker steers to: the aim itself on a straight or unplannable way, else the
 * front corner of a cached path. A call may replan, then drops reached corners, then runs the
 * headway watch on the corner left in front. The watch outlives the path, so it knows its corner
 * by position, not by index.
 */
#include "combat/ChasePath.h"

#include <cmath>

namespace qel {
namespace {

float FlatDistance(Vec3 a, Vec3 b)
{
    return std::hypot(b.x - a.x, b.z - a.z);
}

float DistanceSquared(Vec3 a, Vec3 b)
{
    const Vec3 d = b - a;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

} // namespace

ChasePath::Step ChasePath::Next(Vec3 me, Vec3 aim, bool straight, float now, const Planner& plan)
{
    if (straight) {
        _path.reset();
        return {aim, false};
    }
    if (!_path || now - _plannedAt > ReplanSeconds || DistanceSquared(aim, _goal) > ReplanShift * ReplanShift) {
        // Finding no way leaves _path empty, so the next call that isn't straight plans again
        // without waiting out ReplanSeconds.
        _path = plan ? plan(me, aim) : std::nullopt;
        _goal = aim;
        // The watch goes on across plans: a corner planned anew is the same corner, and a clock restarted at
        // zero would skip it at once.
        _plannedAt = now;
    }
    if (!_path || _path->empty())
        return {aim, false};
    std::vector<Vec3>& path = *_path;
    while (path.size() > 1 && FlatDistance(me, path.front()) < ReachedRange)
        path.erase(path.begin());
    if (path.size() > 1) {
        const Vec3 corner = path.front();
        const float f = FlatDistance(me, corner);
        const bool watched = _stuckAt && DistanceSquared(corner, *_stuckAt) < 1e-10f;
        // Watched from 10 units away and still at 9.9 after 0.5 s, a corner is skipped: 0.1 is
        // below StuckProgress.
        if (watched && now - _stuckSince > StuckSeconds && std::abs(f - _stuckDist) < StuckProgress) {
            path.erase(path.begin());
            _stuckSince = now;
        } else if (!watched || f + Headway < _stuckDist) {
            _stuckAt = corner;
            _stuckDist = f;
            _stuckSince = now;
        }
    }
    return {path.front(), path.size() > 1};
}

} // namespace qel
