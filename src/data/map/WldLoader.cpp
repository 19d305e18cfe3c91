/*
 * Turns a map file into a WldData by trying decryption tables until one gives a believable map.
 * Load checks the version, then has ParseBody read the body through a newly reopened reader for
 * each candidate; one that throws gives way to the next. ParseBody goes forward through the
 * header, marks and octree, jumps away for the side blocks, then returns to the end of the octree
 * for the animation chain, the placed objects and the tail. That order is fixed, because each
 * forward block starts where the one before it stopped.
 */
#include "data/map/WldLoader.h"

#include "base/ByteReader.h"
#include "base/GameEncoding.h"
#include "base/Log.h"
#include "data/container/CryptTablesGen.h"
#include "data/container/SerialFile.h"
#include "data/mesh/XFileLoader.h"

#include <algorithm>
#include <array>

namespace qel {

namespace {

// A body read with the wrong table gives noise, and these limits expose it early: a random 32-bit
// word stays within 10,000,000 only about once in 430 times.
constexpr uint32_t MaxMarkSize = 10'000'000;
constexpr uint32_t MaxBasicVersion = 10;
constexpr uint32_t MaxBasicSize = 1'000;
constexpr size_t MaxSaneVertices = 1'000'000;
constexpr int32_t NameSize = 128;

// Offsets counted from the start of the body, not of the file. Zero stands for an absent block, so
// a mark that was never read needs no separate flag.
struct Marks {
    uint32_t Nav = 0;
    uint32_t Gate = 0;
    uint32_t Fog = 0;
};

/// The file-mark block: where the navigation mesh, the gates and the fog stand, by the mark version.
Marks ReadMarks(SerialFile& file, uint32_t& markSize)
{
    const uint32_t version = file.ReadU32();
    // Handed back to ParseBody, which judges it together with the basic header once both are read.
    markSize = file.ReadU32();
    Marks marks;
    if (version == 0x100) {
        const Bytes data = file.ReadBuffer(markSize);
        const ByteReader in(data);
        if (in.Holds(0, 4))
            marks.Nav = in.U32At(0);
        if (data.size() >= 12)
            marks.Gate = in.U32At(4);
        if (data.size() >= 16)
            marks.Fog = in.U32At(8);
    } else if (version == 0x101) {
        // Always sixteen bytes, whatever the size word says.
        const Bytes data = file.ReadBuffer(16);
        const ByteReader in(data);
        // Bytes 4 to 7 are passed over in this layout, so the gate and fog marks stand four bytes
        // later than in 0x100.
        marks.Nav = in.U32At(0);
        marks.Gate = in.U32At(8);
        marks.Fog = in.U32At(12);
    } else {
        // An unknown mark version is still stepped over by its size. The marks stay zero, and the
        // map loads without navigation mesh, gates and fog.
        file.Skip(markSize);
    }
    return marks;
}

std::optional<CryptTables::Table> Stored(std::string_view name)
{
    return CryptTablesGen::Table(name);
}

} // namespace

bool WldLoader::IsSupported(uint32_t version)
{
    // Numbers in the gaps, such as 0x118 or 0x121, are refused. A version added here must also
    // suit LegacyTable, HasBasicBlock and HasAnimManChain, which choose table and layout by range.
    return version == 0x108 || version == 0x109 || (version >= 0x110 && version <= 0x117) || version == 0x119 ||
           version == 0x120 || (version >= 0x200 && version <= 0x206);
}

std::optional<CryptTables::Table> WldLoader::LegacyTable(uint32_t version)
{
    if (version < 0x200)
        return std::nullopt;
    if (version <= 0x202)
        return Stored("WLD1_VER_1");
    if (version == 0x203)
        return Stored("WLD1_VER_2");
    if (version == 0x204)
        return Stored("WLD1_VER_3");
    return Stored("WLD1_VER_4");
}

namespace {

/// Versions from 0x200 on try their own table, then every stored one, then the three builds'.
int CandidateCount(uint32_t version)
{
    return version < 0x200 ? 1 : 8;
}

/// Asked for one at a time, so that a key that no candidate before it needed is never looked up.
std::optional<CryptTables::Table> Candidate(uint32_t version, int index)
{
    static constexpr std::array<std::string_view, 4> StoredNames{"WLD1_VER_1", "WLD1_VER_2", "WLD1_VER_3",
                                                                 "WLD1_VER_4"};
    // Index 0 is the version's own table, 1 to 4 are the stored names, 5 to 7 the variants: index
    // 3 takes StoredNames[2], index 6 takes Variants[1]. CandidateCount has to agree with this
    // numbering.
    if (index == 0)
        return WldLoader::LegacyTable(version);
    if (index <= 4)
        return Stored(StoredNames[static_cast<size_t>(index - 1)]);
    return CryptTables::Wld1Encrypt(CryptTables::Variants[static_cast<size_t>(index - 5)]);
}

} // namespace

// Builds the whole list at once, so a lookup that throws loses all of it, whereas Load asks for
// one candidate at a time and loses just that one.
std::vector<std::optional<CryptTables::Table>> WldLoader::DecryptTables(uint32_t version)
{
    std::vector<std::optional<CryptTables::Table>> tables;
    tables.reserve(static_cast<size_t>(std::max(CandidateCount(version), 0)));
    for (int i = 0; i < CandidateCount(version); ++i)
        tables.push_back(Candidate(version, i));
    return tables;
}

std::string WldLoader::ReadFixedString(SerialFile& file, int32_t length)
{
    return file.ReadFixedString(length);
}

WldData WldLoader::ParseBody(SerialFile& file, const Path& path, uint32_t version)
{
    WldData wld;
    wld.SourcePath = path.string();
    wld.MapId = file.ReadU32();
    wld.MapName = ReadFixedString(file, NameSize);
    uint32_t markSize = 0;
    const Marks marks = ReadMarks(file, markSize);
    if (HasBasicBlock(version)) {
        const uint32_t basicVersion = file.ReadU32();
        const uint32_t basicSize = file.ReadU32();
        // Basic version 2 takes eight bytes whatever its size word says.
        file.Skip(basicVersion == 2 ? 8 : int64_t{basicSize});
        if (basicVersion > MaxBasicVersion || basicSize > MaxBasicSize || markSize > MaxMarkSize)
            throw InvalidData("implausible filemark/basic header (fmSize={} basicVer={} basicSize={}) -- likely "
                              "wrong crypt variant",
                              markSize, basicVersion, basicSize);
    } else if (markSize > MaxMarkSize) {
        throw InvalidData("implausible filemark size (fmSize={})", markSize);
    }

    LoadOctreeNode(file, wld.Meshes);
    wld.NaviMark = marks.Nav;
    wld.OctreeEnd = file.Tell();
    wld.FileLength = file.Length();
    const int64_t afterOctree = file.Tell();
    wld.Nav = ReadNav(file, marks.Nav, path);
    wld.Fog = ReadFog(file, marks.Fog);
    wld.Bgm = ReadBgm(file);
    wld.Gates = ReadGates(file, marks.Gate);
    ReadLandEffects(file, wld);
    // ReadNav leaves the reader where it stopped, so the forward walk has to be put back by hand;
    // otherwise the next flag would come from the wrong block.
    file.SetOffset(afterOctree);

    if (HasAnimManChain(version))
        LoadOptionalAnimationMan(file, wld.Meshes);
    while (file.ReadBool32()) {
        PlacedObject placed;
        file.Skip(4);
        if (file.ReadBool32())
            placed.FileName = file.ReadString();
        // The second flag is present only when the first is set, and the short-circuit keeps the
        // reader from consuming it otherwise.
        if (file.ReadBool32() && file.ReadBool32())
            placed.FrameName = file.ReadString();
        placed.Transform = XFileLoader::MatrixFromDx(ReadFloats(file, 16));
        wld.PlacedObjects.push_back(std::move(placed));
    }
    wld.ReadEnd = file.Tell();
    ReadTail(file, wld, version);
    return wld;
}

bool WldLoader::LooksSane(const WldData& wld)
{
    if (!wld.MapName.empty() && !SerialFile::IsPrintableName(wld.MapName))
        return false;
    for (const XMesh& mesh : wld.Meshes)
        if (mesh.Vertices.size() >= MaxSaneVertices)
            return false;
    return true;
}

WldData WldLoader::Loaded(WldData wld, const Path& path, uint32_t version)
{
    const std::string nav = wld.Nav ? fmt::format("{} cells", wld.Nav->CellCount()) : "none";
    Log::Info("[WLD] {} ver=0x{:X} mapId={} name='{}' meshes={} placed={} nav={}", path.filename().string(), version,
              wld.MapId, wld.MapName, wld.Meshes.size(), wld.PlacedObjects.size(), nav);
    return wld;
}

WldData WldLoader::Load(const Path& path)
{
    const SerialFile source = SerialFile::Open(path);
    const uint32_t version = source.FileId();
    if (!IsSupported(version))
        throw InvalidData("Unsupported .wld version 0x{:X} in {} (the game client rejects it too)", version,
                          path.string());
    // Holds a map that parsed and passed LooksSane but showed no mesh, object, printable name or
    // sane navigation mesh. It is returned only after every other table has had its turn.
    std::optional<WldData> fallback;
    std::string lastError;
    for (int candidate = 0; candidate < CandidateCount(version); ++candidate) {
        try {
            // A table the key file lacks costs only its own candidate.
            const std::optional<CryptTables::Table> table = Candidate(version, candidate);
            SerialFile file = source.Reopen();
            if (table)
                file.SetDecryptTable(CryptTables::Invert(*table));
            WldData wld = ParseBody(file, path, version);
            if (!LooksSane(wld))
                continue;
            const bool plausible = !wld.Meshes.empty() || !wld.PlacedObjects.empty() ||
                                   SerialFile::IsPrintableName(wld.MapName) || (wld.Nav && wld.Nav->LooksSane());
            if (plausible)
                return Loaded(std::move(wld), path, version);
            // Later maps of this kind do not replace the first, so the version's own table, tried
            // before the others, has precedence.
            if (!fallback)
                fallback = std::move(wld);
        } catch (const std::exception& error) {
            // Only the latest message survives for the final error; a candidate turned down by
            // LooksSane leaves it as it was.
            lastError = error.what();
        }
    }
    if (fallback)
        return Loaded(std::move(*fallback), path, version);
    throw InvalidData("WLD 0x{:X} decrypt failed for {}: {}", version, path.string(), lastError);
}

} // namespace qel
