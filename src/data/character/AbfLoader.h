#pragma once

#include "data/character/ChfData.h"

namespace qel {

/// Reads attachment-bone files (".abf"): a small character that hangs on a bone of its wearer.
class AbfLoader {
public:
    /// The newest version understood, and the first enciphered one.
    static constexpr uint32_t VersionAbf = 513;
    static constexpr uint32_t VersionEncrypt = 512;

    /// Throws InvalidData for an unsupported or undecodable file, std::system_error for one that cannot be read.
    static ChfData Load(const Path& path);
};

} // namespace qel
