/*
 * Plays the server's side of shops, storage, club storage, the bus, player shops, the item shop
 * and the item bank. The constructor ties each request type to a method that returns its answers
 * as a list of messages, which are then sent in that order. The desk's own state is guarded by
 * _mutex; the bag, the hand and the carried money belong to ItemDesk and are changed inside its
 * Edit. Where a method needs both at once, it takes _mutex first and calls Edit under it, an order
 * new methods have to keep. The setters and getters let other code prepare the state and look at
 * the outcome.
 */
#include "testbed/server/game/NpcDesk.h"

#include "base/ByteWriter.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel::testbed {
namespace {

// The protocol's numbers, written out here on their own.
enum Type : int32_t {
    UpdateMoney = 3165,
    InvenInsert = 3209,
    InvenDelete = 3210,
    PutonUpdate = 3214,
    InvenExHold = 3313,
    BuyFromNpc = 3359,
    BusReq = 3417,
    BusFb = 3418,
    GetStorage = 3450,
    GetStorageFb = 3451,
    StorageItem = 3452,
    StorageToHold = 3455,
    StorageExHold = 3456,
    HoldToStorage = 3457,
    StorageInsert = 3458,
    StorageDelete = 3459,
    StorageDelInsert = 3460,
    SaveMoney = 3462,
    DrawMoney = 3463,
    StorageMoney = 3464,
    ChargedFromDb = 3588,
    ChargedFromDbFb = 3589,
    ChargedGet = 3590,
    ChargedDel = 3592,
    ShopTitleReq = 3710,
    ShopTitleFb = 3711,
    RegItem = 3712,
    RegItemFb = 3713,
    DisItem = 3714,
    DisItemFb = 3715,
    OpenReq = 3716,
    OpenFb = 3717,
    OpenBrd = 3718,
    CloseReq = 3719,
    CloseBrd = 3721,
    ShopBuyReq = 3722,
    ShopBuyFb = 3723,
    ItemInfoReq = 3724,
    ItemInfoBrd = 3725,
    ItemUpdateBrd = 3726,
    // The club has numbers of its own for the same storage moves, so one method serves both and
    // picks the reply type by its club flag.
    ClubGetStorage = 3804,
    ClubStorageItem = 3806,
    ClubToHold = 3807,
    ClubExHold = 3808,
    ClubHoldTo = 3809,
    ClubInsert = 3813,
    ClubDelete = 3814,
    ClubDelIns = 3815,
    ItemShopOpen = 4502,
    SearchItem = 4509,
    SearchResult = 4510,
    SearchResultReq = 4511,
    ItemShopRow = 5773,
    ItemShopBuy = 5774,
    ItemShopBought = 5775,
};
// The hand's slot number in PutonUpdate. A move from -1 to HandSlot fills the hand; a move from
// HandSlot to -1 empties it.
constexpr int32_t HandSlot = 20;

Bytes PutOn(int32_t from, int32_t to, ItemDesk::Item item)
{
    return wire::Message(PutonUpdate, [&](ByteWriter& w) { w.I32(from).I32(to).Raw(ItemDesk::Record(item)); });
}

Bytes Money(int64_t gold)
{
    return wire::Message(UpdateMoney, [&](ByteWriter& w) { w.I64(gold); });
}

// Writes exactly width bytes and cuts the text so that at least one zero follows it. With width
// 31, a text of 40 characters becomes 30 and one zero, and a text of 5 becomes 5 and 26 zeros. The
// width must be at least 1, since width - 1 would wrap at 0.
void Fixed(ByteWriter& w, const std::string& text, size_t width)
{
    const size_t n = std::min(text.size(), width - 1);
    w.Raw(std::string_view(text).substr(0, n)).Zeros(width - n);
}

} // namespace

NpcDesk::NpcDesk(StandInServer& server, ItemDesk& items) : _server(server), _items(items)
{
    Route(BuyFromNpc, &NpcDesk::Buy);
    Route(GetStorage, &NpcDesk::SendStorage);
    _answers.On(_server, StorageToHold, [this](Peer& peer, const wire::Request& r) {
        for (const Bytes& m : PickFromStorage(r, false))
            peer.Send(m);
    });
    _answers.On(_server, ClubToHold, [this](Peer& peer, const wire::Request& r) {
        for (const Bytes& m : PickFromStorage(r, true))
            peer.Send(m);
    });
    // Storage and club, swap and plain put, are four request types for one method; the two flags
    // are fixed here when the handler is registered.
    const auto put = [this](int32_t type, bool club, bool swap) {
        _answers.On(_server, type, [this, club, swap](Peer& peer, const wire::Request& r) {
            for (const Bytes& m : StoragePut(r, club, swap))
                peer.Send(m);
        });
    };
    put(StorageExHold, false, true);
    put(HoldToStorage, false, false);
    put(ClubExHold, true, true);
    put(ClubHoldTo, true, false);
    Route(InvenExHold, &NpcDesk::BagExHold);
    _answers.On(_server, SaveMoney, [this](Peer& peer, const wire::Request& r) {
        for (const Bytes& m : Gold(r, true))
            peer.Send(m);
    });
    _answers.On(_server, DrawMoney, [this](Peer& peer, const wire::Request& r) {
        for (const Bytes& m : Gold(r, false))
            peer.Send(m);
    });
    Route(ClubGetStorage, &NpcDesk::ClubStorage);
    Route(BusReq, &NpcDesk::Bus);
    Route(ShopTitleReq, &NpcDesk::ShopTitle);
    Route(RegItem, &NpcDesk::ShopRegister);
    Route(DisItem, &NpcDesk::ShopUnlist);
    Route(OpenReq, &NpcDesk::ShopOpen);
    Route(CloseReq, &NpcDesk::ShopClose);
    Route(ItemInfoReq, &NpcDesk::ShopBrowse);
    Route(ShopBuyReq, &NpcDesk::ShopBuy);
    Route(SearchItem, &NpcDesk::Search);
    Route(SearchResultReq, &NpcDesk::SearchPage);
    Route(ItemShopOpen, &NpcDesk::ItemShop);
    Route(ItemShopBuy, &NpcDesk::SellFromItemShop);
    Route(ChargedFromDb, &NpcDesk::BankList);
    Route(ChargedGet, &NpcDesk::BankTake);
}

// Registers a method whose signature fits Reply(request). The method has returned, and released
// its locks, before the first message is sent. The handler keeps this, so the desk has to outlive
// its use.
void NpcDesk::Route(int32_t type, Reply (NpcDesk::*method)(const wire::Request&))
{
    _answers.On(_server, type, [this, method](Peer& peer, const wire::Request& request) {
        for (const Bytes& message : (this->*method)(request))
            peer.Send(message);
    });
}

void NpcDesk::Sell(uint32_t page, Cell cell, Item item, int64_t price)
{
    std::scoped_lock lock(_mutex);
    // A second call for the same page and cell replaces both item and price.
    _sale.insert_or_assign({page, cell}, std::pair(item, price));
}

// Puts an item straight into a cell, creating the page if needed and replacing what was there. The
// client is told nothing; it sees the item when it next asks for the storage.
void NpcDesk::Store(uint32_t page, Cell cell, Item item, bool club)
{
    std::scoped_lock lock(_mutex);
    (club ? _club : _locker)[page][cell] = item;
}

void NpcDesk::LockerMoney(int64_t gold)
{
    std::scoped_lock lock(_mutex);
    _lockerMoney = gold;
}

void NpcDesk::BusTicket(uint32_t itemId)
{
    std::scoped_lock lock(_mutex);
    _ticket = itemId;
}

// There is one foreign shop at a time: a new call replaces the owner and the wares together.
void NpcDesk::SellerShop(uint32_t ownerId, std::vector<Ware> wares)
{
    std::scoped_lock lock(_mutex);
    _seller = ownerId;
    _sellerWares = std::move(wares);
}

void NpcDesk::SearchHits(std::vector<Hit> hits)
{
    std::scoped_lock lock(_mutex);
    _hits = std::move(hits);
}

void NpcDesk::Catalogue(std::vector<Offer> offers)
{
    std::scoped_lock lock(_mutex);
    _catalogue = std::move(offers);
}

void NpcDesk::Bank(std::vector<Offer> entries)
{
    std::scoped_lock lock(_mutex);
    _bank = std::move(entries);
}

std::map<NpcDesk::Cell, NpcDesk::Item> NpcDesk::Locker(uint32_t page, bool club) const
{
    std::scoped_lock lock(_mutex);
    const Pages& pages = club ? _club : _locker;
    // Uses find rather than [], which would add an empty page and cannot be used on a const map.
    const auto found = pages.find(page);
    return found != pages.end() ? found->second : std::map<Cell, Item>{};
}

int64_t NpcDesk::LockerGold() const
{
    std::scoped_lock lock(_mutex);
    return _lockerMoney;
}

std::map<uint32_t, NpcDesk::Ware> NpcDesk::OwnListings() const
{
    std::scoped_lock lock(_mutex);
    return _listed;
}

std::vector<NpcDesk::Ware> NpcDesk::SellerWares() const
{
    std::scoped_lock lock(_mutex);
    return _sellerWares;
}

// Sells from the list that Sell filled. An unknown cell, too little money or a bag without room
// all give an empty reply and change nothing.
NpcDesk::Reply NpcDesk::Buy(const wire::Request& request)
{
    std::optional<std::pair<Item, int64_t>> listed;
    {
        std::scoped_lock lock(_mutex);
        const auto found = _sale.find({request.U32(4), {request.U16(12), request.U16(14)}});
        if (found == _sale.end())
            return {};
        // Copied out, because the entry may be replaced by Sell once the lock is released.
        listed = found->second;
    }
    const auto& ware = *listed;
    // A requested count of 0 buys one.
    const uint16_t count = std::max<uint16_t>(request.U16(16), 1);
    Reply reply;
    _items.Edit([&](auto& bag, auto&, int64_t& money) {
        // At a price of 50, a count of 3 costs 150; a purse of exactly 150 is enough.
        const int64_t cost = ware.second * count;
        if (money < cost)
            return;
        Item item = ware.first;
        item.Count = count;
        // Stow yields the insert message only if it found room, so the money is taken after it and
        // never for an item that was not delivered.
        if (auto insert = _items.Stow(bag, item)) {
            money -= cost;
            reply = {*insert, Money(money)};
        }
    });
    return reply;
}

// Answers with a head message carrying the locker's gold and the page, then one message per item
// in cell order. An empty page still gets its head.
NpcDesk::Reply NpcDesk::SendStorage(const wire::Request& request)
{
    const uint32_t page = request.U32(0);
    std::scoped_lock lock(_mutex);
    Reply reply{wire::Message(GetStorageFb, [&](ByteWriter& w) { w.I64(_lockerMoney).U32(page).U32(0); })};
    for (const auto& [cell, item] : _locker[page])
        reply.push_back(
            wire::Message(StorageItem, [&](ByteWriter& w) { w.U32(page).Raw(ItemDesk::Entry(cell, item)); }));
    return reply;
}

// Sends the items of all pages at once, whatever the request says. There is no head or end
// message, so an empty club storage gets no answer.
NpcDesk::Reply NpcDesk::ClubStorage(const wire::Request&)
{
    std::scoped_lock lock(_mutex);
    Reply reply;
    for (const auto& [page, cells] : _club)
        for (const auto& [cell, item] : cells)
            reply.push_back(
                wire::Message(ClubStorageItem, [&](ByteWriter& w) { w.U32(page).Raw(ItemDesk::Entry(cell, item)); }));
    return reply;
}

// Moves an item from a storage cell into the empty hand. If the cell is empty or the hand is full,
// nothing changes and nothing is sent.
NpcDesk::Reply NpcDesk::PickFromStorage(const wire::Request& request, bool club)
{
    const uint32_t page = request.U32(0);
    // The club body has no keeper id.
    const size_t at = club ? 4 : 8;
    // The cell's two halves are at 8 and 10 for the storage, at 4 and 6 for the club.
    const Cell cell{request.U16(at), request.U16(at + 2)};
    std::scoped_lock lock(_mutex);
    auto& cells = (club ? _club : _locker)[page];
    const auto found = cells.find(cell);
    Reply reply;
    _items.Edit([&](auto&, std::optional<Item>& hand, int64_t&) {
        if (found == cells.end() || hand)
            return;
        // The item has to be copied into the hand before erase, which destroys the entry that
        // found points to.
        hand = found->second;
        cells.erase(found);
        reply = {wire::Message(club ? ClubDelete : StorageDelete,
                               [&](ByteWriter& w) { w.U32(page).U16(cell.first).U16(cell.second); }),
                 PutOn(-1, HandSlot, *hand)};
    });
    return reply;
}

// Lays the held item into a storage cell. A swap needs an occupied cell and a plain put an empty
// one; a request that does not match the cell's state is ignored, as is one with an empty hand.
NpcDesk::Reply NpcDesk::StoragePut(const wire::Request& request, bool club, bool swap)
{
    const uint32_t page = request.U32(0);
    const size_t at = club ? 4 : 8;
    const Cell cell{request.U16(at), request.U16(at + 2)};
    std::scoped_lock lock(_mutex);
    auto& cells = (club ? _club : _locker)[page];
    Reply reply;
    _items.Edit([&](auto&, std::optional<Item>& hand, int64_t&) {
        const auto found = cells.find(cell);
        // For example, swap is true and the cell is empty: true != false, so the request is
        // dropped.
        if (!hand || swap != (found != cells.end()))
            return;
        const Item put = *hand;
        // Saved before the cell is overwritten, or the item coming back to the hand would be lost.
        const std::optional<Item> back = swap ? std::optional(found->second) : std::nullopt;
        cells[cell] = put;
        hand = back;
        if (swap)
            reply.push_back(wire::Message(club ? ClubDelIns : StorageDelInsert, [&](ByteWriter& w) {
                // The cell appears twice: first as the one to clear, then inside the entry that
                // fills it again.
                w.U32(page).U16(cell.first).U16(cell.second).Raw(ItemDesk::Entry(cell, put));
            }));
        else
            reply.push_back(wire::Message(club ? ClubInsert : StorageInsert,
                                          [&](ByteWriter& w) { w.U32(page).Raw(ItemDesk::Entry(cell, put)); }));
        // After a swap the hand shows the item taken out; after a plain put it is emptied.
        reply.push_back(back ? PutOn(-1, HandSlot, *back) : PutOn(HandSlot, -1, {}));
    });
    return reply;
}

// Swaps the held item with the one in a bag cell. It touches nothing but ItemDesk's state, so
// _mutex is not needed.
NpcDesk::Reply NpcDesk::BagExHold(const wire::Request& request)
{
    const Cell cell{request.U16(0), request.U16(2)};
    Reply reply;
    _items.Edit([&](auto& bag, std::optional<Item>& hand, int64_t&) {
        const auto found = bag.find(cell);
        if (!hand || found == bag.end())
            return;
        const Item back = found->second;
        found->second = *hand;
        hand = back;
        // The delete names only the cell, so it goes out before the insert for that same cell; the
        // other way round it would apply to the new item.
        reply = {wire::Message(InvenDelete, [&](ByteWriter& w) { w.U16(cell.first).U16(cell.second); }),
                 wire::Message(InvenInsert, [&](ByteWriter& w) { w.Raw(ItemDesk::Entry(cell, found->second)); }),
                 PutOn(-1, HandSlot, back)};
    });
    return reply;
}

// Moves gold between purse and locker; deposit gives the direction. Either way the answer is the
// locker's new balance, followed by the purse's.
NpcDesk::Reply NpcDesk::Gold(const wire::Request& request, bool deposit)
{
    // The amount arrives as two halves, low one first: low 0 and high 1 make 4294967296. The high
    // half is widened before the shift, as 32 bits cannot be shifted by 32.
    const int64_t amount = static_cast<int64_t>(request.U32(0)) | static_cast<int64_t>(request.U32(4)) << 32;
    std::scoped_lock lock(_mutex);
    Reply reply;
    _items.Edit([&](auto&, auto&, int64_t& money) {
        int64_t& from = deposit ? money : _lockerMoney;
        int64_t& to = deposit ? _lockerMoney : money;
        // A negative amount would pass the balance test and move gold the wrong way, so zero and
        // below are refused first.
        if (amount <= 0 || from < amount)
            return;
        from -= amount;
        to += amount;
        reply = {wire::Message(StorageMoney, [&](ByteWriter& w) { w.I64(_lockerMoney); }), Money(money)};
    });
    return reply;
}

// Takes the ticket from the named bag cell and reports 1, or reports 2 if the cell is empty or
// holds another item. The result is sent in both cases, after the message that removes the ticket.
NpcDesk::Reply NpcDesk::Bus(const wire::Request& request)
{
    const Cell cell{request.U16(0), request.U16(2)};
    uint32_t ticket = 0;
    {
        std::scoped_lock lock(_mutex);
        ticket = _ticket;
    }
    int32_t code = 2;
    Reply reply;
    _items.Edit([&](auto& bag, auto&, int64_t&) {
        const auto found = bag.find(cell);
        if (found == bag.end() || found->second.Id != ticket)
            return;
        bag.erase(found);
        code = 1;
        reply.push_back(wire::Message(InvenDelete, [&](ByteWriter& w) { w.U16(cell.first).U16(cell.second); }));
    });
    reply.push_back(wire::Message(BusFb, [&](ByteWriter& w) { w.I32(code); }));
    return reply;
}

// Echoes the title in a field of fixed width and keeps no copy of it.
NpcDesk::Reply NpcDesk::ShopTitle(const wire::Request& request)
{
    const std::string title = request.Text(0, 101);
    return {wire::Message(ShopTitleFb, [&](ByteWriter& w) { Fixed(w, title, 101); })};
}

// Lists a bag cell for sale. The item stays in the bag, which is only read here for the item's id.
// The reply's code is 1 for a new listing and 3 for a refused one, which leaves the earlier
// listing as it was.
NpcDesk::Reply NpcDesk::ShopRegister(const wire::Request& request)
{
    std::scoped_lock lock(_mutex);
    // Packs the cell into one number, the first half low: cell (3, 2) gives 3 + 2 * 65536 =
    // 131075. This number is the key in _listed and the position ShopUnlist expects.
    const uint32_t pos = uint32_t{request.U16(0)} | uint32_t{request.U16(2)} << 16;
    const int64_t price = static_cast<int64_t>(request.U32(4)) | static_cast<int64_t>(request.U32(8)) << 32;
    // A bag cell is listed once: a second listing of it is refused until the first is taken out.
    const bool listed = _listed.contains(pos);
    if (!listed) {
        const std::map<Cell, Item> bag = _items.Bag();
        const auto item = bag.find({request.U16(0), request.U16(2)});
        _listed[pos] = {.SalePos = pos,
                        .What = {item == bag.end() ? 0 : item->second.Id, static_cast<uint16_t>(request.U32(12))},
                        .Price = price};
    }
    return {wire::Message(RegItemFb, [&](ByteWriter& w) {
        w.I32(listed ? 3 : 1).U16(request.U16(0)).U16(request.U16(2)).I64(price).U32(request.U32(12)).U32(pos);
    })};
}

NpcDesk::Reply NpcDesk::ShopUnlist(const wire::Request& request)
{
    std::scoped_lock lock(_mutex);
    const uint32_t pos = request.U32(0);
    // A position that is not listed gets no answer.
    if (_listed.erase(pos) == 0)
        return {};
    return {wire::Message(DisItemFb, [&](ByteWriter& w) { w.U32(pos); })};
}

NpcDesk::Reply NpcDesk::ShopOpen(const wire::Request&)
{
    std::scoped_lock lock(_mutex);
    // The owner gets the result first, then the notice that carries the shop's owner id.
    return {wire::Message(OpenFb, [](ByteWriter& w) { w.I32(1); }),
            wire::Message(OpenBrd, [&](ByteWriter& w) { w.U32(_ownerId).Zeros(101); })};
}

NpcDesk::Reply NpcDesk::ShopClose(const wire::Request&)
{
    std::scoped_lock lock(_mutex);
    // A closed shop lists nothing; the next one starts empty.
    _listed.clear();
    return {wire::Message(CloseBrd, [&](ByteWriter& w) { w.U32(_ownerId); })};
}

// Shows the wares of the one shop set by SellerShop, one message each. Any other owner id gets no
// answer.
NpcDesk::Reply NpcDesk::ShopBrowse(const wire::Request& request)
{
    std::scoped_lock lock(_mutex);
    if (request.U32(0) != _seller)
        return {};
    Reply reply;
    for (const Ware& ware : _sellerWares)
        reply.push_back(wire::Message(ItemInfoBrd, [&](ByteWriter& w) {
            w.U32(_seller)
                .U32(ware.SalePos)
                .U32(0)
                .U32(ware.What.Id)
                .Zeros(40)
                .I64(ware.Price)
                .U32(ware.What.Count)
                .U8(0);
        }));
    return reply;
}

// Buys from the other player's shop. The result code is 1 for a sale, 2 for a wrong owner, an
// unknown position or too few left, 3 for too little money and 5 for no room in the bag. Except
// with code 1, money and wares stay as they were.
NpcDesk::Reply NpcDesk::ShopBuy(const wire::Request& request)
{
    const uint32_t owner = request.U32(0);
    const uint32_t pos = request.U32(4);
    const uint32_t count = request.U32(8);
    std::scoped_lock lock(_mutex);
    const auto ware = std::ranges::find(_sellerWares, pos, &Ware::SalePos);
    if (owner != _seller || ware == _sellerWares.end() || ware->What.Count < count)
        return {wire::Message(ShopBuyFb, [](ByteWriter& w) { w.I32(2); })};
    Reply reply;
    _items.Edit([&](auto& bag, auto&, int64_t& money) {
        const int64_t cost = ware->Price * count;
        if (money < cost) {
            reply = {wire::Message(ShopBuyFb, [](ByteWriter& w) { w.I32(3); })};
            return;
        }
        Item item = ware->What;
        item.Count = static_cast<uint16_t>(count);
        // Comes after the money test because a successful Stow has already changed the bag, and
        // nothing here would take the item out again.
        const auto insert = _items.Stow(bag, item);
        if (!insert) {
            reply = {wire::Message(ShopBuyFb, [](ByteWriter& w) { w.I32(5); })};
            return;
        }
        money -= cost;
        // Cannot go below zero, as a count above the stock was refused earlier. With 5 in stock,
        // buying 2 leaves 3 and the update's flag is 0; buying those 3 leaves 0 and the flag is 1.
        ware->What.Count = static_cast<uint16_t>(ware->What.Count - count);
        const bool sold = ware->What.Count == 0;
        reply = {*insert, Money(money), wire::Message(ShopBuyFb, [](ByteWriter& w) { w.I32(1); }),
                 wire::Message(ItemUpdateBrd,
                               [&](ByteWriter& w) { w.U32(_seller).U32(pos).U32(ware->What.Count).U8(sold ? 1 : 0); })};
        // Erased last, because the messages above still read the ware through this iterator.
        if (sold)
            _sellerWares.erase(ware);
    });
    return reply;
}

// The search terms are not looked at: the hits given to SearchHits are the result, starting at
// page 0.
NpcDesk::Reply NpcDesk::Search(const wire::Request&)
{
    std::scoped_lock lock(_mutex);
    return {HitsPage(0)};
}

NpcDesk::Reply NpcDesk::SearchPage(const wire::Request& request)
{
    std::scoped_lock lock(_mutex);
    return {HitsPage(request.U32(0))};
}

// Takes no lock itself; the caller must hold _mutex. With 25 hits and, say, 10 to a page, page 2
// holds hits 20 to 24, and page 3 starts and ends at 25.
Bytes NpcDesk::HitsPage(uint32_t page) const
{
    // A page past the last holds no hits, but still tells the total and its own number.
    const size_t first = std::min(_hits.size(), size_t{page} * HitsPerPage);
    const size_t end = std::min(_hits.size(), first + HitsPerPage);
    return wire::Message(SearchResult, [&](ByteWriter& w) {
        w.U32(static_cast<uint32_t>(_hits.size()));
        for (size_t i = first; i < end; ++i) {
            const Hit& hit = _hits[i];
            Fixed(w, hit.Shop, 50);
            // Two zeros after the 50 bytes of shop name bring the position to 52; four more after
            // the item id bring the price to 72. A hit takes 80 bytes.
            w.Zeros(2).F32(hit.At[0]).F32(hit.At[1]).F32(hit.At[2]).U32(hit.ItemId).Zeros(4).I64(hit.Price);
        }
        w.U32(page);
    });
}

// The leading 1 marks a row with an offer; ItemShop ends its list with a 0 there. An offer without
// a stock limit is written with stock 0.
Bytes NpcDesk::OfferRow(const Offer& offer)
{
    return wire::Message(ItemShopRow, [&](ByteWriter& w) {
        w.I32(1).U32(offer.ItemId).U16(offer.Price).U16(offer.Stock.value_or(0)).U16(0).U16(offer.Currency).Zeros(16);
        Fixed(w, offer.Key, 31);
    });
}

NpcDesk::Reply NpcDesk::ItemShop(const wire::Request& request)
{
    // Only a nonzero first byte asks for the list; an empty body is tested first so that Body[0]
    // exists.
    if (request.Body.empty() || request.Body[0] == 0)
        return {};
    std::scoped_lock lock(_mutex);
    Reply reply;
    for (const Offer& offer : _catalogue)
        reply.push_back(OfferRow(offer));
    reply.push_back(wire::Message(ItemShopRow, [](ByteWriter& w) { w.I32(0); }));
    return reply;
}

// Sells a catalogue offer into the item bank, not into the bag; BankTake fetches it from there.
// The final message tells success or failure in either case.
NpcDesk::Reply NpcDesk::SellFromItemShop(const wire::Request& request)
{
    const std::string key = request.Text(8, 31);
    std::scoped_lock lock(_mutex);
    const auto offer = std::ranges::find(_catalogue, key, &Offer::Key);
    // The order matters: the wallet is charged only once the offer is found and in stock. An offer
    // without a stock limit holds no value, which compares unequal to 0 and so passes.
    const bool done = offer != _catalogue.end() && offer->Stock != 0 && _wallet->Take(offer->Currency, offer->Price);
    Reply reply;
    if (done) {
        // The running number keeps two purchases of one offer apart: buying "a" twice and then "b"
        // from a fresh count gives a-1, a-2 and b-3.
        _bank.push_back({fmt::format("{}-{}", key, ++_purchases), offer->ItemId, 0});
        // The open shop hears the offer's stock as it now stands.
        if (std::optional<uint16_t>& stock = offer->Stock) {
            // Does not wrap, since a stock of 0 was refused above.
            --*stock;
            reply.push_back(OfferRow(*offer));
        }
    }
    reply.push_back(wire::Message(ItemShopBought, [&](ByteWriter& w) { w.U32(0).U8(done ? 1 : 0); }));
    return reply;
}

void NpcDesk::PayWith(std::shared_ptr<Wallet> wallet)
{
    std::scoped_lock lock(_mutex);
    _wallet = std::move(wallet);
}

std::vector<NpcDesk::Offer> NpcDesk::CatalogueNow() const
{
    std::scoped_lock lock(_mutex);
    return _catalogue;
}

std::vector<NpcDesk::Offer> NpcDesk::BankEntries() const
{
    std::scoped_lock lock(_mutex);
    return _bank;
}

// Lists the waiting purchases, each row led by a 1 and carrying the key that BankTake needs. The
// closing 0 is sent for an empty bank too.
NpcDesk::Reply NpcDesk::BankList(const wire::Request&)
{
    std::scoped_lock lock(_mutex);
    Reply reply;
    for (const Offer& entry : _bank)
        reply.push_back(wire::Message(ChargedFromDbFb, [&](ByteWriter& w) {
            w.I32(1);
            Fixed(w, entry.Key, 31);
            w.U32(entry.ItemId);
        }));
    reply.push_back(wire::Message(ChargedFromDbFb, [](ByteWriter& w) { w.I32(0); }));
    return reply;
}

// Moves a bank entry into the bag. The key alone finds the entry; the slot is just handed back so
// that the client can clear it.
NpcDesk::Reply NpcDesk::BankTake(const wire::Request& request)
{
    const uint32_t slot = request.U32(0);
    const std::string key = request.Text(4, 31);
    std::scoped_lock lock(_mutex);
    const auto entry = std::ranges::find(_bank, key, &Offer::Key);
    if (entry == _bank.end())
        return {wire::Message(3591, [](ByteWriter& w) { w.I32(2); })};
    Reply reply;
    const Item item{entry->ItemId, 1};
    _items.Edit([&](auto& bag, auto&, int64_t&) {
        if (auto insert = _items.Stow(bag, item))
            reply = {wire::Message(ChargedDel, [&](ByteWriter& w) { w.U32(slot); }), *insert};
    });
    // A filled reply means Stow found room. Without room the entry stays in the bank and can be
    // fetched later.
    if (!reply.empty())
        _bank.erase(entry);
    return reply;
}

// Copies the lasting state under one lock, so its parts fit together. Listings, the foreign shop,
// search hits, the sale list and the bus ticket are not included.
NpcDesk::Kept NpcDesk::Keep() const
{
    const std::lock_guard lock(_mutex);
    return {.Locker = _locker,
            .Club = _club,
            .LockerMoney = _lockerMoney,
            .Catalogue = _catalogue,
            .Bank = _bank,
            .Purchases = _purchases};
}

void NpcDesk::Resume(Kept kept)
{
    const std::lock_guard lock(_mutex);
    _locker = std::move(kept.Locker);
    _club = std::move(kept.Club);
    _lockerMoney = kept.LockerMoney;
    _catalogue = std::move(kept.Catalogue);
    _bank = std::move(kept.Bank);
    // Restored along with the bank, so that new purchase keys go on from the old count and do not
    // repeat those of entries still waiting.
    _purchases = kept.Purchases;
}

// A smaller set than Keep: the locker, its gold and the bank, without the club storage, the
// catalogue or the purchase count.
NpcDesk::Own NpcDesk::Owned() const
{
    const std::lock_guard lock(_mutex);
    return {.Locker = _locker, .LockerMoney = _lockerMoney, .Bank = _bank};
}

// Replaces just what Owned returns. The purchase count runs on, so it is not reset when another
// set is seated.
void NpcDesk::Seat(Own own)
{
    const std::lock_guard lock(_mutex);
    _locker = std::move(own.Locker);
    _lockerMoney = own.LockerMoney;
    _bank = std::move(own.Bank);
}

} // namespace qel::testbed
