#include "session/items/ItemUse.h"

#include "base/ByteWriter.h"
#include "base/Time.h"
#include "combat/PkLogic.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/MapInfo.h"
#include "model/InvItem.h"
#include "model/WornTable.h"
#include "net/NetConstants.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/items/Equipping.h"
#include "session/items/GroundLootTable.h"
#include "session/items/ItemCards.h"
#include "session/items/PinLock.h"
#include "session/items/PrivateShop.h"
#include "session/social/MiniGames.h"
#include "session/social/Pets.h"
#include "ui/hud/ChatDock.h"
#include "ui/hud/GameHud.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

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

bool ItemUse::DrugNeeded(const ItemInfo& info) const
{
    const PlayerState& s = _session.State;
    const bool hp = NotFull(s.HpNow, s.HpMax), mp = NotFull(s.MpNow, s.MpMax), sp = NotFull(s.SpNow, s.SpMax);
    // No status ailment is tracked yet, so a cure counts as needed; the server has the last word.
    const bool ailing = true;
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

float ItemUse::ItemCooldownLeft(const ItemInfo* info) const
{
    if (!info)
        return 0;
    float end = 0;
    if (const auto byId = CoolById.find(info->Id()); byId != CoolById.end())
        end = std::max(end, byId->second.End);
    if (const auto byType = CoolByType.find(info->ItemType); byType != CoolByType.end())
        end = std::max(end, byType->second.End);
    return std::max(0.0f, end - Time::Game());
}

std::optional<std::string> ItemUse::PotionBlocked(const ItemInfo& info) const
{
    if (info.Drug == 0)
        return std::nullopt;
    if (_session.State.Dueling && DuelRecoverMax != NoDuelLimit && DuelRecoverUsed >= DuelRecoverMax)
        return "You can't recover any more in this duel.";
    if (ProhibitPotion && IsPotion(info.Drug))
        return "You can't use potions right now.";
    if (PkLogic::BlocksDrug(_session.State.Bright))
        return "Your PK level is too high to use recovery items.";
    const MapInfo* map = GameData::FindMap(_session.Map.Mid, _session.Map.Sid);
    if (RestoresHp(info.Drug) && map && map->BlockHpPotion)
        return "HP potions can't be used on this map.";
    return std::nullopt;
}

bool ItemUse::MayUseNow(const ItemInfo& info)
{
    if (_session.Dead) {
        _session.Say("You can't use items while fallen.");
        return false;
    }
    if (_session.Pins().PinLocked(PinLock::BagLock))
        return false;
    if (const float left = ItemCooldownLeft(&info); left > 0) {
        _session.Say(fmt::format("{} is cooling down ({:.1f}s).", info.Name(), left));
        return false;
    }
    if (info.ItemType == ItemTypeDrug) {
        if (const auto blocked = PotionBlocked(info)) {
            _session.Say(*blocked);
            return false;
        }
    }
    return true;
}

void ItemUse::SendAtCell(int32_t type, const InvItem& item, bool withLevel) const
{
    ByteWriter body;
    body.U16(static_cast<uint16_t>(item.X)).U16(static_cast<uint16_t>(item.Y));
    if (withLevel)
        body.U16(static_cast<uint16_t>(std::clamp(_session.State.Level, 0, 0xFFFF)));
    _session.SendField(type, body.Data());
}

void ItemUse::UseItem(const std::shared_ptr<InvItem>& item)
{
    if (!item)
        return;
    const ItemInfo* info = item->Info();
    if (!IsUsable(info)) {
        _session.Say("That item can't be used from here.");
        return;
    }
    if (!MayUseNow(*info))
        return;
    if (info->ItemType == ItemTypeDrug && !DrugNeeded(*info)) {
        _session.Say(DrugFullMessage(*info));
        return;
    }
    if (info->ItemType == ItemTypeQuestionBox && !_session.Loot().QBoxEnabled) {
        _session.Say(GroundLootTable::QBoxLockedNotice);
        return;
    }
    // The cards come first: a lock card is used through its lock, a tool card through its tool, a pet item through
    // the pet.
    if (_session.Cards().UseCard(item))
        return;
    switch (info->ItemType) {
    case ItemTypeLoudspeaker:
        if (_session.Menu)
            _session.Menu->Close();
        if (GameHud* hud = _session.Hud.Get())
            hud->Chat().OpenChatOn(LoudspeakerChannel, nullptr);
        return;
    case ItemTypeVehicle:
        // Mounting a worn vehicle belongs to the ride; a vehicle in the bag is worn first.
        if (!_session.Worn.Occupied(static_cast<int>(WornSlot::Vehicle)))
            _session.Equip().EquipItem(item, -1);
        return;
    case ItemTypeBox:
        return SendAtCell(NetConstants::GctrlInvenBoxOpen, *item, true);
    case ItemTypeRandomItem:
        return SendAtCell(NetConstants::GctrlInvenRandomBoxOpen, *item, true);
    case ItemTypePremiumSet:
        return SendAtCell(NetConstants::GctrlInvenPremiumSet, *item, true);
    case ItemTypePetCard:
        return _session.Pet().UsePetCard(*item);
    case ItemTypePrivateMarket:
        _session.MyShop().StartMyShop(item);
        return;
        return;
    default:
        return SendAtCell(NetConstants::GctrlReqInvenDrug, *item, false);
    }
}

void ItemUse::OnItemSlotPressed(int slot)
{
    const PlayerState& state = _session.State;
    if (slot < 0 || slot >= PlayerState::ActionQuickSlots)
        return;
    if (_session.Menu && _session.Menu->IsOpen())
        _session.Menu->Close();
    const uint32_t id = state.ActionQuick[static_cast<size_t>(slot)];
    if (id == PlayerState::EmptySlot) {
        _session.Say("Empty quick slot. Open Inventory → item → Quick slot.");
        return;
    }
    const auto found = std::ranges::find_if(state.Inventory, [id](const auto& item) { return item->Id == id; });
    if (found == state.Inventory.end()) {
        _session.Say("None left in your bag.");
        return;
    }
    const std::shared_ptr<InvItem> item = *found;
    const ItemInfo* info = item->Info();
    if (!info)
        return;
    if (info->ItemType != ItemTypeDrug) {
        UseItem(item);
        return;
    }
    // A potion from a quick slot goes out even when it would do nothing.
    if (MayUseNow(*info))
        SendAtCell(NetConstants::GctrlReqInvenDrug, *item, false);
}

void ItemUse::BindHud()
{
    GameHud* hud = _session.Hud.Get();
    if (!hud || _boundHud.Get() == hud)
        return;
    _boundHud = hud;
    hud->ItemSlotPressed.Connect(*this, [this](int slot) { OnItemSlotPressed(slot); });
}

} // namespace qel
