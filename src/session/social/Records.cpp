#include "session/social/Records.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/RichText.h"
#include "base/Time.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "model/PlayerRecords.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

namespace nc = NetConstants;

constexpr std::string_view CodexReasons[] = {"failed",
                                             "",
                                             "you don't have that item",
                                             "that codex entry isn't open",
                                             "nothing to register",
                                             "the item isn't in your bag",
                                             "that item doesn't fit this entry",
                                             "this entry is already complete"};
constexpr std::string_view DailyReasons[] = {"failed", "that day isn't reached yet", "no reward for that day",
                                             "already claimed", "make room in your bag"};
constexpr std::string_view PassReasons[] = {"failed",          "that level isn't reached",  "no reward at that level",
                                            "already claimed", "you need the premium pass", "make room in your bag"};

std::string TitleOf(const RecordEntries::Map& table, uint32_t id)
{
    const auto found = table.find(id);
    return found != table.end() && !found->second.Title.empty() ? found->second.Title : fmt::format("#{}", id);
}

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
    const auto list = [this, &t](int32_t type, RecordMap& into, bool codex) {
        t.Own(type, [this, &into, codex](ByteSpan msg) {
            ReadRecordList(msg, into, codex);
            Refresh();
        });
    };
    list(nc::LobbyCharActivityProg, ActivityProg, false);
    list(nc::LobbyCharActivityDone, ActivityDone, false);
    list(nc::LobbyCharCodexProg, CodexProg, true);
    list(nc::LobbyCharCodexDone, CodexDone, true);
    t.On(nc::GctrlActivityUpdate, this, &Records::OnActivityUpdate);
    t.On(nc::GctrlActivityComplete, this, &Records::OnActivityComplete);
    t.On(nc::GctrlActivityNotifyClient, this, &Records::OnNotify);
    t.On(nc::GctrlCodexNotifyClient, this, &Records::OnNotify);
    t.On(nc::GctrlCharacterBadgeChangeFb, this, &Records::OnBadgeFb);
    t.On(nc::GctrlCodexUpdate, this, &Records::OnCodexUpdate);
    t.On(nc::GctrlCodexComplete, this, &Records::OnCodexComplete);
    t.On(nc::GctrlRegisterCodexFb, this, &Records::OnRegisterCodexFb);

    t.Own(nc::GctrlDailyLoginUpdate, [this](ByteSpan msg) {
        if (msg.size() < 12)
            return;
        DailyStreak = static_cast<int32_t>(ByteReader(msg).U32At(8));
        Refresh();
    });
    t.Own(nc::GctrlDailyLoginNotifyClient, [this](ByteSpan msg) {
        if (msg.size() >= 12)
            DailyRemainAt = Time::Game() + ByteReader(msg).F32At(8);
    });
    t.Own(nc::GctrlReqDailyLoginRewardClaimFb, [this](ByteSpan msg) { ClaimFb(msg, 5, "Daily reward", DailyReasons); });
    t.Own(nc::GctrlUpdateBattlePassExp, [this](ByteSpan msg) {
        if (msg.size() < 12)
            return;
        BattlePassExp = ByteReader(msg).U32At(8);
        Refresh();
    });
    t.On(nc::GctrlUpdateBattlePassLevel, this, &Records::OnBattlePassLevel);
    t.Own(nc::GctrlReqBattlePassRewardData, [this](ByteSpan msg) {
        if (msg.size() < 14)
            return;
        const ByteReader r(msg);
        BattlePassClaims[r.U32At(8)] = {.Free = r.U8At(12) != 0, .Premium = r.U8At(13) != 0};
        Refresh();
    });
    t.Own(nc::GctrlReqBattlePassRewardClaimFb,
          [this](ByteSpan msg) { ClaimFb(msg, 6, "Battle pass reward", PassReasons); });
    t.On(nc::GctrlReqBattlePassPremiumCardFb, this, &Records::OnBattlePassPremium);
}

void Records::Refresh()
{
    _session.RefreshMenu();
    Changed();
}

Records::RecordProgress Records::ReadRecord(ByteSpan msg, int64_t at, bool codex)
{
    const ByteReader r(msg);
    RecordProgress record{.Id = r.U32At(at), .Type = r.I32At(at + 4), .Now = r.U32At(at + 12), .Max = r.U32At(at + 16)};
    if (codex) {
        for (int i = 0; i < CodexSlots; ++i)
            record.Items[static_cast<size_t>(i)] = {.ItemId = r.U32At(at + 20 + 4 * i),
                                                    .Value = r.U32At(at + 40 + 4 * i),
                                                    .Count = r.U16At(at + 60 + 2 * i),
                                                    .Grade = r.U16At(at + 70 + 2 * i)};
    }
    return record;
}

void Records::ReadRecordList(ByteSpan msg, RecordMap& into, bool codex)
{
    if (msg.size() < 12)
        return;
    const ByteReader r(msg);
    const int64_t size = codex ? CodexBytes : ActivityBytes;
    const uint32_t count = r.U32At(8);
    int64_t at = 12;
    for (uint32_t i = 0; i < count && r.Holds(at, size); ++i, at += size) {
        const RecordProgress record = ReadRecord(msg, at, codex);
        into[record.Id] = record;
    }
}

void Records::OnActivityUpdate(ByteSpan msg)
{
    if (msg.size() < 28)
        return;
    const RecordProgress record = ReadRecord(msg, 8, false);
    if (const auto found = ActivityProg.find(record.Id); found != ActivityProg.end())
        found->second = record;
    Refresh();
}

void Records::OnActivityComplete(ByteSpan msg)
{
    if (msg.size() < 28)
        return;
    const RecordProgress record = ReadRecord(msg, 8, false);
    ActivityProg.erase(record.Id);
    ActivityDone[record.Id] = record;
    _session.Say("Student record complete: " + TitleOf(GameData::Activities(), record.Id));
    Refresh();
}

void Records::OnNotify(ByteSpan msg)
{
    if (msg.size() <= 41)
        return;
    const ByteReader r(msg);
    const std::string text = r.CStrAt(41, r.Size() - 41);
    _session.Say(RichText::Escape(r.CStrAt(8, 33)) + " completed " + RichText::Escape(text) + ".");
}

void Records::OnBadgeFb(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    const ByteReader r(msg);
    const int32_t result = r.I32At(8);
    if (result == 2) {
        Badge = msg.size() >= 45 ? r.CStrAt(12, 33) : "";
        _session.Say(Badge.empty() ? "Title removed." : "Title set: " + RichText::Escape(Badge));
        Refresh();
    } else if (result == 1) {
        _session.Say("You're already wearing that title.");
    } else {
        _session.Say("The title couldn't be changed.");
    }
}

void Records::OnCodexUpdate(ByteSpan msg)
{
    if (msg.size() < 88)
        return;
    const RecordProgress record = ReadRecord(msg, 8, true);
    CodexProg[record.Id] = record;
    Refresh();
}

void Records::OnCodexComplete(ByteSpan msg)
{
    if (msg.size() < 88)
        return;
    const RecordProgress record = ReadRecord(msg, 8, true);
    CodexProg.erase(record.Id);
    CodexDone[record.Id] = record;
    _session.Say("Codex complete: " + TitleOf(GameData::Codex(), record.Id));
    Refresh();
}

void Records::OnRegisterCodexFb(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    const int32_t result = ByteReader(msg).I32At(8);
    if (result == 1)
        _session.Say("Item registered to the codex.");
    else
        _session.Say("Couldn't do that: " + ReasonOf(CodexReasons, result) + ".");
    if (result == 7)
        _session.Say("Codex entry complete.");
}

void Records::OnBattlePassLevel(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    const ByteReader r(msg);
    BattlePassLevel = static_cast<int32_t>(r.U32At(8));
    if (msg.size() > 12 && r.U8At(12) != 0)
        _session.Say(fmt::format("Battle pass level {}!", BattlePassLevel));
    Refresh();
}

void Records::OnBattlePassPremium(ByteSpan msg)
{
    if (msg.size() < 13)
        return;
    BattlePassPremium = ByteReader(msg).U8At(12) != 0;
    _session.Say(BattlePassPremium ? "Premium battle pass unlocked!" : "Couldn't unlock the premium pass.");
    Refresh();
}

void Records::ClaimFb(ByteSpan msg, int32_t okCode, std::string_view title, std::span<const std::string_view> reasons)
{
    if (msg.size() < 16)
        return;
    const ByteReader r(msg);
    const int32_t result = r.I32At(12);
    if (result == okCode) {
        const ItemInfo* item = ItemInfoOf(r.U32At(8));
        _session.Say(fmt::format("{}: {} received.", title, item ? item->Name() : "item"));
    } else {
        _session.Say(fmt::format("{}: {}.", title, ReasonOf(reasons, result)));
    }
    Refresh();
}

void Records::SetBadge(uint32_t activityId)
{
    ByteWriter w;
    w.U32(activityId);
    _session.SendField(nc::GctrlCharacterBadgeChange, w.Data());
}

void Records::RegisterCodexItem(uint32_t codexId, int slot)
{
    const auto entry = CodexProg.find(codexId);
    if (entry == CodexProg.end() || slot < 0 || slot >= CodexSlots)
        return;
    const RecordProgress::Slot& need = entry->second.Items[static_cast<size_t>(slot)];
    if (need.ItemId == 0 || need.ItemId == 0xFFFFFFFF)
        return;
    const auto good = [&](const std::shared_ptr<InvItem>& item) {
        return item && item->Id == need.ItemId && item->Grade() >= need.Grade &&
               std::max(1, item->Count) >= std::max<int32_t>(1, need.Count);
    };
    if (std::ranges::none_of(_session.State.Inventory, good)) {
        _session.Say("You don't have that item (with the grade and count needed) in your bag.");
        return;
    }
    ByteWriter w;
    w.U32(need.ItemId).U32(codexId).U16(need.Grade).U16(need.Count);
    _session.SendField(nc::GctrlRegisterCodex, w.Data());
}

void Records::ClaimDailyReward(int32_t day)
{
    ByteWriter w;
    w.U32(static_cast<uint32_t>(day));
    _session.SendAgent(nc::GctrlReqDailyLoginRewardClaim, w.Data());
}

void Records::ClaimBattlePassReward(int32_t level, bool premium)
{
    ByteWriter w;
    w.U32(static_cast<uint32_t>(level)).U8(premium ? 1 : 0);
    _session.SendAgent(nc::GctrlReqBattlePassRewardClaim, w.Data());
}

} // namespace qel
