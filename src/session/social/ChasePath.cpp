/*
 * Picks the point a chase steers to next. Next tries the straight line first, then keeps or renews
 * a corner path through the planner, drops corners that are reached or stuck, and returns the
 * front one. The path, its goal and the stuck watch persist between calls, so calls depend on the
 * ones before.
 */
#include "session/social/ChasePath.h"

#include "world/NavQuery.h"

#include <cmath>

namespace qel {
namespace {

float FlatDistance(Vec3 a, Vec3 b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

} // namespace

ChasePath::Planner ChasePath::OnCurrentMesh()
{
    return {.CanWalk =
                [](Vec3 from, Vec3 to) {
                    // The mesh is looked up on every call, so a planner built once follows later
                    // changes of NavQuery::Current.
                    const auto mesh = NavQuery::Current;
                    return !mesh || NavQuery::CanWalk(*mesh, from, to);
                },
            .FindPath = [](Vec3 from, Vec3 to) -> std::optional<std::vector<Vec3>> {
                const auto mesh = NavQuery::Current;
                if (!mesh)
                    return std::nullopt;
                return NavQuery::FindPath(*mesh, from, to, NavQuery::StandardBudget);
            }};
}

ChasePath::ChasePath(Planner planner) : _planner(std::move(planner)) {}

ChasePath::Waypoint ChasePath::Next(Vec3 me, Vec3 aim, float now)
{
    if (_planner.CanWalk(me, aim)) {
        _path.reset();
        return {.At = aim};
    }
    const Vec3 moved = aim - _goal;
    // The squared distance is compared with the squared limit: an aim moved by 5 gives 25 > 16 and
    // searches again.
    if (!_path || now - _plannedAt > RePlanSeconds || glm::dot(moved, moved) > RePlanDistance * RePlanDistance) {
        _path = _planner.FindPath(me, aim);
        _goal = aim;
        _stuckSince = 0;
        _plannedAt = now;
    }
    // A failed search is also kept as no path, so the next blocked call searches again at once,
    // and meanwhile the aim itself is used.
    if (!_path || _path->empty())
        return {.At = aim};
    std::vector<Vec3>& path = *_path;
    // The last corner is never erased, which keeps front() valid below.
    while (path.size() > 1 && FlatDistance(me, path.front()) < ReachedDistance)
        path.erase(path.begin());
    if (path.size() > 1) {
        const Vec3 w = path.front();
        const float f = FlatDistance(me, w);
        const Vec3 off = w - _stuckAt;
        const bool watched = glm::dot(off, off) < 1e-10f;
        // If the watch began at distance 10 and 0.5 seconds later the corner is still 9.9 away,
        // the gain of 0.1 is under StuckProgress and the corner is dropped. At 9.7 the other
        // branch would have restarted the watch.
        if (watched && now - _stuckSince > StuckSeconds && std::abs(f - _stuckDistance) < StuckProgress) {
            path.erase(path.begin());
            _stuckSince = now;
        } else if (!watched || f + Progress < _stuckDistance) {
            _stuckAt = w;
            _stuckDistance = f;
            _stuckSince = now;
        }
    }
    return {.At = path.front(), .Routed = path.size() > 1};
}

} // namespace qel
