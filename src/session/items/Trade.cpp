/*
 * Runs a trade from the request to its end on the trade fields of the shared player state. The
 * player's own changes are checked, sent and written into that state at once; the server's
 * broadcasts then confirm or overwrite them. Broadcasts that name a side go through SideOf, which
 * picks the list to change and rejects strangers. A side locks before it agrees, and each change
 * of items or gold goes through ClearAgree, which restarts the wait. BeginTrade and EndTrade reset
 * the same fields, so nothing carries over from one trade to the next.
 */
#include "session/items/Trade.h"

#include "base/Log.h"
#include "base/RichText.h"
#include "base/Time.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/MapInfo.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "model/WornTable.h"
#include "session/AskPort.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/items/PinLock.h"
#include "session/items/PrivateShop.h"
#include "session/items/TradeMessages.h"
#include "session/social/Pets.h"
#include "world/CrowActor.h"

#include <algorithm>

namespace qel {
namespace {

// Slots are identified by their trade cell. Removing before adding keeps one slot per cell; an
// empty cell is no error.
void RemoveAt(std::vector<TradeSlot>& slots, int32_t x, int32_t y)
{
    std::erase_if(slots, [x, y](const TradeSlot& slot) { return slot.X == x && slot.Y == y; });
}

} // namespace

Trade::Trade(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    table.On(this, &Trade::OnTradeFb);
    table.On(this, &Trade::OnTradeTar);
    table.On(this, &Trade::OnAgreeTar);
    table.On(this, &Trade::OnItemRegistTar);
    table.On(this, &Trade::OnItemRemoveTar);
    table.On(this, &Trade::OnMoneyTar);
    table.On(this, &Trade::OnCompleteTar);
    table.On(this, &Trade::OnCancel);
    table.On(this, &Trade::OnCancelTar);
    table.On(this, &Trade::OnLockTar);
}

void Trade::RequestTrade(uint32_t globalId)
{
    if (_session.State.MyShopOpen) {
        _session.Say("You can't trade while your shop is open.");
        return;
    }
    // A map without an entry in the game data counts as unrestricted.
    if (const MapInfo* map = GameData::FindMap(_session.Map.Mid, _session.Map.Sid); map && map->TradeRestricted) {
        _session.Say("Trading isn't allowed on this map.");
        return;
    }
    // Sending starts nothing locally: the trade begins when OnTradeFb receives code 0.
    _session.Send(TradeRequestMsg{.GlobalId = globalId});
    _session.Say("Trade request sent.");
}

void Trade::TradeAdd(const std::shared_ptr<InvItem>& item)
{
    PlayerState& state = _session.State;
    if (!state.Trading || !item || state.TradeLocked || _session.Get<PinLock>().PinLocked(PinLock::BagLock))
        return;
    const ItemInfo* info = item->Info();
    if (!PrivateShop::IsTradeable(item.get())) {
        _session.Say("That item cannot be traded.");
        return;
    }
    if (_session.Get<Pets>().IsMyPetCard(*item)) {
        _session.Say("Put your pet away before trading its card.");
        return;
    }
    // A vehicle whose record holds a nonzero id counts as registered.
    if (info->ItemType == WornTable::ItemTypeVehicle && InvItem::RawU32(item.get(), InvItem::RecordVehicleDbId) != 0) {
        _session.Say("A registered vehicle can't be traded.");
        return;
    }
    // Compares bag cells, not item ids, so two stacks of the same item can both be offered.
    if (std::ranges::any_of(state.TradeOurs,
                            [&](const TradeSlot& slot) { return slot.BagX == item->X && slot.BagY == item->Y; })) {
        _session.Say("That item is already in the trade.");
        return;
    }
    const Cell cell = FindTradeSlot();
    if (cell.X < 0) {
        _session.Say("Trade box is full.");
        return;
    }
    _session.Send(TradeItemRegistMsg{.X = static_cast<uint16_t>(cell.X),
                                     .Y = static_cast<uint16_t>(cell.Y),
                                     .BagX = static_cast<uint16_t>(item->X),
                                     .BagY = static_cast<uint16_t>(item->Y)});
    RemoveAt(state.TradeOurs, cell.X, cell.Y);
    // Entered before the server answers and with the bag cell, which the server's broadcast
    // doesn't carry. OnItemRegistTar later takes it over from this slot.
    state.TradeOurs.push_back(
        {.ItemId = item->Id, .Count = item->Count, .X = cell.X, .Y = cell.Y, .BagX = item->X, .BagY = item->Y});
    ClearAgree();
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuTrade);
}

void Trade::TradeRemove(const TradeSlot& slot)
{
    PlayerState& state = _session.State;
    if (!state.Trading || state.TradeLocked)
        return;
    _session.Send(TradeItemRemoveMsg{.X = static_cast<uint16_t>(slot.X), .Y = static_cast<uint16_t>(slot.Y)});
    // Frees the cell at once, so the next TradeAdd may reuse it before the server's broadcast
    // arrives.
    RemoveAt(state.TradeOurs, slot.X, slot.Y);
    ClearAgree();
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuTrade);
}

void Trade::TradeSetMoney(int64_t gold)
{
    PlayerState& state = _session.State;
    if (!state.Trading || state.TradeLocked)
        return;
    // The inner max keeps the upper bound from falling below 0. With 300 gold, an entry of 500
    // becomes 300 and -20 becomes 0.
    gold = std::clamp<int64_t>(gold, 0, std::max<int64_t>(state.Money, 0));
    _session.Send(TradeMoneyMsg{.Gold = gold});
    state.TradeMoney = gold;
    ClearAgree();
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuTrade);
}

// Closes the own side to TradeAdd, TradeRemove and TradeSetMoney. The lock is set ahead of the
// server's answer; OnLockTar can take it back, and beginning or ending a trade clears it. Locking
// doesn't restart the wait before agreeing.
void Trade::TradeLock()
{
    if (!_session.State.Trading)
        return;
    _session.Send(TradeLockMsg{});
    _session.State.TradeLocked = true;
    _session.Say("Trade locked. Agree when they lock too.");
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuTrade);
}

void Trade::TradeAgree()
{
    const PlayerState& state = _session.State;
    if (!state.Trading || !state.TradeLocked) {
        _session.Say("Lock the trade first.");
        return;
    }
    if (TradeAgreeWait() > 0) {
        _session.Say("The trade just changed. Wait a moment before agreeing.");
        return;
    }
    // Each incoming item needs a cell; the own outgoing ones free theirs.
    const size_t room = state.TradeOurs.size() + static_cast<size_t>(Bag::FreeBagCellCount(state));
    // With 2 items offered and 1 free cell there is room for 3: three incoming items pass, four
    // are refused.
    if (room < state.TradeTheirs.size()) {
        _session.Say("Your bag doesn't have room for their items.");
        return;
    }
    // TradeAgreed isn't set here; it changes when OnAgreeTar receives the server's word.
    _session.Send(TradeAgreeMsg{});
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuTrade);
}

void Trade::TradeCancel()
{
    if (!_session.State.Trading)
        return;
    _session.Send(TradeCancelMsg{});
    // Logged before EndTrade, which sets the partner to 0.
    Log::Info("[TRADE] cancel sent partner={}", _session.State.TradePartner);
    EndTrade("You cancelled the trade.");
}

float Trade::TradeAgreeWait() const
{
    // The time limit outlives the trade, so without this check a finished trade could still report
    // a wait.
    if (!_session.State.Trading)
        return 0;
    // After a change at 10.0 agreeing opens at 13.0, so at 11.2 the wait is 1.8 seconds.
    return std::max(0.0f, _tradeAgreeableAt - Time::Game());
}

std::string Trade::TradePartnerName() const
{
    // The name comes back unescaped, unlike in the messages this class shows.
    const std::string name = PcName(_session.State.TradePartner);
    return name.empty() ? "Player" : name;
}

std::string Trade::PcName(uint32_t globalId) const
{
    const CrowActor* actor = _session.Actors.Pc(globalId);
    // An actor without Info gives an empty name too, so callers supply their own fallback.
    return actor && actor->Info ? actor->Info->Name() : std::string();
}

// Reached from both directions: the partner accepted the own request, or the player accepted
// theirs.
void Trade::BeginTrade(uint32_t partner)
{
    PlayerState& state = _session.State;
    state.Trading = true;
    state.TradePartner = partner;
    state.TradeMoney = state.TradeTheirMoney = 0;
    state.TradeLocked = state.TradeTheyLocked = state.TradeAgreed = state.TradeTheyAgreed = false;
    state.TradeOurs.clear();
    state.TradeTheirs.clear();
    // A new trade starts with the same wait as a change.
    _tradeAgreeableAt = Time::Game() + TradeBlockSeconds;
    // Names are other players' words.
    const std::string name = RichText::Escape(PcName(partner));
    _session.Say(name.empty() ? std::string("Trade started.") : "Trade with " + name + ".");
    if (_session.Menu)
        _session.Menu->Open(MenuTab::Trade);
}

// The server's completion and cancel messages lead here even when no trade is running; a text that
// isn't empty is shown then too.
void Trade::EndTrade(const std::string& text)
{
    PlayerState& state = _session.State;
    state.Trading = false;
    state.TradePartner = 0;
    state.TradeMoney = state.TradeTheirMoney = 0;
    state.TradeLocked = state.TradeTheyLocked = state.TradeAgreed = state.TradeTheyAgreed = false;
    state.TradeOurs.clear();
    state.TradeTheirs.clear();
    if (!text.empty())
        _session.Say(text);
    MenuPort* menu = _session.Menu;
    // Switches the tab only when the trade is in view, so a player looking at another tab stays
    // there.
    if (menu && menu->IsOpen() && menu->CurrentTab() == MenuTab::Trade)
        menu->Open(MenuTab::Inventory);
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuTrade);
}

void Trade::ClearAgree()
{
    _session.State.TradeAgreed = _session.State.TradeTheyAgreed = false;
    _tradeAgreeableAt = Time::Game() + TradeBlockSeconds;
}

// Goes by the local list, including slots the server hasn't confirmed yet. With the whole upper
// row taken, the result is (0, 1).
Trade::Cell Trade::FindTradeSlot() const
{
    const std::vector<TradeSlot>& ours = _session.State.TradeOurs;
    for (int32_t y = 0; y < TradeRows; ++y)
        for (int32_t x = 0; x < TradeCols; ++x)
            if (std::ranges::none_of(ours, [x, y](const TradeSlot& slot) { return slot.X == x && slot.Y == y; }))
                return {x, y};
    return {};
}

std::vector<TradeSlot>* Trade::SideOf(uint32_t character, bool& own)
{
    PlayerState& state = _session.State;
    // Set before any return, so the caller gets a definite value even when the result is null.
    own = character == _session.Actors.MyGaeaId;
    // Must come before the partner is compared: outside a trade TradePartner is 0, and a broadcast
    // for character 0 would match it.
    if (!state.Trading)
        return nullptr;
    if (own)
        return &state.TradeOurs;
    return character == state.TradePartner ? &state.TradeTheirs : nullptr;
}

void Trade::OnTradeFb(const TradeFbMsg& msg)
{
    const uint32_t partner = msg.Partner;
    if (msg.Code == 0) {
        BeginTrade(partner);
        return;
    }
    // Any code but 0 is a refusal and leaves the trade state untouched.
    const std::string name = RichText::Escape(PcName(partner));
    _session.Say((name.empty() ? std::string("They") : name) + " refused the trade.");
}

void Trade::OnTradeTar(const TradeTarMsg& msg)
{
    const uint32_t asker = msg.Asker;
    const std::string name = RichText::Escape(PcName(asker));
    // The prompt holds the asker's id, never a reference into the session's state.
    _session.Ask().ShowConfirm("Trade", (name.empty() ? std::string("A player") : name) + " wants to trade.",
                               [this, asker](bool yes) {
                                   // A refusal is sent as well. After a yes the trade opens right
                                   // away, without waiting for a further message.
                                   _session.Send(TradeTarAnsMsg{.Asker = asker, .Answer = yes ? 0 : 1});
                                   if (yes)
                                       BeginTrade(asker);
                               });
}

void Trade::OnAgreeTar(const TradeAgreeTarMsg& msg)
{
    bool own = false;
    if (!SideOf(msg.Side, own))
        return;
    PlayerState& state = _session.State;
    switch (msg.Code) {
    case 0:
        (own ? state.TradeAgreed : state.TradeTheyAgreed) = true;
        break;
    case 1:
        (own ? state.TradeAgreed : state.TradeTheyAgreed) = false;
        break;
    // Agreeing came too soon after a change; neither flag is touched.
    case 2:
        _session.Say("The trade just changed. Wait a moment before agreeing.");
        break;
    default:
        break;
    }
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuTrade);
}

// Any code but 0 clears the lock, which also takes back one that TradeLock had set ahead.
void Trade::OnLockTar(const TradeLockTarMsg& msg)
{
    bool own = false;
    if (!SideOf(msg.Side, own))
        return;
    (own ? _session.State.TradeLocked : _session.State.TradeTheyLocked) = msg.Code == 0;
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuTrade);
}

void Trade::OnMoneyTar(const TradeMoneyTarMsg& msg)
{
    bool own = false;
    if (!SideOf(msg.Side, own))
        return;
    (own ? _session.State.TradeMoney : _session.State.TradeTheirMoney) = msg.Gold;
    // The echo of an own change restarts the wait as well: gold set at 10.0 and echoed at 10.3
    // keeps agreeing closed until 13.3.
    ClearAgree();
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuTrade);
}

void Trade::OnItemRegistTar(const TradeItemRegistTarMsg& msg)
{
    bool own = false;
    std::vector<TradeSlot>* side = SideOf(msg.Side, own);
    if (!side)
        return;
    const std::shared_ptr<InvItem>& item = msg.Item;
    // Ten cells a side: one outside the box has no place to show.
    if (item->X < 0 || item->X >= TradeCols || item->Y < 0 || item->Y >= TradeRows)
        return;
    TradeSlot slot{.ItemId = item->Id, .Count = item->Count, .X = item->X, .Y = item->Y};
    const auto there =
        std::ranges::find_if(*side, [&](const TradeSlot& held) { return held.X == slot.X && held.Y == slot.Y; });
    // The broadcast names the trade cell alone. If the bag item at (3, 1) was put into trade cell
    // (0, 0), the slot already there supplies the 3 and 1, which TradeAdd needs to recognise an
    // item offered twice.
    if (there != side->end()) {
        slot.BagX = there->BagX;
        slot.BagY = there->BagY;
    } else if (own) {
        // No earlier slot to copy from: the first bag item with the same id supplies the cell. The
        // partner's items get none, as they don't lie in this bag.
        const ItemList& bag = _session.State.Inventory;
        const auto same = std::ranges::find_if(bag, [&](const auto& held) { return held->Id == slot.ItemId; });
        if (same != bag.end()) {
            slot.BagX = (*same)->X;
            slot.BagY = (*same)->Y;
        }
    }
    // Only now may the old slot go: erasing it invalidates the iterator whose bag cell was read
    // above.
    RemoveAt(*side, slot.X, slot.Y);
    side->push_back(slot);
    ClearAgree();
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuTrade);
}

void Trade::OnItemRemoveTar(const TradeItemRemoveTarMsg& msg)
{
    bool own = false;
    std::vector<TradeSlot>* side = SideOf(msg.Side, own);
    if (!side)
        return;
    // An own removal was already applied by TradeRemove, so this may find nothing, yet the wait
    // still restarts.
    RemoveAt(*side, msg.X, msg.Y);
    ClearAgree();
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuTrade);
}

void Trade::OnCompleteTar(const TradeCompleteTarMsg&)
{
    // Clears the trade state alone; bag and gold aren't changed here.
    EndTrade("Trade complete.");
}

void Trade::OnCancel(const TradeCancelMsg&)
{
    EndTrade("Trade cancelled.");
}

void Trade::OnCancelTar(const TradeCancelTarMsg& msg)
{
    const int32_t reason = msg.Reason;
    // Read before EndTrade clears the flag.
    const bool wasTrading = _session.State.Trading;
    _session.Notes.Write(TradeCancelTarMsg::Type, "[TRADE] cancel_tar emCancel={} trading={}", reason, wasTrading);
    switch (reason) {
    case 0:
        // Stays silent when no trade is running, as after TradeCancel, which has already shown its
        // own message.
        EndTrade(wasTrading ? "Trade cancelled." : "");
        break;
    case 2:
        EndTrade("Trade cancelled: your bag is full.");
        break;
    case 3:
        EndTrade("Trade cancelled: their bag is full.");
        break;
    // Covers reason 1 and any code without a case of its own.
    default:
        EndTrade("The other player cancelled the trade.");
        break;
    }
}

} // namespace qel
