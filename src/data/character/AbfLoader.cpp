/*
 * Reads `.abf` files into a ChfData, by one layout for versions 256 to 258 and another for 512 and
 * 513. Load takes the version from a reader without a table and goes on to ReadOld or ReadNew,
 * which leave the piece and animation lists to SkinContainerReader. A wrong table need not cause a
 * read error, so a printable skeleton name is the test of success, and for 513 it also chooses
 * among the table variants.
 */
#include "data/character/AbfLoader.h"

#include "base/Log.h"
#include "data/character/SkinContainerReader.h"
#include "data/container/VariantTrial.h"

namespace qel {
namespace {

using Reader = SkinContainerReader;
using Variant = CryptTables::Variant;

// A limit is the largest count accepted and the text of the error, with {} for the count.
constexpr Reader::Limits OldPieces{Reader::MaxPieces, "implausible ABF piece count {}"};
constexpr Reader::Limits OldAnimations{Reader::MaxAnimations, "implausible ABF animation count {}"};
// The newer layout has no limits of its own; the bytes left still bound the counts.
constexpr Reader::Limits NewPieces{std::nullopt, "implausible piece count {}"};
constexpr Reader::Limits NewAnimations{std::nullopt, "implausible animation count {}"};

ChfData ReadOld(SerialFile& in, uint32_t version)
{
    ChfData data{version};
    // The pieces come before the skeleton name here; in the newer layout the name is first.
    Reader::ReadPieces(in, data, OldPieces);
    data.Skeleton = in.ReadString();
    Reader::ReadAnimations(in, data, OldAnimations);
    data.Scale = in.ReadF32();
    // Height and radius are in the file only when this flag is set; otherwise they keep the
    // defaults of ChfData.
    if (in.ReadBool32()) {
        data.Height = in.ReadF32();
        data.Radius = in.ReadF32();
    }
    return data;
}

ChfData ReadNew(const SerialFile& file, uint32_t version, CryptTables::Table table, Variant variant)
{
    SerialFile in = file.Reopen();
    // Steps over the version, which is stored plain; the table may only be set after it.
    in.ReadU32();
    in.SetDecryptTable(CryptTables::Invert(table));
    ChfData data{version, variant};
    data.Skeleton = in.ReadString();
    Reader::ReadPieces(in, data, NewPieces);
    Reader::ReadAnimations(in, data, NewAnimations);
    data.Scale = in.ReadF32();
    data.Height = in.ReadF32();
    data.Radius = in.ReadF32();
    data.Max = in.ReadV3();
    data.Min = in.ReadV3();
    data.WorldObj = in.ReadBool32();
    in.ReadBool32();
    return data;
}

} // namespace

ChfData AbfLoader::Load(const Path& path)
{
    const SerialFile file = SerialFile::Open(path);
    SerialFile in = file.Reopen();
    const uint32_t version = in.ReadU32();
    const std::string name = path.filename().string();
    ChfData data;

    if (version >= 256 && version <= 258) {
        // Goes on with the reader that has already taken the version, while ReadNew opens its own
        // and starts over.
        data = ReadOld(in, version);
        if (!SerialFile::IsPrintableName(data.Skeleton))
            throw InvalidData("ABF 0x{:X} parsed but skeleton name not printable in {}", version, path.string());
    } else if (version == VersionEncrypt) {
        // This version has a single table, so the variant recorded is fixed and says nothing about
        // the file.
        data = ReadNew(file, version, CryptTables::SkinContainerVer1(), Variant::Else);
        if (!SerialFile::IsPrintableName(data.Skeleton))
            throw InvalidData("ABF decrypt produced garbage for {} (ver 0x{:X})", path.string(), version);
        Log::Info("[ABF] {} ver=0x{:X} skeleton={}", name, version, data.Skeleton);
    } else if (version == VersionAbf) {
        auto outcome = TryVariants([&](Variant variant) -> std::optional<ChfData> {
            ChfData attempt = ReadNew(file, version, CryptTables::AttBoneDataEncrypt(variant), variant);
            // An empty result rejects the variant. The next attempt opens the file afresh, so
            // nothing of this one carries over.
            return SerialFile::IsPrintableName(attempt.Skeleton) ? std::optional(std::move(attempt)) : std::nullopt;
        });
        if (!outcome.Found)
            throw InvalidData("ABF decrypt failed for {}: {}", path.string(), outcome.LastErrorText);
        data = std::move(*outcome.Found);
        Log::Info("[ABF] {} ver=0x{:X} crypt={} skeleton={}", name, version,
                  CryptTables::VariantName(data.CryptVariant), data.Skeleton);
    } else {
        throw InvalidData("Unsupported ABF version 0x{:X} in {} (the game client rejects it too)", version,
                          path.string());
    }
    // Set last, because each branch replaces |data| as a whole.
    data.SourcePath = path;
    return data;
}

} // namespace qel
