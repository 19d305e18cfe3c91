/*
 * Reads `.abl` files, which tie an attachment to a bone, into an AblData. Load looks at the
 * version with a throwaway reader and chooses between ReadOld for the plain versions 256 to 258
 * and ReadNew for the enciphered ones; both start again from the beginning of the file. Every
 * result must pass Plausible before it is returned, and for the newest version that check also
 * picks the table variant.
 */
#include "data/character/AblLoader.h"

#include "base/Log.h"
#include "base/Text.h"
#include "data/container/SerialFile.h"
#include "data/container/VariantTrial.h"

#include <cmath>

namespace qel {
namespace {

using Variant = CryptTables::Variant;

AffineParts ReadAffine(SerialFile& in)
{
    AffineParts parts;
    parts.Trans = in.ReadV3();
    parts.Rotate = in.ReadV3();
    // Drops the sign of each component: (-1, 1, 2) becomes (1, 1, 2).
    parts.Scale = glm::abs(in.ReadV3());
    return parts;
}

AblData ReadOld(SerialFile& in)
{
    // Reads the version itself, so it needs a reader that still stands at the start of the file.
    const uint32_t version = in.ReadU32();
    AblData data;
    in.ReadU32();
    data.AttBoneData = in.ReadString();
    data.MaskPiece = in.ReadString();
    data.Skeleton = in.ReadString();
    // 258 keeps the bone and what follows it in a block with its own version and size.
    if (version == 258) {
        in.ReadU32();
        data.PieceStrike = in.ReadI32();
        data.PieceType = in.ReadI32();
        const uint32_t subVersion = in.ReadU32();
        const uint32_t subSize = in.ReadU32();
        if (subVersion != 256) {
            // A block of another version is stepped over by its stated size. The bone name, the
            // sheathed place and both transforms then keep their defaults.
            in.Skip(subSize);
            return data;
        }
        data.BoneTrans = in.ReadString();
        data.WeaponWhereBack = in.ReadI32();
    } else {
        data.BoneTrans = in.ReadString();
        in.ReadU32();
        // Only 257 has this field here; for 256 it stays 0.
        if (version == 257)
            data.PieceStrike = in.ReadI32();
        data.PieceType = in.ReadI32();
        data.WeaponWhereBack = in.ReadI32();
    }
    data.BoneTransAffine = ReadAffine(in);
    data.PeaceZoneAffine = ReadAffine(in);
    return data;
}

AblData ReadNew(const SerialFile& file, CryptTables::Table table)
{
    SerialFile in = file.Reopen();
    // The version is stored plain, so it is passed before the table is set.
    in.ReadU32();
    in.SetDecryptTable(CryptTables::Invert(table));
    AblData data;
    data.PieceStrike = in.ReadI32();
    data.PieceType = in.ReadI32();
    data.WeaponWhereBack = in.ReadI32();
    data.MaskPiece = in.ReadString();
    data.AttBoneData = in.ReadString();
    data.Skeleton = in.ReadString();
    data.BoneTrans = in.ReadString();
    data.BoneTransAffine = ReadAffine(in);
    data.PeaceZoneAffine = ReadAffine(in);
    return data;
}

bool Plausible(const AblData& data)
{
    // The bone name is the last string in the newer layout, so testing it too shows whether the
    // strings before it were read with the right lengths.
    return SerialFile::IsPrintableName(data.Skeleton) && SerialFile::IsPrintableName(data.BoneTrans);
}

} // namespace

bool AblLoader::LooksLikeAbl(std::string_view name)
{
    // The text may stand anywhere in the name: "x.abl.tmp" matches as well as "X.ABL".
    return ContainsIgnoreCase(name, ".abl");
}

AblData AblLoader::Load(const Path& path)
{
    const SerialFile file = SerialFile::Open(path);
    const uint32_t version = file.Reopen().ReadU32();
    const std::string name = path.filename().string();
    AblData data;
    if (version >= 256 && version <= 258) {
        SerialFile in = file.Reopen();
        data = ReadOld(in);
        if (!Plausible(data))
            throw InvalidData("ABL 0x{:X} parsed but skeleton/bone names not printable in {}", version, path.string());
    } else if (version >= VersionEncrypt && version < VersionAbl) {
        // One table serves this whole range; VersionAbl itself is left to the next branch, which
        // has several to try.
        data = ReadNew(file, CryptTables::SkinContainerVer1());
        if (!Plausible(data))
            throw InvalidData("ABL decrypt produced garbage for {} (ver 0x{:X})", path.string(), version);
        Log::Info("[ABL] {} ver=0x{:X} skeleton={} bone={} abf={}", name, version, data.Skeleton, data.BoneTrans,
                  data.AttBoneData);
    } else if (version == VersionAbl) {
        // AblData has no field for the variant, so it travels beside the data to reach the log
        // line below.
        auto outcome = TryVariants([&](Variant variant) -> std::optional<std::pair<AblData, Variant>> {
            AblData attempt = ReadNew(file, CryptTables::AttBoneLinkEncrypt(variant));
            return Plausible(attempt) ? std::optional(std::pair(std::move(attempt), variant)) : std::nullopt;
        });
        if (!outcome.Found)
            throw InvalidData("ABL decrypt failed for {}: {}", path.string(), outcome.LastErrorText);
        data = std::move(outcome.Found->first);
        Log::Info("[ABL] {} ver=0x{:X} crypt={} skeleton={} bone={} abf={}", name, version,
                  CryptTables::VariantName(outcome.Found->second), data.Skeleton, data.BoneTrans, data.AttBoneData);
    } else {
        throw InvalidData("Unsupported ABL version 0x{:X} in {} (the game client rejects it too)", version,
                          path.string());
    }
    // Set after the branches, each of which assigns |data| as a whole.
    data.SourcePath = path;
    return data;
}

} // namespace qel
