/*
 * Receives the smaller character messages, such as point counters, crafting, weather and PK
 * tallies, and passes each on to the state, the views or the chat. The constructor binds every
 * handler to its message type, after which the message table drives the class. Most handlers store
 * the new value in the session's state first and then refresh or announce it, since the refresh
 * and the text read it from there. Counter, Announce and Line hold the steps that several handlers
 * share.
 */
#include "session/combat/CharacterExtras.h"

#include "base/Bounded.h"
#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CharacterExtrasMessages.h"
#include "session/combat/PkSwitch.h"
#include "session/items/SkillShop.h"
#include "session/social/Inspect.h"
#include "session/world/OtherPlayers.h"
#include "session/world/Weather.h"
#include "view/kit/UiKit.h"
#include "world/CrowActor.h"

#include <fmt/format.h>

namespace qel {
namespace {

// These three replies report success as 1, whereas the crafting and deposit replies further down
// use 0.
constexpr int32_t HairColourChanged = 1;
constexpr int32_t BlockUpdated = 1;
constexpr int32_t ItemColourChanged = 1;

} // namespace

CharacterExtras::CharacterExtras(SessionContext& session, PkSwitch& pk) : _session(session), _pk(pk)
{
    using Self = CharacterExtras;
    MessageTable& t = session.Messages;
    t.On(this, &Self::OnFriendBlockFb);
    t.On(this, &Self::OnUpdateLp);
    t.On(this, &Self::OnUpdateBright);
    t.On(this, &Self::OnUpdateBrightBrd);
    t.On(this, &Self::OnUpdateStats);
    t.On(this, &Self::OnHairColorFb);
    t.On(this, &Self::OnFriendRename);
    t.On(this, &Self::OnPeriod);
    // Three message types carry the same flags, so one template serves them all.
    t.On(this, &Self::OnWeather<WeatherMsg>);
    t.On(this, &Self::OnWeather<ServerCtrlWeatherMsg>);
    t.On(this, &Self::OnWeather<ServerCtrlWeather2Msg>);
    t.On(this, &Self::OnMapWeather);
    t.On(this, &Self::OnSkillReviveFailed);
    t.On(this, &Self::OnConsumed<ReqGatheringBrdMsg>);
    t.On(this, &Self::OnConsumed<ReqGatheringResultBrdMsg>);
    t.On(this, &Self::OnConsumed<ReqGatheringCancelBrdMsg>);
    t.On(this, &Self::OnConsumed<InvenItemColorChangeBrdMsg>);
    t.On(this, &Self::OnWhimsical);
    t.On(this, &Self::OnMaxLevelNotice);
    t.On(this, &Self::OnGatheringResult);
    t.On(this, &Self::OnGatheringCancel);
    t.On(this, &Self::OnUpdateCp);
    t.On(this, &Self::OnUpdateContribution);
    t.On(this, &Self::OnUpdateActivity);
    t.On(this, &Self::OnCompoundStartFb);
    t.On(this, &Self::OnCompoundProcessFb);
    t.On(this, &Self::OnBadgeChange);
    // The message type is spelled out because OnUpdatePkTally is overloaded, and its bare address
    // would not tell the compiler which one is meant. The same holds for OnTitles.
    t.On<UpdatePkKillMsg>(this, &Self::OnUpdatePkTally);
    t.On<UpdatePkDeathMsg>(this, &Self::OnUpdatePkTally);
    t.On(this, &Self::OnItemColorFb);
    t.On(this, &Self::OnUpdateWarChips);
    t.On(this, &Self::OnUpdateGamePoints);
    t.On(this, &Self::OnUpdatePlayTime<UpdatePlayTimeMsg>);
    t.On(this, &Self::OnUpdatePlayTime<UpdatePlayTimeA2CMsg>);
    t.On(this, &Self::OnUpdatePlayPoint);
    t.On(this, &Self::OnUpdatePkCombo);
    t.On<AwardTitleUpdateDataMsg>(this, &Self::OnTitles);
    t.On<AwardTitleUpdateDoneMsg>(this, &Self::OnTitles);
    t.On(this, &Self::OnEnchantNotify);
    t.On(this, &Self::OnCombatRecord);
    t.On(this, &Self::OnPkStreak);
    t.On(this, &Self::OnPkStreakKill);
    t.On(this, &Self::OnVumPointsDepositFb);
    t.On(this, &Self::OnVumPointsDailyLimit);
}

std::string_view CharacterExtras::PeriodName() const
{
    // A negative period means that no time of day has arrived yet. It must be caught before the
    // cast, which would turn -1 into a huge index.
    return _period >= 0 ? PeriodNames[static_cast<size_t>(_period)] : std::string_view();
}

void CharacterExtras::SetGatherLine(std::string line)
{
    // An empty line clears the text; the mark is needed in both cases for the strip to be redrawn.
    GatherLine = std::move(line);
    _session.Mark(View::StatusStrip);
}

void CharacterExtras::Line(std::string_view text) const
{
    _session.Ask().Say(text);
}

// Stores an absolute value through a reference into the session's state. The chat line needs both
// a label and the message's notice flag, while the points HUD is refreshed either way.
void CharacterExtras::Counter(const ExtrasCounter& msg, uint32_t& into, std::string_view noticeLabel)
{
    into = msg.Value;
    if (!noticeLabel.empty() && msg.Notice)
        Line(fmt::format("{}: {}", noticeLabel, FormatGrouped(into)));
    _session.Get<GatherBar>().RefreshPointsHud();
}

// The banner, toast and chat line are independent: an announcement may carry any mix of them, and
// an absent part is skipped.
void CharacterExtras::Announce(const PkAnnouncer::Announcement& announcement)
{
    AskPort& ask = _session.Ask();
    if (announcement.Banner)
        ask.ShowNotice(*announcement.Banner, UiKit::Yellow);
    if (const auto& toast = announcement.Toast)
        ask.ShowToast(toast->Title, toast->Body, PkAnnouncer::ToastSeconds, toast->Confetti);
    if (announcement.Line)
        ask.Say(*announcement.Line);
}

void CharacterExtras::OnWhimsical(const WhimsicalMsg& msg)
{
    // A flash with no screen to show it is gone, not saved for the screen to come.
    if ((msg.Flags & WhimsicalMsg::LightningBit) == 0)
        return;
    // A count rather than a flag, so two flashes before the next draw still add up to two.
    ++LightningFlashes;
    _session.Mark(View::Lightning);
}

void CharacterExtras::OnMaxLevelNotice(const MaxLevelNoticeClientMsg& msg)
{
    // Names go through Escape because the text is rich text, where markup characters in a name
    // would otherwise be read as formatting.
    _session.Ask().ShowNotice(RichText::Escape(msg.Name) + " reached max level!", UiKit::Gold);
}

void CharacterExtras::OnFriendBlockFb(const FriendBlockFbMsg& msg)
{
    Line(msg.Result == BlockUpdated ? "Friend block updated." : "Could not change that block.");
}

void CharacterExtras::OnUpdateLp(const UpdateLpMsg& msg)
{
    _session.State.LivingPoints = msg.Points;
    _session.Get<GatherBar>().RefreshPointsHud();
}

void CharacterExtras::OnUpdateBright(const UpdateBrightMsg& msg)
{
    _session.State.Bright = msg.Bright;
    // Must follow the new Bright value, which is already in the state when the visuals are
    // refreshed.
    _pk.RefreshOwnPkVisuals();
    _session.Get<GatherBar>().RefreshPointsHud();
}

void CharacterExtras::OnUpdateBrightBrd(const UpdateBrightBrdMsg& msg)
{
    // The broadcast can name the player's own character, whose value lives in the session's state
    // rather than on another player's actor.
    if (msg.GaeaId == _session.Actors.MyGaeaId) {
        _session.State.Bright = msg.Bright;
        _pk.RefreshOwnPkVisuals();
        return;
    }
    if (CrowActor* other = _session.Actors.Pc(msg.GaeaId))
        other->Bright = msg.Bright;
    // A player still waiting to be built takes it from his record, so that his plate's colour is right.
    if (PendingPc* record = _session.Get<OtherPlayers>().Record(msg.GaeaId))
        record->Bright = msg.Bright;
}

void CharacterExtras::OnUpdateStats(const UpdateStatsMsg& msg)
{
    _session.State.Stats = msg.Stats;
    // Self stats held by the inspect view are now out of date, and the three menus marked below
    // are to be redrawn with the new ones.
    _session.Get<Inspect>().InvalidateSelfStats();
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuStats);
    _session.Mark(View::MenuSkills);
}

void CharacterExtras::OnHairColorFb(const InvenHairColorChangeFbMsg& msg)
{
    // A refusal returns before EquipDirty is set, so the character's look is left as it was.
    if (msg.Result != HairColourChanged) {
        Line("Hair colour change failed.");
        return;
    }
    Line(fmt::format("Hair colour changed ({}).", msg.Colour));
    _session.EquipDirty = true;
}

void CharacterExtras::OnFriendRename(const FriendRenameCltMsg& msg)
{
    for (FriendEntry& entry : _session.State.Friends)
        if (entry.Name == msg.OldName) {
            entry.Name = msg.NewName;
            break;
        }
    Line(RichText::Escape(msg.OldName) + " is now " + RichText::Escape(msg.NewName) + ".");
    _session.SocialChanged();
}

void CharacterExtras::OnPeriod(const PeriodMsg& msg)
{
    const uint32_t hour = msg.Hour;
    // Hours 0 to 5 give 0, 6 to 11 give 1, 12 to 17 give 2, and the rest 3. An hour past 23 also
    // lands on 3, so the index into PeriodNames stays within 0 to 3.
    const int32_t period = hour < 6 ? 0 : hour < 12 ? 1 : hour < 18 ? 2 : 3;
    if (period == _period)
        return;
    // Set before the chat line, because PeriodName reads it. The early return above keeps a
    // repeated message within the same period, say hours 13 and 14, from being announced twice.
    _period = period;
    _session.Mark(View::StatusStrip);
    Line(fmt::format("Time of day: {}.", PeriodName()));
}

template <class M>
void CharacterExtras::OnWeather(const M& msg)
{
    _session.Get<Weather>().ApplyWeather(msg.Flags);
}

void CharacterExtras::OnMapWeather(const MapWeatherMsg& msg)
{
    // The message lists several maps, and an entry counts when both its ids match the current one.
    // The first match is applied; without one the weather stays as it is.
    for (const MapWeatherMsg::Entry& entry : msg.Entries)
        if (entry.MapMain == _session.Map.Mid && entry.MapSub == _session.Map.Sid) {
            _session.Get<Weather>().ApplyWeather(entry.Flags);
            return;
        }
}

void CharacterExtras::OnSkillReviveFailed(const SkillReviveFailedMsg&)
{
    Line("Revive skill failed.");
}

void CharacterExtras::OnGatheringResult(const ReqGatheringResultMsg& msg)
{
    // Gathering ends whether or not it was completed; the Complete flag merely picks the wording.
    Gathering = false;
    SetGatherLine({});
    Line(msg.Complete ? "Gathering complete." : "Gathering finished.");
}

// Ends gathering like a result does, but without a chat line.
void CharacterExtras::OnGatheringCancel(const ReqGatheringCancelMsg&)
{
    Gathering = false;
    SetGatherLine({});
}

void CharacterExtras::OnUpdateCp(const UpdateCpMsg& msg)
{
    // A reset outranks the count sent with it: 500 points with the reset flag set are stored as 0.
    _session.State.CombatPoints = msg.Reset ? 0 : msg.Points;
    _session.Get<GatherBar>().RefreshPointsHud();
}

void CharacterExtras::OnUpdateContribution(const UpdateContributionPointMsg& msg)
{
    Counter(msg, _session.State.ContributionPoints, "Contribution");
}

void CharacterExtras::OnUpdateActivity(const UpdateActivityPointMsg& msg)
{
    Counter(msg, _session.State.ActivityPoints, "Activity points");
}

void CharacterExtras::OnCompoundStartFb(const ItemCompoundStartFbMsg& msg)
{
    if (msg.Result != 0)
        Line("Crafting could not start.");
    else if (msg.Seconds)
        Line(fmt::format("Crafting started ({}s).", FormatFixed(BoundedSeconds(*msg.Seconds, 0, MaxCraftSeconds), 0)));
    else
        Line("Crafting started.");
}

void CharacterExtras::OnCompoundProcessFb(const ItemCompoundProcessFbMsg& msg)
{
    Line(msg.Result == 0 ? "Crafting finished." : "Crafting failed.");
}

void CharacterExtras::OnBadgeChange(const CharacterBadgeChangeBrdMsg&)
{
    Line("Badge changed.");
}

void CharacterExtras::OnUpdatePkTally(const UpdatePkKillMsg& msg)
{
    // The message carries the total, not an increase, so it replaces the stored tally; after 4, a
    // count of 5 gives 5, not 9.
    _session.State.PkKills = msg.Count;
    Line(PkAnnouncer::KillLine(msg.Name, _session.State.PkKills));
}

void CharacterExtras::OnUpdatePkTally(const UpdatePkDeathMsg& msg)
{
    _session.State.PkDeaths = msg.Count;
    Line(PkAnnouncer::DeathLine(msg.Name, _session.State.PkDeaths));
}

void CharacterExtras::OnItemColorFb(const InvenItemColorChangeFbMsg& msg)
{
    Line(msg.Result == ItemColourChanged ? "Item colour changed." : "Item colour change failed.");
}

void CharacterExtras::OnUpdateWarChips(const UpdateWarChipsMsg& msg)
{
    Counter(msg, _session.State.WarChips, "War chips");
}

void CharacterExtras::OnUpdateGamePoints(const UpdateGamePointsMsg& msg)
{
    Counter(msg, _session.State.GamePoints, "Game points");
}

template <class M>
void CharacterExtras::OnUpdatePlayTime(const M& msg)
{
    // Play time has its place in the status strip, so it gets a redraw there and no chat line.
    _session.State.PlayTimeSeconds = msg.Value;
    _session.Mark(View::StatusStrip);
}

void CharacterExtras::OnUpdatePlayPoint(const UpdatePlayPointMsg& msg)
{
    // The empty label keeps play points out of the chat even when the message asks for a notice.
    Counter(msg, _session.State.PlayPoints, "");
}

void CharacterExtras::OnUpdatePkCombo(const UpdatePkComboMsg& msg)
{
    _session.State.PkCombo = msg.Count;
    // PkAnnouncer picks the banner, toast and line from the kind and count; this class just shows
    // them.
    Announce(PkAnnouncer::Combo(msg.Kind, _session.State.PkCombo));
}

void CharacterExtras::OnTitles(const AwardTitleUpdateDataMsg&)
{
    Line("Title data updated.");
}

void CharacterExtras::OnTitles(const AwardTitleUpdateDoneMsg&)
{
    Line("Titles refreshed.");
}

void CharacterExtras::OnEnchantNotify(const EnchantNotifyClientMsg& msg)
{
    Line(RichText::Escape(msg.Name) + " enchanted an item!");
}

void CharacterExtras::OnCombatRecord(const UpdateCombatRecordMsg&)
{
    Line("Combat record updated.");
}

// Unlike the combo, a streak is announced straight from the message and leaves the session's state
// untouched.
void CharacterExtras::OnPkStreak(const PkStreakMsg& msg)
{
    Announce(PkAnnouncer::Streak(msg.Name, msg.Counter));
}

void CharacterExtras::OnPkStreakKill(const PkStreakKillMsg& msg)
{
    Announce(PkAnnouncer::StreakEnded(msg.Victim, msg.Killer, msg.Counter));
}

void CharacterExtras::OnVumPointsDepositFb(const ReqVumPointsDepositFbMsg& msg)
{
    // Result 1 has its own wording for the daily limit; every other nonzero result reads as a
    // plain failure.
    Line(msg.Result == 0   ? "VumPoints deposited."
         : msg.Result == 1 ? "Daily VumPoints limit reached."
                           : "VumPoints deposit failed.");
}

void CharacterExtras::OnVumPointsDailyLimit(const VumPointsDailyLimitMsg& msg)
{
    Line(fmt::format("VumPoints today: {} / {}.", msg.Today, msg.Limit));
}

} // namespace qel
