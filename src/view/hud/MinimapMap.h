#pragma once

#include "base/Geometry.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace qel {

class Texture;

/// A level's minimap picture and the world rectangle that it covers, read from the level's minimap descriptor
/// (MinimapDescriptor), with the mapping between world points (x, z on the ground) and the picture's texture
/// coordinates (u right, v up, from its bottom-left corner). Never changed after reading. Main thread only.
class MinimapMap {
public:
    std::shared_ptr<Texture> Picture;
    /// The picture's size in pixels as the mapping sees it; at least 1.
    float TexW = 1;
    float TexH = 1;
    /// The world extent along x and z; at least 1.
    float SizeX = 1;
    float SizeY = 1;
    /// The world x of the picture's left edge and the world z of its bottom edge.
    float StartX = 0;
    float StartY = 0;

    /// The map of a level, read once per level file name (in any letter case) for the process; none for a level
    /// without a usable descriptor or picture, which is remembered too. A read that fails is logged.
    static std::shared_ptr<const MinimapMap> Load(std::string_view levelFile);
    /// The uncached read; none when something is missing. Throws when a file cannot be read.
    static std::shared_ptr<const MinimapMap> Read(std::string_view levelFile);
    /// Tokens 1..n as finite floats; none when there are fewer or one does not parse.
    static std::optional<std::vector<float>> Floats(std::span<const std::string_view> tokens, size_t n);

    Vec2 WorldToUv(float x, float z) const;
    Vec2 UvToWorld(float u, float v) const;
    /// The side of the minimap's square view in picture pixels: a quarter of the smaller side, at least 64,
    /// at most that side.
    float ViewPixels() const;
    /// The view square centred on a world point, in texture coordinates; not clamped to the picture.
    Rect ViewRect(float x, float z) const;
    /// Half the view's side in world units.
    float WorldRange() const;
};

} // namespace qel
