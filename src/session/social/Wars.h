#pragma once

#include "base/Signal.h"
#include "model/WarBoards.h"
#include "session/social/WarsMessages.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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
    using TyrannyResult = qel::TyrannyResult;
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

    /// The reason text of `code` in `table`, as a system line; nothing for a code outside it.
    void OnFb(int32_t code, const FbTable& table) const;
    /// A system line and the HUD notice.
    void Announce(std::string_view text) const;
    /// One kill, revive or death of the player (or of his club).
    void OnRankPoint(WarBoards& b, bool kill, bool revive, bool club);
    /// Entries of a counted list into a board map, by their keys; negative keys are skipped.
    void Ranks(std::map<int32_t, WarRank>& into, const std::vector<std::pair<int32_t, WarRank>>& entries);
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
    /// Clubs of a death match's standings.
    static constexpr size_t MaxCdmClubs = 100;
    /// Rows of each rank list of a war's boards, which the full table shows whole: past it a better-ranked row
    /// takes the place of the worst one held.
    static constexpr size_t MaxBoardRows = 300;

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
    void OnReviveFb(const ReviveFbMsg& msg);
    void OnClubBattleRemain(const ClubBattleRemainBrdMsg& msg);
    void OnClubBattleStart(const ClubBattleStartBrdMsg& msg);
    void OnClubBattleEnd(const ClubBattleEndBrdMsg& msg);
    void OnCertify(const ClubCdCertifyBrdMsg& msg);
    void OnCertifying(const ClubCdCertifyIngBrdMsg& msg);
    void OnCdmOldRemain(const CdmRemainBrdMsg& msg);
    void OnCdmOldStart(const CdmStartBrdMsg& msg);
    void OnCdmOldEnd(const CdmEndBrdMsg& msg);
    void OnCdmOldServerInfo(const CdmServerInfoMsg& msg);
    void OnCdmOldPoint(const CdmPointUpdateMsg& msg);
    void OnCdmOldMyRank(const CdmMyRankMsg& msg);
    void OnCdmOldRankList(const CdmRankListMsg& msg);
    void OnTyrannyNextSched(const TyrannyNextSchedMsg& msg);
    void OnTyrannyBattleInfo(const TyrannyBattleInfoMsg& msg);
    void OnTyrannyRegisterFb(const TyrannyRegisterQueueMsg& msg);
    void OnTyrannyQueueMoved(const TyrannyQueueMovedMsg& msg);
    void OnTyrannyQueueUpdate(const TyrannyQueueUpdateMsg& msg);
    void OnTyrannyRejoinFb(const TyrannyRejoinFbMsg& msg);
    void OnTowerCapture(const TyrannyTowerCaptureMsg& msg);
    void OnTowerInfo(const TyrannyTowerInfoMsg& msg);
    void OnTowerWinner(const TyrannyTowerWinnerMsg& msg);
    void OnGuildTowerCapture(const TyrannyGuildTowerCaptureMsg& msg);
    void OnTyrannyRankingUpdate(const TyrannyRankingUpdateMsg& msg);
    void OnTyrannyRankingEnd(const TyrannyRankingEndMsg& msg);
    void OnTyrannyRankInfo(const TyrannyRankInfoMsg& msg);
    void OnTyrannyRebirthTime(const TyrannySetRebirthTimeMsg& msg);
    void OnTyrannyLateJoinFb(const TyrannyLateJoinFbMsg& msg);
    void OnCdmBattleInfo(const PvpCdmBattleInfoMsg& msg);
    void OnCdmPlayerNum(const PvpCdmPlayerNumMsg& msg);
    void OnCdmRejoinFb(const PvpCdmRejoinFbMsg& msg);
    void OnCdmRankUpdate(const PvpCdmRankUpdateMsg& msg);
    void OnCdmRankEnd(const PvpCdmRankEndMsg& msg);
    void OnCdmScoreUpdate(const PvpCdmScoreUpdateMsg& msg);
    void OnCdmTopRank(const PvpCdmTopRankMsg& msg);
    void OnCdmDoublePoint(const PvpCdmDoublePointMsg& msg);

    /// The score boards' messages, the same for the Tyranny battle and club battles.
    template <class M, WarBoards Wars::*Board, bool Club>
    void OnPointOf(const M& msg);
    template <class M, WarBoards Wars::*Board, WarRank WarBoards::*Row>
    void OnOwnRowOf(const M& msg);
    template <class M, WarBoards Wars::*Board, std::map<int32_t, WarRank> WarBoards::*List>
    void OnListOf(const M& msg);
    void BoardRefresh() const;
    void MenuRefresh();
    /// The player's club id, 0 without a club.
    uint32_t MyClubId() const;
    std::string MyClubName() const;

    SessionContext& _session;
    /// The ordinary revive was asked again since the last death.
    bool _reviveRetried = false;
};

} // namespace qel
