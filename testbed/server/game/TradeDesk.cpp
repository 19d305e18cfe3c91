#include "testbed/server/game/TradeDesk.h"

#include "base/ByteWriter.h"

#include <algorithm>

namespace qel::testbed {
namespace {

// The trade family as the servers number it.
enum Type : int32_t {
    Ask = 3489,
    AskAnswer = 3490,
    Agree = 3493,
    Agreed = 3495,
    Put = 3496,
    PutTold = 3497,
    Take = 3498,
    Taken = 3499,
    Gold = 3500,
    GoldTold = 3501,
    Complete = 3502,
    Cancel = 3503,
    CancelTold = 3504,
    Lock = 4707,
    Locked = 4708,
};
constexpr int32_t Accepted = 0, Refused = 1;
constexpr int32_t AgreedCode = 0;
constexpr int32_t LockedState = 0;
constexpr int32_t YourBagIsFull = 2;

// Serves both sides: `who` is the partner for the partner's offer and the player for an item the
// player puts in.
Bytes ItemIn(uint32_t who, ItemDesk::Cell cell, const ItemDesk::Item& item)
{
    return wire::Message(PutTold, [&](ByteWriter& w) { w.U32(who).Raw(ItemDesk::Entry(cell, item)); });
}

Bytes Pair(int32_t type, uint32_t who, int32_t value)
{
    return wire::Message(type, [&](ByteWriter& w) { w.U32(who).I32(value); });
}

} // namespace

TradeDesk::TradeDesk(StandInServer& field, ItemDesk& items, uint32_t playerId, std::vector<Partner> partners)
    : _field(field), _items(items), _playerId(playerId), _partners(std::move(partners))
{
    // The Type:: is needed because inside this class the plain name Ask means the method.
    _answers.On(_field, Type::Ask, [this](Peer& peer, const wire::Request& request) { this->Ask(peer, request); });
    _answers.On(_field, Type::Put, [this](Peer& peer, const wire::Request& request) { this->Put(peer, request); });
    _answers.On(_field, Type::Take, [this](Peer& peer, const wire::Request& request) { this->Take(peer, request); });
    _answers.On(_field, Type::Gold, [this](Peer& peer, const wire::Request& request) { this->Gold(peer, request); });
    _answers.On(_field, Type::Lock, [this](Peer& peer, const wire::Request&) { this->Lock(peer); });
    _answers.On(_field, Type::Agree, [this](Peer& peer, const wire::Request&) { this->Agree(peer); });
    _answers.On(_field, Type::Cancel, [this](Peer&, const wire::Request&) {
        const std::scoped_lock lock(_mutex);
        // Timers of the cancelled trade may still fire, but find it closed and send nothing.
        _open.reset();
    });
}

void TradeDesk::Ask(Peer& peer, const wire::Request& request)
{
    const uint32_t target = request.U32(0);
    const auto partner = std::ranges::find(_partners, target, &Partner::GaeaId);
    // A refusal leaves a trade that is already open as it was.
    if (partner == _partners.end()) {
        peer.Send(Pair(AskAnswer, target, Refused));
        return;
    }
    int era = 0;
    {
        const std::scoped_lock lock(_mutex);
        // Ties the timers below to this one trade. If trade 1 is cancelled and trade 2 opened
        // before the first offer is due, the old timer still carries 1, finds 2 and does nothing.
        era = ++_era;
        _open = Open{.With = *partner, .Era = era};
    }
    peer.Send(Pair(AskAnswer, target, Accepted));
    // Reads _open, so the caller must hold _mutex.
    const auto stillOpen = [this, era] { return _open && _open->Era == era; };
    peer.After(OfferSeconds, [this, stillOpen, offer = *partner](Peer& later) {
        {
            const std::scoped_lock lock(_mutex);
            if (!stillOpen())
                return;
        }
        later.Send(ItemIn(offer.GaeaId, {0, 0}, offer.Offer));
        // Counted from the offer, not from the request, so the partner's lock always follows its
        // item.
        later.After(LockSeconds, [this, stillOpen, id = offer.GaeaId](Peer& last) {
            {
                const std::scoped_lock lock(_mutex);
                if (!stillOpen())
                    return;
            }
            last.Send(Pair(Locked, id, LockedState));
        });
    });
}

void TradeDesk::Put(Peer& peer, const wire::Request& request)
{
    const ItemDesk::Cell box{request.U16(0), request.U16(2)};
    const ItemDesk::Cell from{request.U16(4), request.U16(6)};
    // A copy of the bag, so `item` stays valid to the end of the method whatever happens to the
    // desk's own.
    const auto bag = _items.Bag();
    const auto item = bag.find(from);
    {
        const std::scoped_lock lock(_mutex);
        // The table is 5 boxes by 2: {4, 1} is the last that is taken, and {5, 0} is ignored.
        if (!_open || _open->Locked || item == bag.end() || box.first >= 5 || box.second >= 2)
            return;
        // The same bag cell in two boxes would be handed to Exchange twice.
        const bool already = std::ranges::any_of(_open->Ours, [&](const auto& slot) { return slot.second == from; });
        if (already)
            return;
        // A box already filled takes the new item in place of the former one.
        _open->Ours[box] = from;
    }
    peer.Send(ItemIn(_playerId, box, item->second));
}

void TradeDesk::Take(Peer& peer, const wire::Request& request)
{
    const ItemDesk::Cell box{request.U16(0), request.U16(2)};
    {
        const std::scoped_lock lock(_mutex);
        // The order matters: erase is reached only for an open, unlocked trade, and gives 0 for an
        // empty box.
        if (!_open || _open->Locked || _open->Ours.erase(box) == 0)
            return;
    }
    peer.Send(wire::Message(Taken, [&](ByteWriter& w) { w.U32(_playerId).U16(box.first).U16(box.second); }));
}

void TradeDesk::Gold(Peer& peer, const wire::Request& request)
{
    int64_t money = 0;
    _items.Edit([&](auto&, auto&, int64_t& held) { money = held; });
    // The amount comes as two halves, the low one first: 5 and then 1 make 4294967301. With the
    // top bit set it turns negative, and the clamp makes it 0.
    const auto asked = static_cast<int64_t>(uint64_t{request.U32(4)} << 32 | request.U32(0));
    // Asking for 500 while holding 300 offers 300, and the reply tells the client that amount.
    const int64_t gold = std::clamp<int64_t>(asked, 0, money);
    {
        const std::scoped_lock lock(_mutex);
        if (!_open || _open->Locked)
            return;
        _open->Gold = gold;
    }
    peer.Send(wire::Message(GoldTold, [&](ByteWriter& w) { w.U32(_playerId).I64(gold); }));
}

void TradeDesk::Lock(Peer& peer)
{
    {
        const std::scoped_lock lock(_mutex);
        if (!_open)
            return;
        // This is the player's own lock; the partner's is only told to the client.
        _open->Locked = true;
    }
    peer.Send(Pair(Locked, _playerId, LockedState));
}

void TradeDesk::Agree(Peer& peer)
{
    Open trade;
    {
        const std::scoped_lock lock(_mutex);
        if (!_open || !_open->Locked)
            return;
        trade = *_open;
        // Closed under the same lock that copies it, so a second Agree cannot exchange the goods
        // again.
        _open.reset();
    }
    peer.Send(Pair(Agreed, _playerId, AgreedCode));
    peer.Send(Pair(Agreed, trade.With.GaeaId, AgreedCode));
    std::vector<ItemDesk::Cell> given;
    given.reserve(trade.Ours.size());
    for (const auto& [box, bag] : trade.Ours)
        given.push_back(bag);
    // Both sides have been told of the agreement by now, so a failed exchange is reported as a
    // cancelled trade.
    if (_items.Exchange(peer, given, trade.Gold, {trade.With.Offer}, 0))
        peer.Send(wire::Message(Complete));
    else
        peer.Send(wire::Message(CancelTold, [](ByteWriter& w) { w.I32(YourBagIsFull); }));
}

} // namespace qel::testbed
