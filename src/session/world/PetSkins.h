#pragma once

#include <string>
#include <string_view>

namespace qel {

/// Which body a pet is shown with when its data names none that exists: a guess by what its name says it is,
/// or the body of a monster whose name it shares.
struct PetSkins {
    /// The character file of a pet: its own when it exists, else a guess by its name, else a monster's whose
    /// name it shares; the first that exists, else the first that was named. Empty for none.
    static std::string ResolvePetSkin(std::string_view crowSkin, std::string_view displayName);
    /// A character file by what a pet's name says it is; empty when it says nothing known.
    static std::string_view GuessPetSkin(std::string_view name);
};

} // namespace qel
