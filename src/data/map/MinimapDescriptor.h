#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

/// A level's ".mmp" minimap descriptor, found beside the level's map file: the picture's file name and the world
/// rectangle that it covers.
///
/// The descriptor is text, one directive a line: "MINIMAPNAME file", "MAPSIZE_X size origin", "MAPSIZE_Y size
/// origin" (along z) and the optional "TEXTURE_SIZE width height"; tokens are split at spaces, tabs and commas,
/// lines starting with "//" are skipped, and the last occurrence of a directive decides.
struct MinimapDescriptor {
    std::string Picture;
    /// The world extent along x and z, as written.
    float SizeX = 0;
    float SizeY = 0;
    /// The world x of the picture's left edge and the world z of its bottom edge.
    float StartX = 0;
    float StartY = 0;
    /// The picture's size in pixels when the descriptor gives it.
    std::optional<std::vector<float>> TextureSize;

    /// The descriptor of a level, read once per level file name (in any letter case) for the process; none for a
    /// level without a complete descriptor, which is remembered too. A read that fails is logged.
    static std::shared_ptr<const MinimapDescriptor> Load(std::string_view levelFile);
    /// The uncached read; none when the file is missing or lacks the name or a size. Throws when it cannot be read.
    static std::optional<MinimapDescriptor> Read(std::string_view levelFile);
    /// Tokens 1..n as finite floats; none when there are fewer or one does not parse.
    static std::optional<std::vector<float>> Floats(std::span<const std::string_view> tokens, size_t n);
};

} // namespace qel
