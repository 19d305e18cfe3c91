#pragma once

#include "data/map/WldData.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel {

class Material;
class SceneObject;
class Shader;
class Texture;

/// The map's ground decals: textured, vertex-coloured, blended triangles laid 0.05 units over the ground, one
/// object per texture. They have no collider. Textures and materials are kept for the process. Main thread only.
class GroundTiles {
public:
    /// "GroundTiles" under `parent` with a child per tile whose texture is found; nothing for an empty list.
    static void Build(const std::vector<WldTile>& tiles, SceneObject& parent);
    /// By name, letter case ignored; a miss is kept as none.
    static std::shared_ptr<Texture> FindTexture(const std::string& name);
    static std::shared_ptr<Material> MaterialFor(const std::shared_ptr<Texture>& texture);
    /// Drops the textures and materials kept so far.
    static void ForgetCaches();
};

} // namespace qel
