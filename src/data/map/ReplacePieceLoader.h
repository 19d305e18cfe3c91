#pragma once

#include "data/mesh/XMesh.h"
#include "platform/Folders.h"

#include <string>
#include <vector>

namespace qel {

/// The geometry of one kind of placed map object.
struct ReplacePieceData {
    /// The frame tree's, the animation chain's and the static block's meshes, in file order.
    std::vector<XMesh> Meshes;
    std::string SourcePath;
};

/// Reads piece files, which reuse the map readers' frame, animation-chain and static-mesh blocks.
class ReplacePieceLoader {
public:
    /// Throws InvalidData for a file that ends early or holds a broken block.
    static ReplacePieceData Load(const Path& path);
};

} // namespace qel
