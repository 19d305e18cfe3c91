#pragma once

#include "base/Math.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qel {

class SerialFile;

/// The walkable surface of a map: triangles ("cells") that know their neighbour across each edge.
/// Scene coordinates, y up; the grid and the walking tests work in the x-z plane.
class NavMesh {
public:
    /// Squares of the lookup grid, in units.
    static constexpr float GridSize = 64;

    std::vector<Vec3> Vertices;
    /// The corners of cell c are entries 3c, 3c + 1 and 3c + 2.
    std::vector<int32_t> CellVerts;
    /// Entry 3c + k is the cell across edge k (corner k to corner k + 1), or -1 for a wall.
    std::vector<int32_t> CellLinks;
    /// Grid key to the cells whose box touches that square, in increasing order.
    std::unordered_map<int64_t, std::vector<int32_t>> Grid;

    int CellCount() const { return static_cast<int>(CellVerts.size() / 3); }

    /// The section of a map file at the reader's offset (its presence flag already read). Throws InvalidData;
    /// never gives a partial mesh.
    static NavMesh Read(SerialFile& file);

    /// More than two vertices, all finite and within 200000 units, spanning more than 10 units in x and in z.
    /// Keeps a mesh read through the wrong cipher out of the map.
    bool LooksSane() const;

    static int32_t Square(float coordinate) { return FloorToInt<int32_t>(coordinate / GridSize); }
    static int64_t GridKey(int32_t gx, int32_t gz)
    {
        return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(gx)) << 32 | static_cast<uint32_t>(gz));
    }

private:
    void BuildGrid();
};

} // namespace qel
