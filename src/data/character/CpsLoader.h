#pragma once

#include "data/character/CpsData.h"
#include "data/container/CryptTables.h"

#include <optional>

namespace qel {

/// Reads character piece files (".cps"). Nothing is kept: every call reads the file again.
class CpsLoader {
public:
    /// The newest version understood, and the first enciphered one.
    static constexpr uint32_t VersionCps = 515;
    static constexpr uint32_t VersionEncrypt = 512;

    /// The newest version tries `hint` (the character file's build) before the three builds in their order.
    /// Throws InvalidData for an unsupported or undecodable file, std::system_error for one that cannot be read.
    /// Damaged trace points drop all traces and the effects after them; a damaged effect record ends the
    /// effects with a warning; neither fails the load.
    static CpsData Load(const Path& path, CryptTables::Variant hint);

    /// 257 to 272, 274 to 278 and 512 to 515.
    static bool IsSupported(uint32_t version);

    /// The material table that ends some skin-effect records: a property block of PropSize bytes, a u32 count and
    /// count entries of Elem bytes. None for a record without one.
    struct Layout {
        int PropSize = 0;
        int Elem = 0;
    };
    static std::optional<Layout> MaterialLayout(uint32_t type, uint32_t version);
};

} // namespace qel
