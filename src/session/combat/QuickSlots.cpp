/*
 * Changes the skill and action quick slots and brings them in line with the server's answers. An
 * action slot change is queued, and a single drain task works through the queue, because each
 * change needs the one held cursor for several frames. _draining guards that there is only one
 * such task. The answers overwrite whatever the slot shows locally, and each change of a row marks
 * the views that draw it.
 */
#include "session/combat/QuickSlots.h"

#include "base/Time.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/SkillInfo.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/combat/QuickSlotsMessages.h"

namespace qel {
namespace {

/// How long the routine waits for the server to put the item back into the bag.
constexpr float SetTimeout = 2;

} // namespace

QuickSlots::QuickSlots(SessionContext& session, CombatState& combat) : _session(session), _combat(combat)
{
    session.Messages.On(this, &QuickSlots::OnSkillQuickFb);
    session.Messages.On(this, &QuickSlots::OnActionQuickFb);
}

bool QuickSlots::InBag(uint32_t itemId) const
{
    for (const auto& item : _session.State.Inventory)
        if (item && item->Id == itemId)
            return true;
    return false;
}

void QuickSlots::RefreshSkillBar()
{
    _session.Mark(View::SkillSlots);
    // The Inventory tab shows the item slots too.
    _session.Mark(View::MenuInventory);
}

void QuickSlots::SetSkillQuick(int32_t slot, const LearnedSkill* skill)
{
    const auto& quick = _session.State.SkillQuick;
    if (slot < 0 || static_cast<size_t>(slot) >= quick.size() || !skill || !skill->Info)
        return;
    const uint32_t id = skill->Info->Id();
    const uint16_t at = static_cast<uint16_t>(slot);
    // Choosing the skill a slot already holds works as a toggle and empties it. The row itself
    // waits for OnSkillQuickFb.
    if (quick[static_cast<size_t>(slot)] == id)
        _session.Send(ReqSkillQResetMsg{.Slot = at});
    else
        _session.Send(ReqSkillQSetMsg{.Slot = at, .SkillId = id});
}

void QuickSlots::OnSkillQuickFb(const ReqSkillQFbMsg& msg)
{
    const uint16_t slot = msg.Slot;
    auto& quick = _session.State.SkillQuick;
    if (slot >= quick.size())
        return;
    quick[slot] = msg.SkillId;
    _session.State.HasQuickSlots = true;
    RefreshSkillBar();
    _session.RefreshMenu();
}

void QuickSlots::OnActionQuickFb(const ReqActionQFbMsg& msg)
{
    const uint16_t slot = msg.Slot;
    auto& quick = _session.State.ActionQuick;
    if (slot >= quick.size())
        return;
    // A zero flag empties the slot whatever id came with it.
    quick[slot] = msg.Filled != 0 ? msg.ItemId : PlayerState::EmptySlot;
    _session.State.HasQuickSlots = true;
    RefreshSkillBar();
    _session.RefreshMenu();
}

void QuickSlots::SetActionQuick(int32_t slot, const InvItem* item)
{
    auto& quick = _session.State.ActionQuick;
    if (slot < 0 || static_cast<size_t>(slot) >= quick.size() || !item)
        return;
    const ItemInfo* info = GameData::FindItem(item->Id & 0xFFFF, item->Id >> 16);
    if (!info)
        return;
    if (!ActionQuickQueue::CanActionQuick(info)) {
        _session.Say("That item can't go on a quick slot.");
        return;
    }
    // Read before the slot is overwritten, since SendActionQuickSet needs it to undo the change.
    const uint32_t previous = quick[static_cast<size_t>(slot)];
    _session.State.HasQuickSlots = true;
    quick[static_cast<size_t>(slot)] = item->Id;
    RefreshSkillBar();
    _session.RefreshMenu();
    _queue.Push({.Slot = slot, .ItemId = item->Id, .Previous = previous});
    // A change made while the task runs only joins the queue; the running loop picks it up.
    if (!_draining) {
        _draining = true;
        _session.StartTask(DrainActionQuickQueue());
    }
}

void QuickSlots::ClearActionQuick(int32_t slot)
{
    auto& quick = _session.State.ActionQuick;
    if (slot < 0 || static_cast<size_t>(slot) >= quick.size())
        return;
    quick[static_cast<size_t>(slot)] = PlayerState::EmptySlot;
    RefreshSkillBar();
    // A set still waiting for this slot would fill it again.
    _queue.RemoveSlot(slot);
    _session.Send(ReqActionQResetMsg{.Slot = static_cast<uint16_t>(slot)});
}

// The queue is tested again after each change, so additions made during the waits are sent too.
// Nothing is awaited between the last test and clearing the flag, so no change is left behind
// without a task.
Task<> QuickSlots::DrainActionQuickQueue()
{
    while (!_queue.Empty())
        co_await SendActionQuickSet(_queue.Pop());
    _draining = false;
}

Task<> QuickSlots::SendActionQuickSet(ActionQuickQueue::Change change)
{
    // Without a free cell or a field connection this step is skipped and the search goes on.
    if (const auto cell = Bag::FreeBagCell(_session.State); cell && _session.Field()) {
        // Whatever the cursor holds goes back into the bag first.
        _session.Send(ReqHoldToInvenMsg{.X = static_cast<uint16_t>(cell->X), .Y = static_cast<uint16_t>(cell->Y)});
        co_await NextFrame();
        co_await NextFrame();
    }
    // Searched by id only after the waits, because the bag may have changed in those frames.
    const InvItem* found = nullptr;
    for (const auto& item : _session.State.Inventory)
        if (item && item->Id == change.ItemId) {
            found = item.get();
            break;
        }
    if (!found) {
        _session.Say("Couldn't find that item in your bag.");
        // The server was never asked: the slot shows what it held before.
        auto& quick = _session.State.ActionQuick;
        // Undone only while the slot still shows this change; a later set or clear of the same
        // slot stands.
        if (quick[static_cast<size_t>(change.Slot)] == change.ItemId)
            quick[static_cast<size_t>(change.Slot)] = change.Previous;
        RefreshSkillBar();
        co_return;
    }
    // The item is lifted by its bag cell. The set message further down names only the slot and
    // acts on what the cursor holds, so this request has to go out first, with three frames
    // between them.
    _session.Send(ReqInvenToHoldMsg{.X = static_cast<uint16_t>(found->X), .Y = static_cast<uint16_t>(found->Y)});
    for (int i = 0; i < 3; ++i)
        co_await NextFrame();
    _session.Send(ReqActionQSetMsg{.Slot = static_cast<uint16_t>(change.Slot)});
    // Waits until the bag holds the item id again, so that the next change does not start in the
    // middle of this one. The deadline keeps a missing answer from blocking the queue.
    const float deadline = Time::Real() + SetTimeout;
    while (Time::Real() < deadline && !InBag(change.ItemId))
        co_await NextFrame();
    co_await NextFrame();
}

} // namespace qel
