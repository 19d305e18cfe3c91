#pragma once

#include <cstdint>
#include <string>

namespace qel {

/// What the creation screen asks the server for.
struct NewCharacter {
    std::string Name;
    int32_t ClassIndex = 0;
    int32_t School = 0;
    int32_t Sex = 0;
    int32_t Face = 0;
    int32_t Hair = 0;
    int32_t HairColor = 0;
};

} // namespace qel
