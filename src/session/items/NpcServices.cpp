/*
 * Carries out the services an NPC's dialogue answers offer. RunBasicService maps the answer's
 * action number to a service, closes the dialogue panel, then sends a request, opens a prompt or
 * hands over to the lockers, shops, games, remodel or menu. The server's replies come back through
 * the handlers registered in the constructor, which tell the player the result. Restoring lost
 * experience takes two exchanges: the first fetches the price, and the panel shown for it sends
 * the second.
 */
#include "session/items/NpcServices.h"

#include "base/GameEncoding.h"
#include "base/NumberFormat.h"
#include "base/Text.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/items/Lockers.h"
#include "session/items/NpcDialogue.h"
#include "session/items/NpcGames.h"
#include "session/items/NpcReply.h"
#include "session/items/NpcServiceMessages.h"
#include "session/items/NpcShops.h"
#include "session/items/Remodel.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

// In this table and those below, the position is the server's answer code and 0 is success, so
// entries can't be reordered or removed. An empty string keeps the place of a code without
// wording, for which NpcReply::Line prints the number instead.
constexpr std::array<std::string_view, 3> CharResetText{
    "Your stats and skills have been reset.", "The reset couldn't be done.", "You need the reset item for that."};
// Codes 2 and 6 have no wording; code 11, for example, says the name is taken.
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
// One table covers the whole certification: 0 reports the start, 14 to 16 ways it can break off,
// and 17 its completion.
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
// Has no empty entries and is indexed directly by OnItemTradeFb, whose upper bound of 4 must
// change with the size of this table.
constexpr std::array<std::string_view, 4> ItemTradeText{
    "Exchange complete.", "The exchange failed.", "You don't have the items for this exchange.", "Your bag is full."};

// The action numbers of dialogue answers, compared with NpcTalk::Answer::ActionNo. They come from
// data, so the values are fixed; numbers in the gaps, such as 1, 6 or 15, are not handled here and
// make RunBasicService return false.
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

} // namespace

// For most handlers the parameter type tells the table which message they take, so registering the
// function is enough.
NpcServices::NpcServices(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(this, &NpcServices::OnRegenGateFb);
    t.On(this, &NpcServices::OnCureFb);
    t.On(this, &NpcServices::OnItemTradeFb);
    t.On(this, &NpcServices::OnExpRecoveryOffer);
    // OnTableFb is overloaded, one overload per message, so the type has to be named here to pick
    // the right one.
    t.On<CharResetFbMsg>(this, &NpcServices::OnTableFb);
    t.On<ClubNewFbMsg>(this, &NpcServices::OnTableFb);
    t.On<ClubRankFbMsg>(this, &NpcServices::OnTableFb);
    t.On<ClubCdCertifyFbMsg>(this, &NpcServices::OnTableFb);
    t.On<ClubCommissionFbMsg>(this, &NpcServices::OnTableFb);
    t.On<RecoveryNpcFbMsg>(this, &NpcServices::OnTableFb);
    t.On<ReqQuestStartFbMsg>(this, &NpcServices::OnTableFb);
    // OnSelfBuffFb is a template; naming its argument makes one handler for each of the three buff
    // answers.
    t.On(this, &NpcServices::OnSelfBuffFb<SelfBuffBaOnlyFbMsg>);
    t.On(this, &NpcServices::OnSelfBuffFb<SelfBuffFullFbMsg>);
    t.On(this, &NpcServices::OnSelfBuffFb<SelfBuffFullNoBaFbMsg>);
}

// Sends a request that holds nothing but the NPC's global id; T is the message number. As a
// template defined in this source file, it can be instantiated only from here.
template <int32_t T>
void NpcServices::SendNpc(uint32_t npcGlobalId) const
{
    _session.Send(NpcServiceMsg<T>{.Npc = npcGlobalId});
}

// Like SendNpc, but for services that also name the dialogue answer chosen. Both parameters are
// plain uint32_t, so swapping them would compile and send the ids in the wrong fields.
template <int32_t T>
void NpcServices::SendTalk(uint32_t answerGlobId, uint32_t npcGlobalId) const
{
    _session.Send(NpcAnswerServiceMsg<T>{.Answer = answerGlobId, .Npc = npcGlobalId});
}

// Returns true when the action number is one of the services here, even if the service then
// refuses, as ItemTrade does when an item is lacking. False means nothing was done and the panel
// was left as it was, so the caller can treat the answer as something else.
bool NpcServices::RunBasicService(CrowActor& npc, const NpcTalk::Answer& answer)
{
    // Without a menu the tab is silently not opened; the answer still counts as handled.
    const auto open = [this](MenuTab tab) {
        if (_session.Menu)
            _session.Menu->Open(tab);
    };
    const uint32_t id = npc.GlobId;
    // Called inside each known case rather than before the switch, so an unknown number doesn't
    // close the panel. It comes before the service starts, because hiding afterwards would also
    // close a panel the service had just put up.
    const auto hide = [this] { _session.Get<NpcDialogue>().HidePanel(); };
    switch (answer.ActionNo) {
    case Locker:
        hide();
        _session.Get<Lockers>().OpenLocker(&npc);
        return true;
    // The healer's request names the answer as well as the NPC, unlike the save point and reset
    // below.
    case Healer:
        hide();
        SendTalk<NetConstants::GctrlCure>(answer.GlobId, id);
        return true;
    case SavePoint:
        hide();
        SendNpc<NetConstants::GctrlRegenGate>(id);
        return true;
    case Reset:
        hide();
        SendNpc<NetConstants::GctrlCharReset>(id);
        return true;
    case Exchange:
        hide();
        ItemTrade(npc, answer);
        return true;
    case FoundClubNo:
        // Gets the id rather than the actor, as the request goes out only after the player has
        // typed a name.
        hide();
        FoundClub(id);
        return true;
    case ClubRank:
        hide();
        SendNpc<NetConstants::GctrlClubRank>(id);
        return true;
    case ClubCertify:
        hide();
        SendNpc<NetConstants::GctrlClubCdCertify>(id);
        return true;
    // The NPC isn't passed on: the tax request holds only the rate and travels on the agent link.
    case TaxRate:
        hide();
        AskTaxRate();
        return true;
    case ClubLocker:
        hide();
        _session.Get<Lockers>().OpenClubLocker(&npc);
        return true;
    case Rebuild:
        hide();
        _session.Get<Remodel>().OpenRebuild(id);
        return true;
    case OddEven:
        hide();
        _session.Get<NpcGames>().OpenOddEven(npc);
        return true;
    // Asks only for the price. Nothing is restored until the player presses the button that
    // OnExpRecoveryOffer shows.
    case ExpRecovery:
        hide();
        SendNpc<NetConstants::GctrlGetExpRecoveryNpc>(id);
        return true;
    // This and the attendance answer only open a menu tab; no request is sent from here.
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
        _session.Get<NpcShops>().OpenItemMix(npc);
        return true;
    case NpcShop:
        hide();
        _session.Get<NpcShops>().OpenNpcShop(npc);
        return true;
    case ExchangeShop:
        hide();
        _session.Get<NpcShops>().OpenExchange(npc);
        return true;
    case CurrencyShop:
        hide();
        _session.Get<NpcShops>().OpenCurrencyShop(npc);
        return true;
    case Chaos:
        hide();
        _session.Get<NpcGames>().OpenChaosMachine(npc);
        return true;
    case ContributionShop:
        hide();
        _session.Get<NpcShops>().OpenContributionShop(npc);
        return true;
    // The three buff answers differ only in the message number; each sends the answer's id and the
    // NPC's.
    case BuffsFirst:
        hide();
        SendTalk<NetConstants::GctrlSelfBuffBaOnly>(answer.GlobId, id);
        return true;
    case BuffsSecond:
        hide();
        SendTalk<NetConstants::GctrlSelfBuffFull>(answer.GlobId, id);
        return true;
    case BuffsThird:
        hide();
        SendTalk<NetConstants::GctrlSelfBuffFullNoBa>(answer.GlobId, id);
        return true;
    default:
        // Unknown numbers are the server's newer services.
        return false;
    }
}

// Checks the items asked for against the bag first, so the player hears which one is lacking, by
// name, without a round trip to the server.
void NpcServices::ItemTrade(CrowActor& npc, const NpcTalk::Answer& answer)
{
    for (size_t i = 0; i < answer.NeedItems.size(); ++i) {
        const uint32_t id = answer.NeedItems[i];
        // None marks an unused slot. In the first slot it means the exchange asks for nothing and
        // ends here; in a later one it is skipped, so a list of A, None, B checks A and B.
        if (id == NpcTalk::None) {
            if (i == 0) {
                _session.Say("This exchange needs no item -- nothing to trade.");
                return;
            }
            continue;
        }
        // Looks for one bag item with this id; the amount is not compared here. The first item
        // lacking ends the check, so the player is told of one at a time.
        if (std::ranges::none_of(_session.State.Inventory, [id](const auto& item) { return item->Id == id; })) {
            // An item id packs two numbers, the main one in the low 16 bits and the sub one in the
            // high 16: 0x00020005 is looked up as main 5, sub 2. An id without a record falls back
            // to "the required item".
            const ItemInfo* info = GameData::FindItem(id & 0xFFFF, id >> 16);
            _session.Say("You need " + (info ? info->Name() : std::string("the required item")) +
                         " for this exchange.");
            return;
        }
    }
    // The list goes out whole, with None in its unused slots, so the items keep their positions
    // and the fields after them their offsets.
    _session.Send(NpcItemTradeMsg{.Npc = npc.GlobId,
                                  .Needs = {answer.NeedItems.begin(), answer.NeedItems.end()},
                                  .Exchange = answer.Param2,
                                  .Answer = answer.GlobId});
}

// Asks for the club's name and sends it once entered. The callback holds the NPC's id by value,
// since this call has returned by the time it runs.
void NpcServices::FoundClub(uint32_t npcGlobalId)
{
    _session.Ask().ShowInput("Found a Club", "Club name (your party must meet the founding conditions)", false,
                             [this, npcGlobalId](const std::string& text) {
                                 // The name is trimmed, then encoded to bytes. ClubNewMsg cuts it
                                 // at 32 bytes and fills the 33-byte field with zeros: a 5-byte
                                 // name is followed by 28.
                                 _session.Send(
                                     ClubNewMsg{.Npc = npcGlobalId, .Name = GameEncoding::Encode(Trim(text))});
                             });
}

void NpcServices::AskTaxRate()
{
    _session.Ask().ShowInput("Change Tax Rate", "Tax rate in % (e.g. 5)", true, [this](const std::string& text) {
        const auto rate = ParseNumber<float>(text);
        // Infinity and NaN are float values too, so a successful parse alone isn't enough to make
        // a rate.
        if (!rate || !std::isfinite(*rate)) {
            _session.Say("Enter a number.");
            return;
        }
        // Sent in per cent as typed, so "5" goes out as 5, not 0.05. The range isn't checked here;
        // the server's code 3 reports a rate outside it.
        _session.Send(ClubCommissionMsg{.Rate = *rate});
    });
}

void NpcServices::OnRegenGateFb(const RegenGateFbMsg& msg)
{
    // A message too short to hold the code reads as -1 and so counts as a refusal.
    if (msg.Code != 1) {
        _session.Say("The save point couldn't be changed here.");
        return;
    }
    // Stays empty when the message has no map ids, the map isn't in the game data or its name is
    // empty; the line then reads just "Save point set."
    std::string place;
    if (msg.Map)
        if (const MapInfo* map = GameData::FindMap(msg.Map->first, msg.Map->second); map && !map->Name.empty())
            place = " in " + map->Name;
    _session.Say("Save point set" + place + ".");
}

void NpcServices::OnCureFb(const CureFbMsg& msg)
{
    // Only 1 means healed; a message without a code reads as -1 and gets the refusal.
    _session.Say(msg.Code == 1 ? "You have been healed." : "The healer can't help you right now.");
}

void NpcServices::OnItemTradeFb(const NpcItemTradeFbMsg& msg)
{
    const int32_t code = msg.Code;
    // A code outside 0 to 3 takes entry 1, the general failure, instead of printing its number as
    // NpcReply::Line would: code 7 says "The exchange failed." A message without a code already
    // reads as 1.
    _session.Say(ItemTradeText[code >= 0 && code < 4 ? static_cast<size_t>(code) : 1]);
}

// Second step of restoring experience: shows the price the server gave in the dialogue panel. Its
// button sends the request that restores it, and the result arrives as RecoveryNpcFbMsg.
void NpcServices::OnExpRecoveryOffer(const GetExpRecoveryNpcFbMsg& msg)
{
    // With nothing lost no panel opens, so there is no button to press.
    if (msg.Lost <= 0) {
        _session.Say("There's no lost EXP to restore.");
        return;
    }
    // Copied out because msg is only a reference and the button is pressed later, after this
    // handler has returned.
    const uint32_t npc = msg.Npc;
    _session.Get<NpcDialogue>().ShowPanel(
        "Restore EXP",
        fmt::format("Restore {} lost EXP for {} gold?", FormatGrouped(msg.Lost), FormatGrouped(msg.Price)),
        {{"Restore", [this, npc] {
              _session.Get<NpcDialogue>().HidePanel();
              SendNpc<NetConstants::GctrlRecoveryNpc>(npc);
          }}});
}

// The OnTableFb overloads differ only in their table. Each of their messages reads as -1 when it
// has no code, which gives "That didn't work (-1)."
void NpcServices::OnTableFb(const CharResetFbMsg& msg)
{
    _session.Say(NpcReply::Line(msg.Code, CharResetText));
}

void NpcServices::OnTableFb(const ClubNewFbMsg& msg)
{
    _session.Say(NpcReply::Line(msg.Code, ClubNewText));
}

void NpcServices::OnTableFb(const ClubRankFbMsg& msg)
{
    _session.Say(NpcReply::Line(msg.Code, ClubRankText));
}

// Can run more than once for one certification, as the start and the completion are separate codes
// of the same message.
void NpcServices::OnTableFb(const ClubCdCertifyFbMsg& msg)
{
    _session.Say(NpcReply::Line(msg.Code, CertifyText));
}

void NpcServices::OnTableFb(const ClubCommissionFbMsg& msg)
{
    _session.Say(NpcReply::Line(msg.Code, CommissionText));
}

// The result of the Restore button; a refusal can still come here after a price was offered, such
// as code 3 for too little gold.
void NpcServices::OnTableFb(const RecoveryNpcFbMsg& msg)
{
    _session.Say(NpcReply::Line(msg.Code, RecoveryText));
}

void NpcServices::OnTableFb(const ReqQuestStartFbMsg& msg)
{
    _session.Say(NpcReply::Line(msg.Code, QuestStartText));
}

// Shared by the three buff answers; M needs only a Code. The definition has to stay in this source
// file, where the constructor instantiates it. Code 0, which a message without a code reads as,
// falls to the default line.
template <class M>
void NpcServices::OnSelfBuffFb(const M& msg)
{
    switch (msg.Code) {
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
