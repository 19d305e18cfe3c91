#pragma once

#include "model/WarBoards.h"
#include "session/social/EventRegistry.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel {

class SessionContext;
struct WarBoards;

/// The war lands seen from the HUD: the small score board of the Tyranny battle, a club battle, the Club Death
/// Match or the club challenge, its full score table, the board requests, schedule texts, and the event-map
/// actions: joining or rejoining a battle, leaving its map and the automatic revive with its countdown. Times
/// are game seconds.
class WarMap {
public:
    /// Which board stands on the HUD; it decides what a tap on the board opens.
    enum class BoardKind { None, Tyranny, ClubWar, Cdm, Challenge };
    /// A tower of the Towers tab and who holds it: a club's name, else a school's; empty while no one does.
    struct TowerLine {
        int32_t Tower = 0;
        std::string Holder;
        bool Mine = false;
    };
    /// The small board as the HUD shows it, before its texts are made: hidden for `BoardKind::None`.
    struct Board {
        BoardKind Kind = BoardKind::None;
        /// The tab shown (an index of WarTabs); -1 on the boards without tabs.
        int32_t Tab = -1;
        /// When the war's clock runs out; none while no clock runs.
        std::optional<float> EndsAt;
        bool DoublePoints = false;
        /// The ranked players or clubs shown, best first, and whether each is the player or their club.
        std::vector<std::pair<WarRank, bool>> Ranks;
        /// The Towers tab's lines, in tower order.
        std::vector<TowerLine> Towers;
        /// The player's own line (or their club's); none where the board leaves it out.
        std::optional<WarRank> Mine;
    };
    /// A full score table: a title, a subtitle, one header and width a column, the rows and the highlighted one
    /// (-1 for none).
    struct Table {
        std::string Title;
        std::string Subtitle;
        std::vector<std::string> Headers;
        std::vector<float> Widths;
        std::vector<std::vector<std::string>> Rows;
        int Highlight = -1;
    };

    static constexpr std::array<std::string_view, 4> WarTabs = {"Kills", "Heals", "Clubs", "Towers"};
    static constexpr std::array<std::string_view, 7> DayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    /// Seconds between repeats of the automatic revive while still dead.
    static constexpr float ReviveRepeat = 5;
    static constexpr float CdmReviveSeconds = 10;
    static constexpr float OtherSchoolReviveSeconds = 20;

    explicit WarMap(SessionContext& session);

    static bool IsClubBattleMap(uint16_t mapMid) { return mapMid == 214 || mapMid == 204; }
    /// "Sun 09:05"; "" without a schedule or for a weekday outside 1..7.
    static std::string ScheduleText(const std::optional<EventSchedule>& s);
    /// "m:ss" until `endsAt`, never below 0:00.
    static std::string ClockText(float endsAt);

    bool InTyrannyMap() const;
    bool InCdmMap() const;
    bool InClubBattleMap() const;

    /// Rebuilds the HUD board for the land the player stands on; hides it elsewhere.
    void RefreshWarBoard();
    /// The board's tab button: the next tab.
    void NextWarTab();
    /// A tap on the board: the full table of its war, or the Club Death Match results.
    void OpenBoard();
    void OpenWarTable(const WarBoards& b);
    /// Opens a score table over the HUD; one asked for while there is no HUD never opens.
    void ShowTable(Table table);
    /// Asks the field server for the three boards of the Tyranny or club battle map.
    void RequestWarBoards();
    /// The events screen's join button (Tyranny and Club Death Match only; nothing for the others).
    void JoinEventBattle(const EventRegistry::PvpEvent& e) { JoinEventBattle(e.Name); }
    void JoinEventBattle(std::string_view eventName);
    void LeaveEventMap();
    /// Seconds until the automatic revive; -1 when none applies.
    float EventReviveIn() const;
    void SendEventRevive();
    /// The revive button's first step: true when an event revive applies (and was asked for or told).
    bool TryEventRevive();
    /// Once a frame: death tracking, the revive countdown, the board once a second.
    void UpdateWars();

    /// 0 kills, 1 heals, 2 clubs, 3 controllers.
    int32_t WarTab = 0;
    /// The current map in board requests: main id | sub id << 16.
    uint32_t MapKey() const;

    /// The board as last built.
    const Board& ShownBoard() const { return _board; }
    /// How many tables were opened, and table number `n` (counted from 0) while it is among the last few.
    uint32_t TablesOpened() const { return _tablesOpened; }
    const Table* TableNumber(uint32_t n) const;
    /// Tables asked for within one frame all open, stacked; this many are kept for that.
    static constexpr size_t KeptTables = 8;
    /// The death panel's hint while an automatic revive counts down; none for the panel's own.
    const std::optional<std::string>& DeathHint() const { return _deathHint; }

private:
    void SetDeathHint(std::optional<std::string> hint);

    SessionContext& _session;
    float _deadAt = -1;
    float _eventReviveSent = 0;
    float _nextWarBoard = 0;
    Board _board;
    std::deque<Table> _tables;
    uint32_t _tablesOpened = 0;
    std::optional<std::string> _deathHint;
};

} // namespace qel
