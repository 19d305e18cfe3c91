#pragma once

#include "base/Bytes.h"
#include "combat/PkAnnouncer.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace qel {

class PkSwitch;
class SessionContext;

/// The server's small messages about the character's extras: the point counters, Bright and the PK visuals, the
/// six stats, PK kills, deaths, combos and streaks, day period and weather, gathering and crafting results,
/// colour changes, friend block and rename, titles, badges and server-wide notices. Most set one value of the
/// player's state and print one line. Names from the server are escaped before they join a line.
class CharacterExtras {
public:
    CharacterExtras(SessionContext& session, PkSwitch& pk);

    static constexpr std::array<std::string_view, 4> PeriodNames = {"Dawn", "Day", "Sunset", "Night"};
    /// Names in these messages are fixed fields of this many bytes.
    static constexpr int64_t NameWidth = 33;

    /// The day period on show, -1 before the first.
    int32_t Period() const { return _period; }
    /// A gathering is under way; the gathering reply starts it, its result and cancel end it.
    bool Gathering = false;

private:
    void OnFriendBlockFb(ByteSpan message);
    void OnUpdateLp(ByteSpan message);
    void OnUpdateBright(ByteSpan message);
    void OnUpdateBrightBrd(ByteSpan message);
    void OnUpdateStats(ByteSpan message);
    void OnHairColorFb(ByteSpan message);
    void OnFriendRename(ByteSpan message);
    void OnPeriod(ByteSpan message);
    void OnWeather(ByteSpan message);
    void OnMapWeather(ByteSpan message);
    void OnWhimsical(ByteSpan message);
    void OnMaxLevelNotice(ByteSpan message);
    void OnSkillReviveFailed(ByteSpan message);
    void OnConsumed(ByteSpan message);
    void OnGatheringResult(ByteSpan message);
    void OnGatheringCancel(ByteSpan message);
    void OnUpdateCp(ByteSpan message);
    void OnUpdateContribution(ByteSpan message);
    void OnUpdateActivity(ByteSpan message);
    void OnCompoundStartFb(ByteSpan message);
    void OnCompoundProcessFb(ByteSpan message);
    void OnBadgeChange(ByteSpan message);
    void OnUpdatePkKill(ByteSpan message);
    void OnUpdatePkDeath(ByteSpan message);
    void OnItemColorFb(ByteSpan message);
    void OnUpdateWarChips(ByteSpan message);
    void OnUpdateGamePoints(ByteSpan message);
    void OnUpdatePlayTime(ByteSpan message);
    void OnUpdatePlayPoint(ByteSpan message);
    void OnUpdatePkCombo(ByteSpan message);
    void OnTitleData(ByteSpan message);
    void OnTitlesDone(ByteSpan message);
    void OnEnchantNotify(ByteSpan message);
    void OnCombatRecord(ByteSpan message);
    void OnPkStreak(ByteSpan message);
    void OnPkStreakKill(ByteSpan message);
    void OnVumPointsDepositFb(ByteSpan message);
    void OnVumPointsDailyLimit(ByteSpan message);

    /// A u32 counter at 8 with, where the message has byte 12 set, a line of its new total.
    bool Counter(ByteSpan message, uint32_t& into, std::string_view noticeLabel, const char* refresh);
    /// A system line on the HUD; nothing without one.
    void Line(std::string_view text) const;
    void Announce(const PkAnnouncer::Announcement& announcement);

    SessionContext& _session;
    PkSwitch& _pk;
    int32_t _period = -1;
};

} // namespace qel
