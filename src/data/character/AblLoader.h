#pragma once

#include "data/character/AblData.h"

#include <string_view>

namespace qel {

/// Reads attachment-link files (".abl").
class AblLoader {
public:
    /// The newest version understood, and the first enciphered one.
    static constexpr uint32_t VersionAbl = 515;
    static constexpr uint32_t VersionEncrypt = 512;

    /// Throws InvalidData for an unsupported or undecodable file, std::system_error for one that cannot be read.
    static AblData Load(const Path& path);

    /// Whether a slot's file name is a link file: it contains ".abl" in any letter case.
    static bool LooksLikeAbl(std::string_view name);
};

} // namespace qel
