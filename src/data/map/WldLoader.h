#pragma once

#include "base/Bytes.h"
#include "data/container/CryptTables.h"
#include "data/map/WldData.h"
#include "platform/Folders.h"

#include <optional>
#include <vector>

namespace qel {

class SerialFile;

/// Reads map files (`.wld`): the octree's meshes, the placed objects, the navigation mesh, fog, music, gates,
/// land effects, rivers and ground tiles. Everything else is walked only to stay in step.
///
/// Blocks that the body reaches by marks or by scanning, and the tail, absorb their own errors, so a damaged one
/// costs only itself. Errors of the body end the attempt with that table; Load tries the next.
class WldLoader {
public:
    /// The newest version read.
    static constexpr uint32_t Version = 0x206;
    static constexpr uint32_t EffectRiver = 0x2006, EffectTiling = 0x2014, EffectRainPoint = 0x3005;
    static constexpr int DxAnimScaleKeySize = 16, DxAnimRotateKeySize = 20, DxAnimPositionKeySize = 16,
                         DxAnimMatrixKeySize = 80;

    /// Throws InvalidData for an unsupported version, or when no candidate table gives a plausible map.
    static WldData Load(const Path& path);

    static bool IsSupported(uint32_t version);
    static bool HasAnimManChain(uint32_t version) { return version >= 0x108 && version <= 0x114; }
    static bool HasBasicBlock(uint32_t version) { return version > 0x201; }
    /// The stored table of the version, none below 0x200.
    static std::optional<CryptTables::Table> LegacyTable(uint32_t version);
    /// The candidates in the order Load tries them; none reads the body as stored.
    static std::vector<std::optional<CryptTables::Table>> DecryptTables(uint32_t version);

    /// One candidate's body. Throws InvalidData.
    static WldData ParseBody(SerialFile& file, const Path& path, uint32_t version);
    /// The first plausibility test of a candidate: a printable name or none, and no mesh of a million vertices.
    static bool LooksSane(const WldData& wld);
    /// Logs the map read and gives it back.
    static WldData Loaded(WldData wld, const Path& path, uint32_t version);
    static std::string ReadFixedString(SerialFile& file, int32_t length);

    // Side blocks, found by marks and by scanning; each catches its own errors.
    static std::shared_ptr<NavMesh> ReadNav(SerialFile& file, uint32_t mark, const Path& path);
    static std::optional<WldFog> ReadFog(SerialFile& file, uint32_t mark);
    static std::optional<std::string> ReadBgm(SerialFile& file);
    static std::optional<std::vector<LandGate>> ReadGates(SerialFile& file, uint32_t mark);
    static void ReadLandEffects(SerialFile& file, WldData& wld);
    /// Up to the first NUL, at most `max` bytes and never past the end, trimmed.
    static std::string FixedString(ByteSpan bytes, int64_t offset, int64_t max);

    // The octree, its frames and meshes, and the animation chain. They throw; nesting is capped.
    static void LoadOctreeNode(SerialFile& file, std::vector<XMesh>& meshes);
    static void LoadFrame(SerialFile& file, std::vector<XMesh>& meshes);
    static std::vector<XMesh> LoadMeshList(SerialFile& file, const Mat4& frame, const std::string& frameName);
    static XMesh LoadOneMesh(SerialFile& file, const Mat4& xform, const std::string& frameName);
    static XMesh LoadOctreeMesh(SerialFile& file, const Mat4& xform, const std::string& meshName,
                                const std::string& frameName);
    static void SkipAabbNode(SerialFile& file);
    static void SkipFrameEffect(SerialFile& file, const std::string& frameName);
    static void LoadOptionalAnimationMan(SerialFile& file, std::vector<XMesh>& meshes);
    static void LoadAnimationManNode(SerialFile& file, std::vector<XMesh>& meshes);
    static void SkipDxAnimation(SerialFile& file);
    static std::vector<float> ReadFloats(SerialFile& file, int32_t n);

    // The tail's effect lists.
    static void ReadTail(SerialFile& file, WldData& wld, uint32_t version);
    static std::optional<WldRiver> ReadListEffect(SerialFile& file, std::vector<WldTile>& tiles);
    static void ReadTiling(SerialFile& file, uint32_t version, std::vector<WldTile>& tiles);
    static void ReadTilingFaces(ByteSpan bytes, std::vector<WldTile>& tiles);
    static void SkipRainPoint(SerialFile& file, uint32_t version, ByteSpan properties);
    static Bytes Block(SerialFile& file);
    static Bytes Block(SerialFile& file, uint32_t size);
    static std::optional<WldRiver> ReadRiver(uint32_t version, ByteSpan properties, ByteSpan data);
    static void ReadWaterNode(ByteSpan data, int64_t& at, WldRiver& river, int depth);
};

} // namespace qel
