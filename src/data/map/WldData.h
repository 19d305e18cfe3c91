#pragma once

#include "base/Color.h"
#include "base/Math.h"
#include "data/gate/LandGate.h"
#include "data/map/NavMesh.h"
#include "data/mesh/XMesh.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {

/// A piece file placed in the map.
struct PlacedObject {
    /// The piece file, "" when absent.
    std::string FileName;
    /// A frame inside that piece, "" when absent.
    std::string FrameName;
    Mat4 Transform{1};
};

struct WldFog {
    bool Enabled = false;
    /// The range is fixed.
    bool StaticRange = false;
    /// The newer range semantics.
    bool NewRange = false;
    /// Distances in units.
    float Start = 700;
    float End = 1600;
    qel::Color Color{0.5f, 0.5f, 0.5f, 1};
    qel::Color Day{0.5f, 0.5f, 0.5f, 1};
    qel::Color Night{0, 0, 0, 1};
    bool Sky = false;
    bool Clouds = false;
};

/// An effect group standing in the map.
struct WldLandEffect {
    /// The effect-group file, ending ".egp".
    std::string Egp;
    /// The effect's label.
    std::string Name;
    Mat4 World{1};
};

/// A water surface.
struct WldRiver {
    std::vector<Vec3> Vertices;
    /// A triangle list into Vertices; every index is below their count.
    std::vector<int32_t> Indices;
    qel::Color Color{0.4f, 0.6f, 0.8f, 1};
    qel::Color DarkColor{0.2f, 0.3f, 0.4f, 1};
    /// 0.65 for rivers read from a file.
    float Alpha = 0.6f;
    /// Flow of the surface texture, and the scales of the two layers.
    float Vel = 0.02f;
    float Scale = 0.01f;
    float DarkScale = 0.01f;
    Vec2 DarkVel{};
    std::string TexDark;
    std::string TexFlash;
};

/// Textured, coloured ground triangles: three entries of each list a triangle.
struct WldTile {
    std::string Texture;
    std::vector<Vec3> Positions;
    std::vector<Vec2> Uvs;
    std::vector<Color32> Colors;
};

/// A parsed map file.
struct WldData {
    uint32_t MapId = 0;
    std::string MapName;
    /// The octree's meshes in file order, in map space.
    std::vector<XMesh> Meshes;
    std::vector<PlacedObject> PlacedObjects;
    std::string SourcePath;
    std::shared_ptr<NavMesh> Nav;
    std::vector<WldRiver> Rivers;
    std::vector<WldTile> Tiles;
    std::optional<WldFog> Fog;
    /// The file name of the map's music.
    std::optional<std::string> Bgm;
    /// None when the gate block is missing or malformed; empty for a well-formed empty list.
    std::optional<std::vector<LandGate>> Gates;
    std::vector<WldLandEffect> LandEffects;

    // For the callers' logs; nothing depends on them.
    int64_t NaviMark = 0;
    /// File offsets just behind the octree, and behind what was read last.
    int64_t OctreeEnd = 0;
    int64_t ReadEnd = 0;
    int64_t FileLength = 0;
    bool TailRead = false;
    std::optional<std::string> TailError;
};

} // namespace qel
