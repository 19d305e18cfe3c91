#pragma once

#include "base/Bytes.h"
#include "base/Math.h"
#include "testbed/pack/PackKeys.h"

#include <optional>
#include <string>
#include <vector>

namespace qel::testbed {

/// One leaf of a terrain octree: position, normal and one texture set per vertex (format 0x112).
struct TerrainLeaf {
    std::vector<Vec3> Positions;
    std::vector<uint16_t> Indices;
    /// Written as a leaf version with this z word when set, else in the older form without one.
    std::optional<uint32_t> Z = 1;
    uint32_t LeafVersion = 0x10000;
};

/// One entry of a group: a texture key and its mesh, a light-map tree in place of leaves when asked.
struct TerrainEntry {
    std::string Key;
    std::vector<TerrainLeaf> Leaves;
    bool LightMap = false;
    /// The mesh's own version: 0x104 and later carry the light-map word.
    uint32_t MeshVersion = 0x104;
    /// The leaves in an octree of the oldest form (version 0x100) in place of a type-0 one.
    bool OldTree = false;
};

/// A static-mesh block of `version`; groups in the reader's order for that version.
Bytes TerrainBlock(uint32_t version, const std::vector<std::vector<TerrainEntry>>& groups);

/// A terrain file of the multi-mesh generation.
Bytes WriteMultiTerrain(uint32_t multiVersion, const std::vector<Bytes>& blocks,
                        const PackKeys::Table* table = nullptr);
/// A terrain file of the single-block generation.
Bytes WriteSingleTerrain(const Bytes& block);

} // namespace qel::testbed
