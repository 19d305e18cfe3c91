#pragma once

#include "gamedata/GameRules.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

/// PK levels from a player's Bright value, with their name colours, names and penalties, and the titles that
/// announce kill combos and streaks. Every lookup reads the installed rules unless given others.
class PkLogic {
public:
    /// The level of a player who has killed nobody, or of any Bright of 0 and above.
    static constexpr int32_t NoPkLevel = -1;
    /// Without a PK table, a Bright below this marks an offender.
    static constexpr int32_t OffenderBright = -20;

    static constexpr std::array<std::string_view, 20> ComboNames = {
        "FIRST BLOOD", "DOUBLE KILL", "TRIPLE KILL", "ULTRA KILL",   "RAMPAGE",     "KILLING SPREE", "DOMINATING",
        "MEGA KILL",   "UNSTOPPABLE", "WICKED SICK", "MONSTER KILL", "GODLIKE",     "HOLY SHIT",     "OWNAGE",
        "COMBO WHORE", "COMBO WHORE", "COMBO WHORE", "COMBO WHORE",  "COMBO WHORE", "COMBO WHORE",
    };
    static constexpr std::array<std::string_view, 16> StreakNames = {
        "none",      "FIRST BLOOD", "DOUBLE KILL", "TRIPLE KILL", "ULTRA KILL", "KILLING SPREE",
        "MEGA KILL", "DOMINATING",  "GODLIKE",     "MONSTERKILL", "UNSTOPABLE", "OWNAGE",
        "RAMPAGE",   "HOLYSHIT",    "WICKED SICK", "COMBO WHORE",
    };

    /// The index of the first row whose threshold the Bright reaches, the last row below them all; NoPkLevel
    /// for a Bright of 0 and above or without a table.
    static int32_t GetPkLevel(int32_t bright, const GameRules& rules = GameRules::Current());
    static bool IsOffender(int32_t bright, const GameRules& rules = GameRules::Current());
    /// Red, green, blue, alpha in 0..1; the normal name colour at NoPkLevel.
    static std::array<float, 4> GetPkColor(int32_t bright, const GameRules& rules = GameRules::Current());
    /// Row 0's name at NoPkLevel; "Killer" or "Normal" without a table.
    static std::string GetPkName(int32_t bright, const GameRules& rules = GameRules::Current());
    /// Percent; 100 at NoPkLevel.
    static float ShopBuyRate(int32_t bright, const GameRules& rules = GameRules::Current());
    static float ShopSaleRate(int32_t bright, const GameRules& rules = GameRules::Current());
    /// Potions are barred above the rules' drug level.
    static bool BlocksDrug(int32_t bright, const GameRules& rules = GameRules::Current());
    /// Recall items are barred above the rules' recall level.
    static bool BlocksRecall(int32_t bright, const GameRules& rules = GameRules::Current());

    /// The announcer's title of a combo kind 0..19; none outside.
    static std::optional<std::string_view> ComboTitle(int32_t kind);
    /// None for 0; counters above 15 take the last title.
    static std::optional<std::string_view> StreakTitle(uint32_t counter);

private:
    static const PkStateRow* RowFor(int32_t bright, const GameRules& rules);
};

/// Follows the player's own PK level and tells when a change deserves the "PK status" line: only after the
/// first level has been seen, and only when the player sinks into a worse level.
class PkTierWatch {
public:
    /// Records the level of this Bright; true when it is worth announcing.
    bool Update(int32_t bright, const GameRules& rules = GameRules::Current());

    /// The line for the announcement.
    static std::string StatusLine(int32_t bright, const GameRules& rules = GameRules::Current());

private:
    std::optional<int32_t> _lastTier;
};

} // namespace qel
