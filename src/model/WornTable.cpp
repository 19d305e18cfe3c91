/*
 * Keeps the worn items by slot number and answers where an item may go, which weapon set counts
 * and why a character may not wear something. Set and SetCount change the entries; lookups go
 * through At, which turns a bad slot number into null. UseArmSub steers the ammunition slot, the
 * weapon consulted and the active slots, so the same item can get another answer after a switch.
 * WearRefusal looks only at the item and the player, not at the table or at slots.
 */
#include "model/WornTable.h"

#include "gamedata/GameData.h"
#include "model/PlayerState.h"

#include <fmt/format.h>

namespace qel {
namespace {

constexpr std::array<std::string_view, WornTable::SlotCount> Labels = {
    "Head", "Armor", "Pants",   "Gloves", "Boots",   "Weapon", "Ammo",   "Necklace", "Bracelet", "Ring R", "Ring L",
    "",     "",      "Vehicle", "Belt",   "Earring", "Acc. R", "Acc. L", "Decor",    "Wings",    "",
};

/// Suits that have one slot of their own.
struct SuitSlot {
    uint32_t Suit;
    WornSlot Slot;
};
// Rings and accessories are left out because each has two slots, which SlotFor handles before it
// searches here.
constexpr std::array<SuitSlot, 13> SingleSlots = {{
    {0, WornSlot::Head},
    {1, WornSlot::Armor},
    {2, WornSlot::Pants},
    {3, WornSlot::Gloves},
    {4, WornSlot::Boots},
    {5, WornSlot::Weapon},
    {6, WornSlot::Necklace},
    {7, WornSlot::Bracelet},
    {11, WornSlot::Vehicle},
    {19, WornSlot::Belt},
    {20, WornSlot::Earring},
    {22, WornSlot::Decor},
    {23, WornSlot::Wings},
}};
constexpr uint32_t SuitRing = 8;
constexpr uint32_t SuitAccessory = 21;
constexpr uint32_t SuitWeapon = 5;
// The count takes two bytes from here, low byte first, so a record needs at least 34 bytes.
constexpr int32_t CountOffset = 32;

constexpr int Index(WornSlot slot)
{
    return static_cast<int>(slot);
}

bool TakesAmmo(uint32_t attack)
{
    return attack == 4 || attack == 7 || attack == 9 || attack == 10 || attack == 11;
}

} // namespace

std::string_view WornTable::Label(int slot)
{
    return slot >= 0 && slot < SlotCount ? Labels[static_cast<size_t>(slot)] : std::string_view();
}

void WornTable::Set(int slot, uint32_t id, uint32_t disguise, uint8_t grade, std::optional<Bytes> record)
{
    if (slot < 0 || slot >= SlotCount)
        return;
    auto& entry = _slots[static_cast<size_t>(slot)];
    // Storing replaces the whole entry, old record included. After an update without a record,
    // CountAt has nothing to read.
    if (id == Remove)
        entry.reset();
    else
        entry = WornItem{.Id = id, .Disguise = disguise, .Grade = grade, .Raw = std::move(record)};
}

const WornItem* WornTable::At(int slot) const
{
    if (slot < 0 || slot >= SlotCount)
        return nullptr;
    const std::optional<WornItem>& entry = _slots[static_cast<size_t>(slot)];
    // This points into the table itself, so a later Set on the same slot changes or ends what the
    // caller holds.
    return entry ? &*entry : nullptr;
}

const ItemInfo* WornTable::InfoAt(int slot) const
{
    const WornItem* item = At(slot);
    return item ? GameData::FindItem(item->Id & 0xFFFF, item->Id >> 16) : nullptr;
}

bool WornTable::SetCount(int slot, uint16_t count)
{
    if (slot < 0 || slot >= SlotCount)
        return false;
    std::optional<WornItem>& entry = _slots[static_cast<size_t>(slot)];
    if (!entry)
        return false;
    WornItem& item = *entry;
    // SetCount and CountAt must keep the same conditions, or one would accept a slot that the
    // other refuses.
    if (item.Id == 0 || item.Id == Remove || !item.Raw || item.Raw->size() <= CountOffset + 1)
        return false;
    (*item.Raw)[CountOffset] = static_cast<uint8_t>(count);
    (*item.Raw)[CountOffset + 1] = static_cast<uint8_t>(count >> 8);
    return true;
}

std::optional<uint16_t> WornTable::CountAt(int slot) const
{
    const WornItem* item = At(slot);
    if (!item || item->Id == 0 || item->Id == Remove || !item->Raw || item->Raw->size() <= CountOffset + 1)
        return std::nullopt;
    // For a count of 300 the bytes are 44 and 1, read back as 44 | 256.
    return static_cast<uint16_t>((*item->Raw)[CountOffset] | (*item->Raw)[CountOffset + 1] << 8);
}

bool WornTable::ActiveWornSlot(int slot) const
{
    if (slot == Index(WornSlot::Weapon) || slot == Index(WornSlot::Ammo))
        return !UseArmSub;
    if (slot == Index(WornSlot::WeaponSub) || slot == Index(WornSlot::AmmoSub))
        return UseArmSub;
    // Slots outside the two weapon sets are active whichever set is in use.
    return true;
}

bool WornTable::IsAmmo(const ItemInfo* info)
{
    return info &&
           (info->ItemType == ItemTypeArrow || info->ItemType == ItemTypeCharm || info->ItemType == ItemTypeBullet);
}

bool WornTable::IsEquipment(const ItemInfo* info)
{
    // Ammunition passes before the suit test, so it counts as equipment even when its record names
    // no suit.
    if (IsAmmo(info))
        return true;
    return info && info->Suit != ItemInfo::None &&
           (info->ItemType == ItemTypeSuit || info->ItemType == ItemTypeAntiDisappear ||
            info->ItemType == ItemTypeVehicle);
}

bool WornTable::RightHandTakesAmmo() const
{
    // Only the weapon of the set in use is asked; an empty slot or an unknown item gives false.
    const ItemInfo* weapon = InfoAt(Index(UseArmSub ? WornSlot::WeaponSub : WornSlot::Weapon));
    return weapon && TakesAmmo(weapon->Attack);
}

int WornTable::SlotFor(const ItemInfo* info) const
{
    if (!info)
        return -1;
    if (IsAmmo(info))
        return Index(UseArmSub ? WornSlot::AmmoSub : WornSlot::Ammo);
    // Takes the first free slot of the two. When both are occupied it returns the first, so a
    // third ring is directed to RingRight.
    const auto pair = [&](WornSlot first, WornSlot second) {
        if (!Occupied(Index(first)))
            return Index(first);
        return Occupied(Index(second)) ? Index(first) : Index(second);
    };
    if (info->Suit == SuitRing)
        return pair(WornSlot::RingRight, WornSlot::RingLeft);
    if (info->Suit == SuitAccessory)
        return pair(WornSlot::AccessoryRight, WornSlot::AccessoryLeft);
    // The suit alone decides here, without a look at the item type; a suit missing from the table
    // gets -1.
    for (const auto& [suit, slot] : SingleSlots)
        if (suit == info->Suit)
            return Index(slot);
    return -1;
}

bool WornTable::SlotFits(const ItemInfo* info, int slot) const
{
    if (!info)
        return false;
    if (IsAmmo(info))
        return slot == Index(UseArmSub ? WornSlot::AmmoSub : WornSlot::Ammo);
    // Either hand fits, occupied or not, whereas SlotFor would name just one of them.
    if (info->Suit == SuitRing)
        return slot == Index(WornSlot::RingRight) || slot == Index(WornSlot::RingLeft);
    if (info->Suit == SuitAccessory)
        return slot == Index(WornSlot::AccessoryRight) || slot == Index(WornSlot::AccessoryLeft);
    // With ammunition and paired suits dealt with above, SlotFor's answer no longer depends on
    // what is worn. The test for 0 or more keeps an item without a slot from matching slot -1.
    const int own = SlotFor(info);
    return own >= 0 && own == slot;
}

// The checks run in a fixed order and the first failure supplies the message, so an item that
// breaks several rules reports one.
std::optional<std::string> WearRefusal(const ItemInfo& item, const PlayerState& player, int lowerLevelAllowance)
{
    if (player.ClassIndex >= 0 && !item.WearableBy(player.ClassIndex))
        return "Your class can't wear that.";
    // ReqSchool is a bit mask: 5 admits schools 0 and 2. An unknown school of -1 skips the check,
    // since shifting by a negative number is undefined.
    if (player.School >= 0 && player.School <= 31 && ((item.ReqSchool >> player.School) & 1) == 0)
        return "Your school can't wear that.";
    const bool weapon = item.ItemType == WornTable::ItemTypeSuit && item.Suit == SuitWeapon;
    // With an allowance of 5, a character of level 95 may wear a weapon that requires 100, but not
    // armor that requires 100. The 64-bit sum can't overflow.
    if ((weapon ? lowerLevelAllowance : 0) + int64_t{player.Level} < item.ReqLevelDw)
        return fmt::format("You need to be level {} to wear that.", item.ReqLevelDw);
    // An upper limit of 0 means no limit, and the weapon allowance does not apply to it.
    if (item.ReqLevelUp > 0 && item.ReqLevelUp < player.Level)
        return "Your level is too high to wear that.";
    if (item.ReqContribution > 0 && player.ContributionPoints != 0 && player.ContributionPoints < item.ReqContribution)
        return "You don't have enough contribution points.";
    if (item.ReqActivity > 0 && player.ActivityPoints != 0 && player.ActivityPoints < item.ReqActivity)
        return "You don't have enough activity points.";
    if (item.PlayTimeReq > 0 && player.PlayTimeSeconds != 0 && player.PlayTimeSeconds < item.PlayTimeReq)
        return "You haven't played long enough to wear that.";
    return std::nullopt;
}

std::optional<std::string> WearRefusal(const ItemInfo& item, const PlayerState& player)
{
    return WearRefusal(item, player, GameData::Rules().AcceptLowerStats);
}

} // namespace qel
