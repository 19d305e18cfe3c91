#pragma once

#include "base/Bytes.h"
#include "base/Signal.h"
#include "model/WarBoards.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class SessionContext;

/// The war messages: the Tyranny school battle (controllers, queue, winner, results), club battles, the club
/// challenge and the Club Death Match, with their score boards, announcements and result tables, and the
/// answer to the ordinary revive request. The HUD board and the war-map actions are WarMap's. Names from the
/// server are shown disarmed; stored values stay as received. Times are game seconds.
class Wars {
public:
    static constexpr std::array<std::string_view, 3> SchoolNames = {"Sacred Gate", "Mystic Peak", "Phoenix"};
    static constexpr std::array<std::string_view, 3> TowerFallbacks = {"Thermal", "Facility", "Nuclear"};
    /// A club battle's timer, by battle key.
    struct ClubWarTimer {
        std::string Name;
        float EndsAt = 0;
        bool Started = false;
    };
    /// One Tyranny result record as the server sends it.
    struct TyrannyResult {
        uint32_t CharId = 0;
        std::string Name;
        int32_t School = 0, Rank = 0, Kills = 0, Deaths = 0, Revives = 0, Contribution = 0;
        uint32_t Damage = 0, Heal = 0, Score = 0;
    };
    /// The result-text families of join replies: a game-text prefix, its suffixes and the built-in texts.
    struct FbTable {
        std::string_view Prefix;
        std::span<const std::string_view> Suffixes;
        std::span<const std::string_view> Fallbacks;
    };
    static const FbTable TyrannyRejoin, CdmRejoin, TyrannyLateJoin, SchoolWarsRejoin, CtfRejoin, WoeRejoin, PbgRejoin;

    explicit Wars(SessionContext& session);

    /// "-" outside 0..2.
    static std::string SchoolName(int32_t school);
    /// The game words' controller names, or the built-in ones.
    static std::string TowerName(int32_t tower);
    static WarRank PlayerRankEx(ByteSpan msg, int64_t at);
    static WarRank ClubRankEx(ByteSpan msg, int64_t at);
    static WarRank CdmClub(ByteSpan msg, int64_t at);
    static TyrannyResult ReadTyrannyResult(ByteSpan msg, int64_t at);

    /// The text for the result code at 8, as a system line; nothing for a code outside the table.
    void OnFb(ByteSpan msg, const FbTable& table) const;
    /// The reason text of `code` in `table`; nothing for a code outside it.
    void OnFb(int32_t code, const FbTable& table) const;
    /// A system line and the HUD notice.
    void Announce(std::string_view text) const;
    /// One kill, revive or death of the player (or of his club).
    void OnRankPoint(WarBoards& b, ByteSpan msg, bool club);
    /// Counted lists into a board map, by the entries' keys.
    void PlayerRanks(std::map<int32_t, WarRank>& into, ByteSpan msg);
    void ClubRanks(std::map<int32_t, WarRank>& into, ByteSpan msg);
    void ShowTyrannyResults() const;
    void ShowCdmResults() const;
    void SetDoublePoint(bool on);
    /// The player stands again: the next death may retry a refused revive once more.
    void NoteAlive();

    /// Bounds of the lists that the server's broadcasts fill for the whole stay: beyond them a new club war
    /// timer replaces the one that ends first, club names of controllers no longer held go, and further result
    /// records of a battle are dropped.
    static constexpr size_t MaxClubWarTimers = 64;
    static constexpr size_t MaxWarClubNames = 32;
    static constexpr size_t MaxTyrannyResults = 1000;

    WarBoards TyrannyBoards, ClubWarBoards, CdmOldBoards;
    /// Above 2 is nobody.
    std::array<int32_t, 3> TyrannyTowerSchool = {3, 3, 3};
    std::array<uint32_t, 3> TyrannyTowerClub = {0, 0, 0};
    std::map<uint32_t, std::string> WarClubNames;
    /// Above 2 is no winner.
    int32_t TyrannyLastWinner = 3;
    bool TyrannyQueued = false;
    int32_t TyrannyQueueNum = 0;
    std::optional<EventSchedule> TyrannyNext;
    std::vector<WarRank> TyrannyLastTop;
    /// Seconds until the automatic revive, per school.
    std::array<uint16_t, 3> TyrannyRebirth = {20, 20, 20};
    std::vector<TyrannyResult> TyrannyResults;
    std::optional<WarRank> CdmFirst, CdmMine;
    bool CdmDoublePoint = false;
    int32_t CdmParticipants = 0, CdmPlayerMin = 0, CdmPlayerMax = 0;
    std::optional<EventSchedule> CdmNext;
    std::vector<WarRank> CdmLastTop;
    std::map<uint32_t, WarRank> CdmClubs;
    bool CdmOldOn = false;
    float CdmOldEndsAt = 0;
    std::map<uint32_t, ClubWarTimer> ClubWarTimers;

    /// Something an events screen shows changed.
    Signal<> Changed;

private:
    void OnReviveFb(ByteSpan msg);
    void OnClubBattleRemain(ByteSpan msg);
    void OnClubBattleStart(ByteSpan msg);
    void OnClubBattleEnd(ByteSpan msg);
    void OnCertify(ByteSpan msg);
    void OnCertifying(ByteSpan msg);
    void OnCdmOldStart(ByteSpan msg);
    void OnCdmOldEnd(ByteSpan msg);
    void OnCdmOldMyRank(ByteSpan msg);
    void OnCdmOldRankList(ByteSpan msg);
    void OnTyrannyBattleInfo(ByteSpan msg);
    void OnTyrannyRegisterFb(ByteSpan msg);
    void OnTyrannyQueueMoved(ByteSpan msg);
    void OnTyrannyQueueUpdate(ByteSpan msg);
    void OnTowerCapture(ByteSpan msg);
    void OnTowerInfo(ByteSpan msg);
    void OnTowerWinner(ByteSpan msg);
    void OnTyrannyRankingUpdate(ByteSpan msg);
    void OnTyrannyRankInfo(ByteSpan msg);
    void OnTyrannyRebirthTime(ByteSpan msg);
    void OnTyrannyLateJoinFb(ByteSpan msg);
    void OnCdmBattleInfo(ByteSpan msg);
    void OnCdmRankUpdate(ByteSpan msg);
    void OnCdmScoreUpdate(ByteSpan msg);
    void OnCdmTopRank(ByteSpan msg);

    /// Registers `type` with a minimum length below which the message is owned and ignored.
    void OnLong(int32_t type, size_t minimum, void (Wars::*handler)(ByteSpan));
    void BoardRefresh() const;
    void MenuRefresh();
    static std::optional<EventSchedule> ReadSchedule(ByteSpan msg);
    /// The player's club id, 0 without a club.
    uint32_t MyClubId() const;
    std::string MyClubName() const;

    SessionContext& _session;
    /// The ordinary revive was asked again since the last death.
    bool _reviveRetried = false;
};

} // namespace qel
