/*
 * Keeps the character's records and rewards in step with the server's messages and sends the
 * player's requests. Handlers registered in the constructor store what arrives, in most cases then
 * calling Refresh so that screens redraw. The request methods change no local state: the outcome
 * comes back later as a message, and its handler updates the fields or tells the player. Result
 * codes become text through the reason tables and ReasonOf.
 */
#include "session/social/Records.h"

#include "base/Bounded.h"
#include "base/Math.h"
#include "base/RichText.h"
#include "base/Time.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "model/PlayerRecords.h"
#include "session/SessionContext.h"
#include "session/View.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

// Indexed by the result code of a codex registration. Entry 1 is blank because OnRegisterCodexFb
// treats 1 as success before looking here; the order must follow the codes.
constexpr std::string_view CodexReasons[] = {"failed",
                                             "",
                                             "you don't have that item",
                                             "that codex entry isn't open",
                                             "nothing to register",
                                             "the item isn't in your bag",
                                             "that item doesn't fit this entry",
                                             "this entry is already complete"};
// Codes 0 to 4; success is 5, one past the end, and is handled in ClaimFb before the lookup.
constexpr std::string_view DailyReasons[] = {"failed", "that day isn't reached yet", "no reward for that day",
                                             "already claimed", "make room in your bag"};
// Codes 0 to 5, with 6 as success.
constexpr std::string_view PassReasons[] = {"failed",          "that level isn't reached",  "no reward at that level",
                                            "already claimed", "you need the premium pass", "make room in your bag"};

// Falls back to the number when the table lacks the id or its title is empty, so id 12 reads
// "#12".
std::string TitleOf(const RecordEntries::Map& table, uint32_t id)
{
    const auto found = table.find(id);
    return found != table.end() && !found->second.Title.empty() ? found->second.Title : fmt::format("#{}", id);
}

// A negative code, one past the table or one with a blank entry gives the bare number: 9 with
// CodexReasons gives "code 9".
std::string ReasonOf(std::span<const std::string_view> reasons, int32_t result)
{
    if (result >= 0 && static_cast<size_t>(result) < reasons.size() && !reasons[static_cast<size_t>(result)].empty())
        return std::string(reasons[static_cast<size_t>(result)]);
    return fmt::format("code {}", result);
}

} // namespace

Records::Records(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    // The message type is spelled out where the handler is a template or an overload, since its
    // name alone would not tell which one is meant. The other handlers have a single parameter
    // type to go by.
    t.On<LobbyCharActivityProgMsg>(this, &Records::OnList);
    t.On<LobbyCharActivityDoneMsg>(this, &Records::OnList);
    t.On<LobbyCharCodexProgMsg>(this, &Records::OnList);
    t.On<LobbyCharCodexDoneMsg>(this, &Records::OnList);
    t.On(this, &Records::OnActivityUpdate);
    t.On(this, &Records::OnActivityComplete);
    t.On<ActivityNotifyClientMsg>(this, &Records::OnNotify);
    t.On<CodexNotifyClientMsg>(this, &Records::OnNotify);
    t.On(this, &Records::OnBadgeFb);
    t.On(this, &Records::OnCodexUpdate);
    t.On(this, &Records::OnCodexComplete);
    t.On(this, &Records::OnRegisterCodexFb);

    t.On(this, &Records::OnDailyLoginUpdate);
    t.On(this, &Records::OnDailyLoginNotify);
    t.On(this, &Records::OnDailyClaimFb);
    t.On(this, &Records::OnBattlePassExp);
    t.On(this, &Records::OnBattlePassLevel);
    t.On(this, &Records::OnBattlePassRewardData);
    t.On(this, &Records::OnBattlePassClaimFb);
    t.On(this, &Records::OnBattlePassPremium);
}

void Records::Refresh()
{
    _session.Mark(View::MenuRecords);
    Changed();
}

// One body serves the four list messages, with the message type choosing the map. The map is not
// cleared first, so a list adds to or updates what is already there.
template <class M>
void Records::OnList(const M& msg)
{
    RecordMap& into = M::Type == NetConstants::LobbyCharActivityProg   ? ActivityProg
                      : M::Type == NetConstants::LobbyCharActivityDone ? ActivityDone
                      : M::Type == NetConstants::LobbyCharCodexProg    ? CodexProg
                                                                       : CodexDone;
    for (const RecordProgress& record : msg.Records)
        PutBounded(into, MaxRecords, record.Id, record);
    Refresh();
}

void Records::OnActivityUpdate(const ActivityUpdateMsg& msg)
{
    // Only an activity already in progress is updated; an unknown id is dropped. OnCodexUpdate
    // differs in that it also adds new entries.
    if (const auto found = ActivityProg.find(msg.Record.Id); found != ActivityProg.end())
        found->second = msg.Record;
    Refresh();
}

void Records::OnActivityComplete(const ActivityCompleteMsg& msg)
{
    const RecordProgress& record = msg.Record;
    // Taken out of the progress map before it goes into the done map, so the activity is not
    // listed in both.
    ActivityProg.erase(record.Id);
    PutBounded(ActivityDone, MaxRecords, record.Id, record);
    _session.Say("Student record complete: " + TitleOf(GameData::Activities(), record.Id));
    Refresh();
}

void Records::OnNotify(const ActivityNotifyClientMsg& msg)
{
    // Both texts come from the message, so they are escaped to keep any markup in them from being
    // applied.
    _session.Say(RichText::Escape(msg.Name) + " completed " + RichText::Escape(msg.Text) + ".");
}

void Records::OnNotify(const CodexNotifyClientMsg& msg)
{
    _session.Say(RichText::Escape(msg.Name) + " completed " + RichText::Escape(msg.Text) + ".");
}

void Records::OnBadgeFb(const CharacterBadgeChangeFbMsg& msg)
{
    if (msg.Result == CharacterBadgeChangeFbMsg::Changed) {
        // The title is empty when the reply is too short to hold one (under 45 bytes), which is
        // read as the title having been removed.
        Badge = msg.Badge;
        _session.Say(Badge.empty() ? "Title removed." : "Title set: " + RichText::Escape(Badge));
        Refresh();
    } else if (msg.Result == CharacterBadgeChangeFbMsg::AlreadyWorn) {
        _session.Say("You're already wearing that title.");
    } else {
        _session.Say("The title couldn't be changed.");
    }
}

void Records::OnCodexUpdate(const CodexUpdateMsg& msg)
{
    PutBounded(CodexProg, MaxRecords, msg.Record.Id, msg.Record);
    Refresh();
}

void Records::OnCodexComplete(const CodexCompleteMsg& msg)
{
    const RecordProgress& record = msg.Record;
    CodexProg.erase(record.Id);
    PutBounded(CodexDone, MaxRecords, record.Id, record);
    _session.Say("Codex complete: " + TitleOf(GameData::Codex(), record.Id));
    Refresh();
}

// Only tells the player the result. The entry's progress changes through OnCodexUpdate and
// OnCodexComplete.
void Records::OnRegisterCodexFb(const RegisterCodexFbMsg& msg)
{
    const int32_t result = msg.Result;
    if (result == 1)
        _session.Say("Item registered to the codex.");
    else
        _session.Say("Couldn't do that: " + ReasonOf(CodexReasons, result) + ".");
    if (result == 7)
        _session.Say("Codex entry complete.");
}

void Records::OnDailyLoginUpdate(const DailyLoginUpdateMsg& msg)
{
    // The cap is applied while the value is still unsigned, so a huge one cannot turn negative in
    // the cast: 20000 becomes 9999.
    DailyStreak = static_cast<int32_t>(std::min<uint32_t>(msg.Value, MaxDailyStreak));
    Refresh();
}

// Stores a moment rather than a duration: 3600 seconds received at game time 100 gives 3700, and a
// reader subtracts the current time.
void Records::OnDailyLoginNotify(const DailyLoginNotifyClientMsg& msg)
{
    // The wait runs out within today.
    DailyRemainAt = Time::Game() + Clamp(msg.Seconds, 0, SecondsADay);
}

void Records::OnDailyClaimFb(const ReqDailyLoginRewardClaimFbMsg& msg)
{
    ClaimFb(msg.ItemId, msg.Result, 5, "Daily reward", DailyReasons);
}

void Records::OnBattlePassExp(const UpdateBattlePassExpMsg& msg)
{
    BattlePassExp = msg.Value;
    Refresh();
}

void Records::OnBattlePassLevel(const UpdateBattlePassLevelMsg& msg)
{
    // Capped before it is stored and announced, so level 250 is kept and reported as 200.
    BattlePassLevel = static_cast<int32_t>(std::min<uint32_t>(msg.Level, MaxBattlePassLevel));
    if (msg.Reached)
        _session.Say(fmt::format("Battle pass level {}!", BattlePassLevel));
    Refresh();
}

void Records::OnBattlePassRewardData(const ReqBattlePassRewardDataMsg& msg)
{
    // The screen has a row for each level up to the highest; a claim beyond it has nowhere to show.
    if (msg.Level >= 1 && msg.Level <= MaxBattlePassLevel)
        BattlePassClaims[msg.Level] = {.Free = msg.Free, .Premium = msg.Premium};
    Refresh();
}

// Reports the outcome only; the claimed flags are set by OnBattlePassRewardData.
void Records::OnBattlePassClaimFb(const ReqBattlePassRewardClaimFbMsg& msg)
{
    ClaimFb(msg.ItemId, msg.Result, 6, "Battle pass reward", PassReasons);
}

void Records::OnBattlePassPremium(const ReqBattlePassPremiumCardFbMsg& msg)
{
    BattlePassPremium = msg.Premium;
    _session.Say(BattlePassPremium ? "Premium battle pass unlocked!" : "Couldn't unlock the premium pass.");
    Refresh();
}

// Shared by the daily and battle pass replies, which differ in their success code and reason
// table. A pass result of 4 gives "Battle pass reward: you need the premium pass."
void Records::ClaimFb(uint32_t itemId, int32_t result, int32_t okCode, std::string_view title,
                      std::span<const std::string_view> reasons)
{
    if (result == okCode) {
        // An id without item data yields null, and the line then says just "item".
        const ItemInfo* item = ItemInfoOf(itemId);
        _session.Say(fmt::format("{}: {} received.", title, item ? item->Name() : "item"));
    } else {
        _session.Say(fmt::format("{}: {}.", title, ReasonOf(reasons, result)));
    }
    Refresh();
}

// Badge keeps its old value until OnBadgeFb receives the server's answer.
void Records::SetBadge(uint32_t activityId)
{
    _session.Send(CharacterBadgeChangeMsg{.ActivityId = activityId});
}

void Records::RegisterCodexItem(uint32_t codexId, int slot)
{
    const auto entry = CodexProg.find(codexId);
    // Does nothing unless the entry is in progress and the slot is 0 to 4; the check also guards
    // the array index below.
    if (entry == CodexProg.end() || slot < 0 || slot >= CodexSlots)
        return;
    const RecordProgress::Slot& need = entry->second.Items[static_cast<size_t>(slot)];
    // Both values count as a slot with no requirement.
    if (need.ItemId == 0 || need.ItemId == 0xFFFFFFFF)
        return;
    // One bag item must meet the whole requirement by itself: two stacks of 3 do not satisfy a
    // count of 5. Counts of 0 are taken as 1 on both sides, and empty bag places are skipped.
    const auto good = [&](const std::shared_ptr<InvItem>& item) {
        return item && item->Id == need.ItemId && item->Grade() >= need.Grade &&
               std::max(1, item->Count) >= std::max<int32_t>(1, need.Count);
    };
    if (std::ranges::none_of(_session.State.Inventory, good)) {
        _session.Say("You don't have that item (with the grade and count needed) in your bag.");
        return;
    }
    // Sends the grade and count that the entry asks for, not those of the item found, and does not
    // say which bag item matched.
    _session.Send(
        RegisterCodexMsg{.ItemId = need.ItemId, .CodexId = codexId, .Grade = need.Grade, .Count = need.Count});
}

// The day is not checked here; the server's verdict arrives in OnDailyClaimFb.
void Records::ClaimDailyReward(int32_t day)
{
    _session.Send(ReqDailyLoginRewardClaimMsg{.Day = static_cast<uint32_t>(day)});
}

void Records::ClaimBattlePassReward(int32_t level, bool premium)
{
    _session.Send(ReqBattlePassRewardClaimMsg{.Level = static_cast<uint32_t>(level), .Premium = premium});
}

} // namespace qel
