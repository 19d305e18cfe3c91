#pragma once

#include "base/ByteWriter.h"
#include "base/Color.h"
#include "base/Math.h"
#include "testbed/pack/PackKeys.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qel::testbed {

/// A row-vector matrix as the PC files store it.
using DxMatrix = std::array<float, 16>;
constexpr DxMatrix DxIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
DxMatrix DxTranslation(Vec3 offset);

struct WldMesh {
    std::string Name;
    std::vector<Vec3> Positions;
    std::vector<Vec3> Normals;
    /// As stored, before the reader flips v.
    std::vector<Vec2> Uvs;
    std::vector<uint16_t> Indices;
    std::vector<Color> Diffuse;
    /// When set, one a material.
    std::vector<std::string> Textures;
    struct Range {
        uint32_t Attribute, FaceStart, FaceCount;
    };
    std::vector<Range> Ranges;
    /// Levels of a one-sided bounding-box tree after the geometry.
    int BoxTreeDepth = 0;
};

/// A frame; frames in one list are siblings.
struct WldFrame {
    std::string Name;
    DxMatrix Matrix = DxIdentity;
    std::vector<WldMesh> Meshes;
    std::vector<WldFrame> Children;
};

struct WldPlaced {
    std::string File, Frame;
    DxMatrix Matrix = DxIdentity;
};

struct WldNav {
    std::vector<Vec3> Vertices;
    std::vector<std::array<uint32_t, 3>> Cells;
    /// Cell ids are their positions; -1 is a wall.
    std::vector<std::array<int32_t, 3>> Links;
};

struct WldFile {
    uint32_t Version = 0x206;
    uint32_t MapId = 0;
    std::string Name;
    /// The frames of the octree's root node.
    std::vector<WldFrame> Frames;
    /// Versions 0x108 to 0x114: the frames of the one node of the animation chain, whose DirectX animation holds
    /// another; no chain when empty.
    std::vector<WldFrame> AnimatedFrames;
    std::vector<WldPlaced> Placed;
    std::optional<WldNav> Nav;
    /// Versions 0x200 and later: a navigation mesh at the tail's end rather than behind its mark.
    std::optional<WldNav> TailNav;
    /// The fog block's bytes from its skip length on, and the gate list's bytes.
    std::optional<Bytes> Fog;
    std::optional<Bytes> Gates;
    /// Entries of each tail list, each from WldRiverEntry and the like; missing lists are empty.
    std::vector<std::vector<Bytes>> Lists;
    /// Bytes placed behind everything, where scans find names and records.
    Bytes Trailer;
    uint32_t MarkVersion = 0x101;
    /// Substitution in the writing direction, for the body.
    const PackKeys::Table* Table = nullptr;
};

Bytes WriteWld(const WldFile& file);

/// The navigation section, presence flag first.
Bytes WldNavSection(const WldNav& nav);

/// One water node of a river: its vertices and its triangles' corners.
struct WldWaterNode {
    std::vector<Vec3> Vertices;
    std::vector<uint16_t> Indices;
};
/// A tail entry of a river (version 0x107) whose properties hold distinct values in every field, over a tree of
/// `nodes`.
Bytes WldRiverEntry(const std::vector<WldWaterNode>& nodes, uint32_t version = 0x107);
/// The same whose one water node holds these vertices and triangles.
Bytes WldRiverEntry(const std::vector<Vec3>& vertices, const std::vector<uint16_t>& indices, uint32_t version = 0x107);
/// A tail entry of tiling (version 0x101): one material of this texture with these triangles' corners.
Bytes WldTilingEntry(std::string_view texture, const std::vector<Vec3>& corners, uint32_t colorArgb = 0xFF204060);
/// A tail entry of any other type, skipped through its block.
Bytes WldOtherEntry(uint32_t type, uint32_t blockSize);

} // namespace qel::testbed
