#pragma once

#include "data/mesh/XMesh.h"

#include <memory>
#include <span>
#include <vector>

namespace qel {

class Mesh;

/// Makes the drawable mesh of a file mesh: 32-bit indices above 65,535 points, normals and the first UV set only
/// when they number as many as the points, one sub-mesh a triangle list, normals computed when the file has no
/// list of them at all, and the bounds.
std::shared_ptr<Mesh> UploadXMesh(const XMesh& xmesh, std::span<const std::vector<uint32_t>> subMeshes);

} // namespace qel
