/*
 * Reads a piece file into CpsData: names and materials first, then trace points, then effect
 * records. Load picks the table by version and runs Parse, once for most versions and once per
 * candidate build for the newest, and Plausible judges the names that come out. The further into
 * the file a failure lies, the less it costs: a bad header or material table fails the parse,
 * while bad traces or effects only shorten the result. Effect records do not state their full
 * length, so the code walks each one to find where the next begins.
 */
#include "data/character/CpsLoader.h"

#include "base/Log.h"
#include "data/container/CryptTablesGen.h"
#include "data/container/SerialFile.h"
#include "data/container/VariantTrial.h"

namespace qel {
namespace {

using Variant = CryptTables::Variant;

// These limits turn down the counts and sizes that a wrong table or a damaged record gives, before
// a loop or a skip relies on them.
constexpr uint32_t MaxTraces = 64;
constexpr uint32_t MaxTraceBones = 6;
// Stored in place of a bone count when a trace has no bone list. It must be tested before
// MaxTraceBones, which it would exceed.
constexpr uint32_t NoTraceBones = 0xFFFF'FFFF;
constexpr uint32_t MaxEffects = 64;
constexpr uint32_t MaxEffectSize = 1'000'000;
constexpr uint32_t MaxTableCount = 4096;

// In these versions the mesh file comes before the skeleton and the piece type before the mesh
// name; other versions order them differently.
bool OldLayout(uint32_t version)
{
    return version >= 257 && version <= 263;
}

/// Moves to `target` within the record's file, or fails the attempt: a wrong table gives jumps anywhere.
void JumpTo(SerialFile& in, int64_t target)
{
    // The end of the file is a valid target, since the last record may finish there.
    if (target < 0 || target > in.Length())
        throw InvalidData("a record's size leads to {} outside the file of {} bytes", target, in.Length());
    in.SetOffset(target);
}

// A known version is read field by field, and reading goes on right behind its last field. The
// stored size serves only for an unknown version or for fields that failed. Each record yields one
// material either way, so the indexes in Materials match the order in the file.
CpsMaterial ReadMaterial(SerialFile& in)
{
    CpsMaterial material{in.ReadU32()};
    const uint32_t size = in.ReadU32();
    const int64_t body = in.Tell();
    try {
        switch (material.Version) {
        case 256:
            material.Texture = in.ReadRawString();
            material.Flags = in.ReadU32();
            material.ZBias = in.ReadU32();
            return material;
        case 257:
        case 512:
            material.Flags = in.ReadU32();
            material.ZBias = in.ReadU32();
            material.Texture = in.ReadRawString();
            return material;
        case 258:
            material.Flags = in.ReadU32();
            material.ZBias = in.ReadU32();
            in.ReadU32();
            material.Texture = in.ReadRawString();
            return material;
        case 260:
            // These 64 bytes are passed over, so Flags and ZBias stay 0 for this version.
            in.Skip(4 + 4 + 36 + 4 + 16);
            material.Texture = in.ReadRawString();
            return material;
        default:
            break;
        }
    } catch (const InvalidData& error) {
        Log::Warning("[CPS] material 0x{:X} failed: {}", material.Version, error.what());
    }
    // Steps to the next record wherever the failed read stopped: with the body at 100 and a size
    // of 40, reading goes on at 140.
    JumpTo(in, body + size);
    return material;
}

void ReadMaterials(SerialFile& in, CpsData& data)
{
    const uint32_t count = in.ReadU32();
    // A record has at least its version and size, 8 bytes, so a count of 100 needs 800 bytes left.
    if (!in.Holds(count, 8))
        throw InvalidData("material count {}", count);
    for (uint32_t i = 0; i < count; ++i)
        data.Materials.push_back(ReadMaterial(in));
}

void ReadTraces(SerialFile& in, CpsData& data)
{
    const uint32_t count = in.ReadU32();
    if (count > MaxTraces)
        throw InvalidData("trace count {}", count);
    for (uint32_t i = 0; i < count; ++i) {
        CpsTrace trace{in.ReadString()};
        const uint32_t version = in.ReadU32();
        const uint32_t size = in.ReadU32();
        // Only version 257 is understood; other traces are stepped over by their size and their
        // names dropped.
        if (version != 257) {
            in.Skip(size);
            continue;
        }
        trace.VertexIndex = in.ReadI32();
        trace.Position = in.ReadV3();
        trace.Normal = in.ReadV3();
        if (const uint32_t bones = in.ReadU32(); bones != NoTraceBones) {
            if (bones > MaxTraceBones)
                throw InvalidData("trace bone count {}", bones);
            in.Skip(int64_t{bones} * 8);
        }
        // An unprintable name costs only this trace. Its bytes are already consumed, so the next
        // trace starts in the right place.
        if (SerialFile::IsPrintableName(trace.Name))
            data.Traces.push_back(std::move(trace));
    }
}

// The problem text is a format with two places, filled with the type first and the count second.
uint32_t TableCount(SerialFile& in, std::string_view problem, uint32_t type)
{
    const uint32_t count = in.ReadU32();
    if (count > MaxTableCount)
        throw InvalidData(fmt::runtime(problem), type, count);
    return count;
}

void SkipTable(SerialFile& in, uint32_t type, int64_t entry)
{
    in.Skip(TableCount(in, "type {} table {}", type) * entry);
}

// Each bone is a counted string followed by 16 bytes, or by 20 when withScale is set. The strings
// vary in length, so the list has to be walked.
void SkipBones(SerialFile& in, uint32_t type, bool withScale)
{
    const uint32_t count = TableCount(in, "type {} bones {}", type);
    for (uint32_t i = 0; i < count; ++i) {
        in.ReadString();
        in.Skip(withScale ? 20 : 16);
    }
}

void SkipNames(SerialFile& in, uint32_t type)
{
    const uint32_t count = TableCount(in, "type {} names {}", type);
    for (uint32_t i = 0; i < count; ++i)
        in.ReadString();
}

/// The lists that some record kinds keep after their data: paths, bones and names.
void SkipTail(SerialFile& in, uint32_t type, uint32_t version)
{
    // These lists lie behind the record's stated size, so missing one would put the next record's
    // header in the wrong place. Their order depends on the version: type 22 has 12-byte entries
    // and then 16-byte ones in 257, and the reverse in 258. Combinations not named here have no
    // tail and skip nothing.
    if (type == 22 && version == 257) {
        SkipTable(in, type, 12);
        SkipTable(in, type, 16);
    } else if (type == 22 && version == 258) {
        SkipTable(in, type, 16);
        SkipTable(in, type, 12);
    } else if (type == 24 && (version == 256 || version == 257)) {
        SkipBones(in, type, version == 257);
        SkipBones(in, type, version == 256);
    } else if (type == 27 && version <= 257) {
        SkipNames(in, type);
        SkipTable(in, type, 8);
    } else if (type == 27 && (version == 258 || version == 259)) {
        SkipTable(in, type, 8);
        SkipNames(in, type);
    } else if (type == 28 && version == 1) {
        const uint32_t count = in.ReadU32();
        if (count > MaxTableCount)
            throw InvalidData("around {}", count);
        for (uint32_t i = 0; i < count; ++i) {
            in.Skip(12);
            in.ReadString();
            in.Skip(16);
        }
    }
}

/// Reads one effect record with its material table and tail, and gives its bytes.
Bytes ReadEffectRecord(SerialFile& in, CpsData& data)
{
    // Kept so that the whole record, header included, can be read again as one buffer once its end
    // is known.
    const int64_t start = in.Tell();
    const uint32_t type = in.ReadU32();
    const uint32_t version = in.ReadU32();
    const uint32_t size = in.ReadU32();
    if (size > MaxEffectSize)
        throw InvalidData("effect size {}", size);
    // Listed before the body is walked, so that a failure further on finds this record's type and
    // version for the warning.
    data.FxRecords.push_back({type, version, size});
    const int64_t body = in.Tell();
    in.Skip(size);

    if (const auto layout = CpsLoader::MaterialLayout(type, version)) {
        std::optional<uint32_t> count;
        // With a PropSize of 100, a size of 104 or more has the count inside the body at offset
        // 100, while a size of exactly 100 has it right behind the body. With any other size no
        // table is read.
        if (size >= uint32_t(layout->PropSize) + 4) {
            // The count lies inside the body, and the table may run on past it.
            in.SetOffset(body + layout->PropSize);
            count = in.ReadU32();
            in.SetOffset(body + size);
        } else if (size == uint32_t(layout->PropSize)) {
            count = in.ReadU32();
        }
        if (count) {
            if (*count > MaxTableCount)
                throw InvalidData("type {} materials {}", type, *count);
            // With PropSize 100, Elem 20 and a count of 3, the table ends at body + 164. After a
            // body of 104 bytes that leaves 60 to skip; when the body already covers the table,
            // the position stays.
            const int64_t end = body + layout->PropSize + 4 + int64_t{*count} * layout->Elem;
            if (end > in.Tell())
                in.Skip(end - in.Tell());
        }
    }
    SkipTail(in, type, version);

    const int64_t end = in.Tell();
    in.SetOffset(start);
    return in.ReadBuffer(end - start);
}

/// The effect records; a damaged one ends them, with a warning, and the earlier ones stay.
void TryReadEffects(SerialFile& in, CpsData& data)
{
    try {
        const uint32_t count = in.ReadU32();
        if (count > MaxEffects)
            throw InvalidData("effect count {}", count);
        for (uint32_t i = 0; i < count; ++i) {
            const Bytes record = ReadEffectRecord(in, data);
            // The buffer holds this one record, hence offset 0 and its full length. PieceType is
            // passed along, so Parse must have read it by now.
            EffSkin::ReadRecord(data.Fx, record, 0, std::ssize(record), data.PieceType);
        }
    } catch (const InvalidData& error) {
        const CpsFxRecord last = data.FxRecords.empty() ? CpsFxRecord{} : data.FxRecords.back();
        Log::Warning("[CPS] {} effect #{} (type {} 0x{:X}): {}", data.SourcePath.filename().string(),
                     data.FxRecords.size(), last.Type, last.Version, error.what());
    }
}

// Reads the file in the order of its version and returns early where a version has no more to
// read: below 260 after the mesh name, 264 after the weapon field. Errors in the names or
// materials leave this method and fail the attempt; later ones are handled here or in
// TryReadEffects.
CpsData Parse(const SerialFile& file, const Path& path, uint32_t version, std::optional<CryptTables::Table> table)
{
    SerialFile in = file.Reopen();
    in.ReadU32();
    if (table)
        in.SetDecryptTable(CryptTables::Invert(*table));
    CpsData data{version};
    data.SourcePath = path;
    data.Ref = in.ReadU32();

    if (OldLayout(version)) {
        data.XFile = in.ReadString();
        data.Skeleton = in.ReadString();
        data.PieceType = in.ReadI32();
        if (version >= 262)
            data.WeaponWhereBack = in.ReadI32();
        data.MeshName = in.ReadString();
        if (version < 260)
            return data;
        ReadMaterials(in, data);
    } else {
        data.Skeleton = in.ReadString();
        data.XFile = in.ReadString();
        data.MeshName = in.ReadString();
        // Only 274 to 278 have this extra word; the enciphered versions from 512 on do not.
        if (version >= 274 && version <= 278)
            in.ReadU32();
        ReadMaterials(in, data);
        data.PieceType = in.ReadI32();
        data.WeaponWhereBack = in.ReadI32();
        if (version == 264)
            return data;
    }

    try {
        // From 274 on, the enciphered versions included, a string and 68 bytes lie before the
        // traces; they are skipped to reach the trace count.
        if (version >= 274) {
            in.ReadString();
            in.Skip(64 + 4);
        }
        ReadTraces(in, data);
    } catch (const InvalidData&) {
        // Broken trace points cost the piece its traces and its effects, not the piece.
        data.Traces.clear();
        // The effects follow the traces directly, so once a trace fails their start is unknown.
        return data;
    }
    TryReadEffects(in, data);
    return data;
}

// A wrong table may still parse to the end, so the two names that locate the mesh must be
// printable. The skeleton name is not tested.
std::optional<CpsData> Plausible(CpsData data)
{
    if (!SerialFile::IsPrintableName(data.XFile) || !SerialFile::IsPrintableName(data.MeshName))
        return std::nullopt;
    return data;
}

} // namespace

bool CpsLoader::IsSupported(uint32_t version)
{
    return (version >= 257 && version <= 278 && version != 273) || (version >= VersionEncrypt && version <= VersionCps);
}

std::optional<CpsLoader::Layout> CpsLoader::MaterialLayout(uint32_t type, uint32_t version)
{
    const auto layout = EffSkin::MaterialLayout(type, version);
    if (!layout)
        return std::nullopt;
    return Layout{static_cast<int>(layout->Offset), static_cast<int>(layout->EntrySize)};
}

CpsData CpsLoader::Load(const Path& path, CryptTables::Variant hint)
{
    const SerialFile file = SerialFile::Open(path);
    const uint32_t version = file.Reopen().ReadU32();
    if (!IsSupported(version))
        throw InvalidData("Unsupported CPS version 0x{:X} (the game client rejects it too)", version);

    if (version == VersionCps) {
        // The hint goes first because a character and its pieces are expected to share a build;
        // the others follow in case they do not.
        const std::array order{hint, Variant::Else, Variant::BuildCh, Variant::BuildChy};
        auto outcome = TryVariants(order, [&](Variant variant) {
            return Plausible(Parse(file, path, version, CryptTables::SkinPieceEncrypt(variant)));
        });
        if (!outcome.Found)
            throw InvalidData("CPS 0x{:X} decrypt failed: no build variant produced sane names ({})", version,
                              outcome.LastError);
        return std::move(*outcome.Found);
    }
    // Versions 512 to 514 share one table and need no trial; older ones are read as they are.
    const auto table =
        version >= VersionEncrypt ? std::optional(CryptTablesGen::Table("SKIN_PIECE_VER_1")) : std::nullopt;
    auto data = Plausible(Parse(file, path, version, table));
    if (!data)
        throw InvalidData("CPS 0x{:X} decoded but x/mesh name empty or not printable", version);
    return std::move(*data);
}

} // namespace qel
