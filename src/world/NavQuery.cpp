#include "world/NavQuery.h"

#include "base/Math.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace qel {

std::shared_ptr<const NavMesh> NavQuery::Current;

namespace {

constexpr float EdgeTolerance = 0.001f;
/// How far beyond its ends, as a share of its length, a crossing still counts as through an edge.
constexpr float EdgeSlack = 0.0001f;
constexpr float NearbyCell = 24;
constexpr int MostCellsWalked = 256;
constexpr int MostMoveSteps = 64;
constexpr float StepInside = 0.05f;
constexpr float OffMeshPull = 2;
constexpr int SmoothingLookAhead = 12;

/// Where a cell's k-th corner or link lies in the mesh's lists of three a cell.
size_t Slot(int cell, int k)
{
    return 3 * static_cast<size_t>(cell) + static_cast<size_t>(k);
}

float Distance3(Vec3 a, Vec3 b)
{
    return glm::length(b - a);
}

/// Moves p toward `target` by `distance` in 3D, onto it when it is that close.
Vec3 Toward(Vec3 p, Vec3 target, float distance)
{
    const Vec3 d = target - p;
    const float length = glm::length(d);
    return length <= distance ? target : p + d / length * distance;
}

} // namespace

float NavQuery::Side(Vec3 a, Vec3 b, Vec3 p)
{
    return (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x);
}

Vec3 NavQuery::Corner(const NavMesh& mesh, int cell, int k)
{
    return mesh.Vertices[static_cast<size_t>(mesh.CellVerts[Slot(cell, k)])];
}

Vec3 NavQuery::Centre(const NavMesh& mesh, int cell)
{
    return (Corner(mesh, cell, 0) + Corner(mesh, cell, 1) + Corner(mesh, cell, 2)) / 3.0f;
}

bool NavQuery::Contains(const NavMesh& mesh, int cell, Vec3 p)
{
    const Vec3 q0 = Corner(mesh, cell, 0), q1 = Corner(mesh, cell, 1), q2 = Corner(mesh, cell, 2);
    const float s0 = Side(q0, q1, p), s1 = Side(q1, q2, p), s2 = Side(q2, q0, p);
    return (s0 >= -EdgeTolerance && s1 >= -EdgeTolerance && s2 >= -EdgeTolerance) ||
           (s0 <= EdgeTolerance && s1 <= EdgeTolerance && s2 <= EdgeTolerance);
}

float NavQuery::HeightIn(const NavMesh& mesh, int cell, Vec3 p)
{
    const Vec3 q0 = Corner(mesh, cell, 0), q1 = Corner(mesh, cell, 1), q2 = Corner(mesh, cell, 2);
    const Vec3 n = glm::cross(q1 - q0, q2 - q0);
    if (std::abs(n.y) < 1e-6f)
        return (q0.y + q1.y + q2.y) / 3.0f;
    return q0.y - ((p.x - q0.x) * n.x + (p.z - q0.z) * n.z) / n.y;
}

int NavQuery::FindCell(const NavMesh& mesh, Vec3 p)
{
    const auto square = mesh.Grid.find(NavMesh::GridKey(NavMesh::Square(p.x), NavMesh::Square(p.z)));
    if (square == mesh.Grid.end())
        return -1;
    int best = -1;
    float bestGap = Infinity;
    for (const int32_t cell : square->second) {
        if (!Contains(mesh, cell, p))
            continue;
        const float gap = std::abs(HeightIn(mesh, cell, p) - p.y);
        if (best < 0 || gap < bestGap) {
            best = cell;
            bestGap = gap;
        }
    }
    return best;
}

int NavQuery::FindNearest(const NavMesh& mesh, Vec3 p, float maxDist)
{
    if (const int cell = FindCell(mesh, p); cell >= 0)
        return cell;
    const int r = std::max(1, CeilToInt(maxDist / NavMesh::GridSize));
    const int32_t cx = NavMesh::Square(p.x), cz = NavMesh::Square(p.z);
    int best = -1;
    float bestDistance = maxDist * maxDist;
    for (int32_t gx = cx - r; gx <= cx + r; ++gx) {
        for (int32_t gz = cz - r; gz <= cz + r; ++gz) {
            const auto square = mesh.Grid.find(NavMesh::GridKey(gx, gz));
            if (square == mesh.Grid.end())
                continue;
            for (const int32_t cell : square->second) {
                const Vec3 c = Centre(mesh, cell);
                const float dx = c.x - p.x, dz = c.z - p.z;
                const float distance = dx * dx + dz * dz;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = cell;
                }
            }
        }
    }
    return best;
}

int NavQuery::CellAt(const NavMesh& mesh, Vec3 p)
{
    const int cell = FindCell(mesh, p);
    return cell >= 0 ? cell : FindNearest(mesh, p, NearbyCell);
}

NavQuery::EdgeHit NavQuery::ExitEdge(const NavMesh& mesh, int cell, Vec3 p, Vec3 q)
{
    const Vec3 c[3] = {Corner(mesh, cell, 0), Corner(mesh, cell, 1), Corner(mesh, cell, 2)};
    const float winding = Side(c[0], c[1], c[2]);
    if (std::abs(winding) < 1e-9f)
        return {};
    // The cell is convex, so the segment leaves it where it first crosses the line of an edge that it runs out
    // through. Judging by sides rather than by hits lets a walk that starts on an edge or a corner leave through it.
    const float inward = winding > 0 ? 1.0f : -1.0f;
    float sides[3];
    for (int k = 0; k < 3; ++k)
        sides[k] = inward * Side(c[k], c[(k + 1) % 3], p);
    // From a start outside the cell (the cell nearest an off-mesh point) an edge's line may be crossed beyond the
    // edge itself: such a crossing is no way out.
    const bool outside = std::ranges::any_of(sides, [](float side) { return side < 0; });
    const Vec3 d = q - p;
    EdgeHit exit;
    for (int k = 0; k < 3; ++k) {
        const float sp = sides[k];
        const float sq = inward * Side(c[k], c[(k + 1) % 3], q);
        if (sq >= 0 || sp <= sq)
            continue;
        if (outside) {
            const Vec3 e = c[(k + 1) % 3] - c[k];
            const float den = d.x * e.z - d.z * e.x;
            if (std::abs(den) < 1e-9f)
                continue;
            const float u = ((c[k].x - p.x) * d.z - (c[k].z - p.z) * d.x) / den;
            if (u < -EdgeSlack || u > 1 + EdgeSlack)
                continue;
        }
        const float t = std::clamp(sp / (sp - sq), 0.0f, 1.0f);
        if (exit.Edge < 0 || t < exit.T)
            exit = {k, t};
    }
    return exit;
}

bool NavQuery::CanWalk(const NavMesh& mesh, Vec3 a, Vec3 b)
{
    int cell = CellAt(mesh, a);
    if (cell < 0)
        return false;
    for (int walked = 0; walked < MostCellsWalked; ++walked) {
        if (Contains(mesh, cell, b))
            return true;
        const EdgeHit exit = ExitEdge(mesh, cell, a, b);
        if (exit.Edge < 0)
            return false;
        cell = mesh.CellLinks[Slot(cell, exit.Edge)];
        if (cell < 0)
            return false;
        a = a + (b - a) * std::clamp(exit.T, 0.0f, 1.0f);
    }
    return false;
}

Vec3 NavQuery::Move(const NavMesh& mesh, Vec3 from, Vec3 to, int& cell)
{
    if (cell < 0 || cell >= mesh.CellCount() || !Contains(mesh, cell, from))
        cell = FindCell(mesh, from);
    if (cell < 0) {
        cell = FindNearest(mesh, from, NearbyCell);
        if (cell < 0) {
            // Far from any walkable surface movement is free.
            cell = FindCell(mesh, to);
            return to;
        }
    }
    if (!Contains(mesh, cell, from)) {
        from = Toward(from, Centre(mesh, cell), OffMeshPull);
        from.y = HeightIn(mesh, cell, from);
    }
    bool slid = false;
    for (int step = 0; !Contains(mesh, cell, to); ++step) {
        if (step >= MostMoveSteps) {
            to = from;
            break;
        }
        const EdgeHit exit = ExitEdge(mesh, cell, from, to);
        if (exit.Edge < 0) {
            to = from;
            break;
        }
        from = from + (to - from) * std::clamp(exit.T, 0.0f, 1.0f);
        const int next = mesh.CellLinks[Slot(cell, exit.Edge)];
        if (next >= 0) {
            cell = next;
            continue;
        }
        const Vec3 toCentre = Centre(mesh, cell) - from;
        const float away = glm::length(toCentre);
        const Vec3 inside = away <= 1e-5f ? from : from + toCentre / away * StepInside;
        if (slid) {
            to = inside;
            break;
        }
        Vec3 e = Corner(mesh, cell, (exit.Edge + 1) % 3) - Corner(mesh, cell, exit.Edge);
        e.y = 0;
        const float lengthSq = e.x * e.x + e.z * e.z;
        if (lengthSq < 1e-6f) {
            to = inside;
            break;
        }
        // Keep only the part of the remaining motion that runs along the wall.
        const float s = glm::dot(to - from, e) / lengthSq;
        to = inside + e * s;
        from = inside;
        slid = true;
    }
    return {to.x, HeightIn(mesh, cell, to), to.z};
}

std::optional<std::vector<Vec3>> NavQuery::FindPath(const NavMesh& mesh, Vec3 from, Vec3 to, int maxExpand)
{
    const int start = CellAt(mesh, from), goal = CellAt(mesh, to);
    if (start < 0 || goal < 0)
        return std::nullopt;
    if (start == goal || CanWalk(mesh, from, to))
        return std::vector<Vec3>{to};

    // What the search has touched, by cell: a search is bounded by its budget, never by the mesh, so it keeps
    // only the cells it reached (at most three a step), in a table of its own made once, without a node or an
    // allocation for each.
    struct Node {
        int Cell = -1;
        float Cost = Infinity;
        int From = -1;
        float Guess = -1;
        bool Open = false;
    };
    const size_t reach = static_cast<size_t>(std::clamp(maxExpand, 0, mesh.CellCount())) * 3 + 1;
    size_t slots = 16;
    while (slots < reach + reach / 2)
        slots *= 2;
    std::vector<Node> table(slots);
    const auto node = [&](int cell) -> Node& {
        // Open addressing: the cell ids are spread by a multiplicative hash and probed one after another.
        for (size_t at = (static_cast<uint32_t>(cell) * 2654435761u) & (slots - 1);; at = (at + 1) & (slots - 1)) {
            Node& slot = table[at];
            if (slot.Cell == cell)
                return slot;
            if (slot.Cell < 0) {
                slot.Cell = cell;
                return slot;
            }
        }
    };
    const Vec3 goalCentre = Centre(mesh, goal);
    const auto heuristic = [&](Node& entry, int cell) {
        if (entry.Guess < 0)
            entry.Guess = Distance3(Centre(mesh, cell), goalCentre);
        return entry.Guess;
    };
    // The cheapest guess first, the lower cell on a tie. A cell whose cost falls is pushed again; the entry it
    // leaves behind no longer matches the cell's guess and is passed over when it comes up.
    using Entry = std::pair<float, int>;
    std::vector<Entry> open;
    open.reserve(reach);
    const auto push = [&](float guess, int cell) {
        open.emplace_back(guess, cell);
        std::push_heap(open.begin(), open.end(), std::greater<>());
    };
    Node& first = node(start);
    first.Cost = 0;
    first.Open = true;
    push(0.0f, start);

    bool reached = false;
    for (int taken = 0; taken < std::max(0, maxExpand) && !open.empty();) {
        std::pop_heap(open.begin(), open.end(), std::greater<>());
        const auto [guess, cell] = open.back();
        open.pop_back();
        Node& current = node(cell);
        if (!current.Open || guess != (cell == start ? 0.0f : current.Cost + current.Guess))
            continue;
        current.Open = false;
        ++taken;
        if (cell == goal) {
            reached = true;
            break;
        }
        const Vec3 centre = Centre(mesh, cell);
        const float here = current.Cost;
        for (int k = 0; k < 3; ++k) {
            const int next = mesh.CellLinks[Slot(cell, k)];
            if (next < 0)
                continue;
            Node& entry = node(next);
            const float g = here + Distance3(centre, Centre(mesh, next));
            if (entry.Cost != Infinity && g >= entry.Cost)
                continue;
            entry.Cost = g;
            entry.From = cell;
            entry.Open = true;
            push(g + heuristic(entry, next), next);
        }
    }
    if (!reached)
        return std::nullopt;

    std::vector<int> chain;
    for (int cell = goal; cell >= 0; cell = node(cell).From)
        chain.push_back(cell);
    std::reverse(chain.begin(), chain.end());

    // Each crossing sits at its edge's middle, drawn toward the line between the two centres so that the path
    // keeps off the walls' corners.
    std::vector<Vec3> raw{from};
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        const int a = chain[i], b = chain[i + 1];
        for (int k = 0; k < 3; ++k) {
            if (mesh.CellLinks[Slot(a, k)] != b)
                continue;
            const Vec3 m = (Corner(mesh, a, k) + Corner(mesh, a, (k + 1) % 3)) * 0.5f;
            const Vec3 c = (Centre(mesh, a) + Centre(mesh, b)) * 0.5f;
            Vec2 d{c.x - m.x, c.z - m.z};
            Vec2 crossing{m.x, m.z};
            const float lengthSq = d.x * d.x + d.y * d.y;
            if (lengthSq > 1e-6f) {
                const float length = std::sqrt(lengthSq);
                const Vec2 unit = length <= 1e-5f ? Vec2(0) : d / length;
                crossing += unit * std::min(0.35f * length, 2.5f);
            }
            const Vec3 point{crossing.x, 0, crossing.y};
            raw.push_back({point.x, HeightIn(mesh, a, point), point.z});
            break;
        }
    }
    raw.push_back(to);

    std::vector<Vec3> path;
    const size_t last = raw.size() - 1;
    for (size_t i = 0; i < last;) {
        size_t next = i + 1;
        for (size_t j = std::min(last, i + SmoothingLookAhead); j >= i + 2; --j) {
            if (CanWalk(mesh, raw[i], raw[j])) {
                next = j;
                break;
            }
        }
        path.push_back(raw[next]);
        i = next;
    }
    return path;
}

} // namespace qel
