#pragma once

#include "base/Math.h"
#include "data/map/NavMesh.h"

#include <memory>
#include <optional>
#include <vector>

namespace qel {

/// The movement questions of the world, asked of a map's navigation mesh: which cell holds a point, whether a
/// straight line stays on the mesh, where a walk ends when it slides along walls, and a path of waypoints.
/// Scene coordinates, y up; walking is measured in the horizontal x-z plane. A sane mesh never makes them throw.
class NavQuery {
public:
    /// The mesh of the map being shown, replaced by every map build; none when the map has none, and then
    /// callers move in straight lines. Main thread only.
    static std::shared_ptr<const NavMesh> Current;

    /// The budget that every path search of the client uses.
    static constexpr int StandardBudget = 6000;

    struct EdgeHit {
        int Edge = -1;
        float T = 0;
    };

    /// The cross product of a→b and a→p in x-z: positive when p lies to the left of a→b seen from above.
    static float Side(Vec3 a, Vec3 b, Vec3 p);

    static Vec3 Corner(const NavMesh& mesh, int cell, int k);
    /// The mean of the cell's three corners.
    static Vec3 Centre(const NavMesh& mesh, int cell);
    /// Seen from above, edges included (with a tolerance of 0.001), whatever the corners' winding.
    static bool Contains(const NavMesh& mesh, int cell, Vec3 p);
    /// The height of the cell's plane under p; p.y is ignored. A cell that stands on edge gives its mean height.
    static float HeightIn(const NavMesh& mesh, int cell, Vec3 p);

    /// The cell that holds p and whose height there is nearest p.y (so stacked floors pick the nearest); -1 for none.
    static int FindCell(const NavMesh& mesh, Vec3 p);
    /// FindCell, else the cell whose centre is nearest p in x-z within `maxDist` units; -1 for none.
    static int FindNearest(const NavMesh& mesh, Vec3 p, float maxDist);
    /// FindCell, else FindNearest within 24 units.
    static int CellAt(const NavMesh& mesh, Vec3 p);
    /// The edge through which the segment p→q leaves the cell first (none: Edge -1).
    static EdgeHit ExitEdge(const NavMesh& mesh, int cell, Vec3 p, Vec3 q);

    /// Whether the straight line a→b stays on the mesh, across at most 256 cells.
    static bool CanWalk(const NavMesh& mesh, Vec3 a, Vec3 b);
    /// Where a walk from `from` toward `to` ends: it crosses linked edges, slides once along the first wall it
    /// meets and stops 0.05 units inside the mesh at a second. `cell` is the caller's remembered cell, read and
    /// written back. Far from any walkable surface the walk is free and gives `to`.
    static Vec3 Move(const NavMesh& mesh, Vec3 from, Vec3 to, int& cell);
    /// Waypoints from `from` (left out) to `to` (always last), smoothed; none when either end is off the mesh or
    /// no path is found within `maxExpand` cells.
    static std::optional<std::vector<Vec3>> FindPath(const NavMesh& mesh, Vec3 from, Vec3 to, int maxExpand);
};

} // namespace qel
