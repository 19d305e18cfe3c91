#pragma once

#include "combat/PkAnnouncer.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

class PkSwitch;
class SessionContext;
struct AwardTitleUpdateDataMsg;
struct AwardTitleUpdateDoneMsg;
struct CharacterBadgeChangeBrdMsg;
struct EnchantNotifyClientMsg;
struct ExtrasCounter;
struct FriendBlockFbMsg;
struct FriendRenameCltMsg;
struct InvenHairColorChangeFbMsg;
struct InvenItemColorChangeFbMsg;
struct ItemCompoundProcessFbMsg;
struct ItemCompoundStartFbMsg;
struct MapWeatherMsg;
struct MaxLevelNoticeClientMsg;
struct PeriodMsg;
struct PkStreakKillMsg;
struct PkStreakMsg;
struct ReqGatheringCancelMsg;
struct ReqGatheringResultMsg;
struct ReqVumPointsDepositFbMsg;
struct SkillReviveFailedMsg;
struct UpdateActivityPointMsg;
struct UpdateBrightBrdMsg;
struct UpdateBrightMsg;
struct UpdateCombatRecordMsg;
struct UpdateContributionPointMsg;
struct UpdateCpMsg;
struct UpdateGamePointsMsg;
struct UpdateLpMsg;
struct UpdatePkComboMsg;
struct UpdatePkDeathMsg;
struct UpdatePkKillMsg;
struct UpdatePlayPointMsg;
struct UpdateStatsMsg;
struct UpdateWarChipsMsg;
struct VumPointsDailyLimitMsg;
struct WhimsicalMsg;

/// The server's small messages about the character's extras: the point counters, Bright and the PK visuals, the
/// six stats, PK kills, deaths, combos and streaks, day period and weather, gathering and crafting results,
/// colour changes, friend block and rename, titles, badges and server-wide notices. Most set one value of the
/// player's state and print one line. Names from the server are escaped before they join a line.
class CharacterExtras {
public:
    CharacterExtras(SessionContext& session, PkSwitch& pk);

    static constexpr std::array<std::string_view, 4> PeriodNames = {"Dawn", "Day", "Sunset", "Night"};
    /// The longest crafting time that a start line reads: a day.
    static constexpr float MaxCraftSeconds = 86400;

    /// The day period on show, -1 before the first.
    int32_t Period() const { return _period; }
    /// The name of the day period on show; empty before the first.
    std::string_view PeriodName() const;
    /// A gathering is under way; the gathering reply starts it, its result and cancel end it.
    bool Gathering = false;
    /// The gathering's line in the player frame's status strip; empty when none is shown.
    std::string GatherLine;
    /// Sets the gathering's line and marks the status strip.
    void SetGatherLine(std::string line);
    /// How many lightning flashes the sky has asked for while the HUD was there.
    uint32_t LightningFlashes = 0;

private:
    void OnFriendBlockFb(const FriendBlockFbMsg& msg);
    void OnUpdateLp(const UpdateLpMsg& msg);
    void OnUpdateBright(const UpdateBrightMsg& msg);
    void OnUpdateBrightBrd(const UpdateBrightBrdMsg& msg);
    void OnUpdateStats(const UpdateStatsMsg& msg);
    void OnHairColorFb(const InvenHairColorChangeFbMsg& msg);
    void OnFriendRename(const FriendRenameCltMsg& msg);
    void OnPeriod(const PeriodMsg& msg);
    template <class M>
    void OnWeather(const M& msg);
    void OnMapWeather(const MapWeatherMsg& msg);
    void OnWhimsical(const WhimsicalMsg& msg);
    void OnMaxLevelNotice(const MaxLevelNoticeClientMsg& msg);
    void OnSkillReviveFailed(const SkillReviveFailedMsg& msg);
    /// Another player's gathering or colour: nothing to do.
    template <class M>
    void OnConsumed(const M&)
    {
    }
    void OnGatheringResult(const ReqGatheringResultMsg& msg);
    void OnGatheringCancel(const ReqGatheringCancelMsg& msg);
    void OnUpdateCp(const UpdateCpMsg& msg);
    void OnUpdateContribution(const UpdateContributionPointMsg& msg);
    void OnUpdateActivity(const UpdateActivityPointMsg& msg);
    void OnCompoundStartFb(const ItemCompoundStartFbMsg& msg);
    void OnCompoundProcessFb(const ItemCompoundProcessFbMsg& msg);
    void OnBadgeChange(const CharacterBadgeChangeBrdMsg& msg);
    void OnUpdatePkTally(const UpdatePkKillMsg& msg);
    void OnUpdatePkTally(const UpdatePkDeathMsg& msg);
    void OnItemColorFb(const InvenItemColorChangeFbMsg& msg);
    void OnUpdateWarChips(const UpdateWarChipsMsg& msg);
    void OnUpdateGamePoints(const UpdateGamePointsMsg& msg);
    template <class M>
    void OnUpdatePlayTime(const M& msg);
    void OnUpdatePlayPoint(const UpdatePlayPointMsg& msg);
    void OnUpdatePkCombo(const UpdatePkComboMsg& msg);
    void OnTitles(const AwardTitleUpdateDataMsg& msg);
    void OnTitles(const AwardTitleUpdateDoneMsg& msg);
    void OnEnchantNotify(const EnchantNotifyClientMsg& msg);
    void OnCombatRecord(const UpdateCombatRecordMsg& msg);
    void OnPkStreak(const PkStreakMsg& msg);
    void OnPkStreakKill(const PkStreakKillMsg& msg);
    void OnVumPointsDepositFb(const ReqVumPointsDepositFbMsg& msg);
    void OnVumPointsDailyLimit(const VumPointsDailyLimitMsg& msg);

    /// A counter's new total, with a line of it where the message asks for one.
    void Counter(const ExtrasCounter& msg, uint32_t& into, std::string_view noticeLabel);
    /// A system line on the HUD; nothing without one.
    void Line(std::string_view text) const;
    void Announce(const PkAnnouncer::Announcement& announcement);

    SessionContext& _session;
    PkSwitch& _pk;
    int32_t _period = -1;
};

} // namespace qel
