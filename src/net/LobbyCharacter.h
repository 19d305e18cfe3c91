#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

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

} // namespace qel
