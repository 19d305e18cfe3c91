/*
 * Gives out the substitution tables and xor keys that the loaders decode with, looked up by name
 * in the current key file. Tables that differ by build go through ByVariant, which turns a variant
 * into one of three names. The tables come in the enciphering direction, so a reader passes them
 * through Invert before use.
 */
#include "data/container/CryptTables.h"

#include "data/container/CryptTablesGen.h"

namespace qel {
namespace {

/// The key file's names of one kind's tables, by variant.
struct VariantNames {
    std::string_view Else;
    std::string_view BuildCh;
    std::string_view BuildChy;
};

constexpr VariantNames SkinCharNames{"SkinCharElse", "SkinCharBuildCh", "SkinCharBuildChy"};
constexpr VariantNames SkinPieceNames{"SkinPieceElse", "SkinPieceBuildCh", "SkinPieceBuildChy"};
constexpr VariantNames AttBoneDataNames{"AttBoneDataElse", "AttBoneDataBuildCh", ""};
constexpr VariantNames AttBoneLinkNames{"AttBoneLinkElse", "AttBoneLinkBuildCh", "AttBoneLinkBuildChy"};
constexpr VariantNames AniBinNames{"AniBinElse", "AniBinBuildCh", "AniBinBuildChy"};
constexpr VariantNames Wld1Names{"Wld1Else", "Wld1BuildCh", "Wld1BuildChy"};

// A value other than the two named builds, even one outside the enumeration, takes the Else table.
KeyFile::Table ByVariant(CryptTables::Variant variant, const VariantNames& names)
{
    const std::string_view name = variant == CryptTables::Variant::BuildCh    ? names.BuildCh
                                  : variant == CryptTables::Variant::BuildChy ? names.BuildChy
                                                                              : names.Else;
    return KeyFile::Current().GetTable(name);
}

} // namespace

std::string CryptTables::VariantName(Variant variant)
{
    switch (variant) {
    case Variant::Else:
        return "Else";
    case Variant::BuildCh:
        return "BuildCh";
    case Variant::BuildChy:
        return "BuildChy";
    }
    // Reached only for a value outside the enumeration, which is shown as its number.
    return std::to_string(static_cast<int32_t>(variant));
}

CryptTables::Table CryptTables::SkinCharEncrypt(Variant variant)
{
    return ByVariant(variant, SkinCharNames);
}

CryptTables::Table CryptTables::SkinPieceEncrypt(Variant variant)
{
    return ByVariant(variant, SkinPieceNames);
}

CryptTables::Table CryptTables::AttBoneDataEncrypt(Variant variant)
{
    // The newest build has no table of its own: it shares V2021_2021_ATT_BONE_DATA_V1_BuildChy.
    if (variant == Variant::BuildChy) {
        // When the key file offers no shared table, the lookup goes on through ByVariant as for
        // the other variants.
        if (const std::optional<Table> shared = CryptTablesGen::Get2021("2021_ATT_BONE_DATA_V1", variant))
            return *shared;
    }
    return ByVariant(variant, AttBoneDataNames);
}

CryptTables::Table CryptTables::AttBoneLinkEncrypt(Variant variant)
{
    return ByVariant(variant, AttBoneLinkNames);
}

CryptTables::Table CryptTables::AniBinEncrypt(Variant variant)
{
    return ByVariant(variant, AniBinNames);
}

CryptTables::Table CryptTables::Wld1Encrypt(Variant variant)
{
    return ByVariant(variant, Wld1Names);
}

CryptTables::Table CryptTables::SkinContainerVer1()
{
    return KeyFile::Current().GetTable("SkinContainerVer1");
}

CryptTables::Table CryptTables::AniBinVer1()
{
    return KeyFile::Current().GetTable("AniBinVer1");
}

// The xor keys are handed out as spans of raw bytes, not as the 256-entry tables that Invert
// takes.
ByteSpan CryptTables::XorKeyV2()
{
    return KeyFile::Current().Get("XorKeyV2");
}

ByteSpan CryptTables::XorKeyV3Else()
{
    return KeyFile::Current().Get("XorKeyV3Else");
}

ByteSpan CryptTables::XorKeyV3BuildCh()
{
    return KeyFile::Current().Get("XorKeyV3BuildCh");
}

// Swaps index and value: if table[5] is 200, inverse[200] is 5, so a stored 200 reads as 5. This
// undoes the table only if its 256 values all differ; with a repeated value the higher index would
// win, and values that do not occur would map to 0.
CryptTables::Inverse CryptTables::Invert(Table table)
{
    Inverse inverse{};
    for (int i = 0; i < 256; ++i)
        inverse[table[i]] = static_cast<uint8_t>(i);
    return inverse;
}

} // namespace qel
