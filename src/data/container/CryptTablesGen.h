#pragma once

#include "data/container/CryptTables.h"

#include <optional>
#include <span>
#include <string_view>

namespace qel {

/// The general substitution tables of the PC data: `OLD`, the tables named after a kind and a version
/// (`ITEM_VER_1`, `WLD1_VER_3`, ...) that each reader picks by version, and the 2021-format tables chosen by
/// kind and build variant.
///
/// The values come from the installed KeyFile: a legacy table under its own name, a 2021 table under
/// "V2021_" + kind + "_Else", "_BuildCh" or "_BuildChy". A missing entry throws InvalidData naming it.
class CryptTablesGen {
public:
    using Variant = CryptTables::Variant;

    /// Every name that Table accepts, in the order of the PC edition's own list.
    static std::span<const std::string_view> LegacyNames();
    /// The 25 kinds of the 2021 format, in the same order.
    static std::span<const std::string_view> Kinds2021();

    /// A legacy table by its name, such as "OLD" or "SKIN_CONTAINER_VER_2". A name outside LegacyNames is a
    /// mistake in the caller and throws std::invalid_argument.
    static CryptTables::Table Table(std::string_view name);

    /// None for a kind outside Kinds2021 (compared with case); else the kind's table for BuildCh or BuildChy,
    /// and its Else table for any other number.
    static std::optional<CryptTables::Table> Get2021(std::string_view kind, Variant variant);
};

} // namespace qel
