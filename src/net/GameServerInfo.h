#pragma once

#include <cstdint>
#include <string>

namespace qel {

/// One game (agent) server of the login server's list.
struct GameServerInfo {
    std::string Ip;
    int32_t Port = 0;
    int32_t Group = 0;
    /// The channel number, sent back in the login.
    int32_t Number = 0;
    int32_t Current = 0;
    int32_t Max = 0;
    bool Pk = false;
};

} // namespace qel
