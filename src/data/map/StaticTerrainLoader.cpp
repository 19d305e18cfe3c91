#include "data/map/StaticTerrainLoader.h"

#include "base/ByteReader.h"
#include "base/Log.h"
#include "data/AssetPaths.h"
#include "data/container/CryptTablesGen.h"
#include "data/container/SerialFile.h"
#include "data/container/VariantTrial.h"
#include "data/map/WldLoader.h"
#include "platform/Files.h"

#include <array>

namespace qel {

int StaticTerrainLoader::LastSkippedLightMapTrees = 0;

namespace {

constexpr uint32_t MaxBlocks = 1000;
constexpr uint32_t MaxEntries = 100'000;
constexpr uint32_t MaxLeafCount = 500'000;
constexpr int MaxTreeDepth = 512;
/// A map version without any terrain file, and the version assumed for a terrain file without its map.
constexpr uint32_t FirstWithTerrain = 0x109;
constexpr uint32_t FirstMulti = 0x120;
constexpr uint32_t AssumedVersion = 0x113;

constexpr uint32_t FvfPosition = 0x002, FvfNormal = 0x010, FvfDiffuse = 0x040, FvfSpecular = 0x080;

struct Context {
    std::string Key;
    bool SoftAlpha = false;
    std::vector<XMesh>& Meshes;
};

std::vector<std::string_view> GroupOrder(uint32_t version)
{
    using T = StaticTerrainLoader;
    switch (version) {
    case 0x100:
    case 0x101:
        return {T::GMesh, T::GAlpha, T::GSoft};
    case 0x102:
        return {T::GMesh, T::GAlpha, T::GSoft, T::GSoft01, T::GSoft02};
    case 0x103:
    case 0x104:
    case 0x105:
    case 0x200:
        return {T::GMesh, T::GSoft, T::GSoft01, T::GSoft02, T::GAlpha};
    default:
        return {};
    }
}

void CheckDepth(int depth)
{
    if (depth > MaxTreeDepth)
        throw InvalidData("terrain octree nested deeper than {}", MaxTreeDepth);
}

/// A leaf: its vertices and faces become one mesh.
void DynamicLoad(SerialFile& file, const Context& context)
{
    if (file.ReadBool32()) {
        const uint32_t x = file.ReadU32();
        uint32_t fvf = x;
        uint32_t vertCount = 0, faceCount = 0;
        std::optional<uint32_t> z;
        if (x >= 0x10000) {
            if (x != 0x10000 && x != 0x10001 && x != 0x10100)
                throw InvalidData("Unsupported OBJOCTreeOrig leaf version 0x{:X} for '{}' (the client rejects it too)",
                                  x, context.Key);
            fvf = file.ReadU32();
            vertCount = file.ReadU32();
            faceCount = file.ReadU32();
            z = file.ReadU32();
        } else {
            vertCount = file.ReadU32();
            faceCount = file.ReadU32();
        }
        const int32_t vertSize = StaticTerrainLoader::FvfVertexSize(fvf);
        if (vertSize < 12 || vertCount > MaxLeafCount || faceCount > MaxLeafCount)
            throw InvalidData("implausible terrain leaf: fvf=0x{:X} vertSize={} vertCount={} faceCount={}", fvf,
                              vertSize, vertCount, faceCount);
        const Bytes vertices = file.ReadBuffer(int64_t{vertCount} * vertSize);
        const Bytes indices = file.ReadBuffer(int64_t{faceCount} * 6);
        if (z == 0u)
            file.Skip(int64_t{vertCount} * 16);
        context.Meshes.push_back(StaticTerrainLoader::BuildMesh(fvf, vertSize, vertCount, faceCount, vertices, indices,
                                                                context.Key, context.SoftAlpha));
    }
    if (file.ReadBool32())
        WldLoader::SkipAabbNode(file);
}

void LoadOctreeOld(SerialFile& file, const Context& context, int depth)
{
    // The second child continues the loop, the first nests.
    for (; file.ReadBool32(); ++depth) {
        CheckDepth(depth);
        file.Skip(24 + 4);
        DynamicLoad(file, context);
        LoadOctreeOld(file, context, depth + 1);
    }
}

void LoadOctreeType0(SerialFile& file, const Context& context, int depth)
{
    for (; file.ReadBool32(); ++depth) {
        CheckDepth(depth);
        const uint32_t version = file.ReadU32();
        const uint32_t size = file.ReadU32();
        if ((version >= 0x100 && version <= 0x102) || version == 0x200) {
            file.Skip(24 + 4);
            DynamicLoad(file, context);
            if (version <= 0x102) {
                if (version == 0x102)
                    file.Skip(4);
                if (file.ReadBool32())
                    file.Skip(int64_t{file.ReadU32()} * 8);
            }
        } else {
            file.Skip(size);
        }
        LoadOctreeType0(file, context, depth + 1);
    }
}

void LoadAabbOctreeOrig(SerialFile& file, const Context& context)
{
    const uint32_t version = file.ReadU32();
    const uint32_t size = file.ReadU32();
    if (version != 0x100 && version != 0x101 && version != 0x200) {
        file.Skip(size);
        return;
    }
    file.Skip(24);
    // A flag for the tree, then the root node with a present flag of its own.
    if (!file.ReadBool32())
        return;
    if (version == 0x100)
        LoadOctreeOld(file, context, 0);
    else
        LoadOctreeType0(file, context, 0);
}

void LoadSingleTexMesh(SerialFile& file, std::string key, bool softAlpha, std::vector<XMesh>& meshes)
{
    const uint32_t version = file.ReadU32();
    const uint32_t headerSize = file.ReadU32();
    const int64_t headerStart = file.Tell();
    if (version == 0x101) {
        file.Skip(4);
        key = file.ReadString();
    } else if (version == 0x100 || (version >= 0x102 && version <= 0x200)) {
        key = file.ReadString();
    }
    file.SetOffset(headerStart + headerSize);
    if (!file.ReadBool32())
        return;
    if (version >= 0x104 && file.ReadU32() != 0) {
        file.Skip(4);
        file.Skip(file.ReadU32());
        ++StaticTerrainLoader::LastSkippedLightMapTrees;
        return;
    }
    LoadAabbOctreeOrig(file, Context{std::move(key), softAlpha, meshes});
}

} // namespace

int32_t StaticTerrainLoader::FvfVertexSize(uint32_t fvf)
{
    int32_t size = 0;
    if (fvf & FvfPosition)
        size += 12;
    if (fvf & FvfNormal)
        size += 12;
    if (fvf & FvfDiffuse)
        size += 4;
    if (fvf & FvfSpecular)
        size += 4;
    return size + 8 * static_cast<int32_t>(fvf >> 8 & 0xF);
}

XMesh StaticTerrainLoader::BuildMesh(uint32_t fvf, int32_t vertSize, uint32_t vertCount, uint32_t faceCount,
                                     ByteSpan rawVerts, ByteSpan rawIdx, const std::string& key, bool softAlpha)
{
    const ByteReader verts(rawVerts);
    const ByteReader idx(rawIdx);
    XMesh mesh;
    mesh.Name = key;
    mesh.FrameName = key;
    const int64_t uvAt = 12 + (fvf & FvfNormal ? 12 : 0) + (fvf & FvfDiffuse ? 4 : 0) + (fvf & FvfSpecular ? 4 : 0);
    const bool hasUv = (fvf & 0xF00) != 0;
    for (uint32_t i = 0; i < vertCount; ++i) {
        const int64_t at = int64_t{i} * vertSize;
        mesh.Vertices.push_back(verts.V3At(at));
        mesh.Normals.push_back(fvf & FvfNormal ? verts.V3At(at + 12) : Vec3(0, 1, 0));
        mesh.UVs.push_back(hasUv ? Vec2(verts.F32At(at + uvAt), 1 - verts.F32At(at + uvAt + 4)) : Vec2(0));
    }
    for (uint32_t i = 0; i < faceCount * 3; ++i) {
        const uint16_t index = idx.U16At(2 * int64_t{i});
        if (index >= vertCount)
            throw InvalidData("terrain index out of range in '{}'", key);
        mesh.Triangles.push_back(index);
    }
    mesh.FaceMaterials.assign(faceCount, 0);
    mesh.Materials.push_back({.Diffuse = {1, 1, 1, 1}, .TextureFile = key, .SoftBlend = softAlpha});
    return mesh;
}

void StaticTerrainLoader::LoadStaticMesh(SerialFile& file, std::vector<XMesh>& meshes)
{
    const uint32_t version = file.ReadU32();
    const uint32_t size = file.ReadU32();
    const std::vector<std::string_view> groups = GroupOrder(version);
    if (groups.empty()) {
        file.Skip(size);
        return;
    }
    file.Skip(24);
    if (version == 0x105 || version == 0x200)
        file.Skip(4);
    for (const std::string_view group : groups) {
        const uint32_t entries = file.ReadU32();
        if (entries > MaxEntries)
            throw InvalidData("implausible {} count {}", group, entries);
        const bool softAlpha = group.starts_with(GSoft);
        for (uint32_t i = 0; i < entries; ++i) {
            std::string key = file.ReadString();
            if (version == 0x104 || version == 0x105)
                file.Skip(4);
            LoadSingleTexMesh(file, std::move(key), softAlpha, meshes);
        }
    }
}

void StaticTerrainLoader::LoadMulti(const Path& path, std::optional<CryptTables::Table> encryptTable,
                                    std::vector<XMesh>& meshes)
{
    SerialFile file = SerialFile::Open(path);
    file.Skip(8);
    if (encryptTable)
        file.SetDecryptTable(CryptTables::Invert(*encryptTable));
    const uint32_t blocks = file.ReadU32();
    if (blocks > MaxBlocks)
        throw InvalidData("implausible static mesh count {}", blocks);
    for (uint32_t i = 0; i < blocks; ++i)
        LoadStaticMesh(file, meshes);
}

std::vector<XMesh> StaticTerrainLoader::Load(const Path& wldPath)
{
    LastSkippedLightMapTrees = 0;
    std::vector<XMesh> meshes;
    Path path = wldPath;
    path += "0";
    if (!Files::IsFile(path)) {
        // Another letter case, or a terrain file in the overlay, is found the way every data file is.
        path = AssetPaths::FindFile(path.filename().string(), {AssetPaths::Map()});
        if (path.empty())
            return meshes;
    }
    uint32_t version = AssumedVersion;
    if (Files::IsFile(wldPath)) {
        version = SerialFile::Open(wldPath).FileId();
        if (version < FirstWithTerrain)
            return meshes;
    }
    if (version < FirstMulti) {
        SerialFile file = SerialFile::Open(path);
        LoadStaticMesh(file, meshes);
    } else {
        const uint32_t multi = SerialFile::Open(path).ReadU32();
        static constexpr std::array<std::pair<uint32_t, std::string_view>, 4> Stored{
            {{0x200, "WLD2_VER_1"}, {0x201, "WLD2_VER_2"}, {0x202, "WLD2_VER_3"}, {0x203, "WLD2_VER_4"}}};
        if (multi == 0x100) {
            LoadMulti(path, std::nullopt, meshes);
        } else if (const auto stored = std::find_if(Stored.begin(), Stored.end(),
                                                    [multi](const auto& entry) { return entry.first == multi; });
                   stored != Stored.end()) {
            LoadMulti(path, CryptTablesGen::Table(stored->second), meshes);
        } else if (multi == 0x204) {
            auto outcome = TryVariants([&](CryptTables::Variant variant) -> std::optional<std::vector<XMesh>> {
                std::vector<XMesh> attempt;
                LastSkippedLightMapTrees = 0;
                LoadMulti(path, CryptTablesGen::Get2021("2021_WLD2_V1", variant), attempt);
                return attempt;
            });
            if (!outcome.Found)
                throw InvalidData("DxMultiStaticMesh 0x204 decrypt failed for {}: {}", path.string(),
                                  outcome.LastError);
            meshes = std::move(*outcome.Found);
        } else {
            throw InvalidData("Unsupported DxMultiStaticMesh version 0x{:X} in {}", multi, path.string());
        }
    }
    Log::Info("[TERRAIN] {} wldVer=0x{:X} meshes={} skippedLightMap={}", path.filename().string(), version,
              meshes.size(), LastSkippedLightMapTrees);
    return meshes;
}

} // namespace qel
