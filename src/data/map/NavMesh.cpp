#include "data/map/NavMesh.h"

#include "data/container/SerialFile.h"

namespace qel {

namespace {

constexpr uint32_t MaxVertices = 2'000'000;
constexpr uint32_t MaxCells = 4'000'000;
constexpr int64_t CellRecordSize = 188;
constexpr float Farthest = 200'000;
constexpr float SmallestSpan = 10;
/// A cell 16384 units square; real cells are a few units across.
constexpr int64_t MostSquaresPerCell = 256 * 256;

} // namespace

NavMesh NavMesh::Read(SerialFile& file)
{
    NavMesh mesh;
    const uint32_t vertexCount = file.ReadU32();
    if (vertexCount < 1 || vertexCount > MaxVertices)
        throw InvalidData("navmesh vertex count {}", vertexCount);
    if (!file.Holds(vertexCount, 12))
        throw InvalidData("navmesh vertices past end ({} of them)", vertexCount);
    mesh.Vertices.resize(vertexCount);
    for (Vec3& vertex : mesh.Vertices)
        vertex = file.ReadV3();

    const uint32_t cellCount = file.ReadU32();
    if (cellCount < 1 || cellCount > MaxCells)
        throw InvalidData("navmesh cell count {}", cellCount);
    if (!file.Holds(cellCount, CellRecordSize))
        throw InvalidData("navmesh cells past end ({} of them)", cellCount);
    std::vector<uint32_t> ids(cellCount);
    mesh.CellVerts.resize(3 * size_t{cellCount});
    for (uint32_t c = 0; c < cellCount; ++c) {
        ids[c] = file.ReadU32();
        for (int k = 0; k < 3; ++k) {
            const uint32_t vertex = file.ReadU32();
            if (vertex >= vertexCount)
                throw InvalidData("navmesh cell {} vertex {} of {}", c, vertex, vertexCount);
            mesh.CellVerts[3 * c + k] = static_cast<int32_t>(vertex);
        }
        file.Skip(CellRecordSize - 16);
    }

    // Links name cells by id; a later record of an id wins, and an id that no record has is a wall.
    std::unordered_map<uint32_t, int32_t> positionOf;
    for (uint32_t c = 0; c < cellCount; ++c)
        positionOf[ids[c]] = static_cast<int32_t>(c);
    std::vector<int64_t> linkIds(3 * size_t{cellCount}, -1);
    for (int64_t& link : linkIds)
        if (file.ReadU32() != 0)
            link = file.ReadU32();
    mesh.CellLinks.resize(linkIds.size());
    for (size_t i = 0; i < linkIds.size(); ++i) {
        const auto found = linkIds[i] < 0 ? positionOf.end() : positionOf.find(static_cast<uint32_t>(linkIds[i]));
        mesh.CellLinks[i] = found == positionOf.end() ? -1 : found->second;
    }
    mesh.BuildGrid();
    return mesh;
}

void NavMesh::BuildGrid()
{
    for (int32_t c = 0; c < CellCount(); ++c) {
        Vec3 low{Infinity}, high{-Infinity};
        for (int k = 0; k < 3; ++k) {
            const Vec3 corner = Vertices[static_cast<size_t>(CellVerts[3 * c + k])];
            low = glm::min(low, corner);
            high = glm::max(high, corner);
        }
        // A wrong cipher makes cells of any size; those beyond the sane range, or wider than any real cell, would
        // fill the grid with squares and are left out of it. Such a mesh fails LooksSane anyway.
        if (!IsFinite(low) || !IsFinite(high) || std::abs(low.x) > Farthest || std::abs(high.x) > Farthest ||
            std::abs(low.z) > Farthest || std::abs(high.z) > Farthest)
            continue;
        const int64_t across = int64_t{Square(high.x)} - Square(low.x) + 1;
        const int64_t down = int64_t{Square(high.z)} - Square(low.z) + 1;
        if (across * down > MostSquaresPerCell)
            continue;
        for (int32_t gx = Square(low.x); gx <= Square(high.x); ++gx)
            for (int32_t gz = Square(low.z); gz <= Square(high.z); ++gz)
                Grid[GridKey(gx, gz)].push_back(c);
    }
}

bool NavMesh::LooksSane() const
{
    if (Vertices.size() <= 2)
        return false;
    Vec3 low{Infinity}, high{-Infinity};
    for (const Vec3& v : Vertices) {
        for (int axis = 0; axis < 3; ++axis)
            if (!std::isfinite(v[axis]) || std::abs(v[axis]) > Farthest)
                return false;
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    return high.x - low.x > SmallestSpan && high.z - low.z > SmallestSpan;
}

} // namespace qel
