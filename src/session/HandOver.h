#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace qel {

/// What the next front end needs to put the same character back into the world after a lost link.
struct ReconnectInfo {
    std::string User;
    std::string Pass;
    /// The index of the game server in the login server's list.
    int32_t ServerPick = 0;
    uint32_t CharId = 0;
    std::string CharName;
    /// 0xFFFF when no map was built.
    uint16_t MapMid = 0xFFFF;
    uint16_t MapSid = 0xFFFF;
};

/// What the next front end needs to log in again and show character select.
struct CharSelectResume {
    std::string User;
    std::string Pass;
    int32_t ServerPick = 0;
};

/// How the world is left: resume the character, go to character select, or the ordinary login screen.
using HandOver = std::variant<std::monostate, ReconnectInfo, CharSelectResume>;

} // namespace qel
