/*
 * Keeps the session's quest list in step with server messages and derives the HUD card, chat lines
 * and requests from it. Handlers find or add an entry by id, change it, then mark the views,
 * either directly through QuestsChanged or through the SocialChanged signal, which the constructor
 * ties to the same two views. Player actions such as completing, starting or giving up a quest
 * only send a request; the list changes when the server's messages come back. The question-item
 * box lock is handled here too, but its flag lives in GroundLootTable.
 */
#include "session/social/Quests.h"

#include "base/Bounded.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "base/Time.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/QuestText.h"
#include "net/NetConstants.h"
#include "platform/Preferences.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/core/HudBinding.h"
#include "session/items/GroundLootTable.h"
#include "session/social/Party.h"

#include <algorithm>

#include <fmt/format.h>

namespace qel {
namespace {

// Escaped because the title goes into chat and dialog texts, where its characters must not be read
// as markup.
std::string Title(uint32_t id)
{
    return RichText::Escape(GameData::QuestTitle(id));
}

} // namespace

Quests::Quests(SessionContext& session) : _session(session)
{
    // Template handlers need the message type spelled out in On; for the plain ones it follows
    // from the handler's parameter.
    MessageTable& t = session.Messages;
    t.On<QuestFinishedListMsg>(this, &Quests::OnQuestStream);
    t.On<QuestFinishedListExMsg>(this, &Quests::OnQuestStream);
    t.On<QuestCurrentListMsg>(this, &Quests::OnQuestStream);
    t.On<QuestCurrentListExMsg>(this, &Quests::OnQuestStream);
    t.On(this, &Quests::OnQuestDel);
    t.On<QuestIgnoredMsg>(this, &Quests::OnQuiet);
    t.On(this, &Quests::OnQuestStep);
    t.On(this, &Quests::OnQuestMobKill);
    t.On(this, &Quests::OnQuestObjective);
    t.On<QuestPartyProgMobKillMsg>(this, &Quests::OnQuestFlag);
    t.On<QuestProgQItemMsg>(this, &Quests::OnQuestFlag);
    t.On<QuestPartyProgQItemMsg>(this, &Quests::OnQuestFlag);
    t.On<QuestProgReachZoneMsg>(this, &Quests::OnQuestFlag);
    t.On(this, &Quests::OnQuestTime);
    t.On<QuestProgTimeOverMsg>(this, &Quests::OnQuestFailed);
    t.On<QuestProgNonDieMsg>(this, &Quests::OnQuestFailed);
    t.On<QuestProgLeaveMapMsg>(this, &Quests::OnQuestFailed);
    t.On(this, &Quests::OnQuestCompleteFb);
    t.On<QuestProgInvenTurnMsg>(this, &Quests::OnQuiet);
    t.On(this, &Quests::OnQuestPickup);
    t.On<QuestProgInvenInsertMsg>(this, &Quests::OnQuestInven);
    t.On<QuestProgInvenDeleteMsg>(this, &Quests::OnQuestInven);
    t.On(this, &Quests::OnQBoxOption);
    session.SocialChanged.Connect(*this, [this] {
        RefreshQuestCard();
        _session.Mark(View::MenuQuests);
    });
}

// The pointer leads into the session's list, so don't hold it across anything that adds or erases
// entries.
QuestEntry* Quests::Find(uint32_t id)
{
    auto& quests = _session.State.Quests;
    const auto found = std::ranges::find(quests, id, &QuestEntry::Id);
    return found == quests.end() ? nullptr : &*found;
}

QuestEntry* Quests::FindOrAdd(uint32_t id)
{
    if (QuestEntry* quest = Find(id))
        return quest;
    auto& quests = _session.State.Quests;
    return AppendBounded(quests, MaxQuests, QuestEntry{.Id = id}) ? &quests.back() : nullptr;
}

std::optional<QuestEntry> Quests::Quest(uint32_t id) const
{
    const auto& quests = _session.State.Quests;
    const auto found = std::ranges::find(quests, id, &QuestEntry::Id);
    return found == quests.end() ? std::nullopt : std::optional(*found);
}

template <class M>
void Quests::OnQuestStream(const M& msg)
{
    // The lists carry records of other kinds as well; those must not create quest entries.
    if (msg.Kind != M::QuestKind)
        return;
    QuestEntry* quest = FindOrAdd(msg.QuestId);
    if (!quest)
        return;
    quest->Step = msg.Step;
    // A record from a finished list counts as done whatever its own flag says; one from a current
    // list relies on the flag.
    quest->Done = msg.Done || M::FinishedList;
    _session.SocialChanged();
}

template <class M>
void Quests::OnQuiet(const M&)
{
}

void Quests::OnQuestDel(const QuestRemovedMsg& msg)
{
    // Finished entries stay even when the server removes the quest, so StartableQuests goes on
    // leaving them out.
    std::erase_if(_session.State.Quests, [id = msg.QuestId](const QuestEntry& q) { return q.Id == id && !q.Done; });
    _session.SocialChanged();
}

void Quests::OnQuestStep(const QuestStepChangedMsg& msg)
{
    // A step change for an unknown quest adds it, unlike the progress handlers below, which ignore
    // ids not in the list.
    QuestEntry* quest = FindOrAdd(msg.QuestId);
    if (!quest)
        return;
    // Notes and kills belong to the step just left, so both start afresh with the new one.
    quest->Objectives.clear();
    quest->Step = msg.Step;
    quest->Kills = 0;
    _session.Say("Quest updated: " + Title(quest->Id));
    _session.SocialChanged();
}

void Quests::OnQuestMobKill(const QuestKillCountMsg& msg)
{
    if (QuestEntry* quest = Find(msg.QuestId)) {
        // The message carries the total so far, so it replaces the count instead of adding to it.
        quest->Kills = msg.Kills;
        _session.SocialChanged();
    }
}

void Quests::OnQuestObjective(const QuestProgNpcTalkFbMsg& msg)
{
    QuestEntry* quest = Find(msg.QuestId);
    if (!quest)
        return;
    const std::string_view text = "talked to the NPC";
    if (!AppendBounded(quest->Objectives, MaxObjectives, std::string(text)))
        return;
    _session.Say(Title(quest->Id) + ": " + std::string(text) + ".");
    QuestsChanged();
}

// One body serves four messages; the wording and the party case are picked from the message type's
// constant.
template <class M>
void Quests::OnQuestFlag(const M& msg)
{
    const bool party =
        M::Type == NetConstants::GctrlQuestPartyProgMobKill || M::Type == NetConstants::GctrlQuestPartyProgQItem;
    const std::string_view text = M::Type == NetConstants::GctrlQuestPartyProgMobKill ? "defeated the targets"
                                  : M::Type == NetConstants::GctrlQuestProgReachZone  ? "reached the area"
                                                                                      : "gathered the quest items";
    QuestEntry* quest = Find(msg.QuestId);
    // A flag for a step the quest isn't on is dropped: with the quest at step 3, a message for
    // step 2 leaves no note and no chat line.
    if (!quest || quest->Step != msg.Step || !msg.Met)
        return;
    const uint32_t id = quest->Id;
    if (!AppendBounded(quest->Objectives, MaxObjectives, std::string(text)))
        return;
    _session.Say(Title(id) + ": " + std::string(text) + (party ? " (party)" : "") + ".");
    // Party objectives ask for completion at once; the player's own ones only leave the note.
    if (party)
        RequestQuestComplete(id);
    QuestsChanged();
}

void Quests::OnQuestTime(const QuestProgTimeMsg& msg)
{
    if (QuestEntry* quest = Find(msg.QuestId)) {
        // The value is stored with its arrival time, so a reader can carry it forward: 30 seconds
        // received at game time 100 stand for 35 at 105.
        quest->Elapsed = msg.Elapsed;
        quest->ElapsedAt = Time::Game();
    }
}

// Only tells the player. The entry isn't touched here, and the title comes from the message's id,
// so the quest needn't be in the list.
template <class M>
void Quests::OnQuestFailed(const M& msg)
{
    const std::string_view reason = M::Type == NetConstants::GctrlQuestProgTimeOver ? "ran out of time"
                                    : M::Type == NetConstants::GctrlQuestProgNonDie ? "failed -- you died"
                                                                                    : "failed -- you left the map";
    _session.Say(Title(msg.QuestId) + " " + std::string(reason) + ".");
}

template <class M>
void Quests::OnQuestInven(const M& msg)
{
    const int change = M::Type == NetConstants::GctrlQuestProgInvenInsert ? 1 : -1;
    QuestEntry* quest = Find(msg.QuestId);
    if (!quest)
        return;
    // Each message stands for one item. The floor at zero covers a removal whose insert was never
    // counted.
    quest->QuestItems = std::max(0, quest->QuestItems + change);
    QuestsChanged();
}

void Quests::OnQuestPickup(const QuestProgInvenPickupMsg& msg)
{
    // The id packs two 16-bit halves: 0x00020005 looks up FindItem(5, 2). An item missing from the
    // table is called "item" in the chat.
    const ItemInfo* info = GameData::FindItem(msg.ItemId & 0xFFFF, msg.ItemId >> 16);
    _session.Say("Quest item picked up: " + (info ? RichText::Escape(info->Name()) : std::string("item")) + ".");
}

// Reports the answer without marking the quest done; in this class Done is set only by
// OnQuestStream, from the list records.
void Quests::OnQuestCompleteFb(const QuestCompleteFbMsg& msg)
{
    const std::string title = Title(msg.QuestId);
    if (msg.Result == QuestCompleteFbMsg::Completed)
        _session.Say("Quest complete: " + title + "!");
    else if (msg.Result == QuestCompleteFbMsg::BagFull)
        _session.Say("Make room in your bag to finish " + title + ", then tap Complete in Quests.");
    else
        _session.Say(title + " isn't finished yet.");
}

void Quests::RequestQuestComplete(uint32_t questId)
{
    _session.Send(ReqQuestCompleteMsg{.QuestId = questId});
}

void Quests::GiveUpQuest(uint32_t questId)
{
    // A yes only sends the request. The entry stays until the server's removal message reaches
    // OnQuestDel.
    _session.Ask().ShowConfirm("Give up quest", "Give up " + Title(questId) + "? Its progress is lost.",
                               [this, questId](bool yes) {
                                   if (yes)
                                       _session.Send(QuestProgGiveUpMsg{.QuestId = questId});
                               });
}

uint32_t Quests::TrackedQuestId()
{
    // A preference that is missing or negative reads as 0, which QuestForCard takes as no tracked
    // quest.
    return static_cast<uint32_t>(std::max(0, Preferences::Shared().GetInt(TrackKey, 0)));
}

std::optional<QuestEntry> Quests::QuestForCard() const
{
    const auto& quests = _session.State.Quests;
    const uint32_t tracked = TrackedQuestId();
    // A tracked quest that is finished or no longer listed falls through to the first open one,
    // while the preference keeps its id.
    if (tracked != 0)
        for (const QuestEntry& quest : quests)
            if (quest.Id == tracked && !quest.Done)
                return quest;
    for (const QuestEntry& quest : quests)
        if (!quest.Done)
            return quest;
    return std::nullopt;
}

int Quests::QuestHelperCount() const
{
    return _session.Get<HudBinding>().QuestCardOn() && QuestForCard() ? 1 : 0;
}

bool Quests::IsQuestOnScreen(uint32_t id) const
{
    if (!_session.Get<HudBinding>().QuestCardOn())
        return false;
    const std::optional<QuestEntry> card = QuestForCard();
    return card && card->Id == id;
}

// The id matters only when switching on. Switching off hides the whole card, whichever quest it
// shows.
void Quests::SetQuestOnScreen(uint32_t id, bool on)
{
    if (on)
        Preferences::Shared().SetInt(TrackKey, static_cast<int>(id));
    _session.Get<HudBinding>().SetQuestCardOn(on);
    RefreshQuestCard();
    _session.Mark(View::MenuQuests);
}

// Falls back in stages: the step's first non-blank objective, then the step's title, then a bare
// step number. For the objective "Hunt wolves" with 3 kills, a need of 10 gives "Hunt wolves
// [3/10]" and no need gives "Hunt wolves (3)".
std::string Quests::FormatQuestTrackerDesc(const QuestEntry& quest)
{
    const QuestText* text = GameData::QuestTextFor(quest.Id);
    // The server's step number is checked against the text table before indexing; a step outside
    // it gets the numbered line at the end.
    const QuestStep* step = text && quest.Step >= 0 && static_cast<size_t>(quest.Step) < text->Steps.size()
                                ? &text->Steps[static_cast<size_t>(quest.Step)]
                                : nullptr;
    if (step) {
        std::string line;
        for (const std::string& objective : step->Objectives)
            if (!IsBlank(objective)) {
                line = std::string(Trim(objective));
                break;
            }
        const int32_t kills = std::max(quest.Kills, 0);
        std::string_view format;
        if (!line.empty()) {
            if (step->MobNeed > 0)
                return fmt::format("{0} [{1}/{2}]", line, kills, step->MobNeed);
            format = "{0} ({1})";
        } else {
            const std::string title(Trim(step->Title));
            if (step->MobNeed > 0)
                return fmt::format("{0} [{1}/{2}]", title.empty() ? "Eliminate monsters" : title, kills, step->MobNeed);
            line = title;
            format = "{0} ({1} defeated)";
        }
        if (!line.empty()) {
            // The format is chosen at run time, so it needs fmt::runtime; both candidates take the
            // same two arguments. Kills win over quest items when both are above zero.
            if (quest.Kills > 0)
                return fmt::format(fmt::runtime(format), line, quest.Kills);
            if (quest.QuestItems > 0)
                return fmt::format("{0} (x{1})", line, quest.QuestItems);
            return line;
        }
    }
    // Reached without step text, or when objective and title are both blank and no kill count is
    // needed. Steps count from 0 but are shown from 1: step 2 with 3 kills reads "Step 3 · 3
    // defeated".
    if (quest.Kills <= 0)
        return fmt::format("Step {0}", quest.Step + 1);
    return fmt::format("Step {0} · {1} defeated", quest.Step + 1, quest.Kills);
}

void Quests::RefreshQuestCard()
{
    _session.Mark(View::QuestCard);
}

int Quests::OpenQuestCount() const
{
    return static_cast<int>(std::ranges::count_if(_session.State.Quests, [](const QuestEntry& q) { return !q.Done; }));
}

void Quests::QuestsChanged()
{
    RefreshQuestCard();
    _session.Mark(View::MenuQuests);
}

std::vector<uint32_t> Quests::StartableQuests(std::span<const uint32_t> questStarts) const
{
    std::vector<uint32_t> ids;
    // Quest also finds finished entries, so a completed quest isn't offered again.
    for (const uint32_t id : questStarts)
        if (id != 0xFFFFFFFF && !Quest(id))
            ids.push_back(id);
    return ids;
}

std::vector<Quests::Option> Quests::Distinct(std::vector<Option> options)
{
    std::vector<Option> kept;
    for (Option& option : options) {
        const std::string_view text = Trim(option.first);
        // The comparison must come before the move, because text is a view into the option's own
        // string. Of "Trade" and " trade " the first is kept, with its action.
        if (std::ranges::none_of(kept, [text](const Option& k) { return EqualsIgnoreCase(Trim(k.first), text); }))
            kept.push_back(std::move(option));
    }
    return kept;
}

void Quests::StartQuests(uint32_t npcGaeaId, uint32_t answerId, std::span<const uint32_t> questStarts)
{
    // Nothing is added to the list here; a started quest appears once the server sends a record or
    // step for it.
    for (const uint32_t id : StartableQuests(questStarts)) {
        _session.Send(ReqQuestStartMsg{.NpcGaeaId = npcGaeaId, .AnswerId = answerId, .QuestId = id});
    }
}

void Quests::QuestStepTalk(uint32_t npcGaeaId, uint32_t answerId, uint32_t answerParam)
{
    _session.Send(QuestProgNpcTalkMsg{.NpcGaeaId = npcGaeaId, .AnswerId = answerId, .AnswerParam = answerParam});
}

bool Quests::QBoxEnabled() const
{
    return _session.Get<GroundLootTable>().QBoxEnabled;
}

void Quests::SetQBox(bool enabled)
{
    // The flag is kept in the loot table, and going through this setter also marks the button for
    // drawing.
    _session.Get<GroundLootTable>().QBoxEnabled = enabled;
    _session.Mark(View::QBox);
}

void Quests::ReleaseQBox()
{
    SetQBox(true);
}

void Quests::OnQBoxPressed()
{
    const bool inParty = _session.State.PartyId != 0;
    // Members can't toggle the lock; theirs follows the leader's through OnQBoxOption.
    if (inParty && !_session.Get<Party>().IsLeader()) {
        _session.Say("Only the party leader can change the Q box lock.");
        return;
    }
    const bool enabled = !QBoxEnabled();
    SetQBox(enabled);
    _session.Say(enabled ? "Q boxes unlocked." : "Q boxes locked: you won't pick up or use them.");
    // Without a party the lock is a local matter and no message goes out; a leader's change is
    // applied here first and then sent.
    if (!inParty)
        return;
    _session.Send(QBoxOptionReqAgMsg{.Enabled = enabled});
}

void Quests::OnQBoxOption(const QBoxOptionMemberMsg& msg)
{
    // Takes the value as it comes, with no chat line and nothing sent back, so a received lock
    // can't echo to the server.
    SetQBox(msg.Enabled);
}

} // namespace qel
