#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

/// One entry of the character list. Parts that the server's record leaves out keep these defaults.
struct LobbyCharacter {
    uint32_t CharId = 0;
    std::string Name;
    /// 0 to 15; -1 when the record's class flag is not a single known bit.
    int32_t ClassIndex = -1;
    int32_t School = 0;
    int32_t Level = 0;
    int32_t Hair = -1;
    int32_t Face = -1;
    /// The 16-bit value as sent.
    int32_t HairColor = 0;
    int32_t Sex = 0;
    /// Item id and costume id per worn slot: 21 entries when the record has them, else none.
    std::vector<uint32_t> Worn;
    std::vector<uint32_t> Disguise;
    uint32_t SaveMap = 0xFFFFFFFF;
};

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
