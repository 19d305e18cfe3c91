#pragma once

#include "base/Bytes.h"
#include "base/Math.h"

#include <string>
#include <vector>

namespace qel::testbed {

/// A mesh for the text form of the DirectX mesh files: points, UVs (bottom left), triangles, one texture, and
/// one bone a point when skinned.
struct MeshSpec {
    std::string Name;
    std::vector<Vec3> Points;
    std::vector<Vec2> Uvs;
    std::vector<uint32_t> Triangles;
    std::string Texture;
    /// Per point; empty for a rigid mesh.
    std::vector<int> Bone;
};

/// A frame of a skeleton or a mesh file: a name (empty for a pivot frame), its parent's index, its matrix.
struct FrameSpec {
    std::string Name;
    int Parent = -1;
    Mat4 Local{1};
};

/// Writes text mesh files: a frame tree, and meshes in the frame of the index given (-1: at the top). Skin
/// offsets take each bone's inverse world matrix, so the points lie in the model's space.
class MeshText {
public:
    static Bytes Write(const std::vector<FrameSpec>& frames, const std::vector<std::pair<int, MeshSpec>>& meshes);
};

} // namespace qel::testbed
