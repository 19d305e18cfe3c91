#pragma once

#include "data/KeyFile.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace qel {

/// The substitution tables of the PC data whose choice depends on the build of the PC client that wrote a file,
/// the single tables of some older versions, and the XOR keys of the mesh-file layer.
///
/// The values come from the installed KeyFile under the names of the accessors (`SkinCharElse`,
/// `SkinCharBuildCh`, `XorKeyV2`, ...); a missing entry throws InvalidData naming it. Tables are handed out in the
/// writing direction: a plain byte b is stored as table[b], so a reader sets Invert of it.
class CryptTables {
public:
    /// Which build of the PC client wrote a file.
    enum class Variant : int32_t { Else = 0, BuildCh = 1, BuildChy = 2 };
    /// The order in which readers that cannot tell try them.
    static constexpr std::array<Variant, 3> Variants{Variant::Else, Variant::BuildCh, Variant::BuildChy};
    /// "Else", "BuildCh", "BuildChy"; any other number as itself.
    static std::string VariantName(Variant variant);

    using Table = KeyFile::Table;
    using Inverse = std::array<uint8_t, 256>;

    // Each gives the BuildCh table for BuildCh, the BuildChy table for BuildChy, and the Else table for Else and
    // any other number.
    static Table SkinCharEncrypt(Variant variant);
    static Table SkinPieceEncrypt(Variant variant);
    static Table AttBoneDataEncrypt(Variant variant);
    static Table AttBoneLinkEncrypt(Variant variant);
    static Table AniBinEncrypt(Variant variant);
    static Table Wld1Encrypt(Variant variant);

    /// The older enciphered versions of attachment-bone and attachment-link files.
    static Table SkinContainerVer1();
    /// The first enciphered version of animation files.
    static Table AniBinVer1();

    /// Keys of the mesh-file layer, of any length.
    static ByteSpan XorKeyV2();
    static ByteSpan XorKeyV3Else();
    static ByteSpan XorKeyV3BuildCh();

    /// result[table[i]] = i: the table that undoes `table`.
    static Inverse Invert(Table table);
};

} // namespace qel
