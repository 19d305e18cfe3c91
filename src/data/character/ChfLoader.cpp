/*
 * Turns character and vehicle files into ChfData, choosing by version both the decoding table and
 * the order of the fields. Load reads the character with LoadRaw and hands it to MergeVehicle,
 * which may read a second file through LoadVcf. Where a version has a table per build, the file is
 * parsed once per candidate, and a printable skeleton name decides which parse counts. Each
 * attempt works on its own reader, so a failed one leaves nothing behind for the next.
 */
#include "data/character/ChfLoader.h"

#include "base/Log.h"
#include "base/Text.h"
#include "data/AssetPaths.h"
#include "data/character/SkinContainerReader.h"
#include "data/container/CryptTablesGen.h"
#include "data/container/VariantTrial.h"

namespace qel {
namespace {

using Reader = SkinContainerReader;
using Variant = CryptTables::Variant;

/// A fresh reader over the file at its body, past the version word, through `table` when there is one.
SerialFile Body(const SerialFile& file, std::optional<CryptTables::Table> table)
{
    SerialFile body = file.Reopen();
    body.ReadU32();
    // The table is set only after the version word is read, because that word is stored plain. The
    // tables map plain bytes to stored ones, so reading needs the inverse.
    if (table)
        body.SetDecryptTable(CryptTables::Invert(*table));
    return body;
}

// The flag says whether the two floats follow; when it is clear, the defaults of ChfData stand.
void ReadHeightAndRadius(SerialFile& file, ChfData& data)
{
    if (!file.ReadBool32())
        return;
    data.Height = file.ReadF32();
    data.Radius = file.ReadF32();
}

// Nothing in the file marks its fields, so each must be read in the exact order of its version.
// There are four layouts: 256, 257 to 259, 260 to 264, and 512 onwards. Fields that a layout lacks
// keep the defaults of ChfData.
ChfData ParseChf(const SerialFile& file, uint32_t version, std::optional<CryptTables::Table> table, Variant variant)
{
    SerialFile in = Body(file, table);
    ChfData data{version, variant};
    if (version == 256) {
        Reader::ReadPieces(in, data, Reader::PieceLimit);
        data.Skeleton = in.ReadFixedString(260);
        const uint32_t count = in.ReadU32();
        // Names take a fixed 128 bytes each here, so a count of 10 needs 1280 bytes left; checking
        // first keeps a wild count out of the loop.
        if (!in.Holds(count, 128))
            throw InvalidData("implausible animation count {}", count);
        for (uint32_t i = 0; i < count; ++i)
            data.Animations.push_back(in.ReadFixedString(128));
        // The box is optional: with fewer than four bytes left there is no room for its flag, and
        // the default box stays.
        if (in.Remaining() >= 4)
            Reader::ReadBoundBox(in, data);
    } else if (version <= 259) {
        data.Scale = in.ReadF32();
        Reader::ReadPieces(in, data, Reader::PieceLimit);
        data.Skeleton = in.ReadString();
        Reader::ReadAnimations(in, data, Reader::AnimationLimit);
        if (in.Remaining() >= 4)
            Reader::ReadBoundBox(in, data);
    } else if (version <= 264) {
        Reader::ReadPieces(in, data, Reader::PieceLimit);
        data.Skeleton = in.ReadString();
        Reader::ReadAnimations(in, data, Reader::AnimationLimit);
        data.Scale = in.ReadF32();
        // From 262 on, one more float lies before the height flag. It is read only to keep the
        // position right.
        if (version >= 262)
            in.ReadF32();
        ReadHeightAndRadius(in, data);
    } else {
        data.Skeleton = in.ReadString();
        Reader::ReadPieces(in, data, Reader::PieceLimit);
        Reader::ReadAnimations(in, data, Reader::AnimationLimit);
        data.Scale = in.ReadF32();
        data.Height = in.ReadF32();
        data.Radius = in.ReadF32();
        data.Max = in.ReadV3();
        data.Min = in.ReadV3();
        data.WorldObj = in.ReadBool32();
        // Version 512 ends with WorldObj; 513 and 514 have one more flag.
        if (version != 512)
            data.ForceSafeSlot = in.ReadBool32();
    }
    return data;
}

// Before 512 the pieces come ahead of the skeleton, from 512 on behind it; animations and scale
// follow in both.
ChfData ParseVcf(const SerialFile& file, uint32_t version, std::optional<CryptTables::Table> table, Variant variant)
{
    SerialFile in = Body(file, table);
    ChfData data{version, variant};
    if (version < 512) {
        Reader::ReadPieces(in, data, Reader::PieceLimit);
        data.Skeleton = in.ReadString();
    } else {
        data.Skeleton = in.ReadString();
        Reader::ReadPieces(in, data, Reader::PieceLimit);
    }
    Reader::ReadAnimations(in, data, Reader::AnimationLimit);
    data.Scale = in.ReadF32();
    return data;
}

// A wrong table can still give a parse that runs to its end, so the skeleton name serves as the
// test of the result.
std::optional<ChfData> Plausible(ChfData data)
{
    return SerialFile::IsPrintableName(data.Skeleton) ? std::optional(std::move(data)) : std::nullopt;
}

} // namespace

bool ChfLoader::IsSupported(uint32_t version)
{
    return (version >= 256 && version <= 264 && version != 261) || (version >= 512 && version <= VersionChf);
}

ChfData ChfLoader::Load(const Path& path)
{
    ChfData data = LoadRaw(path);
    // MergeVehicle returns a reference to the local data, so the move builds the result from it
    // without copying its strings.
    return std::move(MergeVehicle(data));
}

ChfData ChfLoader::LoadRaw(const Path& path)
{
    const SerialFile file = SerialFile::Open(path);
    const uint32_t version = file.Reopen().ReadU32();
    if (!IsSupported(version))
        throw InvalidData("Unsupported CHF version 0x{:X} (the game client rejects it too)", version);

    std::optional<ChfData> found;
    // The version does not tell which build's table applies, so the parse itself is the test. The
    // variant that passes stays in the result, where it can serve as the hint for CpsLoader::Load.
    if (version == 514) {
        const auto outcome = TryVariants([&](Variant variant) {
            return Plausible(ParseChf(file, version, CryptTables::SkinCharEncrypt(variant), variant));
        });
        if (!outcome.Found)
            throw InvalidData("CHF 0x{:X} decrypt failed: no build variant produced a sane skeleton name ({})", version,
                              outcome.LastError);
        found = outcome.Found;
    } else {
        // Versions 512 and 513 have one table each; for older ones this stays empty and Body reads
        // the bytes as they are.
        std::optional<CryptTables::Table> table;
        if (version == 512)
            table = CryptTablesGen::Table("SKIN_CONTAINER_VER_1");
        else if (version == 513)
            table = CryptTablesGen::Table("SKIN_CONTAINER_VER_2");
        found = Plausible(ParseChf(file, version, table, Variant::Else));
        if (!found)
            throw InvalidData("CHF 0x{:X} decoded but skeleton name is not printable", version);
    }
    found->SourcePath = path;
    return std::move(*found);
}

ChfData& ChfLoader::MergeVehicle(ChfData& data)
{
    std::string vehicle;
    int others = 0;
    // A vehicle name is cleared from its slot whatever happens next. If several slots name one,
    // the last slot wins.
    for (std::string& piece : data.Pieces) {
        if (piece.empty())
            continue;
        if (EndsWithIgnoreCase(piece, ".vcf")) {
            vehicle = piece;
            piece.clear();
        } else {
            ++others;
        }
    }
    if (vehicle.empty() || others > 0)
        return data;

    const Path found = AssetPaths::FindFile(vehicle, {AssetPaths::SkinObject()});
    if (found.empty()) {
        Log::Warning("[CHF] vehicle not found: {}", vehicle);
        return data;
    }
    const ChfData ride = LoadVcf(found);
    // Height, radius, box, flags and SourcePath stay those of the character file.
    data.Skeleton = ride.Skeleton;
    data.Pieces = ride.Pieces;
    data.Animations = ride.Animations;
    // A vehicle scale outside this range is ignored: a character at 1.5 with a vehicle at 2
    // becomes 3, with a vehicle at 0 it stays 1.5.
    if (ride.Scale > 0.001f && ride.Scale < 100)
        data.Scale *= ride.Scale;
    // The pieces now come from the vehicle file, so the variant that decoded it goes with them.
    data.CryptVariant = ride.CryptVariant;
    return data;
}

ChfData ChfLoader::LoadVcf(const Path& path)
{
    const SerialFile file = SerialFile::Open(path);
    const uint32_t version = file.Reopen().ReadU32();
    std::optional<ChfData> found;
    // Every version from 513 on goes through the trial. A variant without a table of this name
    // gives an empty optional, and its attempt reads the body undecoded.
    if (version >= 513) {
        const auto outcome = TryVariants([&](Variant variant) {
            return Plausible(
                ParseVcf(file, version, CryptTablesGen::Get2021("8932_FDVNFJB_MHKN_R0", variant), variant));
        });
        if (!outcome.Found)
            throw InvalidData("VCF 0x{:X} decrypt failed: no build variant produced a sane skeleton name ({})", version,
                              outcome.LastError);
        found = outcome.Found;
    } else {
        const auto table = version == 512 ? std::optional(CryptTablesGen::Table("SKIN_CONTAINER_VER_1")) : std::nullopt;
        found = Plausible(ParseVcf(file, version, table, Variant::Else));
        if (!found)
            throw InvalidData("VCF 0x{:X} skeleton name is not printable", version);
    }
    found->SourcePath = path;
    return std::move(*found);
}

} // namespace qel
