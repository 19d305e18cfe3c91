#include "session/combat/QuickSlots.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Color.h"
#include "base/Time.h"
#include "engine/widgets/RectTransform.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/SkillInfo.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "net/PacketIO.h"
#include "session/SessionContext.h"
#include "session/combat/CombatState.h"
#include "ui/hud/ActionBar.h"
#include "ui/hud/GameHud.h"
#include "ui/kit/IconAtlas.h"
#include "ui/kit/UiIcons.h"

namespace qel {
namespace {

constexpr size_t SkillFbSize = 14;
constexpr size_t ActionFbSize = 18;
/// How long the routine waits for the server to put the item back into the bag.
constexpr float SetTimeout = 2;
/// A skill whose icon cannot be found shows a flame in this colour.
constexpr Color NoIconSkill = Color::FromRgb(0xE07A55);

} // namespace

QuickSlots::QuickSlots(SessionContext& session, CombatState& combat) : _session(session), _combat(combat)
{
    session.Messages.On(NetConstants::GctrlReqSkillQFb, this, &QuickSlots::OnSkillQuickFb);
    session.Messages.On(NetConstants::GctrlReqActionQFb, this, &QuickSlots::OnActionQuickFb);
}

void QuickSlots::Send(int32_t type, const Bytes& body) const
{
    if (FieldClient* field = _session.Field())
        field->SendRaw(PacketIO::WithHeader(type, body));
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
    GameHud* hud = _combat.Hud();
    if (!hud)
        return;
    ActionBar& bar = hud->Actions();
    for (int slot = 0; slot < ActionBar::SkillSlots; ++slot) {
        const SkillInfo* skill = _combat.SkillInSlot(slot);
        if (!skill)
            bar.SetSkillSlot(slot, std::nullopt, Color::White, false);
        else if (SpritePtr sprite = IconAtlas::ForSkill(skill))
            bar.SetSkillSlotSprite(slot, std::move(sprite), false);
        else
            bar.SetSkillSlot(slot, UiIcon::Flame, NoIconSkill, false);
    }
    const auto& quick = _session.State.ActionQuick;
    for (int slot = 0; slot < ActionBar::ItemSlots; ++slot) {
        const uint32_t id =
            static_cast<size_t>(slot) < quick.size() ? quick[static_cast<size_t>(slot)] : PlayerState::EmptySlot;
        const ItemInfo* item = id == PlayerState::EmptySlot ? nullptr : GameData::FindItem(id & 0xFFFF, id >> 16);
        // An item without an icon leaves the slot empty, whatever the slot holds.
        if (SpritePtr sprite = item ? IconAtlas::ForItem(item) : nullptr)
            bar.SetItemSlotSprite(slot, std::move(sprite), _session.State.CountOf(id));
        else
            bar.SetItemSlot(slot, std::nullopt, Color::White, 0);
    }
}

void QuickSlots::SetSkillQuick(int32_t slot, const LearnedSkill* skill)
{
    const auto& quick = _session.State.SkillQuick;
    if (slot < 0 || static_cast<size_t>(slot) >= quick.size() || !skill || !skill->Info)
        return;
    const uint32_t id = skill->Info->Id();
    const uint16_t at = static_cast<uint16_t>(slot);
    if (quick[static_cast<size_t>(slot)] == id)
        Send(NetConstants::GctrlReqSkillQReset, ByteWriter().U16(at).Take());
    else
        Send(NetConstants::GctrlReqSkillQSet, ByteWriter().U16(at).U32(id).Take());
}

void QuickSlots::OnSkillQuickFb(ByteSpan message)
{
    if (message.size() < SkillFbSize)
        return;
    const ByteReader r(message);
    const uint16_t slot = r.U16At(8);
    auto& quick = _session.State.SkillQuick;
    if (slot >= quick.size())
        return;
    quick[slot] = r.U32At(10);
    _session.State.HasQuickSlots = true;
    RefreshSkillBar();
    _session.RefreshMenu();
}

void QuickSlots::OnActionQuickFb(ByteSpan message)
{
    if (message.size() < ActionFbSize)
        return;
    const ByteReader r(message);
    const uint16_t slot = r.U16At(8);
    auto& quick = _session.State.ActionQuick;
    if (slot >= quick.size())
        return;
    quick[slot] = r.U16At(10) != 0 ? r.U32At(14) : PlayerState::EmptySlot;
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
    const uint32_t previous = quick[static_cast<size_t>(slot)];
    _session.State.HasQuickSlots = true;
    quick[static_cast<size_t>(slot)] = item->Id;
    RefreshSkillBar();
    _session.RefreshMenu();
    _queue.Push({.Slot = slot, .ItemId = item->Id, .Previous = previous});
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
    Send(NetConstants::GctrlReqActionQReset, ByteWriter().U16(static_cast<uint16_t>(slot)).Take());
}

Task<> QuickSlots::DrainActionQuickQueue()
{
    while (!_queue.Empty())
        co_await SendActionQuickSet(_queue.Pop());
    _draining = false;
}

Task<> QuickSlots::SendActionQuickSet(ActionQuickQueue::Change change)
{
    if (const auto cell = Bag::FreeBagCell(_session.State); cell && _session.Field()) {
        // Whatever the cursor holds goes back into the bag first.
        Send(NetConstants::GctrlReqHoldToInven,
             ByteWriter().U16(static_cast<uint16_t>(cell->X)).U16(static_cast<uint16_t>(cell->Y)).U32(0).Take());
        co_await NextFrame();
        co_await NextFrame();
    }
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
        if (quick[static_cast<size_t>(change.Slot)] == change.ItemId)
            quick[static_cast<size_t>(change.Slot)] = change.Previous;
        RefreshSkillBar();
        co_return;
    }
    Send(NetConstants::GctrlReqInvenToHold,
         ByteWriter().U16(static_cast<uint16_t>(found->X)).U16(static_cast<uint16_t>(found->Y)).Take());
    for (int i = 0; i < 3; ++i)
        co_await NextFrame();
    Send(NetConstants::GctrlReqActionQSet, ByteWriter().U16(static_cast<uint16_t>(change.Slot)).U16(1).Take());
    const float deadline = Time::Real() + SetTimeout;
    while (Time::Real() < deadline && !InBag(change.ItemId))
        co_await NextFrame();
    co_await NextFrame();
}

} // namespace qel
