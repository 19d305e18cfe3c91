#include "session/items/NpcServices.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "base/NumberFormat.h"
#include "base/Text.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "net/PacketIO.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/items/Lockers.h"
#include "session/items/NpcGames.h"
#include "session/items/NpcReply.h"
#include "session/items/NpcShops.h"
#include "session/items/Remodel.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/Prompts.h"
#include "ui/hud/TalkPanel.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr std::array<std::string_view, 3> CharResetText{
    "Your stats and skills have been reset.", "The reset couldn't be done.", "You need the reset item for that."};
constexpr std::array<std::string_view, 14> ClubNewText{"Your club has been founded!",
                                                       "The club couldn't be created.",
                                                       "",
                                                       "You already belong to a club.",
                                                       "Only a party leader can found a club.",
                                                       "Your party doesn't have enough members.",
                                                       "",
                                                       "A party member is already in a club.",
                                                       "Your level is too low to found a club.",
                                                       "Your party's average living score is too low.",
                                                       "You don't have enough gold.",
                                                       "That club name is taken.",
                                                       "That club name isn't allowed.",
                                                       "All members must be from your school."};
constexpr std::array<std::string_view, 7> ClubRankText{"Your club's rank went up!",
                                                       "The club rank couldn't be raised.",
                                                       "",
                                                       "Your club is already at the highest rank.",
                                                       "Your level is too low for the next rank.",
                                                       "The club's average living score is too low.",
                                                       "You don't have enough gold."};
constexpr std::array<std::string_view, 18> CertifyText{"Certification started.",
                                                       "Certification failed.",
                                                       "",
                                                       "This isn't the certification terminal.",
                                                       "Only a club master can certify.",
                                                       "Your club is already certified.",
                                                       "Another club is certifying.",
                                                       "Your club already holds an area.",
                                                       "Certification isn't open right now.",
                                                       "You're too far from the terminal.",
                                                       "You don't have the item needed.",
                                                       "You don't meet the conditions.",
                                                       "Already certified.",
                                                       "Your club already holds an area.",
                                                       "Certification timed out.",
                                                       "You moved too far away.",
                                                       "Certification interrupted -- you died.",
                                                       "Certification complete!"};
constexpr std::array<std::string_view, 7> CommissionText{"Tax rate changed.",
                                                         "The tax rate couldn't be changed.",
                                                         "",
                                                         "That rate is out of range.",
                                                         "Only the ruling club's master can set the tax.",
                                                         "The tax was changed recently.",
                                                         "Not during a club battle."};
constexpr std::array<std::string_view, 6> RecoveryText{
    "Lost EXP restored.",          "EXP couldn't be restored.",       "",
    "You don't have enough gold.", "There's no lost EXP to restore.", "EXP recovery isn't available."};
constexpr std::array<std::string_view, 8> QuestStartText{"Quest accepted.",
                                                         "The quest couldn't be started.",
                                                         "",
                                                         "You're already on that quest.",
                                                         "That quest can't be retried.",
                                                         "That quest can't be repeated.",
                                                         "You don't meet the quest's conditions.",
                                                         "You don't have enough gold."};
constexpr std::array<std::string_view, 4> ItemTradeText{
    "Exchange complete.", "The exchange failed.", "You don't have the items for this exchange.", "Your bag is full."};

enum Service : uint32_t {
    Locker = 0,
    Healer = 2,
    SavePoint = 3,
    Reset = 4,
    Exchange = 5,
    FoundClubNo = 7,
    ClubRank = 8,
    ClubCertify = 9,
    TaxRate = 10,
    ClubLocker = 11,
    Rebuild = 12,
    OddEven = 13,
    ExpRecovery = 14,
    Market = 16,
    AttendanceTab = 17,
    ItemMix = 18,
    NpcShop = 29,
    ExchangeShop = 30,
    CurrencyShop = 31,
    Chaos = 32,
    ContributionShop = 33,
    BuffsFirst = 34,
    BuffsSecond = 35,
    BuffsThird = 36,
};

/// A table answer, shown by the table rule.
template <size_t N>
auto Table(SessionContext& session, const std::array<std::string_view, N>& texts)
{
    return [&session, &texts](ByteSpan message) { NpcReply::Fb(session, message, texts); };
}

} // namespace

NpcServices::NpcServices(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(NetConstants::GctrlRegenGateFb, this, &NpcServices::OnRegenGateFb);
    t.On(NetConstants::GctrlCureFb, this, &NpcServices::OnCureFb);
    t.On(NetConstants::GctrlNpcItemTradeFb, this, &NpcServices::OnItemTradeFb);
    t.On(NetConstants::GctrlGetExpRecoveryNpcFb, this, &NpcServices::OnExpRecoveryOffer);
    t.Own(NetConstants::GctrlCharResetFb, Table(session, CharResetText));
    t.Own(NetConstants::GctrlClubNewFb, Table(session, ClubNewText));
    t.Own(NetConstants::GctrlClubRankFb, Table(session, ClubRankText));
    // The certification terminal answers with the request's own type.
    t.Own(NetConstants::GctrlClubCdCertify, Table(session, CertifyText));
    t.Own(NetConstants::GctrlClubCommissionFb, Table(session, CommissionText));
    t.Own(NetConstants::GctrlRecoveryNpcFb, Table(session, RecoveryText));
    t.Own(NetConstants::GctrlReqQuestStartFb, Table(session, QuestStartText));
    for (const int32_t type : {NetConstants::GctrlSelfBuffBaOnlyFb, NetConstants::GctrlSelfBuffFullFb,
                               NetConstants::GctrlSelfBuffFullNoBaFb})
        t.On(type, this, &NpcServices::OnSelfBuffFb);
}

void NpcServices::SendNpc(int32_t type, uint32_t npcGlobalId) const
{
    ByteWriter body;
    body.U32(npcGlobalId);
    _session.SendField(type, body.Data());
}

void NpcServices::SendTalk(int32_t type, uint32_t answerGlobId, uint32_t npcGlobalId) const
{
    ByteWriter body;
    body.U32(answerGlobId).U32(npcGlobalId);
    _session.SendField(type, body.Data());
}

bool NpcServices::RunBasicService(CrowActor& npc, const NpcTalk::Answer& answer)
{
    const auto open = [this](MenuTab tab) {
        if (_session.Menu)
            _session.Menu->Open(tab);
    };
    const uint32_t id = npc.GlobId;
    const auto hide = [this] {
        if (GameHud* hud = _session.Hud.Get())
            hud->Talk().HideTalk();
    };
    switch (answer.ActionNo) {
    case Locker:
        hide();
        _session.Locker().OpenLocker(&npc);
        return true;
    case Healer:
        hide();
        SendTalk(NetConstants::GctrlCure, answer.GlobId, id);
        return true;
    case SavePoint:
        hide();
        SendNpc(NetConstants::GctrlRegenGate, id);
        return true;
    case Reset:
        hide();
        SendNpc(NetConstants::GctrlCharReset, id);
        return true;
    case Exchange:
        hide();
        ItemTrade(npc, answer);
        return true;
    case FoundClubNo:
        hide();
        FoundClub(id);
        return true;
    case ClubRank:
        hide();
        SendNpc(NetConstants::GctrlClubRank, id);
        return true;
    case ClubCertify:
        hide();
        SendNpc(NetConstants::GctrlClubCdCertify, id);
        return true;
    case TaxRate:
        hide();
        AskTaxRate();
        return true;
    case ClubLocker:
        hide();
        _session.Locker().OpenClubLocker(&npc);
        return true;
    case Rebuild:
        hide();
        _session.Remodels().OpenRebuild(id);
        return true;
    case OddEven:
        hide();
        _session.Games().OpenOddEven(npc);
        return true;
    case ExpRecovery:
        hide();
        SendNpc(NetConstants::GctrlGetExpRecoveryNpc, id);
        return true;
    case Market:
        hide();
        open(MenuTab::Market);
        return true;
    case AttendanceTab:
        hide();
        open(MenuTab::Attendance);
        return true;
    case ItemMix:
        hide();
        _session.Wares().OpenItemMix(npc);
        return true;
    case NpcShop:
        hide();
        _session.Wares().OpenNpcShop(npc);
        return true;
    case ExchangeShop:
        hide();
        _session.Wares().OpenExchange(npc);
        return true;
    case CurrencyShop:
        hide();
        _session.Wares().OpenCurrencyShop(npc);
        return true;
    case Chaos:
        hide();
        _session.Games().OpenChaosMachine(npc);
        return true;
    case ContributionShop:
        hide();
        _session.Wares().OpenContributionShop(npc);
        return true;
    case BuffsFirst:
        hide();
        SendTalk(NetConstants::GctrlSelfBuffBaOnly, answer.GlobId, id);
        return true;
    case BuffsSecond:
        hide();
        SendTalk(NetConstants::GctrlSelfBuffFull, answer.GlobId, id);
        return true;
    case BuffsThird:
        hide();
        SendTalk(NetConstants::GctrlSelfBuffFullNoBa, answer.GlobId, id);
        return true;
    default:
        // Unknown numbers are the server's newer services.
        return false;
    }
}

void NpcServices::ItemTrade(CrowActor& npc, const NpcTalk::Answer& answer)
{
    for (size_t i = 0; i < answer.NeedItems.size(); ++i) {
        const uint32_t id = answer.NeedItems[i];
        if (id == NpcTalk::None) {
            if (i == 0) {
                _session.Say("This exchange needs no item -- nothing to trade.");
                return;
            }
            continue;
        }
        if (std::ranges::none_of(_session.State.Inventory, [id](const auto& item) { return item->Id == id; })) {
            const ItemInfo* info = GameData::FindItem(id & 0xFFFF, id >> 16);
            _session.Say("You need " + (info ? info->Name() : std::string("the required item")) +
                         " for this exchange.");
            return;
        }
    }
    ByteWriter body;
    body.U32(npc.GlobId);
    for (const uint32_t id : answer.NeedItems)
        body.U32(id);
    body.U32(answer.Param2).U32(answer.GlobId);
    _session.SendField(NetConstants::GctrlNpcItemTrade, body.Data());
}

void NpcServices::FoundClub(uint32_t npcGlobalId)
{
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    hud->Ask().ShowInput("Found a Club", "Club name (your party must meet the founding conditions)", false,
                         NpcReply::Guard(_session, [this, npcGlobalId](const std::string& text) {
                             Bytes name = GameEncoding::Encode(Trim(text));
                             name.resize(std::min(name.size(), ClubNameBytes));
                             ByteWriter body;
                             body.U32(npcGlobalId).Raw(name).Zeros(ClubNameBytes + 1 - name.size());
                             _session.SendField(NetConstants::GctrlClubNew, body.Data());
                         }));
}

void NpcServices::AskTaxRate()
{
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    hud->Ask().ShowInput("Change Tax Rate", "Tax rate in % (e.g. 5)", true,
                         NpcReply::Guard(_session, [this](const std::string& text) {
                             const auto rate = ParseNumber<float>(text);
                             if (!rate) {
                                 _session.Say("Enter a number.");
                                 return;
                             }
                             ByteWriter body;
                             body.F32(*rate);
                             if (LoginClient* login = _session.Login())
                                 login->SendAgent(PacketIO::WithHeader(NetConstants::GctrlClubCommission, body.Data()));
                         }));
}

void NpcServices::OnRegenGateFb(ByteSpan message)
{
    const ByteReader r(message);
    if (message.size() <= 11 || r.I32At(8) != 1) {
        _session.Say("The save point couldn't be changed here.");
        return;
    }
    std::string place;
    if (message.size() >= 16)
        if (const MapInfo* map = GameData::FindMap(r.U16At(12), r.U16At(14)); map && !map->Name.empty())
            place = " in " + map->Name;
    _session.Say("Save point set" + place + ".");
}

void NpcServices::OnCureFb(ByteSpan message)
{
    _session.Say(NpcReply::Code(message) == 1 ? "You have been healed." : "The healer can't help you right now.");
}

void NpcServices::OnItemTradeFb(ByteSpan message)
{
    const int32_t code = NpcReply::Code(message, 1);
    _session.Say(ItemTradeText[code >= 0 && code < 4 ? static_cast<size_t>(code) : 1]);
}

void NpcServices::OnExpRecoveryOffer(ByteSpan message)
{
    if (message.size() < 28)
        return;
    const ByteReader r(message);
    const int64_t lost = r.I64At(8);
    const int64_t price = r.I64At(16);
    const uint32_t npc = r.U32At(24);
    if (lost <= 0) {
        _session.Say("There's no lost EXP to restore.");
        return;
    }
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    hud->Talk().ShowTalk("Restore EXP",
                         fmt::format("Restore {} lost EXP for {} gold?", FormatGrouped(lost), FormatGrouped(price)),
                         {{"Restore", NpcReply::Guard(_session, [this, npc] {
                               if (GameHud* h = _session.Hud.Get())
                                   h->Talk().HideTalk();
                               SendNpc(NetConstants::GctrlRecoveryNpc, npc);
                           })}});
}

void NpcServices::OnSelfBuffFb(ByteSpan message)
{
    switch (NpcReply::Code(message, 0)) {
    case 1:
        _session.Say("Buffs applied.");
        return;
    case 2:
        _session.Say("You don't have enough gold for the buffs.");
        return;
    default:
        _session.Say("The buffs couldn't be applied.");
        return;
    }
}

} // namespace qel
