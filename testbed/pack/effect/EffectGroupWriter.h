#pragma once

#include "base/Bytes.h"
#include "base/Math.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qel::testbed {

/// A node of an effect-group file as it is written: siblings follow in the list that holds it.
struct EgpNode {
    uint32_t Type = 5;
    uint32_t Version = 258;
    Bytes Props;
    /// When set, written in the stored-size word in place of the true size.
    std::optional<uint32_t> StoredSize;
    std::string Sound;
    /// The 256-byte sound field rather than a counted name.
    bool FixedSound = false;
    std::vector<EgpNode> Children;
};

struct EgpFile {
    uint32_t Version = 262;
    uint32_t Flags = 0;
    /// In file order; which one is which depends on the version.
    Vec3 First{}, Second{}, Third{};
    std::vector<EgpNode> Nodes;
    /// A substitution table in the writing direction, applied to the body.
    std::optional<std::array<uint8_t, 256>> Table;
};

Bytes WriteEgp(const EgpFile& file);

} // namespace qel::testbed
