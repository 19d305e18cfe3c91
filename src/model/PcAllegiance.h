#pragma once

#include <cstdint>

namespace qel {

/// Whom another player sides with, as the server reports it with the player's appearance.
struct PcAllegiance {
    /// -1 when unknown.
    int32_t School = -1;
    uint32_t CharId = 0;
    uint32_t Club = 0;
    uint32_t Alliance = 0;
    uint32_t Party = 0;
};

} // namespace qel
