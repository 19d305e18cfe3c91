/*
 * Sells bag items by cell, either at once or from a queue, with one sale in flight at a time.
 * Entries pair a cell with an item id, so a cell that has since changed hands can be recognised
 * and dropped before sending. SendSaleBulk sets _sellBusy, hides the cells and freezes the shown
 * money; HoldMoney and OnSaleBulkFb collect the new figure meanwhile. SellQueueFinish is the
 * single way out, reached from the answer or from the deadline that UpdateSellQueue watches.
 * Partial stacks pass through SplitThenSell first, which waits for the new stack to appear in the
 * bag.
 */
#include "session/items/SellQueue.h"

#include "base/NumberFormat.h"
#include "base/Time.h"
#include "engine/scene/SceneObject.h"
#include "model/InvItem.h"
#include "model/TradeRights.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/items/BagSync.h"
#include "session/items/ItemMoves.h"
#include "session/items/SellMessages.h"
#include "session/social/Pets.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr std::string_view NoMerchant = "Talk to a merchant and open Trade to sell.";

} // namespace

SellQueue::SellQueue(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &SellQueue::OnSaleBulkFb);
}

void SellQueue::EndShopChip()
{
    ShopActive = false;
    _session.Mark(View::MenuShop);
}

// The merchant, the avatar and the menu are looked up afresh on each call, so a sale stops being
// possible once the shop tab closes or the player walks off. A flat distance of exactly 50 still
// counts as in reach.
bool SellQueue::CanSell() const
{
    const CrowActor* npc = ShopNpc.Get();
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    const MenuPort* menu = _session.Menu;
    return npc && avatar && CurrentShopMode == 0 && menu && menu->IsOpen() && menu->CurrentTab() == MenuTab::Shop &&
           glm::length(Flat(npc->Object().Position() - avatar->Position())) <= SellReach;
}

std::optional<std::string> SellQueue::NpcSellRefusal(const InvItem* item) const
{
    // No value means no objection, and a null item gets that answer too, so callers check for null
    // themselves.
    if (!item || !item->Info())
        return std::nullopt;
    if (!TradeRights::Of(item).ShopSale)
        return "Merchants won't buy that.";
    if (_session.Get<Pets>().IsMyPetCard(*item))
        return "Put your pet away before selling its card.";
    return std::nullopt;
}

bool SellQueue::IsQueuedForSell(const InvItem& item) const
{
    // Another item in a queued cell is not marked: the sale would leave it alone.
    return std::ranges::any_of(_sellQueue,
                               [&](const Entry& e) { return e.X == item.X && e.Y == item.Y && e.ItemId == item.Id; });
}

void SellQueue::Enqueue(const InvItem& item)
{
    // One entry a cell: whatever was queued there before has gone.
    std::erase_if(_sellQueue, [&](const Entry& e) { return e.X == item.X && e.Y == item.Y; });
    _sellQueue.push_back({item.X, item.Y, item.Id});
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuShop);
}

bool SellQueue::IsSellHidden(const InvItem& item) const
{
    // Hiding goes by cell alone: whatever lies in a cell of the running sale is hidden, whichever
    // item it is.
    return _sellHidden.contains(Key(item.X, item.Y));
}

bool SellQueue::Refuses(const std::shared_ptr<InvItem>& item)
{
    if (const auto refusal = NpcSellRefusal(item.get())) {
        _session.Say(*refusal);
        return true;
    }
    return false;
}

void SellQueue::SellQueueToggle(const std::shared_ptr<InvItem>& item)
{
    if (!item || _sellBusy)
        return;
    if (!CanSell()) {
        _session.Say(NoMerchant);
        return;
    }
    if (IsQueuedForSell(*item)) {
        std::erase_if(_sellQueue, [&](const Entry& e) { return e.X == item->X && e.Y == item->Y; });
        _session.Mark(View::MenuInventory);
        _session.Mark(View::MenuShop);
        return;
    }
    if (Refuses(item))
        return;
    Enqueue(*item);
}

void SellQueue::SellQueueAdd(const std::shared_ptr<InvItem>& item, int32_t count)
{
    if (!item || _sellBusy)
        return;
    if (!CanSell()) {
        _session.Say(NoMerchant);
        return;
    }
    // Adding an item that is already queued takes it out again, whatever count was asked for.
    if (IsQueuedForSell(*item)) {
        SellQueueToggle(item);
        return;
    }
    if (Refuses(item))
        return;
    const int32_t stack = std::max(item->Count, 1);
    // The stack counts as at least 1, which keeps the clamp's bounds in order. Asking for 5 of 3
    // gives 3 and queues the whole stack; asking for 2 of 3 splits first.
    count = std::clamp(count, 1, stack);
    if (count < stack) {
        _session.StartTask(SplitThenSell({item->X, item->Y, item->Id}, stack, count, false));
        return;
    }
    Enqueue(*item);
}

void SellQueue::SellDirect(const std::shared_ptr<InvItem>& item, int32_t count)
{
    if (!item || _sellBusy)
        return;
    if (!CanSell()) {
        _session.Say(NoMerchant);
        return;
    }
    if (Refuses(item))
        return;
    const int32_t stack = std::max(item->Count, 1);
    count = std::clamp(count, 1, stack);
    if (count < stack) {
        _session.StartTask(SplitThenSell({item->X, item->Y, item->Id}, stack, count, true));
        return;
    }
    // The item is about to be sold on its own, and a direct sale leaves the queue alone when it
    // ends, so its entry has to go here.
    std::erase_if(_sellQueue, [&](const Entry& e) { return e.X == item->X && e.Y == item->Y; });
    SendSaleBulk({{item->X, item->Y, item->Id}}, true);
}

void SellQueue::SellQueueConfirm()
{
    if (_sellQueue.empty()) {
        _session.Say("Nothing queued to sell.");
        return;
    }
    // Runs before sending because items may have moved since they were queued. With three entries
    // and one moved, the other two are still sold.
    DropStale();
    if (_sellQueue.empty()) {
        // Every queued item has left its cell since: the marks go, and the player hears why nothing sold.
        _session.Say(StaleQueueText);
        _session.Mark(View::MenuInventory);
        _session.Mark(View::MenuShop);
        return;
    }
    SendSaleBulk(_sellQueue, false);
}

void SellQueue::SellQueueClear()
{
    if (_sellBusy)
        return;
    _sellQueue.clear();
    _sellHidden.clear();
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuShop);
}

void SellQueue::DropStale()
{
    // The sale goes by cell: an entry whose cell now holds another item, or none, would sell whatever lies
    // there without its own refusal check.
    std::erase_if(_sellQueue, [this](const Entry& e) {
        const std::shared_ptr<InvItem> now = Bag::BagItemAt(_session.State, e.X, e.Y);
        // The refusal is asked again because it can change after queueing, for instance when the
        // pet belonging to a queued card is called out.
        return !now || now->Id != e.ItemId || NpcSellRefusal(now.get());
    });
}

void SellQueue::SendSaleBulk(const std::vector<Entry>& cells, bool directOnly)
{
    if (cells.empty() || _sellBusy)
        return;
    // Checked again here because a split may have taken time since the caller's own check, and the
    // player may have left the merchant meanwhile.
    const CrowActor* npc = CanSell() ? ShopNpc.Get() : nullptr;
    if (!npc || !npc->Info) {
        _session.Say(NoMerchant);
        return;
    }
    _sellNpc = ShopNpc;
    _sellDirectOnly = directOnly;
    _sellBusy = true;
    // Both figures start from the current money, so a sale that brings no new figure restores the
    // same amount and counts as a gain of 0.
    _sellMoneyHold = _sellMoneyServer = _session.State.Money;
    _sellHidden.clear();
    SaleBulkMsg sale{.NpcRecordId = npc->Info->Id(), .NpcGlobalId = npc->GlobId};
    for (const Entry& cell : cells) {
        _sellHidden.insert(Key(cell.X, cell.Y));
        sale.Cells.push_back({.X = static_cast<uint16_t>(cell.X), .Y = static_cast<uint16_t>(cell.Y)});
    }
    _session.Send(sale);
    // The deadline is set in game time, the same clock UpdateSellQueue compares it with.
    _sellFbDeadline = Time::Game() + ResultSeconds;
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuShop);
    _session.Say(cells.size() == 1 ? std::string("Selling item…") : fmt::format("Selling {} item(s)…", cells.size()));
}

bool SellQueue::HoldMoney(int64_t money)
{
    if (!_sellBusy)
        return false;
    // A later figure replaces an earlier one, and SellQueueFinish puts the last into the player's
    // state. Without the hold, the total would jump before the sale's own line appears.
    _sellMoneyServer = money;
    _session.State.Money = _sellMoneyHold;
    return true;
}

void SellQueue::OnSaleBulkFb(const SaleBulkFbMsg& msg)
{
    // An answer that comes after the time-out is ignored, since the sale has already been finished
    // and its figures reset.
    if (!_sellBusy)
        return;
    if (!msg.HasCode) {
        SellQueueFinish("Sale failed.");
        return;
    }
    // Taken before the code is looked at, so a refused sale also ends on the money the server
    // named.
    if (msg.Money)
        _sellMoneyServer = *msg.Money;
    switch (msg.Code) {
    case 0:
        SellQueueFinish(std::nullopt);
        break;
    case 1:
        SellQueueFinish("That merchant can't buy items.");
        break;
    case 2:
        SellQueueFinish("Put down the held item, then sell again.");
        break;
    default:
        SellQueueFinish("Sale failed.");
        break;
    }
}

void SellQueue::UpdateSellQueue()
{
    if (_sellBusy && Time::Game() >= _sellFbDeadline)
        SellQueueFinish("Sale timed out.");
}

void SellQueue::SellQueueFinish(std::optional<std::string> error)
{
    // Releases the held money first. This happens on errors and time-outs too, so a figure kept
    // back by HoldMoney is not lost.
    if (_sellMoneyServer >= 0)
        _session.State.Money = _sellMoneyServer;
    _sellBusy = false;
    // A queued sale empties the queue whether it succeeded or not; a direct sale keeps what the
    // player had collected.
    if (!_sellDirectOnly)
        _sellQueue.clear();
    _sellDirectOnly = false;
    _sellHidden.clear();
    _sellNpc = nullptr;
    // Needs both figures before they are reset to -1 below. Held 1000 and server 1250 gives "+250
    // gold"; equal figures give "Sale done."
    const int64_t gain = _sellMoneyServer >= 0 && _sellMoneyHold >= 0 ? _sellMoneyServer - _sellMoneyHold : 0;
    _sellMoneyServer = _sellMoneyHold = -1;
    if (error)
        _session.Say(*error);
    else
        _session.Say(gain > 0 ? "+" + FormatGrouped(gain) + " gold" : std::string("Sale done."));
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuShop);
    _session.Mark(View::Purse);
}

// The entry is taken by value because the coroutine outlives the caller's temporary across the
// wait.
Task<> SellQueue::SplitThenSell(Entry source, int32_t countBefore, int32_t count, bool direct)
{
    // Noted before the split is requested, as the likely place for the new stack. With no free
    // cell there is nowhere to put it, so nothing is sent.
    const std::optional<Bag::Cell> expected = Bag::FreeBagCell(_session.State);
    if (!expected) {
        _session.Say("Bag full — free one cell to sell part of a stack.");
        co_return;
    }
    _session.Get<BagSync>().SilenceNextInsert();
    _session.Get<ItemMoves>().InvenSplit({source.X, source.Y}, static_cast<uint16_t>(count));
    std::shared_ptr<InvItem> piece;
    const auto found = [&] {
        const PlayerState& state = _session.State;
        const std::shared_ptr<InvItem> from = Bag::BagItemAt(state, source.X, source.Y);
        // The split shows on the source first: taking 5 from a stack of 20 must leave 15 of the
        // same item there.
        if (!from || from->Id != source.ItemId || from->Count != countBefore - count)
            return false;
        const std::shared_ptr<InvItem> there = Bag::BagItemAt(state, expected->X, expected->Y);
        if (there && there->Id == source.ItemId && there->Count == count) {
            piece = there;
            return true;
        }
        // The piece may have landed elsewhere, so any other stack with the same id and count is
        // considered. Two such stacks of 5 can't be told apart, so a match counts only when it is
        // the sole one; otherwise the wait goes on.
        std::vector<std::shared_ptr<InvItem>> matches;
        for (const auto& item : state.Inventory)
            if (item->Id == source.ItemId && item->Count == count && !(item->X == source.X && item->Y == source.Y))
                matches.push_back(item);
        if (matches.size() == 1)
            piece = matches.front();
        return matches.size() == 1;
    };
    if (!co_await WaitUntil(found, SplitSeconds)) {
        _session.Say("Couldn't split that stack. Try again.");
        co_return;
    }
    // piece is set whenever the wait succeeds, because found fills it before returning true.
    if (direct) {
        SendSaleBulk({{piece->X, piece->Y, piece->Id}}, true);
    } else {
        Enqueue(*piece);
    }
}

} // namespace qel
