/*
 * Fills the player's state from the join burst, then builds the world around it in a coroutine.
 * OnCharJoin stores the map and arms _joinPending; BeginFinishJoin, asked once a tick, turns that
 * into a running FinishJoinRoutine and marks it with _joinBuilding. The item, skill and equipment
 * handlers don't depend on that routine, so their messages may come before, during or after it.
 * Messages may also repeat, which is why items replace by cell and skills are looked up before
 * they are added.
 */
#include "session/core/CharacterJoin.h"

#include "base/Log.h"
#include "base/Time.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/SkillInfo.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/combat/PkSwitch.h"
#include "session/combat/QuickSlots.h"
#include "session/core/CharJoinMessage.h"
#include "session/core/HudBinding.h"
#include "session/core/JoinMessages.h"
#include "session/core/MapMessages.h"
#include "session/core/MapTravel.h"
#include "session/core/OwnAvatar.h"
#include "session/core/PrivateStats.h"
#include "session/items/WornSync.h"
#include "session/social/Extras.h"
#include "settings/GameSettings.h"

#include <algorithm>
#include <fmt/ranges.h>

namespace qel {
namespace {

// The id's low half comes first: 0x00020001 gives "1/2".
std::string IdText(uint32_t id)
{
    return fmt::format("{}/{}", id & 0xFFFF, id >> 16);
}

} // namespace

CharacterJoin::CharacterJoin(SessionContext& session) : _session(session)
{
    // The message's Read searches for the character's name, so the factory puts it in first. It
    // takes the name from the session when it runs, not when this handler is registered.
    session.Messages.On(this, &CharacterJoin::OnCharJoin,
                        [&session] { return CharJoinMsg{.CharacterName = session.CharacterName}; });
    session.Messages.On(this, &CharacterJoin::OnCharItem);
    session.Messages.On(this, &CharacterJoin::OnCharSkills);
    session.Messages.On(this, &CharacterJoin::OnPutOn);
    session.Messages.On(this, &CharacterJoin::OnPutOnEx);
}

// Copies what the message held and leaves the old value wherever a block is absent. It builds
// nothing itself: its last lines note the map and arm the join for BeginFinishJoin.
void CharacterJoin::OnCharJoin(const CharJoinMsg& msg)
{
    const CharJoinMsg* join = &msg;
    PlayerState& state = _session.State;
    // A server may send the join again and again; the lines about it come once, then as a count.
    const bool told = _session.Notes.Count(CharJoinMsg::Type);
    _gaeaId = join->GaeaId;
    _session.Actors.MyGaeaId = _gaeaId;
    _spawn = join->Position;
    if (join->InvenLines)
        state.InvenLines = *join->InvenLines;
    // The character's school, level, experience and gauges take the values only when the whole structure came: a
    // join cut short keeps the defaults rather than a half-read character. The player frame still shows the school
    // and level that were read.
    if (join->Stand) {
        // The level and the looks go to this object's own fields here. The player state gets its
        // school and level further down, with the gauges.
        _level = join->Stand->Level;
        state.Bright = join->Stand->Bright;
        state.LivingPoints = join->Stand->LivingPoints;
        state.Money = join->Stand->Money;
        state.ClubId = join->Stand->ClubId;
    }
    if (join->Look) {
        _school = join->Look->School;
        _hair = join->Look->Hair;
        _hairColor = join->Look->HairColor;
        _face = join->Look->Face;
    }
    if (join->Stat) {
        state.Stats = join->Stat->Stats;
        state.StatPoints = join->Stat->StatPoints;
    }
    if (join->Exp)
        state.SkillPoints = join->Exp->SkillPoints;
    // The gauges come last: a message that holds them holds the looks, the standing and the experience too.
    if (join->Gauge && join->Look && join->Stand && join->Exp) {
        const auto& g = *join->Gauge;
        state.SpNow = g.SpNow, state.SpMax = g.SpMax;
        state.School = join->Look->School;
        state.Level = join->Stand->Level;
        state.ExpNow = BoundedExp(join->Exp->Now);
        state.ExpMax = BoundedExp(join->Exp->Max);
        state.HpNow = g.HpNow, state.HpMax = g.HpMax, state.MpNow = g.MpNow, state.MpMax = g.MpMax;
        _session.Get<PkSwitch>().RefreshOwnPkVisuals();
        if (told)
            Log::Info("[LIVE] stats school={} level={} bright={} living={} money={} stats=[{}] points={}/{} hp={}/{} "
                      "mp={}/{} sp={}/{}",
                      state.School, state.Level, state.Bright, state.LivingPoints, state.Money,
                      fmt::join(state.Stats, ","), state.StatPoints, state.SkillPoints, state.HpNow, state.HpMax,
                      state.MpNow, state.MpMax, state.SpNow, state.SpMax);
    }
    if (join->Quick) {
        state.SkillQuick = join->Quick->Skills;
        state.ActionQuick = join->Quick->Actions;
        state.HasQuickSlots = true;
    }
    // Without a readable class the index is -1, and DefaultClass takes its place so that the state
    // holds a usable index. The warning tells whether the name was missing or was found without a
    // usable class bit.
    int32_t classIndex = join->ClassIndex().value_or(-1);
    if (classIndex < 0) {
        _session.Warnings.Write(CharJoinMsg::Type,
                                "[LIVE] couldn't read the character class (name '{}' {}); using a default skin",
                                _session.CharacterName, join->NameAt ? "found" : "not found");
        classIndex = DefaultClass;
    }
    state.Name = _session.CharacterName;
    state.ClassIndex = classIndex;
    if (told)
        Log::Info("[LIVE] CHAR_JOIN gaeaId={} map={}/{} pos=({:.2f}, {:.2f}, {:.2f}) class={}", join->GaeaId,
                  join->MapMid, join->MapSid, join->Position.x, join->Position.y, join->Position.z, classIndex);

    // From here Joined() is true, though the world isn't built yet; IsWorldReady follows at the
    // end of the join routine.
    _joined = true;
    _joinedAt = Time::Real();
    _pendingMid = join->MapMid;
    _pendingSid = join->MapSid;
    _joinPending = true;
    // Starts the frame count anew, so a repeated join waits out its frame like the first.
    _joinFrames = 0;
    _session.Loading("Loading world data", 0.6f);
}

void CharacterJoin::OnCharItem(const CharItemMsg& message)
{
    std::shared_ptr<InvItem> item = message.Item;
    // A cell outside the largest bag is no place an item can be, and a burst of them would grow the bag unbounded.
    if (!Bag::InLargestBag(item->X, item->Y)) {
        _session.Messages.Refused(CharItemMsg::Type, message.Length,
                                  fmt::format("bag item at {},{} lies outside the bag", item->X, item->Y));
        return;
    }
    // One entry per cell: a burst that comes again replaces what the first one put there.
    ItemList& bag = _session.State.Inventory;
    // The bag may hold null entries, which are passed over before their cell is compared.
    const auto sameCell =
        std::ranges::find_if(bag, [&](const auto& held) { return held && held->X == item->X && held->Y == item->Y; });
    if (sameCell != bag.end())
        *sameCell = std::move(item);
    else
        bag.push_back(std::move(item));
}

// Adds skills and never removes one. A skill that is already known keeps its old level, even when
// the entry brings another.
void CharacterJoin::OnCharSkills(const CharSkillsMsg& message)
{
    if (message.Entries.empty())
        return;
    PlayerState& state = _session.State;
    for (const CharSkillsMsg::Entry& entry : message.Entries) {
        // An id that the game data doesn't know is skipped, and the rest of the list still counts.
        const SkillInfo* skill = GameData::FindSkill(entry.MainId, entry.SubId);
        if (!skill)
            continue;
        if (!state.FindSkill(skill->Id()))
            state.Skills.push_back({.Info = skill, .Level = entry.Level});
        // Checked apart from the learned list, so a known skill that isn't on the bar yet still
        // gets there. Skills with a negative AniMain are learned but stay off the bar.
        if (skill->AniMain >= 0 && std::ranges::find(_session.SkillBar, skill) == _session.SkillBar.end())
            _session.SkillBar.push_back(skill);
    }
    // The list may come after the HUD is up.
    _session.Get<QuickSlots>().RefreshSkillBar();
}

// Takes the worn items as one set. A message without records is refused before anything is
// changed, and EquipDirty is raised once after the last slot is written.
void CharacterJoin::OnPutOn(const PutOnMsg& message)
{
    if (message.Records.empty()) {
        _session.Messages.Refused(PutOnMsg::Type, message.Length, fmt::format("isn't {} items", PutOnMsg::RecordCount));
        return;
    }
    for (const WornRecord& worn : message.Records)
        _session.Get<WornSync>().SetWorn(worn.Slot, worn.Id, worn.Disguise, worn.Grade, worn.Raw);
    _session.EquipDirty = true;
}

void CharacterJoin::OnPutOnEx(const PutOnExMsg& message)
{
    const WornRecord& worn = message.Worn;
    if (_session.Notes.Count(PutOnExMsg::Type)) {
        // This lookup serves the log line alone; an item that isn't found is still worn below.
        std::string what = "not in item.isf";
        if (const ItemInfo* info = GameData::FindItem(worn.Id & 0xFFFF, worn.Id >> 16)) {
            // WearRight is indexed by class, so the index is held to 0..15.
            const int32_t classIndex = std::clamp(_session.State.ClassIndex, 0, 15);
            what = fmt::format("{} suit={} wear={}", info->NameKey, info->Suit, info->WearRight[classIndex]);
        }
        Log::Info("[LIVE] PUTON_EX len={} slot={} item={} disguise={} -> {}", message.Length, worn.Slot,
                  IdText(worn.Id), IdText(worn.Disguise), what);
    }
    // The worn table has 21 slots; anything else names no place on the character.
    if (worn.Slot < 0 || worn.Slot >= WornTable::SlotCount)
        return;
    _session.Get<WornSync>().SetWorn(worn.Slot, worn.Id, worn.Disguise, worn.Grade, worn.Raw);
    _session.EquipDirty = true;
}

// The first tick after a join finds _joinFrames at 0 and only holds the tick back; the second
// finds 1 and starts the routine. A join that comes while a routine runs keeps giving true until
// that one has ended, then starts its own.
bool CharacterJoin::BeginFinishJoin()
{
    if (!_joinPending)
        return false;
    if (_joinFrames++ > 0 && !_joinBuilding) {
        // Both flags change before the task starts. A new join can then set _joinPending again
        // without being wiped, and _joinBuilding keeps two routines from overlapping.
        _joinPending = false;
        _joinBuilding = true;
        _session.StartTask(FinishJoinRoutine());
    }
    return true;
}

// The order matters: the map comes first, then the avatar that stands on it, then the HUD, and
// only then is the server told that the client is ready. IsWorldReady is raised after all of
// these.
Task<> CharacterJoin::FinishJoinRoutine()
{
    co_await _session.Get<MapTravel>().EnterMapAsync(_pendingMid, _pendingSid, 0.6f, 0.88f);
    _session.Loading("Preparing your character", 0.9f);
    co_await NextFrame();
    // Also when the map entry built nothing: the character still stands somewhere, and the HUD says why.
    _session.Get<OwnAvatar>().SpawnPlayer();
    _session.Get<HudBinding>().BindHud();
    // Sent once in this object's life. A repeated join builds the avatar and the HUD again but
    // doesn't announce itself a second time.
    if (!_landinSent) {
        _session.Send(ReqLandinMsg{});
        _session.Send(ReqReadyMsg{});
        _landinSent = true;
        Log::Info("[LIVE] sent REQ_LANDIN + REQ_READY");
    }
    _session.Get<MapTravel>().AfterLandReady();
    // Raised before the sync below. AppFocus also tests this flag and leaves the private stats
    // alone until it is set.
    _session.IsWorldReady = true;
    GameSettings::ReloadAndApply();
    GameSettings::SetPlaying(true);
    _session.Get<PrivateStats>().SyncPrivateStats();
    _session.Get<Extras>().FlushPendingSuryonAsk();
    _session.Loading("Entering the world", 1);
    Log::Info("[LIVE] world ready on map {}/{}", _pendingMid, _pendingSid);
    _session.WorldReady();
    // Lowered last, so that a join waiting in BeginFinishJoin can't start while this routine still
    // has steps to do.
    _joinBuilding = false;
}

} // namespace qel
