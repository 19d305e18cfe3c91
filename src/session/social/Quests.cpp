#include "session/social/Quests.h"
#include "session/social/Guarded.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "base/Time.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/QuestText.h"
#include "net/NetConstants.h"
#include "net/PacketIO.h"
#include "platform/Preferences.h"
#include "session/SessionContext.h"
#include "session/items/GroundLootTable.h"
#include "session/social/Party.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/InfoFrames.h"
#include "ui/hud/MenuButtons.h"
#include "ui/hud/Prompts.h"

#include <algorithm>

#include <fmt/format.h>

namespace qel {
namespace {

// The quest list's record messages carry no names of their own.
constexpr int32_t QuestFinishedList = 2454;
constexpr int32_t QuestCurrentList = 2455;
constexpr int32_t QuestFinishedListEx = 3663;
constexpr int32_t QuestCurrentListEx = 3664;
constexpr int32_t QuestRemoved = 3661;
constexpr int32_t QuestIgnored = 3662;
constexpr int32_t QuestStepChanged = 3665;
constexpr int32_t QuestKillCount = 3672;
/// The record kind of a quest among the list's records.
constexpr uint32_t QuestRecordKind = 512;

std::string Title(uint32_t id)
{
    return RichText::Escape(GameData::QuestTitle(id));
}

} // namespace

Quests::Quests(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.Own(QuestFinishedList, [this](ByteSpan msg) { OnQuestStream(msg, true); });
    t.Own(QuestFinishedListEx, [this](ByteSpan msg) { OnQuestStream(msg, true); });
    t.Own(QuestCurrentList, [this](ByteSpan msg) { OnQuestStream(msg, false); });
    t.Own(QuestCurrentListEx, [this](ByteSpan msg) { OnQuestStream(msg, false); });
    t.On(QuestRemoved, this, &Quests::OnQuestDel);
    t.Own(QuestIgnored, [](ByteSpan) {});
    t.On(QuestStepChanged, this, &Quests::OnQuestStep);
    t.On(QuestKillCount, this, &Quests::OnQuestMobKill);
    t.On(NetConstants::GctrlQuestProgNpcTalkFb, this, &Quests::OnQuestObjective);
    const auto flag = [&t, this](int32_t type, std::string_view text, bool party) {
        t.Own(type, [this, text, party](ByteSpan msg) { OnQuestFlag(msg, text, party); });
    };
    flag(NetConstants::GctrlQuestPartyProgMobKill, "defeated the targets", true);
    flag(NetConstants::GctrlQuestProgQItem, "gathered the quest items", false);
    flag(NetConstants::GctrlQuestPartyProgQItem, "gathered the quest items", true);
    flag(NetConstants::GctrlQuestProgReachZone, "reached the area", false);
    t.On(NetConstants::GctrlQuestProgTime, this, &Quests::OnQuestTime);
    const auto failure = [&t, this](int32_t type, std::string_view reason) {
        t.Own(type, [this, reason](ByteSpan msg) { OnQuestFailed(msg, reason); });
    };
    failure(NetConstants::GctrlQuestProgTimeOver, "ran out of time");
    failure(NetConstants::GctrlQuestProgNonDie, "failed -- you died");
    failure(NetConstants::GctrlQuestProgLeaveMap, "failed -- you left the map");
    t.On(NetConstants::GctrlQuestCompleteFb, this, &Quests::OnQuestCompleteFb);
    t.Own(NetConstants::GctrlQuestProgInvenTurn, [](ByteSpan) {});
    t.On(NetConstants::GctrlQuestProgInvenPickup, this, &Quests::OnQuestPickup);
    t.Own(NetConstants::GctrlQuestProgInvenInsert, [this](ByteSpan msg) { OnQuestInven(msg, 1); });
    t.Own(NetConstants::GctrlQuestProgInvenDelete, [this](ByteSpan msg) { OnQuestInven(msg, -1); });
    t.On(NetConstants::GctrlQBoxOptionMember, this, &Quests::OnQBoxOption);
    session.SocialChanged.Connect(*this, [this] { RefreshQuestCard(); });
}

QuestEntry* Quests::Find(uint32_t id)
{
    auto& quests = _session.State.Quests;
    const auto found = std::ranges::find(quests, id, &QuestEntry::Id);
    return found == quests.end() ? nullptr : &*found;
}

QuestEntry& Quests::FindOrAdd(uint32_t id)
{
    if (QuestEntry* quest = Find(id))
        return *quest;
    return _session.State.Quests.emplace_back(QuestEntry{.Id = id});
}

std::optional<QuestEntry> Quests::Quest(uint32_t id) const
{
    const auto& quests = _session.State.Quests;
    const auto found = std::ranges::find(quests, id, &QuestEntry::Id);
    return found == quests.end() ? std::nullopt : std::optional(*found);
}

void Quests::OnQuestStream(ByteSpan msg, bool finishedList)
{
    if (msg.size() <= 40)
        return;
    ByteReader r(msg);
    if (r.U32At(12) != QuestRecordKind)
        return;
    QuestEntry& quest = FindOrAdd(r.U32At(16));
    quest.Step = static_cast<int32_t>(r.U32At(37));
    quest.Done = r.U8At(32) != 0 || finishedList;
    _session.SocialChanged();
}

void Quests::OnQuestDel(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    const uint32_t id = ByteReader(msg).U32At(8);
    std::erase_if(_session.State.Quests, [id](const QuestEntry& q) { return q.Id == id && !q.Done; });
    _session.SocialChanged();
}

void Quests::OnQuestStep(ByteSpan msg)
{
    if (msg.size() < 16)
        return;
    ByteReader r(msg);
    QuestEntry& quest = FindOrAdd(r.U32At(8));
    quest.Objectives.clear();
    quest.Step = static_cast<int32_t>(r.U32At(12));
    quest.Kills = 0;
    _session.Say("Quest updated: " + Title(quest.Id));
    _session.SocialChanged();
}

void Quests::OnQuestMobKill(ByteSpan msg)
{
    if (msg.size() < 21)
        return;
    ByteReader r(msg);
    if (QuestEntry* quest = Find(r.U32At(8))) {
        quest->Kills = static_cast<int32_t>(r.U32At(17));
        _session.SocialChanged();
    }
}

void Quests::OnQuestObjective(ByteSpan msg)
{
    if (msg.size() < 16)
        return;
    QuestEntry* quest = Find(ByteReader(msg).U32At(8));
    if (!quest)
        return;
    constexpr std::string_view text = "talked to the NPC";
    quest->Objectives.emplace_back(text);
    _session.Say(Title(quest->Id) + ": " + std::string(text) + ".");
    QuestsChanged();
}

void Quests::OnQuestFlag(ByteSpan msg, std::string_view text, bool party)
{
    if (msg.size() < 17)
        return;
    ByteReader r(msg);
    QuestEntry* quest = Find(r.U32At(8));
    if (!quest || quest->Step != static_cast<int32_t>(r.U32At(12)) || r.U8At(16) == 0)
        return;
    const uint32_t id = quest->Id;
    quest->Objectives.emplace_back(text);
    _session.Say(Title(id) + ": " + std::string(text) + (party ? " (party)" : "") + ".");
    if (party)
        RequestQuestComplete(id);
    QuestsChanged();
}

void Quests::OnQuestTime(ByteSpan msg)
{
    if (msg.size() < 16)
        return;
    ByteReader r(msg);
    if (QuestEntry* quest = Find(r.U32At(8))) {
        quest->Elapsed = r.F32At(12);
        quest->ElapsedAt = Time::Game();
    }
}

void Quests::OnQuestFailed(ByteSpan msg, std::string_view reason)
{
    if (msg.size() >= 12)
        _session.Say(Title(ByteReader(msg).U32At(8)) + " " + std::string(reason) + ".");
}

void Quests::OnQuestInven(ByteSpan msg, int change)
{
    if (msg.size() < 16)
        return;
    QuestEntry* quest = Find(ByteReader(msg).U32At(8));
    if (!quest)
        return;
    quest->QuestItems = std::max(0, quest->QuestItems + change);
    QuestsChanged();
}

void Quests::OnQuestPickup(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    const uint32_t item = ByteReader(msg).U32At(8);
    const ItemInfo* info = GameData::FindItem(item & 0xFFFF, item >> 16);
    _session.Say("Quest item picked up: " + (info ? RichText::Escape(info->Name()) : std::string("item")) + ".");
}

void Quests::OnQuestCompleteFb(ByteSpan msg)
{
    if (msg.size() < 16)
        return;
    ByteReader r(msg);
    const std::string title = Title(r.U32At(8));
    const int32_t result = r.I32At(12);
    if (result == 1)
        _session.Say("Quest complete: " + title + "!");
    else if (result == 2)
        _session.Say("Make room in your bag to finish " + title + ", then tap Complete in Quests.");
    else
        _session.Say(title + " isn't finished yet.");
}

void Quests::SendQuest(int32_t type, uint32_t questId) const
{
    ByteWriter body;
    body.U32(questId);
    _session.SendField(type, body.Data());
}

void Quests::RequestQuestComplete(uint32_t questId)
{
    SendQuest(NetConstants::GctrlReqQuestComplete, questId);
}

void Quests::GiveUpQuest(uint32_t questId)
{
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    hud->Ask().ShowConfirm("Give up quest", "Give up " + Title(questId) + "? Its progress is lost.",
                           Guarded(_session, [this, questId](bool yes) {
                               if (yes)
                                   SendQuest(NetConstants::GctrlQuestProgGiveUp, questId);
                           }));
}

uint32_t Quests::TrackedQuestId()
{
    return static_cast<uint32_t>(std::max(0, Preferences::Shared().GetInt(TrackKey, 0)));
}

std::optional<QuestEntry> Quests::QuestForCard() const
{
    const auto& quests = _session.State.Quests;
    const uint32_t tracked = TrackedQuestId();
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
    GameHud* hud = _session.Hud.Get();
    return hud && hud->Info().QuestTrackerShown() && QuestForCard() ? 1 : 0;
}

bool Quests::IsQuestOnScreen(uint32_t id) const
{
    GameHud* hud = _session.Hud.Get();
    if (!hud || !hud->Info().QuestTrackerShown())
        return false;
    const std::optional<QuestEntry> card = QuestForCard();
    return card && card->Id == id;
}

void Quests::SetQuestOnScreen(uint32_t id, bool on)
{
    GameHud* hud = _session.Hud.Get();
    if (hud) {
        if (on)
            Preferences::Shared().SetInt(TrackKey, static_cast<int>(id));
        hud->Info().SetQuestTrackerShown(on);
    }
    RefreshQuestCard();
    _session.RefreshMenu();
}

std::string Quests::FormatQuestTrackerDesc(const QuestEntry& quest)
{
    const QuestText* text = GameData::QuestTextFor(quest.Id);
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
            if (quest.Kills > 0)
                return fmt::format(fmt::runtime(format), line, quest.Kills);
            if (quest.QuestItems > 0)
                return fmt::format("{0} (x{1})", line, quest.QuestItems);
            return line;
        }
    }
    if (quest.Kills <= 0)
        return fmt::format("Step {0}", quest.Step + 1);
    return fmt::format("Step {0} · {1} defeated", quest.Step + 1, quest.Kills);
}

void Quests::RefreshQuestCard()
{
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    const std::optional<QuestEntry> quest = QuestForCard();
    if (!quest) {
        hud->Info().SetQuest({}, {}, 0);
        return;
    }
    const auto open = std::ranges::count_if(_session.State.Quests, [](const QuestEntry& q) { return !q.Done; });
    // The card escapes what it shows.
    hud->Info().SetQuest(GameData::QuestTitle(quest->Id), FormatQuestTrackerDesc(*quest), static_cast<int>(open));
}

void Quests::QuestsChanged()
{
    RefreshQuestCard();
    _session.RefreshMenu();
}

std::vector<uint32_t> Quests::StartableQuests(std::span<const uint32_t> questStarts) const
{
    std::vector<uint32_t> ids;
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
        if (std::ranges::none_of(kept, [text](const Option& k) { return EqualsIgnoreCase(Trim(k.first), text); }))
            kept.push_back(std::move(option));
    }
    return kept;
}

void Quests::StartQuests(uint32_t npcGaeaId, uint32_t answerId, std::span<const uint32_t> questStarts)
{
    for (const uint32_t id : StartableQuests(questStarts)) {
        ByteWriter body;
        body.U32(npcGaeaId).U32(answerId).U32(id);
        _session.SendField(NetConstants::GctrlReqQuestStart, body.Data());
    }
}

void Quests::QuestStepTalk(uint32_t npcGaeaId, uint32_t answerId, uint32_t answerParam)
{
    ByteWriter body;
    body.U32(npcGaeaId).U32(answerId).U32(answerParam);
    _session.SendField(NetConstants::GctrlQuestProgNpcTalk, body.Data());
}

bool Quests::QBoxEnabled() const
{
    return _session.Loot().QBoxEnabled;
}

void Quests::SetQBox(bool enabled)
{
    _session.Loot().QBoxEnabled = enabled;
    if (GameHud* hud = _session.Hud.Get())
        hud->Menus().SetQBoxLocked(!enabled);
}

void Quests::ReleaseQBox()
{
    SetQBox(true);
}

void Quests::OnQBoxPressed()
{
    const bool inParty = _session.State.PartyId != 0;
    if (inParty && !_session.Group().IsLeader()) {
        _session.Say("Only the party leader can change the Q box lock.");
        return;
    }
    const bool enabled = !QBoxEnabled();
    SetQBox(enabled);
    _session.Say(enabled ? "Q boxes unlocked." : "Q boxes locked: you won't pick up or use them.");
    if (!inParty)
        return;
    if (LoginClient* login = _session.Login()) {
        ByteWriter body;
        body.U8(enabled ? 1 : 0).Zeros(3);
        login->SendAgent(PacketIO::WithHeader(NetConstants::GctrlQBoxOptionReqAg, body.Data()));
    }
}

void Quests::OnQBoxOption(ByteSpan msg)
{
    if (msg.size() >= 9)
        SetQBox(ByteReader(msg).U8At(8) != 0);
}

} // namespace qel
