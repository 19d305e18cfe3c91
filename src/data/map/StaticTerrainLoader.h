#pragma once

#include "data/container/CryptTables.h"
#include "data/mesh/XMesh.h"
#include "platform/Folders.h"

#include <optional>
#include <string>
#include <vector>

namespace qel {

class SerialFile;

/// Reads the ground of a map from its companion terrain file (the map's path with "0" appended): one mesh per
/// octree leaf, with a single material named by the leaf's texture key.
class StaticTerrainLoader {
public:
    static constexpr std::string_view GMesh = "mapMesh", GAlpha = "mapMeshALPHA", GSoft = "mapMeshSOFTALPHA",
                                      GSoft01 = "mapMeshSOFTALPHA01", GSoft02 = "mapMeshSOFTALPHA02";

    /// Light-map trees skipped by the last Load. Main thread only.
    static int LastSkippedLightMapTrees;

    /// The terrain of a map file. Empty when the map predates terrain files or has none. Throws InvalidData.
    static std::vector<XMesh> Load(const Path& wldPath);
    static void LoadMulti(const Path& path, std::optional<CryptTables::Table> encryptTable, std::vector<XMesh>& meshes);
    /// One static-mesh block at the reader's offset.
    static void LoadStaticMesh(SerialFile& file, std::vector<XMesh>& meshes);

    /// Bytes of a vertex of that flexible vertex format.
    static int32_t FvfVertexSize(uint32_t fvf);
    /// Throws InvalidData for an index beyond the vertices.
    static XMesh BuildMesh(uint32_t fvf, int32_t vertSize, uint32_t vertCount, uint32_t faceCount, ByteSpan rawVerts,
                           ByteSpan rawIdx, const std::string& key, bool softAlpha);
};

} // namespace qel
