/*
 * Turns a menu choice on a bag item into requests to ItemMoves. Both actions refuse outside the
 * field or under the bag lock, check the item, then look it up again by cell and id, because the
 * bag may have changed since the choice. A split is finished within one call; a drop passes
 * through a prompt and then a coroutine. That coroutine takes the item into the hand, puts it on
 * the ground and watches the loot table for it, and a drop that doesn't show up in time goes back
 * to the bag.
 */
#include "session/items/SplitDrop.h"

#include "engine/scene/SceneObject.h"
#include "gamedata/ItemInfo.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "model/TradeRights.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/core/MovementSync.h"
#include "session/items/BagSync.h"
#include "session/items/GroundLootTable.h"
#include "session/items/ItemMoves.h"
#include "session/items/PinLock.h"
#include "session/social/Pets.h"
#include "world/Ground.h"

#include <algorithm>

namespace qel {
namespace {

// Disguise has two values that mean no costume: 0 and this one.
constexpr uint32_t NoCostume = 0xFFFFFFFF;

} // namespace

SplitDrop::SplitDrop(SessionContext& session) : _session(session) {}

bool SplitDrop::CanSplitInventory(const InvItem* item)
{
    const ItemInfo* info = item ? item->Info() : nullptr;
    return info && info->Instance && item->Count > 1;
}

std::shared_ptr<InvItem> SplitDrop::Refind(int32_t x, int32_t y, uint32_t itemId) const
{
    return Bag::Refind(_session.State, {x, y}, itemId);
}

void SplitDrop::SplitInventory(const std::shared_ptr<InvItem>& item, int32_t amount)
{
    if (!item || !_session.Field() || _session.Get<PinLock>().PinLocked(PinLock::BagLock))
        return;
    if (!CanSplitInventory(item.get())) {
        _session.Say("That stack can't be split.");
        return;
    }
    if (item->Disguise != 0 && item->Disguise != NoCostume) {
        _session.Say("Can't split an item with a costume bound.");
        return;
    }
    // The check above guarantees a count of at least 2, so the upper bound never falls below 1,
    // which std::clamp requires. With a count of 5, 9 becomes 4 and 0 becomes 1.
    amount = std::clamp(amount, 1, item->Count - 1);
    if (!Bag::FreeBagCell(_session.State)) {
        _session.Say("Bag full — free one cell to split.");
        return;
    }
    // The split goes by cell: when that cell no longer holds this item, whatever lies there now must not be
    // split in its place.
    const std::shared_ptr<InvItem> now = Refind(item->X, item->Y, item->Id);
    // The amount was clamped to the count of the item passed in. If 4 of 5 were asked for and the
    // cell now holds 3, the split is refused, not clamped again.
    if (!now || !CanSplitInventory(now.get()) || amount >= now->Count) {
        _session.Say("That stack can't be split.");
        return;
    }
    // Comes before the request, so that it is already in force when the new stack arrives as an
    // insert.
    _session.Get<BagSync>().SilenceNextInsert();
    _session.Get<ItemMoves>().InvenSplit({now->X, now->Y}, static_cast<uint16_t>(amount));
}

bool SplitDrop::CanDrop(const InvItem* item) const
{
    return item && item->Info() && TradeRights::Of(item).Drop && !_session.Get<Pets>().IsMyPetCard(*item);
}

void SplitDrop::DropItem(const std::shared_ptr<InvItem>& item)
{
    if (!item || !_session.Field() || !_session.Actors.Avatar.Get() ||
        _session.Get<PinLock>().PinLocked(PinLock::BagLock))
        return;
    if (!CanDrop(item.get())) {
        _session.Say("That can't be dropped.");
        return;
    }
    // The prompt holds the cell and the id; the bag may change while it is open.
    const int32_t x = item->X, y = item->Y;
    const uint32_t id = item->Id;
    _session.Ask().ShowConfirm("Drop item", "Drop " + item->DisplayName() + " on the ground?",
                               [this, x, y, id](bool yes) {
                                   // The player may have left the field or lost the avatar while
                                   // the prompt was open.
                                   if (!yes || !_session.Field() || !_session.Actors.Avatar.Get())
                                       return;
                                   const std::shared_ptr<InvItem> now = Refind(x, y, id);
                                   if (!now || !CanDrop(now.get())) {
                                       _session.Say("That can't be dropped.");
                                       return;
                                   }
                                   _session.StartTask(DropItemCo(x, y, id));
                               });
}

Task<> SplitDrop::DropItemCo(int32_t x, int32_t y, uint32_t itemId)
{
    ItemMoves& moves = _session.Get<ItemMoves>();
    moves.InvenToHold({x, y});
    co_await NextFrame();
    co_await NextFrame();
    // Looked up after the two frames, not before: a pointer taken earlier might no longer be
    // valid.
    SceneObject* avatar = _session.Actors.Avatar.Get();
    if (!_session.Field() || !avatar)
        co_return;
    const MovementSync& movement = _session.Get<MovementSync>();
    const Vec3 at = movement.ServerPosKnown() ? movement.ServerPos() : avatar->Position();
    moves.HoldToField(Ground::Snap(at));
    // Only a new drop of this very item counts: another drop nearby says nothing about the one in the hand.
    const GroundLootTable& loot = _session.Get<GroundLootTable>();
    // Taken as the mark that separates earlier drops of the same id from the one awaited here.
    const uint64_t before = loot.DropSerial();
    if (co_await WaitUntil([&loot, itemId, before] { return loot.DroppedSince(itemId, before); }, DropWaitSeconds))
        co_return;
    // An empty hand leaves nothing to put back.
    if (!moves.HoldActive() || !_session.Field())
        co_return;
    co_await moves.ReturnHoldCo();
    if (!moves.HoldActive())
        _session.Say("Drop failed — item returned to your bag. Try again on open ground.");
}

} // namespace qel
