/*
 * Walks the effect lists at the end of a map file and takes rivers, tiled surfaces and, in later
 * versions, a navigation mesh from them. ReadTail drives the walk and ReadListEffect reads one
 * entry; entries it has no use for are still read to their exact end, since the next entry starts
 * there. Properties and blocks are copied out of the file first, so a fault inside a river or a
 * tiling does not disturb the file position. A fault in the walk itself ends it, and the file goes
 * back to where the tail began.
 */
#include "base/ByteReader.h"
#include "base/Log.h"
#include "data/container/SerialFile.h"
#include "data/map/WldLoader.h"

namespace qel {

namespace {

// Limits for counts read from the file. A larger count throws, so a walk that has lost its place
// stops before it loops or allocates on a nonsense number.
constexpr uint32_t MaxListEntries = 10'000;
constexpr int32_t MaxEntryName = 4096;
constexpr uint32_t MaxType = 0x4000;
constexpr uint32_t MaxProperties = 1'000'000;
constexpr uint32_t MaxTileMaterials = 4096;
// A material's header: 4 bytes passed over, a 255-byte texture name and a 4-byte face count. Three
// corners of 36 bytes follow for each face.
constexpr int64_t TileHeader = 263;
constexpr int64_t TileFace = 3 * 36;
constexpr int32_t MaxRainCount = 100'000;
constexpr int MaxWaterDepth = 65;

// Where the walk through the lists last was, for the error texts. Each thread has its own.
thread_local uint32_t _lastListType = 0;
thread_local uint32_t _lastListVer = 0;
thread_local std::string _lastListNote;

// The count does not rise steadily with the version: 0x114 has 4 lists, 0x115 to 0x120 have 3, and
// later versions have 4 again. The tests go upward, so their order matters.
int ListCount(uint32_t version)
{
    if (version <= 0x109)
        return 0;
    if (version == 0x110)
        return 2;
    if (version <= 0x112)
        return 3;
    if (version <= 0x114)
        return 4;
    if (version <= 0x120)
        return 3;
    return 4;
}

void SkipRainObjects(SerialFile& file, int64_t faceSize)
{
    const int32_t objects = file.ReadI32();
    if (objects > MaxRainCount)
        throw InvalidData("rain objects {}", objects);
    for (int32_t i = 0; i < objects; ++i) {
        const uint32_t faces = file.ReadU32();
        file.Skip(40);
        // Dividing what remains, instead of multiplying the count, keeps the test free of
        // overflow.
        if (faces > file.Remaining() / faceSize)
            throw InvalidData("rain faces {}", faces);
        file.Skip(int64_t{faces} * faceSize);
    }
}

} // namespace

Bytes WldLoader::Block(SerialFile& file, uint32_t size)
{
    // Tested here so that the error can name the entry type last met.
    if (file.Remaining() < size)
        throw InvalidData("effect block size {} after 0x{:X}", size, _lastListType);
    return file.ReadBuffer(size);
}

Bytes WldLoader::Block(SerialFile& file)
{
    return Block(file, file.ReadU32());
}

void WldLoader::ReadTail(SerialFile& file, WldData& wld, uint32_t version)
{
    const int64_t start = file.Tell();
    try {
        // Gathered apart from the map, so that a fault in any list leaves its rivers and tiles as
        // they were.
        std::vector<WldRiver> rivers;
        std::vector<WldTile> tiles;
        if (version >= 0x115) {
            // Read only to move the file on to the lists; the meshes are thrown away.
            std::vector<XMesh> dropped;
            LoadOptionalAnimationMan(file, dropped);
        }
        for (int list = 0; list < ListCount(version); ++list) {
            const uint32_t entries = file.ReadU32();
            if (entries > MaxListEntries)
                throw InvalidData("effect list count {}", entries);
            for (uint32_t i = 0; i < entries; ++i)
                if (auto river = ReadListEffect(file, tiles))
                    rivers.push_back(std::move(*river));
        }
        for (WldRiver& river : rivers)
            wld.Rivers.push_back(std::move(river));
        for (WldTile& tile : tiles)
            wld.Tiles.push_back(std::move(tile));
        // Set before the navmesh is tried. If that throws, the rivers and tiles stay and this
        // remains true, though TailError is filled too.
        wld.TailRead = true;
        // The order of the tests matters: the flag is taken from the file only when the version
        // has one and no mesh is there yet.
        if (version >= 0x200 && !wld.Nav && file.ReadBool32()) {
            auto mesh = std::make_shared<NavMesh>(NavMesh::Read(file));
            if (mesh->LooksSane()) {
                Log::Info("[WLD] {} navmesh: {} vertices, {} cells", Path(wld.SourcePath).filename().string(),
                          mesh->Vertices.size(), mesh->CellCount());
                wld.Nav = std::move(mesh);
            }
        }
        wld.ReadEnd = file.Tell();
    } catch (const std::exception& error) {
        wld.TailError = error.what();
        file.SetOffset(start);
    }
}

// Reads one entry: an optional name, type, version, properties, an optional 36 bytes and a body
// that depends on the type. Only a usable river is returned; tiles are added to the list passed
// in.
std::optional<WldRiver> WldLoader::ReadListEffect(SerialFile& file, std::vector<WldTile>& tiles)
{
    if (file.ReadBool32()) {
        const int32_t length = file.ReadI32();
        if (length < 0 || length > MaxEntryName)
            throw InvalidData("effect name length {}", length);
        file.Skip(length);
    }
    const uint32_t type = file.ReadU32();
    // A type out of range can mean that the entry before was walked to a wrong length, so the text
    // describes that one. The three values are therefore replaced only after this test.
    if (type == 0 || type > MaxType)
        throw InvalidData("effect type 0x{:X} after 0x{:X} v0x{:X} {}", type, _lastListType, _lastListVer,
                          _lastListNote);
    _lastListType = type;
    _lastListVer = file.ReadU32();
    _lastListNote.clear();
    const uint32_t propertySize = file.ReadU32();
    if (propertySize > MaxProperties)
        throw InvalidData("effect property size {}", propertySize);
    const Bytes properties = file.ReadBuffer(propertySize);
    if (file.ReadBool32())
        file.Skip(36);
    // These two types have bodies that are not simply one block with its size in front, so each
    // walks its own.
    switch (type) {
    case EffectRainPoint:
        SkipRainPoint(file, _lastListVer, properties);
        return std::nullopt;
    case EffectTiling:
        ReadTiling(file, _lastListVer, tiles);
        return std::nullopt;
    default:
        break;
    }
    const uint32_t version = _lastListVer;
    // The whole body is taken before it is parsed, so the file already stands at the next entry if
    // ReadRiver throws.
    const Bytes data = Block(file);
    if (type != EffectRiver)
        return std::nullopt;
    try {
        return ReadRiver(version, properties, data);
    } catch (const InvalidData&) {
        // A broken river costs only itself.
        return std::nullopt;
    }
}

void WldLoader::ReadTiling(SerialFile& file, uint32_t version, std::vector<WldTile>& tiles)
{
    // This version stores both sizes first and then both blocks, so the sizes must be read
    // together.
    if (version == 0x100) {
        const uint32_t a = file.ReadU32();
        const uint32_t b = file.ReadU32();
        Block(file, a);
        Block(file, b);
        return;
    }
    const int blocks = version >= 0x101 && version <= 0x105 ? 3 : version == 0x106 ? 2 : 1;
    for (int i = 0; i < blocks; ++i) {
        const Bytes block = Block(file);
        // Faces are taken only from the second block of versions 0x101 to 0x104. The other blocks
        // are read just to get past them.
        if (i != 1 || version > 0x104)
            continue;
        try {
            // Materials finished before a fault stay in the list.
            ReadTilingFaces(block, tiles);
        } catch (const InvalidData& error) {
            Log::Warning("[WLD] tiling 0x{:X} faces: {}", version, error.what());
        }
    }
}

void WldLoader::ReadTilingFaces(ByteSpan bytes, std::vector<WldTile>& tiles)
{
    const ByteReader in(bytes);
    const uint32_t materials = in.U32At(0);
    if (materials > MaxTileMaterials)
        throw InvalidData("material count {}", materials);
    int64_t start = 4;
    for (uint32_t m = 0; m < materials; ++m) {
        if (!in.Holds(start, TileHeader))
            throw InvalidData("material past end");
        WldTile tile;
        tile.Texture = FixedString(bytes, start + 4, 255);
        const int32_t faces = in.I32At(start + 259);
        if (faces < 0 || !in.Holds(start + TileHeader, int64_t{faces} * TileFace))
            throw InvalidData("face count {}", faces);
        // Each corner has its position at 0, its colour at 24 and its texture coordinates at 28;
        // bytes 12 to 23 are passed over.
        for (int64_t v = 0; v < int64_t{faces} * 3; ++v) {
            const int64_t at = start + TileHeader + 36 * v;
            tile.Positions.push_back(in.V3At(at));
            // Stored blue, green, red, alpha.
            tile.Colors.push_back({in.U8At(at + 26), in.U8At(at + 25), in.U8At(at + 24), in.U8At(at + 27)});
            tile.Uvs.emplace_back(in.F32At(at + 28), in.F32At(at + 32));
        }
        if (faces > 0 && !tile.Texture.empty())
            tiles.push_back(std::move(tile));
        // Moves on even when the tile was dropped. With 2 faces the step is 263 + 216 = 479, so
        // the material after the one at 4 starts at 483.
        start += TileHeader + int64_t{faces} * TileFace;
    }
}

void WldLoader::SkipRainPoint(SerialFile& file, uint32_t version, ByteSpan properties)
{
    const uint32_t size = file.ReadU32();
    // For the note only: 255 also stands for properties too short to hold the byte.
    const int areaFlag = properties.size() >= 45 ? properties[44] : 255;
    _lastListNote = fmt::format("prop={} size={} new={}", properties.size(), size, areaFlag);
    // In this form the body is a count and 36 bytes for each area; the size read above serves only
    // the note.
    if (version == 0x106 && properties.size() >= 45 && properties[44] != 0) {
        const int32_t areas = file.ReadI32();
        if (areas > MaxRainCount)
            throw InvalidData("rain areas {}", areas);
        file.Skip(int64_t{areas} * 36);
        return;
    }
    Block(file, size);
    if (version == 0x106 || version == 0x105)
        SkipRainObjects(file, 12);
    else if (version == 0x104)
        SkipRainObjects(file, 144);
}

std::optional<WldRiver> WldLoader::ReadRiver(uint32_t version, ByteSpan properties, ByteSpan data)
{
    // The last field read below is 260 bytes at 336, which ends at 596, so this one test covers
    // every fixed offset.
    if (version != 0x107 || properties.size() < 596)
        return std::nullopt;
    const ByteReader in(properties);
    WldRiver river;
    river.Alpha = 0.65f;
    river.Vel = in.F32At(8);
    river.Scale = in.F32At(12);
    river.Color = {in.F32At(16), in.F32At(20), in.F32At(24), 1};
    river.DarkScale = in.F32At(28);
    river.DarkVel = {in.F32At(32), in.F32At(36)};
    river.DarkColor = {in.F32At(40), in.F32At(44), in.F32At(48), 1};
    river.TexDark = FixedString(properties, 76, 260);
    river.TexFlash = FixedString(properties, 336, 260);
    int64_t at = 0;
    ReadWaterNode(data, at, river, 0);
    if (river.Indices.empty())
        return std::nullopt;
    return river;
}

// Reads a binary tree stored parent first: a presence flag, a 48-byte header, the node's data,
// then its two children. All calls share one position, so the second child starts where the first
// one's subtree ended.
void WldLoader::ReadWaterNode(ByteSpan data, int64_t& at, WldRiver& river, int depth)
{
    if (depth >= MaxWaterDepth)
        return;
    const ByteReader in(data);
    if (!in.Holds(at, 4))
        return;
    const int32_t present = in.I32At(at);
    at += 4;
    if (present == 0)
        return;
    if (!in.Holds(at, 48))
        throw InvalidData("water node");
    at += 36;
    const int32_t vertices = in.I32At(at);
    const int32_t faces = in.I32At(at + 4);
    const int32_t size = in.I32At(at + 8);
    at += 12;
    if (vertices < 0 || faces < 0 || size < 0 || !in.Holds(at, size))
        throw InvalidData("water node");
    // Indices take 6 bytes a face and positions 12 a vertex: 2 faces and 4 vertices need 12 + 48 =
    // 60. A node with less gives no geometry, but its children are still read.
    if (vertices > 0 && faces > 0 && size >= int64_t{faces} * 6 + int64_t{vertices} * 12) {
        // Taken before the vertices are added, because indices count from the node's own first
        // vertex. After a node of 4 vertices, corner 0 becomes 4.
        const auto base = static_cast<int32_t>(river.Vertices.size());
        for (int32_t v = 0; v < vertices; ++v)
            river.Vertices.push_back(in.V3At(at + 12 * int64_t{v}));
        const int64_t indices = at + 12 * int64_t{vertices};
        for (int32_t f = 0; f < faces; ++f) {
            const int64_t corner = indices + 6 * int64_t{f};
            const uint16_t a = in.U16At(corner), b = in.U16At(corner + 2), c = in.U16At(corner + 4);
            // The surface is drawn from these: a corner beyond this node's vertices drops its triangle.
            if (a >= vertices || b >= vertices || c >= vertices)
                continue;
            river.Indices.insert(river.Indices.end(), {base + a, base + b, base + c});
        }
    }
    // Steps by the stored size, not by what was used, so spare bytes are passed over as well.
    at += size;
    ReadWaterNode(data, at, river, depth + 1);
    ReadWaterNode(data, at, river, depth + 1);
}

} // namespace qel
