/*
 * Decides whether a bag item may be used now and turns an accepted use into a request or a call to
 * the part of the session that handles it. The menu path runs from the kind check through the
 * shared refusals and the full-gauge test to the cards, and then to a switch on the item kind. The
 * quick-slot path looks an item up by id, runs the same refusals and joins the menu path for
 * everything but potions. Nothing here changes the bag or the gauges directly.
 */
#include "session/items/ItemUse.h"

#include "combat/PkLogic.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/MapInfo.h"
#include "model/InvItem.h"
#include "model/WornTable.h"
#include "session/ChatPort.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/combat/CombatState.h"
#include "session/items/Equipping.h"
#include "session/items/GroundLootTable.h"
#include "session/items/ItemCards.h"
#include "session/items/ItemUseMessages.h"
#include "session/items/PinLock.h"
#include "session/items/PrivateShop.h"
#include "session/social/MiniGames.h"
#include "session/social/Pets.h"
#include "session/social/Vehicle.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

// With a known maximum of 500, 499 counts as not full and 500 as full; a maximum of 0 always
// counts as not full.
bool NotFull(int64_t now, int64_t max)
{
    // Before the server reported the maximum nobody knows; the use is let through.
    return max <= 0 || now < max;
}

bool RestoresHp(uint32_t drug)
{
    return drug == ItemUse::DrugHp || drug == ItemUse::DrugHpMp || drug == ItemUse::DrugHpMpSp ||
           drug == ItemUse::DrugHpCure || drug == ItemUse::DrugHpMpSpCure;
}

bool IsPotion(uint32_t drug)
{
    // The range covers kinds 1 to 7; 12, 13 and 15 lie outside it and are named one by one, so a
    // kind such as 8 is no potion here.
    return (drug >= ItemUse::DrugHp && drug <= ItemUse::DrugCure) || drug == ItemUse::DrugHpCure ||
           drug == ItemUse::DrugHpMpSpCure || drug == ItemUse::DrugCp;
}

} // namespace

ItemUse::ItemUse(SessionContext& session) : _session(session) {}

bool ItemUse::IsUsable(const ItemInfo* info)
{
    if (!info)
        return false;
    switch (info->ItemType) {
    case ItemTypeDrug:
    case ItemTypeBox:
    case ItemTypeLoudspeaker:
    case ItemTypePremiumSet:
    case ItemTypePrivateMarket:
    case ItemTypeRandomItem:
    case ItemTypePetCard:
    case Pets::ItemTypeFood:
    case Pets::ItemTypeRename:
    case Pets::ItemTypeSkillBook:
    case Pets::ItemTypeRevive:
    case Pets::ItemTypeSkinPack:
    case Pets::ItemTypeDualSkill:
    case ItemTypeVehicle:
    case PinLock::CardCreate:
    case PinLock::CardReset:
    case PinLock::CardChange:
    case PinLock::CardRecover:
        return true;
    default:
        return ItemCards::IsCard(info);
    }
}

// A mixed item is needed as soon as one of its parts would help: with HP full and MP at 20 of 100,
// DrugHpMp still passes. Kinds without a case, DrugCp among them, always count as needed.
bool ItemUse::DrugNeeded(const ItemInfo& info) const
{
    const PlayerState& s = _session.State;
    const bool hp = NotFull(s.HpNow, s.HpMax), mp = NotFull(s.MpNow, s.MpMax), sp = NotFull(s.SpNow, s.SpMax);
    const bool ailing = Ailing();
    switch (info.Drug) {
    case DrugHp:
        return hp;
    case DrugMp:
        return mp;
    case DrugSp:
        return sp;
    case DrugHpMp:
        return hp || mp;
    case DrugMpSp:
        return mp || sp;
    case DrugHpMpSp:
        return hp || mp || sp;
    case DrugCure:
        return ailing;
    case DrugHpCure:
        return hp || ailing;
    case DrugHpMpSpCure:
        return hp || mp || sp || ailing;
    default:
        return true;
    }
}

// Makes sense only after DrugNeeded returned false, as it checks no gauge itself. A mixed item
// gets one line for all its parts: DrugMpSp reports MP, and every mix with HP in it reports HP.
std::string_view ItemUse::DrugFullMessage(const ItemInfo& info)
{
    switch (info.Drug) {
    case DrugMp:
    case DrugMpSp:
        return "MP is already full.";
    case DrugSp:
        return "SP is already full.";
    case DrugCure:
        return "Nothing to cure.";
    default:
        return "HP is already full.";
    }
}

bool ItemUse::Ailing() const
{
    const auto& blows = _session.Get<CombatState>().Status.Blows;
    return std::ranges::any_of(blows, [](const auto& blow) { return blow.Kind >= 1; });
}

float ItemUse::ItemCooldownLeft(const ItemInfo* info) const
{
    if (!info)
        return 0;
    // The server's cool-down notices fill both tables; a rebirth empties them.
    const CombatState& combat = _session.Get<CombatState>();
    // One reading of the clock serves both tables, so the two remainders are comparable; 2.5 s by
    // id and 4 s by kind give 4.
    const float now = CombatState::Now();
    return std::max(combat.ItemCoolById.Left(info->Id(), now), combat.ItemCoolByType.Left(info->ItemType, now));
}

std::optional<std::string> ItemUse::PotionBlocked(const ItemInfo& info) const
{
    // An item with no recovery kind skips every rule below. The first rule that matches supplies
    // the reason.
    if (info.Drug == 0)
        return std::nullopt;
    // With a limit of 3, the use is refused once 3 are counted. This only reads the count and
    // doesn't raise it.
    if (_session.State.Dueling && DuelRecoverMax != NoDuelLimit && DuelRecoverUsed >= DuelRecoverMax)
        return "You can't recover any more in this duel.";
    if (_session.Get<CombatState>().Status.ProhibitPotion && IsPotion(info.Drug))
        return "You can't use potions right now.";
    // Unlike the potion ban above, this applies to any nonzero recovery kind, not just those
    // IsPotion accepts.
    if (PkLogic::BlocksDrug(_session.State.Bright))
        return "Your PK level is too high to use recovery items.";
    // The ban covers only kinds that restore HP, mixed ones included; a pure MP or SP item passes,
    // and so does everything when the map has no definition.
    const MapInfo* map = GameData::FindMap(_session.Map.Mid, _session.Map.Sid);
    if (RestoresHp(info.Drug) && map && map->BlockHpPotion)
        return "HP potions can't be used on this map.";
    return std::nullopt;
}

std::optional<std::string> ItemUse::Refusal(const ItemInfo& info) const
{
    if (_session.Dead)
        return "You can't use items while fallen.";
    if (const float left = ItemCooldownLeft(&info); left > 0)
        return fmt::format("{} is cooling down ({:.1f}s).", info.Name(), left);
    if (info.ItemType == ItemTypeDrug)
        return PotionBlocked(info);
    return std::nullopt;
}

bool ItemUse::MayUseNow(const ItemInfo& info)
{
    // Refusal makes this test too, but only after the PIN lock; asking here first keeps a fallen
    // character from reaching the lock.
    if (_session.Dead) {
        _session.Say("You can't use items while fallen.");
        return false;
    }
    if (_session.Get<PinLock>().PinLocked(PinLock::BagLock))
        return false;
    if (const auto refused = Refusal(info)) {
        _session.Say(*refused);
        return false;
    }
    return true;
}

namespace {

template <class M>
M AtCell(const InvItem& item)
{
    return M{.X = static_cast<uint16_t>(item.X), .Y = static_cast<uint16_t>(item.Y)};
}

template <class M>
M AtCellWithLevel(const InvItem& item, int32_t level)
{
    // The level is clamped before it is narrowed to 16 bits: 70000 goes out as 65535 instead of
    // wrapping to 4464, and a negative level as 0.
    return M{.X = static_cast<uint16_t>(item.X),
             .Y = static_cast<uint16_t>(item.Y),
             .Level = static_cast<uint16_t>(std::clamp(level, 0, 0xFFFF))};
}

} // namespace

void ItemUse::UseItem(const std::shared_ptr<InvItem>& item)
{
    if (!item)
        return;
    const ItemInfo* info = item->Info();
    if (!IsUsable(info)) {
        _session.Say("That item can't be used from here.");
        return;
    }
    // Runs before the full-gauge test, so a cool-down or a potion rule is reported ahead of a full
    // gauge.
    if (!MayUseNow(*info))
        return;
    if (info->ItemType == ItemTypeDrug && !DrugNeeded(*info)) {
        _session.Say(DrugFullMessage(*info));
        return;
    }
    if (info->ItemType == ItemTypeQuestionBox && !_session.Get<GroundLootTable>().QBoxEnabled) {
        _session.Say(GroundLootTable::QBoxLockedNotice);
        return;
    }
    // The cards come first: a lock card is used through its lock, a tool card through its tool, a pet item through
    // the pet.
    if (_session.Get<ItemCards>().UseCard(item))
        return;
    switch (info->ItemType) {
    case ItemTypeLoudspeaker:
        // The loudspeaker sends no request from here; it only opens the chat on its channel, with
        // the menu closed first.
        if (_session.Menu)
            _session.Menu->Close();
        _session.ChatBox().OpenChatOn(LoudspeakerChannel);
        return;
    case ItemTypeVehicle:
        // With a vehicle worn the item mounts or dismounts it; a vehicle in the bag is worn first.
        if (_session.Worn.Occupied(static_cast<int>(WornSlot::Vehicle)))
            _session.Get<Vehicle>().ToggleVehicle();
        else
            _session.Get<Equipping>().EquipItem(item, -1);
        return;
    case ItemTypeBox:
        _session.Send(AtCellWithLevel<BoxOpenMsg>(*item, _session.State.Level));
        return;
    case ItemTypeRandomItem:
        _session.Send(AtCellWithLevel<RandomBoxOpenMsg>(*item, _session.State.Level));
        return;
    case ItemTypePremiumSet:
        _session.Send(AtCellWithLevel<PremiumSetMsg>(*item, _session.State.Level));
        return;
    case ItemTypePetCard:
        _session.Get<Pets>().UsePetCard(*item);
        return;
    case ItemTypePrivateMarket:
        _session.Get<PrivateShop>().StartMyShop(item);
        return;
    default:
        // Potions end up here, as does any other usable kind that UseCard left alone and that has
        // no case above.
        _session.Send(AtCell<UseDrugMsg>(*item));
        return;
    }
}

void ItemUse::OnItemSlotPressed(int slot)
{
    const PlayerState& state = _session.State;
    if (slot < 0 || slot >= PlayerState::ActionQuickSlots)
        return;
    // The menu closes before the slot is looked at, so even an empty slot closes it.
    if (_session.Menu && _session.Menu->IsOpen())
        _session.Menu->Close();
    const uint32_t id = state.ActionQuick[static_cast<size_t>(slot)];
    if (id == PlayerState::EmptySlot) {
        _session.Say("Empty quick slot. Open Inventory → item → Quick slot.");
        return;
    }
    // The slot holds an item id, not a cell, so it stays valid when the item moves; of several
    // stacks with that id, the first in the list is used.
    const auto found = std::ranges::find_if(state.Inventory, [id](const auto& item) { return item->Id == id; });
    if (found == state.Inventory.end()) {
        _session.Say("None left in your bag.");
        return;
    }
    // A copy: what the use starts may change the bag, and with it the list the iterator points into.
    const std::shared_ptr<InvItem> item = *found; // NOLINT(performance-unnecessary-copy-initialization)
    const ItemInfo* info = item->Info();
    // An item without a definition is dropped silently, while a refusal has MayUseNow speak.
    if (!info || !MayUseNow(*info))
        return;
    // Other kinds take the full menu path, which repeats the MayUseNow checks and adds the kind
    // test and the dispatch.
    if (info->ItemType != ItemTypeDrug) {
        UseItem(item);
        return;
    }
    // A potion from a quick slot goes out even when it would do nothing.
    _session.Send(AtCell<UseDrugMsg>(*item));
}

} // namespace qel
