/*
 * Turns locker and bag moves into requests to the server and keeps the session's copy of the
 * locker in step with its updates. The pages live in PlayerState as Storage and ClubStorage, where
 * a missing list means that the page can't be used yet, unlike an empty one. LockerIsClub picks
 * the set that the locker moves read and the request types they send. The update handlers go by
 * the message type's Club constant instead, so an update for the locker that is not open still
 * reaches its own pages. The moves send requests without touching the lists, and the handlers then
 * change the lists and mark the views.
 */
#include "session/items/Lockers.h"

#include "gamedata/ItemInfo.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "model/TradeRights.h"
#include "net/NetConstants.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/items/HoldMessages.h"
#include "session/items/LockerMessages.h"
#include "session/items/NpcReply.h"
#include "session/items/PinLock.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr uint32_t ItemTypeAlwaysTradeable = 77;

std::string RefusalFor(bool club)
{
    return club ? "That item can't go in the club locker." : "That item can't go in the locker.";
}

/// The page's items while the page can be used and has come; null otherwise.
const ItemList* UsablePage(const Lockers& lockers, int32_t page)
{
    // This check has to come before the lookup: it turns down negative and too large pages, which
    // the cast to size_t would otherwise make into an index outside the array.
    if (!lockers.LockerPageUsable(page))
        return nullptr;
    const std::optional<ItemList>& items = lockers.LockerPages()[static_cast<size_t>(page)];
    return items ? &*items : nullptr;
}

} // namespace

Lockers::Lockers(SessionContext& session) : _session(session)
{
    // The templated handlers are registered once per message type, and the type's Club constant
    // decides at compile time which locker's pages or gold change. The item messages that answer a
    // page request share OnStorageInsert with single inserts.
    MessageTable& t = session.Messages;
    t.On(this, &Lockers::OnGetStorageFb);
    t.On(this, &Lockers::OnStorageInsert<ReqGetStorageItemMsg>);
    t.On(this, &Lockers::OnStorageInsert<StorageInsertMsg>);
    t.On(this, &Lockers::OnStorageDelete<StorageDeleteMsg>);
    t.On(this, &Lockers::OnStorageDelInsert<StorageDelInsertMsg>);
    t.On(this, &Lockers::OnStorageCount<StorageDrugUpdateMsg>);
    t.On(this, &Lockers::OnStorageItemUpdate);
    t.On(this, &Lockers::OnStorageMoney<StorageUpdateMoneyMsg>);
    t.On(this, &Lockers::OnStorageState);
    t.On(this, &Lockers::OnStorageInsert<ClubGetStorageItemMsg>);
    t.On(this, &Lockers::OnStorageInsert<ClubStorageInsertMsg>);
    t.On(this, &Lockers::OnStorageDelInsert<ClubStorageDelInsMsg>);
    t.On(this, &Lockers::OnStorageDelete<ClubStorageDeleteMsg>);
    t.On(this, &Lockers::OnStorageCount<ClubStorageUpdateItemMsg>);
    t.On(this, &Lockers::OnStorageMoney<ClubStorageUpdateMoneyMsg>);
    t.On(this, &Lockers::OnClubReset);
}

const std::array<std::optional<ItemList>, PlayerState::LockerPages>& Lockers::LockerPages() const
{
    // The reference points into the session's state, so it shows later updates, but it does not
    // follow LockerIsClub: fetch it again after the other locker opens.
    return LockerIsClub ? _session.State.ClubStorage : _session.State.Storage;
}

bool Lockers::LockerInReach() const
{
    return _session.Actors.Avatar && NpcReply::InReach(_session, LockerNpc.Get());
}

uint32_t Lockers::KeeperId() const
{
    // The handle reads as null once the keeper is gone, and requests then carry 0 as the keeper.
    const CrowActor* keeper = LockerNpc.Get();
    return keeper ? keeper->GlobId : 0;
}

void Lockers::ForgetKeeper()
{
    LockerNpc = nullptr;
    _keeperSet = false;
    LockerChanged();
}

// Opens the player's locker at a keeper, or with keeper id 0 when none is given. Pages already
// held are shown as they are, as only missing ones are requested.
void Lockers::OpenLocker(CrowActor* keeper)
{
    // Must run before LockerRemote is cleared below, because it does nothing once that flag is
    // false and the server would not get the close request.
    CloseRemoteLockerSession(true);
    LockerNpc = keeper;
    // Kept apart from the handle, which reads as null both when no keeper was set and when the
    // keeper has since gone. LockerNpcSet needs to tell the two apart.
    _keeperSet = keeper != nullptr;
    LockerIsClub = false;
    LockerRemote = false;
    RequestAllLockerChannels(keeper ? keeper->GlobId : 0);
    LockerChanged();
    if (_session.Menu)
        _session.Menu->Open(MenuTab::Locker);
}

void Lockers::OpenClubLocker(CrowActor* keeper)
{
    LockerNpc = keeper;
    _keeperSet = keeper != nullptr;
    LockerIsClub = true;
    // Missing pages get an empty list, so that UsablePage and FreeLockerCell accept them before
    // any item arrives. Lists already there keep their items.
    for (auto& page : _session.State.ClubStorage)
        if (!page)
            page.emplace();
    _session.Send(ClubGetStorageMsg{});
    LockerChanged();
    if (_session.Menu)
        _session.Menu->Open(MenuTab::Locker);
}

void Lockers::RequestAllLockerChannels(uint32_t keeperGlobalId)
{
    for (int32_t page = 0; page <= MaxPage; ++page) {
        // A page that has a list, even an empty one, counts as received. With pages 0 and 1 held,
        // requests go out for 2, 3 and 4.
        if (_session.State.Storage[static_cast<size_t>(page)])
            continue;
        _session.Send(ReqGetStorageMsg{.Page = static_cast<uint32_t>(page), .Keeper = keeperGlobalId});
    }
}

void Lockers::CloseRemoteLockerSession(bool sendClose)
{
    // Callers may call this at any time, as it does nothing unless a remote session is open.
    // Passing false for sendClose ends the session on this side without telling the server.
    if (!LockerRemote)
        return;
    if (sendClose)
        _session.Send(InvenStorageCloseMsg{});
    LockerRemote = false;
    LockerChanged();
}

void Lockers::LockerChanged() const
{
    // The Inventory's pane offers to store while a locker is open.
    _session.Mark(View::MenuLocker);
    _session.Mark(View::MenuInventory);
}

bool Lockers::CheckLocker() const
{
    // The refusal is spoken here, so a caller only has to return when this is false and should not
    // add a message of its own.
    if (CanUseLocker())
        return true;
    _session.Say("Stand next to a locker keeper, or use a Locker Link card.");
    return false;
}

// Page 0 is open to everyone, and pages 1 to 3 depend on the rent flags, which start at index 0:
// page 2 reads StorageRented[1]. Page 4 has no flag and counts as usable once its list exists.
bool Lockers::LockerUsable(const PlayerState& player, int32_t page)
{
    if (page == 0)
        return true;
    if (page >= 1 && page <= 3)
        return player.StorageRented[static_cast<size_t>(page - 1)];
    if (page == 4)
        return player.Storage[4].has_value();
    return false;
}

bool Lockers::LockerPageUsable(int32_t page) const
{
    // The rent flags belong to the player's locker, so a club page needs only to be in range. It
    // may still have no list, which UsablePage checks separately.
    if (LockerIsClub)
        return page >= 0 && page <= MaxPage;
    return LockerUsable(_session.State, page);
}

bool Lockers::CanStoreInLocker(const InvItem* item, bool club)
{
    const ItemInfo* info = item ? item->Info() : nullptr;
    if (!info)
        return false;
    // This item type skips the trade rights altogether, for both lockers.
    if (info->ItemType == ItemTypeAlwaysTradeable)
        return true;
    const TradeRights rights = TradeRights::Of(item);
    return club ? rights.ClubLocker : rights.Locker;
}

// Scans row by row from the top left. With the six cells of row 0 taken and row 1 empty, it
// returns (0, 1). An empty result means a full page, a page without a list or one out of range, so
// StoreInLocker checks the page first to give the right message.
std::optional<std::pair<int32_t, int32_t>> Lockers::FreeLockerCell(int32_t page) const
{
    if (page < 0 || page > MaxPage)
        return std::nullopt;
    const auto& list = LockerPages()[static_cast<size_t>(page)];
    if (!list)
        return std::nullopt;
    for (int32_t y = 0; y < LockerRows(); ++y)
        for (int32_t x = 0; x < Columns; ++x)
            if (!At(*list, x, y))
                return std::pair(x, y);
    return std::nullopt;
}

template <class M>
M Lockers::StorageAt(int32_t page, int32_t x, int32_t y) const
{
    M cell;
    cell.Page = static_cast<uint32_t>(page);
    // Lets one template build both families of request: the keeper is filled in where the message
    // type has such a field, and the line compiles to nothing where it has not.
    if constexpr (requires { cell.Keeper; })
        cell.Keeper = KeeperId();
    cell.X = static_cast<uint16_t>(x);
    cell.Y = static_cast<uint16_t>(y);
    return cell;
}

template <class M>
M Lockers::BagAt(int32_t x, int32_t y)
{
    return M{.X = static_cast<uint16_t>(x), .Y = static_cast<uint16_t>(y)};
}

void Lockers::SendLockerPick(int32_t page, int32_t x, int32_t y) const
{
    if (LockerIsClub)
        _session.Send(StorageAt<ClubStorageToHoldMsg>(page, x, y));
    else
        _session.Send(StorageAt<ReqStorageToHoldMsg>(page, x, y));
}

void Lockers::SendLockerPut(int32_t page, int32_t x, int32_t y, bool swap) const
{
    if (LockerIsClub) {
        if (swap)
            _session.Send(StorageAt<ClubStorageExHoldMsg>(page, x, y));
        else
            _session.Send(StorageAt<ClubHoldToStorageMsg>(page, x, y));
    } else if (swap) {
        _session.Send(StorageAt<ReqStorageExHoldMsg>(page, x, y));
    } else {
        _session.Send(StorageAt<ReqHoldToStorageMsg>(page, x, y));
    }
}

// To move an item from (0, 0) to a taken cell (2, 1), this sends pick (0, 0), swap (2, 1), put (0,
// 0), and the displaced item ends at (0, 0). The target must differ from the item's own cell.
void Lockers::MoveLockerItem(int32_t page, const std::shared_ptr<InvItem>& item, int32_t x, int32_t y)
{
    if (!item || !CheckLocker() || _session.Get<PinLock>().PinLocked(PinLock::Locker))
        return;
    const ItemList* items = UsablePage(*this, page);
    if (!items || !InGrid(x, y) || (item->X == x && item->Y == y))
        return;
    // Read from the local page before sending, since this decides between a plain put and a swap
    // for the second request.
    const bool occupied = At(*items, x, y) != nullptr;
    SendLockerPick(page, item->X, item->Y);
    SendLockerPut(page, x, y, occupied);
    SendLockerPut(page, item->X, item->Y, false);
}

void Lockers::TakeFromLocker(int32_t page, const std::shared_ptr<InvItem>& item, int32_t bagX, int32_t bagY)
{
    if (!item || !CheckLocker() || _session.Get<PinLock>().PinLocked(PinLock::Locker))
        return;
    if (page < 0 || page > MaxPage)
        return;
    const PlayerState& state = _session.State;
    // One negative coordinate is enough to ask for a free cell, and the other is then ignored. A
    // given cell must lie within the bag rows that the player can use now.
    if (bagX < 0 || bagY < 0) {
        const auto free = Bag::FreeBagCell(state);
        if (!free) {
            _session.Say("Your bag is full.");
            return;
        }
        bagX = free->X;
        bagY = free->Y;
    } else if (bagX >= Bag::BagColumns || bagY >= Bag::UsableBagRows(state)) {
        return;
    }
    const std::shared_ptr<InvItem> displaced = Bag::BagItemAt(state, bagX, bagY);
    // The bag item on that cell goes into the locker in exchange: it needs the locker right like any stored item.
    if (displaced && !CanStoreInLocker(displaced.get(), LockerIsClub)) {
        _session.Say(RefusalFor(LockerIsClub));
        return;
    }
    SendLockerPick(page, item->X, item->Y);
    if (displaced)
        _session.Send(BagAt<ReqInvenExHoldMsg>(bagX, bagY));
    else
        _session.Send(BagAt<ReqHoldToInvenMsg>(bagX, bagY));
    // Sent even when the bag cell was free. After an exchange it is what carries the displaced bag
    // item into the cell that the locker item left.
    SendLockerPut(page, item->X, item->Y, false);
}

void Lockers::StoreInLocker(int32_t page, const std::shared_ptr<InvItem>& item, int32_t x, int32_t y)
{
    if (!item || !CheckLocker() || _session.Get<PinLock>().PinLocked(PinLock::Locker))
        return;
    // The item's right is checked before the page, so a refused item gets the refusal message even
    // when the page is unavailable too.
    if (!CanStoreInLocker(item.get(), LockerIsClub)) {
        _session.Say(RefusalFor(LockerIsClub));
        return;
    }
    const ItemList* items = UsablePage(*this, page);
    if (!items) {
        // Pages count from 0 in the code and from 1 for the player, so page 0 reads as "Locker 1".
        _session.Say(fmt::format("Locker {} isn't available.", page + 1));
        return;
    }
    if (x < 0 || y < 0) {
        const auto free = FreeLockerCell(page);
        if (!free) {
            _session.Say(fmt::format("Locker {} is full.", page + 1));
            return;
        }
        std::tie(x, y) = *free;
    } else if (!InGrid(x, y)) {
        return;
    }
    const bool occupied = At(*items, x, y) != nullptr;
    // The source is a bag cell here, so the first and third requests are bag requests and only the
    // middle one names the locker. An item swapped out of the locker lands in the bag cell that
    // was left.
    _session.Send(BagAt<ReqInvenToHoldMsg>(item->X, item->Y));
    SendLockerPut(page, x, y, occupied);
    _session.Send(BagAt<ReqHoldToInvenMsg>(item->X, item->Y));
}

// Needs no locker in reach and checks the bag's own lock, not the locker's.
void Lockers::MoveBagItem(const std::shared_ptr<InvItem>& item, int32_t x, int32_t y)
{
    if (!item || _session.Get<PinLock>().PinLocked(PinLock::BagLock))
        return;
    const PlayerState& state = _session.State;
    // The row limit never falls below BagDefRows, even when UsableBagRows gives a smaller number.
    if (x < 0 || x >= Bag::BagColumns || y < 0 || y >= std::max(Bag::UsableBagRows(state), Bag::BagDefRows) ||
        (item->X == x && item->Y == y))
        return;
    const bool occupied = Bag::BagItemAt(state, x, y) != nullptr;
    _session.Send(BagAt<ReqInvenToHoldMsg>(item->X, item->Y));
    if (occupied)
        _session.Send(BagAt<ReqInvenExHoldMsg>(x, y));
    else
        _session.Send(BagAt<ReqHoldToInvenMsg>(x, y));
    _session.Send(BagAt<ReqHoldToInvenMsg>(item->X, item->Y));
}

void Lockers::LockerGold(bool deposit, int64_t amount)
{
    if (amount <= 0)
        return;
    const PlayerState& state = _session.State;
    const int64_t source = deposit ? state.Money : (LockerIsClub ? state.ClubStorageMoney : state.StorageMoney);
    // An amount above what the source holds is cut down to it: asking for 500 with 300 there sends
    // 300. With nothing there, no request goes out.
    if (source < amount) {
        if (source <= 0)
            return;
        amount = source;
    }
    if (LockerIsClub) {
        if (deposit)
            _session.Send(ClubStorageSaveMoneyMsg{{.Amount = amount}});
        else
            _session.Send(ClubStorageDrawMoneyMsg{{.Amount = amount}});
    } else if (deposit) {
        _session.Send(StorageSaveMoneyMsg{{.Amount = amount, .Keeper = KeeperId()}});
    } else {
        _session.Send(StorageDrawMoneyMsg{{.Amount = amount, .Keeper = KeeperId()}});
    }
}

ItemList* Lockers::PageFor(Pages& pages, uint32_t page)
{
    // The page number comes from the server, so it is checked before it is used as an index.
    if (page > static_cast<uint32_t>(MaxPage))
        return nullptr;
    auto& list = pages[page];
    if (!list)
        list.emplace();
    return &*list;
}

// Pages are unordered lists, not grids, so a cell is found by comparing coordinates. The result
// shares the stored item, and the count handlers rely on that to change it in place.
std::shared_ptr<InvItem> Lockers::At(const ItemList& page, int32_t x, int32_t y)
{
    const auto found = std::ranges::find_if(page, [&](const auto& item) { return item->X == x && item->Y == y; });
    return found != page.end() ? *found : nullptr;
}

void Lockers::RemoveAt(ItemList& page, int32_t x, int32_t y)
{
    std::erase_if(page, [&](const auto& item) { return item->X == x && item->Y == y; });
}

void Lockers::Replace(ItemList& page, std::shared_ptr<InvItem> item, bool club)
{
    // A cell off the page has no place, and a server sending such cells would grow the page without end.
    if (item->X < 0 || item->X >= Columns || item->Y < 0 || item->Y >= (club ? ClubRows : PlayerRows))
        return;
    // Clearing the cell first keeps at most one item per cell, so a repeated insert replaces the
    // item and does not double it.
    RemoveAt(page, item->X, item->Y);
    page.push_back(std::move(item));
}

Lockers::Pages& Lockers::PagesOf(bool club)
{
    return club ? _session.State.ClubStorage : _session.State.Storage;
}

void Lockers::OnGetStorageFb(const ReqGetStorageFbMsg& msg)
{
    _session.State.StorageMoney = msg.Money;
    // Drops any list held before and starts an empty one. The page's items come in separate
    // messages, which fill it through OnStorageInsert.
    if (msg.Page <= static_cast<uint32_t>(MaxPage))
        _session.State.Storage[msg.Page].emplace();
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuLocker);
}

template <class M>
void Lockers::OnStorageInsert(const M& msg)
{
    if (ItemList* page = PageFor(PagesOf(M::Club), msg.Page))
        Replace(*page, msg.Item, M::Club);
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuLocker);
}

template <class M>
void Lockers::OnStorageDelete(const M& msg)
{
    if (ItemList* page = PageFor(PagesOf(M::Club), msg.Page))
        RemoveAt(*page, msg.X, msg.Y);
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuLocker);
}

template <class M>
void Lockers::OnStorageDelInsert(const M& msg)
{
    if (ItemList* page = PageFor(PagesOf(M::Club), msg.Page)) {
        // The cell to clear and the new item's own cell can differ, so the old cell is emptied
        // here and Replace clears the other.
        RemoveAt(*page, msg.X, msg.Y);
        Replace(*page, msg.Item, M::Club);
    }
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuLocker);
}

template <class M>
void Lockers::OnStorageCount(const M& msg)
{
    // A cell without an item is skipped, as a count alone is not enough to create one.
    if (ItemList* page = PageFor(PagesOf(M::Club), msg.Page))
        if (const auto item = At(*page, msg.X, msg.Y))
            item->Count = msg.Count;
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuLocker);
}

void Lockers::OnStorageItemUpdate(const StorageItemUpdateMsg& msg)
{
    if (ItemList* page = PageFor(_session.State.Storage, msg.Page))
        if (const auto item = At(*page, msg.X, msg.Y)) {
            item->Id = msg.Id;
            item->Disguise = msg.Disguise;
            item->Count = msg.Count;
        }
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuLocker);
}

template <class M>
void Lockers::OnStorageMoney(const M& msg)
{
    (M::Club ? _session.State.ClubStorageMoney : _session.State.StorageMoney) = msg.Money;
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuLocker);
}

void Lockers::OnStorageState(const StorageStateMsg& msg)
{
    // Overwrites the first Count flags. Those beyond it keep their earlier values.
    for (size_t i = 0; i < msg.Count; ++i)
        _session.State.StorageRented[i] = msg.Rented[i];
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuLocker);
}

void Lockers::OnClubReset(const ClubStorageResetMsg&)
{
    // Takes the lists away instead of emptying them, so moves on club pages are refused until a
    // list is made again by OpenClubLocker or by an update.
    for (auto& page : _session.State.ClubStorage)
        page.reset();
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuLocker);
}

} // namespace qel
