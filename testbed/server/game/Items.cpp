/*
 * Keeps one character's bag, hand, worn slots, quick slots, gold and ground drops, and answers
 * item requests by changing that state and reporting the change. A routed request runs its handler
 * under the one mutex; the handler checks everything first, then edits the state and returns
 * finished messages, which go out through Answer once the lock is released. An empty reply means
 * the request was turned down and the client hears nothing. The calls a test or another part of
 * the server makes directly, such as Sell or Exchange, take the same mutex themselves, so they
 * must not be called from inside a handler.
 */
#include "testbed/server/game/Items.h"

#include "base/ByteWriter.h"

#include <algorithm>

namespace qel::testbed {
namespace {

// The protocol's numbers, written out here on their own.
enum Type : int32_t {
    DropItem = 3129,
    DropMoney = 3130,
    PickupMoney = 3230,
    DropOut = 3136,
    InvenInsert = 3209,
    InvenDelete = 3210,
    InvenDelInsert = 3211,
    PutonRelease = 3212,
    PutonUpdate = 3214,
    UpdateMoney = 3165,
    InvenDrugUpdate = 3216,
    InvenItemUpdate = 3218,
    TakeFb = 3309,
    FieldToInven = 3310,
    InvenToHold = 3312,
    SlotToHoldReq = 3314,
    SlotExHoldReq = 3315,
    HoldToFieldReq = 3316,
    HoldToInvenReq = 3317,
    HoldToSlotReq = 3318,
    InvenSplit = 3322,
    SaleBulk = 3361,
    SaleBulkFb = 3362,
    UseDrug = 3409,
    ActionQuickSetReq = 3444,
    ActionQuickResetReq = 3445,
    ActionQuickFb = 3446,
    Grinding = 3510,
    GrindingFb = 3511,
    ItemCooltime = 4562,
    Sort = 4861,
    SortFb = 4862,
    SortUpdate = 4863,
};
/// The sort's result: sorted.
constexpr int32_t Sorted = 2;
/// Entries a sort update holds at most.
constexpr size_t SortedPerMessage = 20;
// The hand is addressed as one more slot number in the put-on messages; -1 there means no slot, as
// when an item comes from the bag or goes back to it.
constexpr int HandSlot = 20;
constexpr int QuickSlots = 6;
constexpr int32_t MoneyKind = 4;
// A cell is (column, row), so the bag runs from {0, 0} to {4, 9}, 50 cells in all.
constexpr uint16_t Columns = 5;
constexpr uint16_t Rows = 10;

// Tells the client that `item` now sits in `to`, having come from `from`. A default item (id 0)
// with `to` at -1 reports that the hand is now empty.
Bytes PutOn(int32_t from, int32_t to, ItemDesk::Item item)
{
    return wire::Message(PutonUpdate, [&](ByteWriter& w) { w.I32(from).I32(to).Raw(ItemDesk::Record(item)); });
}

// With no id the flag and the id both go out as 0, which reports the slot as cleared.
Bytes QuickFb(uint16_t slot, std::optional<uint32_t> id)
{
    return wire::Message(ActionQuickFb, [&](ByteWriter& w) { w.U16(slot).U16(id ? 1 : 0).U16(0).U32(id.value_or(0)); });
}

Bytes Delete(ItemDesk::Cell cell)
{
    return wire::Message(InvenDelete, [&](ByteWriter& w) { w.U16(cell.first).U16(cell.second); });
}

} // namespace

ItemDesk::ItemDesk(StandInServer& server) : _server(server)
{
    // Binds a request type to a handler. Handlers rely on the lock being taken here and use the
    // private helpers freely, but the mutex is not recursive, so a handler that called a public
    // locking method would lock it twice.
    const auto route = [this](int32_t type, Reply (ItemDesk::*method)(const wire::Request&)) {
        _answers.On(_server, type, [this, method](Peer& peer, const wire::Request& request) {
            Reply reply;
            {
                std::scoped_lock lock(_mutex);
                reply = (this->*method)(request);
            }
            // Must stay outside the locked block, because Answer takes the same mutex to read the
            // delay.
            Answer(peer, std::move(reply));
        });
    };
    route(InvenToHold, &ItemDesk::ToHold);
    route(HoldToSlotReq, &ItemDesk::HoldToSlot);
    route(SlotExHoldReq, &ItemDesk::SlotExHold);
    route(SlotToHoldReq, &ItemDesk::SlotToHold);
    route(HoldToInvenReq, &ItemDesk::HoldToInven);
    route(HoldToFieldReq, &ItemDesk::HoldToField);
    route(InvenSplit, &ItemDesk::Split);
    route(FieldToInven, &ItemDesk::Pickup);
    route(SaleBulk, &ItemDesk::Sale);
    route(Grinding, &ItemDesk::Grind);
    route(UseDrug, &ItemDesk::Use);
    route(ActionQuickSetReq, &ItemDesk::ActionQuickSet);
    route(ActionQuickResetReq, &ItemDesk::ActionQuickReset);
    route(Sort, &ItemDesk::SortBag);
}

// `work` runs with the mutex held, so it may call Stow, which does not lock, but not the methods
// that do. The references are to the desk's own members and must not be kept after `work` returns.
void ItemDesk::Edit(
    const std::function<void(std::map<Cell, Item>& bag, std::optional<Item>& hand, int64_t& money)>& work)
{
    std::scoped_lock lock(_mutex);
    work(_bag, _hand, _money);
}

Bytes ItemDesk::Record(Item item)
{
    ByteWriter w;
    // The count sits at byte 32, the two grades at 37 and 38, and the record is filled up to 74
    // bytes, so that records can follow one another at a fixed step.
    w.U32(item.Id).U32(0).At(32).U16(item.Count).At(37).U8(item.DamageGrade).U8(item.DefenseGrade).At(74);
    return w.Take();
}

Bytes ItemDesk::Entry(Cell cell, Item item)
{
    ByteWriter w;
    w.U16(cell.first).U16(cell.second).U32(0).Raw(Record(item));
    return w.Take();
}

// Call without the mutex held. The delay is read afresh for each reply, so a change of Delay
// affects later replies and not those already waiting on a timer.
void ItemDesk::Answer(Peer& peer, Reply reply) const
{
    float delay = 0;
    {
        std::scoped_lock lock(_mutex);
        delay = _delay;
    }
    // The closure owns the messages and does not touch the desk, so a delayed send needs neither
    // the lock nor the caller's reply.
    auto send = [reply = std::move(reply)](Peer& to) {
        for (const Bytes& message : reply)
            to.Send(message);
    };
    // The servers' timers keep the client's clock in a test, and those of one delay run in the order they were
    // set, so the answers leave in order, as over one link.
    if (delay <= 0)
        send(peer);
    else
        peer.After(delay, std::move(send));
}

// Looks along each row before going down to the next, the same order in which Stow fills cells.
// The caller holds the lock.
std::optional<ItemDesk::Cell> ItemDesk::FreeCell() const
{
    for (uint16_t y = 0; y < Rows; ++y)
        for (uint16_t x = 0; x < Columns; ++x)
            if (!_bag.contains({x, y}))
                return Cell{x, y};
    return std::nullopt;
}

// Needs the lock for `_piles`, though the bag comes in as a parameter. The change is already made
// when the message is returned, so a caller that then gives up must undo it, as Exchange does.
std::optional<Bytes> ItemDesk::Stow(std::map<Cell, Item>& bag, Item item) const
{
    // An item is never divided over piles. With a limit of 20, a pile of 15 takes 5 more, but an
    // incoming 10 passes it by and looks for another pile or a free cell. The sum is computed as
    // int, so two large 16-bit counts cannot wrap round and seem to fit.
    if (const auto most = _piles.find(item.Id); most != _piles.end())
        for (auto& [cell, held] : bag)
            if (held.Id == item.Id && held.Count + item.Count <= most->second) {
                held.Count = static_cast<uint16_t>(held.Count + item.Count);
                return wire::Message(InvenDrugUpdate, [&, at = cell, count = held.Count](ByteWriter& w) {
                    w.U16(at.first).U16(at.second).At(16).U16(count);
                });
            }
    for (uint16_t y = 0; y < Rows; ++y)
        for (uint16_t x = 0; x < Columns; ++x)
            if (!bag.contains({x, y})) {
                bag[{x, y}] = item;
                return wire::Message(InvenInsert, [&](ByteWriter& w) { w.Raw(Entry({x, y}, item)); });
            }
    return std::nullopt;
}

// Overwrites whatever is in the cell, so the caller has to pass a free one.
ItemDesk::Reply ItemDesk::Insert(Cell cell, Item item)
{
    _bag[cell] = item;
    return {wire::Message(InvenInsert, [&](ByteWriter& w) { w.Raw(Entry(cell, item)); })};
}

ItemDesk::Reply ItemDesk::PutBack(Cell cell, Item item)
{
    // Not a new item: the cell is emptied and filled again, which the client takes without a word.
    _bag[cell] = item;
    return {wire::Message(InvenDelInsert,
                          [&](ByteWriter& w) { w.U16(cell.first).U16(cell.second).At(16).Raw(Entry(cell, item)); })};
}

ItemDesk::Reply ItemDesk::SortBag(const wire::Request&)
{
    // Kind by kind, the larger stack first, row by row from the first cell.
    std::vector<Item> held;
    held.reserve(_bag.size());
    for (const auto& [cell, item] : _bag)
        held.push_back(item);
    // Stable, so stacks of equal id and count keep the order they had in the bag, and sorting
    // twice gives the same result.
    std::ranges::stable_sort(
        held, [](const Item& a, const Item& b) { return a.Id != b.Id ? a.Id < b.Id : a.Count > b.Count; });
    _bag.clear();
    // The index fills a row of five before the next: item 7 lands in column 2, row 1.
    for (size_t i = 0; i < held.size(); ++i)
        _bag[{static_cast<uint16_t>(i % Columns), static_cast<uint16_t>(i / Columns)}] = held[i];
    Reply reply{wire::Message(SortFb, [](ByteWriter& w) { w.I32(Sorted); })};
    // The first update empties the client's bag; the rest add to it.
    auto next = _bag.begin();
    // The test on `sent` forces one update even for an empty bag, since the client still has to be
    // told to clear its own. With 45 stacks there are three updates, of 20, 20 and 5.
    for (size_t sent = 0; sent == 0 || next != _bag.end(); sent += SortedPerMessage) {
        std::vector<std::pair<Cell, Item>> part;
        // The map is ordered by column first, so entries leave column by column; each carries its
        // own cell, so the order does not affect where it lands.
        for (; next != _bag.end() && part.size() < SortedPerMessage; ++next)
            part.emplace_back(*next);
        reply.push_back(wire::Message(SortUpdate, [&](ByteWriter& w) {
            w.I32(sent == 0 ? 1 : 0).I32(static_cast<int32_t>(part.size()));
            for (const auto& [cell, item] : part)
                w.Raw(Entry(cell, item));
        }));
    }
    return reply;
}

// The hand holds one item at a time, so a full hand refuses the move rather than swapping.
ItemDesk::Reply ItemDesk::ToHold(const wire::Request& request)
{
    const Cell cell{request.U16(0), request.U16(2)};
    const auto found = _bag.find(cell);
    if (found == _bag.end() || _hand)
        return {};
    _hand = found->second;
    _bag.erase(found);
    return {Delete(cell), PutOn(-1, HandSlot, *_hand)};
}

ItemDesk::Reply ItemDesk::HoldToSlot(const wire::Request& request)
{
    const int slot = request.I32(0);
    // An occupied slot is refused here; exchanging the hand's item with a worn one is SlotExHold's
    // work.
    if (!_hand || _refuseWear || _worn.contains(slot))
        return {};
    const Item item = *_hand;
    _worn[slot] = item;
    _hand.reset();
    return {PutOn(HandSlot, slot, item)};
}

ItemDesk::Reply ItemDesk::SlotExHold(const wire::Request& request)
{
    const int slot = request.I32(0);
    const auto worn = _worn.find(slot);
    if (!_hand || _refuseWear || worn == _worn.end())
        return {};
    // The old item is copied before its slot is overwritten. The client is told of the slot first
    // and then of the hand, which ends up holding the old item.
    const Item old = worn->second;
    worn->second = *_hand;
    _hand = old;
    return {PutOn(HandSlot, slot, worn->second), PutOn(-1, HandSlot, old)};
}

ItemDesk::Reply ItemDesk::SlotToHold(const wire::Request& request)
{
    const int slot = request.I32(0);
    const auto worn = _worn.find(slot);
    if (_hand || worn == _worn.end())
        return {};
    _hand = worn->second;
    _worn.erase(worn);
    return {PutOn(slot, HandSlot, *_hand)};
}

ItemDesk::Reply ItemDesk::HoldToInven(const wire::Request& request)
{
    const Cell cell{request.U16(0), request.U16(2)};
    // The range check keeps the bag within its grid: FreeCell and Stow look only at cells inside
    // it, so an item stored outside would never count as taking up room.
    if (!_hand || _bag.contains(cell) || cell.first >= Columns || cell.second >= Rows)
        return {};
    Reply reply = PutBack(cell, *_hand);
    _hand.reset();
    reply.push_back(PutOn(HandSlot, -1, {}));
    return reply;
}

ItemDesk::Reply ItemDesk::HoldToField(const wire::Request& request)
{
    if (!_hand || _refuseDrop)
        return {};
    // Items and gold on the ground draw their ids from this one counter, so an id names one drop,
    // whichever map holds it.
    const uint32_t id = _nextGlobalId++;
    const Item item = *_hand;
    _ground[id] = item;
    _hand.reset();
    const float x = request.F32(0), y = request.F32(4), z = request.F32(8);
    return {wire::Message(PutonRelease, [](ByteWriter& w) { w.I32(HandSlot); }),
            wire::Message(DropItem, [&](ByteWriter& w) { w.U32(item.Id).At(36).U32(id).F32(x).F32(y).F32(z); })};
}

ItemDesk::Reply ItemDesk::Split(const wire::Request& request)
{
    const Cell cell{request.U16(0), request.U16(2)};
    const uint16_t amount = request.U16(4);
    const auto found = _bag.find(cell);
    const std::optional<Cell> free = FreeCell();
    // Splitting off the whole stack is refused, as it would leave a stack of none. From a stack of
    // 10, an amount of 3 leaves 7 in place and puts 3 in the free cell.
    if (found == _bag.end() || amount == 0 || amount >= found->second.Count || !free)
        return {};
    found->second.Count = static_cast<uint16_t>(found->second.Count - amount);
    const uint16_t left = found->second.Count;
    Reply reply{
        wire::Message(InvenDrugUpdate, [&](ByteWriter& w) { w.U16(cell.first).U16(cell.second).At(16).U16(left); })};
    // Uses Insert and not Stow, which could put the pieces straight back on the pile they were
    // taken from.
    Reply insert = Insert(*free, {found->second.Id, amount});
    reply.insert(reply.end(), insert.begin(), insert.end());
    return reply;
}

ItemDesk::Reply ItemDesk::Pickup(const wire::Request& request)
{
    const int32_t kind = request.I32(0);
    const uint32_t id = request.U32(4);
    // Checked before anything moves, so a refused drop stays on the ground. The refusal is not
    // used up: later tries for the same id get the same code.
    const auto refusal = _pickupRefusals.find(id);
    if (refusal != _pickupRefusals.end())
        return {wire::Message(TakeFb, [&](ByteWriter& w) { w.U32(0).I32(refusal->second); })};
    if (const auto gold = _groundGold.find(id); kind == MoneyKind && gold != _groundGold.end()) {
        _money += gold->second;
        // Copied because the entry is erased before the message is written.
        const int64_t amount = gold->second;
        _groundGold.erase(gold);
        return {wire::Message(PickupMoney, [&](ByteWriter& w) { w.I64(_money).I64(amount); }),
                wire::Message(DropOut, [&](ByteWriter& w) {
                    w.U8(1).U8(0).U16(static_cast<uint16_t>(kind)).U16(static_cast<uint16_t>(id));
                })};
    }
    const auto found = _ground.find(id);
    if (found == _ground.end())
        return {};
    // The drop is erased only after it has found room, so a full bag leaves it on the ground to be
    // tried again.
    const std::optional<Bytes> stowed = Stow(_bag, found->second);
    if (!stowed)
        return {wire::Message(TakeFb, [](ByteWriter& w) { w.U32(0).I32(2); })};
    Reply reply{*stowed};
    _ground.erase(found);
    reply.push_back(wire::Message(DropOut, [&](ByteWriter& w) {
        w.U8(1).U8(0).U16(static_cast<uint16_t>(kind)).U16(static_cast<uint16_t>(id));
    }));
    return reply;
}

ItemDesk::Reply ItemDesk::Sale(const wire::Request& request)
{
    const uint16_t count = request.U16(8);
    Reply reply;
    for (uint16_t i = 0; i < count; ++i) {
        // The cells follow the count, four bytes each: the second one is read at 14 and 16.
        const Cell cell{request.U16(10 + 4u * i), request.U16(12 + 4u * i)};
        // A cell that is empty, or that was listed earlier and so already sold, is skipped and
        // pays nothing.
        if (const auto sold = _bag.find(cell); sold != _bag.end()) {
            const auto each = _salePrices.find(sold->second.Id);
            // A listed price is per piece, the general one per stack. Five pieces listed at 30
            // bring 150; an unlisted stack brings `_salePrice` whatever its count.
            _money += each == _salePrices.end() ? _salePrice : each->second * sold->second.Count;
            _bag.erase(sold);
            reply.push_back(Delete(cell));
        }
    }
    reply.push_back(wire::Message(SaleBulkFb, [&](ByteWriter& w) { w.I32(0).U32(0).I64(_money); }));
    return reply;
}

ItemDesk::Reply ItemDesk::Use(const wire::Request& request)
{
    // One of the stack is used up; the last one leaves the bag.
    const Cell cell{request.U16(0), request.U16(2)};
    const auto found = _bag.find(cell);
    if (found == _bag.end())
        return {};
    // Kept for the cool-down message, since `found` is no longer valid once the last piece is
    // erased.
    const uint32_t id = found->second.Id;
    Reply reply;
    if (found->second.Count <= 1) {
        _bag.erase(found);
        reply.push_back(Delete(cell));
    } else {
        const uint16_t left = --found->second.Count;
        reply.push_back(wire::Message(InvenDrugUpdate,
                                      [&](ByteWriter& w) { w.U16(cell.first).U16(cell.second).At(16).U16(left); }));
    }
    // The length is the gap between the two times sent: a cool-down of 30 goes out as 1000 and
    // 1030.
    if (_useCooldown > 0)
        reply.push_back(wire::Message(
            ItemCooltime, [&](ByteWriter& w) { w.U32(0).U32(id).I64(1000).I64(1000 + _useCooldown).I32(0); }));
    return reply;
}

ItemDesk::Reply ItemDesk::ActionQuickSet(const wire::Request& request)
{
    // The slot takes the kind of the hand's item; the item itself goes back into the bag.
    const uint16_t slot = request.U16(0);
    // Found before the hand is touched, because the item needs a cell to return to; with a full
    // bag the quick slot stays as it was.
    const std::optional<Cell> free = FreeCell();
    if (slot >= QuickSlots || !_hand || !free)
        return {};
    const Item item = *_hand;
    _quick[slot] = item.Id;
    Reply reply = PutBack(*free, item);
    _hand.reset();
    reply.push_back(PutOn(HandSlot, -1, {}));
    reply.push_back(QuickFb(slot, item.Id));
    return reply;
}

// Clearing a slot that is already empty is still answered, so the client gets its confirmation
// either way.
ItemDesk::Reply ItemDesk::ActionQuickReset(const wire::Request& request)
{
    const uint16_t slot = request.U16(0);
    if (slot >= QuickSlots)
        return {};
    _quick.erase(slot);
    return {QuickFb(slot, std::nullopt)};
}

// Whatever the hand holds counts as the stone. The messages go out in the order stone, gear,
// result. With Silent nothing is spent and nothing is sent.
ItemDesk::Reply ItemDesk::Grind(const wire::Request& request)
{
    const Cell cell{request.U16(0), request.U16(2)};
    const auto gear = _bag.find(cell);
    if (!_hand || gear == _bag.end() || _refine == Refine::Silent)
        return {};
    Reply reply;
    // One stone goes; the rest stays in the hand until the client puts it back.
    if (--_hand->Count == 0) {
        _hand.reset();
        reply.push_back(wire::Message(PutonRelease, [](ByteWriter& w) { w.I32(HandSlot); }));
    } else {
        reply.push_back(PutOn(-1, HandSlot, *_hand));
    }
    const bool destroyed = _refine == Refine::Destroyed;
    if (destroyed) {
        _bag.erase(gear);
        reply.push_back(Delete(cell));
    } else if (_refine == Refine::Success) {
        ++gear->second.DamageGrade;
        reply.push_back(wire::Message(
            InvenItemUpdate, [&](ByteWriter& w) { w.U16(cell.first).U16(cell.second).Raw(Record(gear->second)); }));
    }
    reply.push_back(wire::Message(GrindingFb, [&](ByteWriter& w) {
        // Destroyed sets the second byte, Saved gives 2 in the first number, and Success gives 1
        // in the last. A saved gear has not changed, so this message is all that reports it.
        w.U8(0).U8(destroyed ? 1 : 0).I32(_refine == Refine::Saved ? 2 : 0).I32(_refine == Refine::Success ? 1 : 0);
    }));
    return reply;
}

void ItemDesk::RefineOutcome(Refine outcome)
{
    std::scoped_lock lock(_mutex);
    _refine = outcome;
}

void ItemDesk::AnswerWith(int32_t request, Bytes answer)
{
    _answers.On(_server, request,
                [this, answer = std::move(answer)](Peer& peer, const wire::Request&) { Answer(peer, {answer}); });
}

void ItemDesk::AnswerRegionalChat()
{
    constexpr int32_t RegionalChatPay = 4706;
    // Charge takes the lock itself, so none is held here. Its result is dropped: with too little
    // gold the request simply gets no answer.
    _answers.On(_server, RegionalChatPay, [this](Peer& peer, const wire::Request&) { Charge(peer, RegionalChatGold); });
}

void ItemDesk::Put(Cell cell, Item item)
{
    std::scoped_lock lock(_mutex);
    _bag[cell] = item;
}

void ItemDesk::Wear(int slot, Item item)
{
    std::scoped_lock lock(_mutex);
    _worn[slot] = item;
}

void ItemDesk::RefuseWear(bool refuse)
{
    std::scoped_lock lock(_mutex);
    _refuseWear = refuse;
}

void ItemDesk::RefuseDrop(bool refuse)
{
    std::scoped_lock lock(_mutex);
    _refuseDrop = refuse;
}

void ItemDesk::RefusePickup(uint32_t globalId, int32_t code)
{
    std::scoped_lock lock(_mutex);
    _pickupRefusals[globalId] = code;
}

void ItemDesk::Delay(float seconds)
{
    std::scoped_lock lock(_mutex);
    _delay = seconds;
}

void ItemDesk::UseCooldown(int64_t seconds)
{
    std::scoped_lock lock(_mutex);
    _useCooldown = seconds;
}

void ItemDesk::SalePrice(int64_t gold)
{
    std::scoped_lock lock(_mutex);
    _salePrice = gold;
}

// Replaces the whole table, so an item left out of the new one falls back to the per-stack price.
void ItemDesk::SalePrices(std::map<uint32_t, int64_t> each)
{
    std::scoped_lock lock(_mutex);
    _salePrices = std::move(each);
}

uint32_t ItemDesk::DropNow(Peer& peer, Item item, std::array<float, 3> at)
{
    uint32_t id = 0;
    {
        std::scoped_lock lock(_mutex);
        id = _nextGlobalId++;
        // Recorded before the client is told, so that a pick-up sent at once finds the drop. The
        // announcement goes straight to the peer and does not wait for the delay.
        _ground[id] = item;
    }
    peer.Send(wire::Message(DropItem,
                            [&](ByteWriter& w) { w.U32(item.Id).At(36).U32(id).F32(at[0]).F32(at[1]).F32(at[2]); }));
    return id;
}

uint32_t ItemDesk::DropGold(Peer& peer, int64_t gold, std::array<float, 3> at)
{
    uint32_t id = 0;
    {
        std::scoped_lock lock(_mutex);
        id = _nextGlobalId++;
        _groundGold[id] = gold;
    }
    peer.Send(
        wire::Message(DropMoney, [&](ByteWriter& w) { w.At(12).U32(id).F32(at[0]).F32(at[1]).F32(at[2]).I64(gold); }));
    return id;
}

bool ItemDesk::Charge(Peer& peer, int64_t gold)
{
    Reply reply;
    {
        std::scoped_lock lock(_mutex);
        if (_money < gold)
            return false;
        _money -= gold;
        // Built under the lock, so the amount sent is the one this charge left behind.
        reply.push_back(wire::Message(UpdateMoney, [&](ByteWriter& w) { w.I64(_money); }));
    }
    Answer(peer, std::move(reply));
    return true;
}

bool ItemDesk::Sell(Peer& peer, Item item, int64_t gold)
{
    Reply reply;
    {
        std::scoped_lock lock(_mutex);
        if (_money < gold)
            return false;
        // The last step that can fail, and it changes the bag, so the gold is checked before it
        // and taken only after it.
        const std::optional<Bytes> stowed = Stow(_bag, item);
        if (!stowed)
            return false;
        _money -= gold;
        reply = {*stowed};
        reply.push_back(wire::Message(UpdateMoney, [&](ByteWriter& w) { w.I64(_money); }));
    }
    Answer(peer, std::move(reply));
    return true;
}

bool ItemDesk::Exchange(Peer& peer, const std::vector<Cell>& given, int64_t goldGiven, const std::vector<Item>& taken,
                        int64_t goldTaken)
{
    Reply reply;
    {
        std::scoped_lock lock(_mutex);
        if (goldGiven < 0 || goldTaken < 0 || _money < goldGiven)
            return false;
        // A copy to fall back on: by the time one item finds no room, stacks have been removed and
        // others may have been added. The gold needs no such copy, as it changes only after
        // everything has fitted.
        const std::map<Cell, Item> before = _bag;
        // The given stacks leave first, so their cells are free for what comes in; a full bag can
        // still trade one stack for another.
        for (const Cell& cell : given)
            if (_bag.erase(cell) == 1)
                reply.push_back(Delete(cell));
        for (const Item& item : taken) {
            const std::optional<Bytes> stowed = Stow(_bag, item);
            if (!stowed) {
                _bag = before;
                return false;
            }
            reply.push_back(*stowed);
        }
        if (goldGiven != 0 || goldTaken != 0) {
            // One net change and one message: giving 300 and taking 100 lowers the gold by 200.
            // The check above needs the full 300 to be there, whatever comes in.
            _money += goldTaken - goldGiven;
            reply.push_back(wire::Message(UpdateMoney, [&](ByteWriter& w) { w.I64(_money); }));
        }
    }
    Answer(peer, std::move(reply));
    return true;
}

bool ItemDesk::UseOne(Peer& peer, Cell cell, uint32_t itemId)
{
    Reply reply;
    {
        std::scoped_lock lock(_mutex);
        const auto found = _bag.find(cell);
        // The id is compared because the cell may hold something else by now; in that case nothing
        // is used up.
        if (found == _bag.end() || found->second.Id != itemId)
            return false;
        if (found->second.Count > 1) {
            found->second.Count = static_cast<uint16_t>(found->second.Count - 1);
            reply.push_back(wire::Message(InvenDrugUpdate, [&](ByteWriter& w) {
                w.U16(cell.first).U16(cell.second).U32(0).U16(found->second.Count);
            }));
        } else {
            _bag.erase(found);
            reply.push_back(Delete(cell));
        }
    }
    Answer(peer, std::move(reply));
    return true;
}

// Applies to what comes in from now on; stacks already in the bag are not merged.
void ItemDesk::Piles(std::map<uint32_t, uint16_t> most)
{
    std::scoped_lock lock(_mutex);
    _piles = std::move(most);
}

void ItemDesk::Money(int64_t gold)
{
    std::scoped_lock lock(_mutex);
    _money = gold;
}

uint32_t ItemDesk::DropOnNext(int32_t triggerType, Item item, std::array<float, 3> at)
{
    uint32_t id = 0;
    {
        std::scoped_lock lock(_mutex);
        // The id is reserved now, so the caller can, for instance, refuse its pick-up in advance.
        // The item reaches the ground only when the trigger request arrives, and a pick-up before
        // that finds nothing.
        id = _nextGlobalId++;
    }
    _answers.On(_server, triggerType, [this, id, item, at](Peer& peer, const wire::Request&) {
        {
            std::scoped_lock lock(_mutex);
            _ground[id] = item;
        }
        Answer(peer, {wire::Message(DropItem, [&](ByteWriter& w) {
                   w.U32(item.Id).At(36).U32(id).F32(at[0]).F32(at[1]).F32(at[2]);
               })});
    });
    return id;
}

// Changes the hand but sends nothing: the caller has to pass the returned messages on to the
// client, or its view of the hand will differ from the desk's.
std::optional<std::vector<Bytes>> ItemDesk::EatFromHand(uint32_t itemId)
{
    std::scoped_lock lock(_mutex);
    if (!_hand || _hand->Id != itemId)
        return std::nullopt;
    if (_hand->Count > 1) {
        _hand->Count = static_cast<uint16_t>(_hand->Count - 1);
        return std::vector<Bytes>{PutOn(-1, HandSlot, *_hand)};
    }
    _hand.reset();
    return std::vector<Bytes>{PutOn(HandSlot, -1, {})};
}

std::map<int, uint32_t> ItemDesk::QuickOf(const Holdings& holdings, uint32_t tonic)
{
    // An empty map is not the same as no map: a character who cleared every slot gets them back
    // empty, without the tonic.
    if (holdings.Quick)
        return *holdings.Quick;
    const bool carried =
        std::ranges::any_of(holdings.Bag, [tonic](const auto& entry) { return entry.second.Id == tonic; });
    return carried ? std::map<int, uint32_t>{{0, tonic}} : std::map<int, uint32_t>{};
}

ItemDesk::Holdings ItemDesk::Take() const
{
    std::scoped_lock lock(_mutex);
    // Quick is set even when it is empty, which marks the character as having joined. The desk
    // itself is left as it was, the hand included.
    Holdings holdings{_bag, _worn, _money, _quick};
    // An item left in the hand goes back to the bag, as it does when the character leaves.
    if (_hand) {
        for (uint16_t y = 0; y < Rows; ++y)
            for (uint16_t x = 0; x < Columns; ++x)
                if (_hand && !holdings.Bag.contains({x, y})) {
                    holdings.Bag[{x, y}] = *_hand;
                    return holdings;
                }
    }
    return holdings;
}

void ItemDesk::Restore(const Holdings& holdings)
{
    std::scoped_lock lock(_mutex);
    _bag = holdings.Bag;
    _worn = holdings.Worn;
    _money = holdings.Money;
    // Missing quick slots become empty ones here; the tonic default comes only from QuickOf, so a
    // caller that wants it has to fill Quick in first.
    _quick = holdings.Quick.value_or(std::map<int, uint32_t>{});
    _hand.reset();
    // The id counter is not reset, so new drops do not reuse the ids of those cleared here.
    _ground.clear();
    _groundGold.clear();
}

// Returns a copy, like the other getters, so the caller can read it without the lock while
// requests go on changing the desk.
std::map<ItemDesk::Cell, ItemDesk::Item> ItemDesk::Bag() const
{
    std::scoped_lock lock(_mutex);
    return _bag;
}

std::optional<ItemDesk::Item> ItemDesk::Hand() const
{
    std::scoped_lock lock(_mutex);
    return _hand;
}

std::optional<ItemDesk::Item> ItemDesk::WornAt(int slot) const
{
    std::scoped_lock lock(_mutex);
    const auto found = _worn.find(slot);
    return found == _worn.end() ? std::nullopt : std::optional(found->second);
}

std::optional<uint32_t> ItemDesk::QuickAt(int slot) const
{
    std::scoped_lock lock(_mutex);
    const auto found = _quick.find(slot);
    return found == _quick.end() ? std::nullopt : std::optional(found->second);
}

std::map<uint32_t, ItemDesk::Item> ItemDesk::Ground() const
{
    std::scoped_lock lock(_mutex);
    return _ground;
}

} // namespace qel::testbed
