#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace qel {

/// One row of a war score board: a player or a club.
struct WarRank {
    std::string Name;
    /// 0 is not ranked.
    int32_t Rank = 0;
    int32_t Kills = 0;
    int32_t Deaths = 0;
    /// Revives given.
    int32_t Resu = 0;
    /// 0..2; -1 when the server did not say.
    int32_t School = -1;
    int32_t Points = 0;
    /// Character id or club id.
    uint32_t Id = 0;
};

/// The score boards of one war: kills, revives and clubs by the server's list key, and the player's own rows.
/// Rows are overwritten by key and never removed until Clear.
struct WarBoards {
    std::map<int32_t, WarRank> Players;
    std::map<int32_t, WarRank> Healers;
    std::map<int32_t, WarRank> Clubs;
    WarRank MyPlayer;
    WarRank MyHealer;
    WarRank MyClub;
    /// The boards were asked for during the current stay on the war's land.
    bool Requested = false;

    void Clear() { *this = WarBoards{}; }
};

/// A weekday (1 = Sunday .. 7), an hour and a minute of a scheduled event.
struct EventSchedule {
    int32_t Weekday = 0;
    int32_t Hour = 0;
    int32_t Minute = 0;
};

} // namespace qel
