#pragma once

#include "base/Bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

struct ItemInfo;
struct PlayerState;

/// The numbered places where the character wears items; Hold is the hand that carries an item being moved.
enum class WornSlot : int {
    Head = 0,
    Armor = 1,
    Pants = 2,
    Gloves = 3,
    Boots = 4,
    Weapon = 5,
    Ammo = 6,
    Necklace = 7,
    Bracelet = 8,
    RingRight = 9,
    RingLeft = 10,
    WeaponSub = 11,
    AmmoSub = 12,
    Vehicle = 13,
    Belt = 14,
    Earring = 15,
    AccessoryRight = 16,
    AccessoryLeft = 17,
    Decor = 18,
    Wings = 19,
    Hold = 20,
};

/// What one worn slot holds.
struct WornItem {
    /// Main id | sub id << 16.
    uint32_t Id = 0;
    uint32_t Disguise = 0;
    /// The larger of the record's damage and defence grades.
    uint8_t Grade = 0;
    /// The 74-byte item record; none when the server sent only ids.
    std::optional<Bytes> Raw;
};

/// The items the character wears, by slot, and the rules of which item goes where and who may wear it.
class WornTable {
public:
    static constexpr int SlotCount = 21;
    /// The slots that count towards the character's ratings.
    static constexpr int RatedSlots = 20;
    static constexpr uint32_t Remove = 0xFFFFFFFF;

    // Item kinds (ItemInfo::ItemType) that the rules name.
    static constexpr uint32_t ItemTypeSuit = 0;
    static constexpr uint32_t ItemTypeArrow = 1;
    static constexpr uint32_t ItemTypeCharm = 7;
    static constexpr uint32_t ItemTypeBullet = 57;
    static constexpr uint32_t ItemTypeAntiDisappear = 43;
    static constexpr uint32_t ItemTypeVehicle = 45;

    /// The menu's name of a slot; empty for the slots it does not show (11, 12, 20).
    static std::string_view Label(int slot);

    /// Stores an item in a slot 0..20, or empties it when `id` is Remove. Other slots are ignored.
    void Set(int slot, uint32_t id, uint32_t disguise, uint8_t grade, std::optional<Bytes> record);
    /// A slot counts as occupied whenever it has an entry, whatever its id.
    const WornItem* At(int slot) const;
    bool Occupied(int slot) const { return At(slot) != nullptr; }
    /// The rule record of the item in a slot; null when empty or unknown.
    const ItemInfo* InfoAt(int slot) const;
    /// Replaces the count at offset 32 of a slot's record (a drug's or necklace's charges). False, changing
    /// nothing, for an empty slot, an id of 0 or Remove, or a record too short to hold it.
    bool SetCount(int slot, uint16_t count);
    /// The count at offset 32 of a slot's record; none where SetCount would change nothing.
    std::optional<uint16_t> CountAt(int slot) const;

    /// The second weapon set is in use.
    bool UseArmSub = false;
    /// False for the two weapon slots of the weapon set not in use.
    bool ActiveWornSlot(int slot) const;

    static bool IsAmmo(const ItemInfo* info);
    static bool IsEquipment(const ItemInfo* info);
    /// The weapon in use takes ammunition: a spear, a bow or a gun.
    bool RightHandTakesAmmo() const;
    /// The slot an item goes to, or -1; a second ring or accessory goes to the other hand when it is free.
    int SlotFor(const ItemInfo* info) const;
    /// Whether an item may go into that slot.
    bool SlotFits(const ItemInfo* info, int slot) const;

private:
    std::array<std::optional<WornItem>, SlotCount> _slots;
};

/// Why the character may not wear an item, or none. Weapons allow `lowerLevelAllowance` levels below their
/// requirement; points and play time that the server has not reported yet (0) pass, as the server decides.
std::optional<std::string> WearRefusal(const ItemInfo& item, const PlayerState& player, int lowerLevelAllowance);
/// The same with the installed rules' allowance ("dwACCEPT_LOWERSTATS").
std::optional<std::string> WearRefusal(const ItemInfo& item, const PlayerState& player);

} // namespace qel
