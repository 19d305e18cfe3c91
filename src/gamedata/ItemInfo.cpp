/*
 * Works out what an item record does not state directly: its display name, uses per piece, sale
 * price, grind level and costume kind. Texts come from GameData by key, and Name also feeds the
 * grind level guess, so that guess depends on the wording of the loaded string table. Nothing here
 * changes the record.
 */
#include "gamedata/ItemInfo.h"

#include "base/Math.h"
#include "base/Text.h"
#include "gamedata/GameData.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr std::array<uint32_t, 15> CountedKinds = {1, 4, 7, 8, 14, 15, 19, 23, 28, 34, 43, 44, 50, 51, 57};

} // namespace

std::string ItemInfo::NameKeyFor(uint32_t mainId, uint32_t subId)
{
    return fmt::format("IN_{:03}_{:03}", mainId, subId);
}

std::string ItemInfo::Name() const
{
    if (!NameKey.empty()) {
        // A lookup that finds nothing can hand back the key itself, so a text equal to its key
        // counts as missing.
        if (std::string text = GameData::ItemName(NameKey); !text.empty() && text != NameKey)
            return text;
    }
    const std::string ownKey = NameKeyFor(MainId, SubId);
    if (std::string text = GameData::ItemName(ownKey); !text.empty() && text != ownKey)
        return text;
    if (!NameKey.empty() && !NameKey.starts_with("IN_"))
        return NameKey;
    return fmt::format("Item {}/{}", MainId, SubId);
}

std::string ItemInfo::Description() const
{
    return GameData::ItemName(fmt::format("ID_{:03}_{:03}", MainId, SubId));
}

int32_t ItemInfo::ApplyNum() const
{
    if (std::ranges::find(CountedKinds, ItemType) == CountedKinds.end())
        return 1;
    return std::max(CureVolume, 1);
}

int64_t ItemInfo::SellPriceFor(int32_t turnNum) const
{
    if (!IsPile())
        return SellPrice;
    // The PC client works this out in single precision; the server's prices follow it.
    const auto product = static_cast<float>(SellPrice * int64_t{turnNum});
    // ApplyNum is at least 1, so the division is defined. A price of 100, 3 pieces and 20 uses
    // give 300 / 20 = 15.
    return ToInt<int64_t>(product / static_cast<float>(ApplyNum()));
}

int32_t ItemInfo::EffectiveGrindLevel() const
{
    if (GrindLevel >= 0)
        return GrindLevel;
    // The first match wins, so a name with both Luxury and Fine gives 2. An unmatched grinding
    // stone gets 0.
    const std::string name = Name();
    if (ContainsIgnoreCase(name, "Luxury"))
        return 2;
    if (ContainsIgnoreCase(name, "Fine"))
        return 1;
    if (ContainsIgnoreCase(name, "Burr") || ContainsIgnoreCase(name, "Protection Potion"))
        return 0;
    return ItemType == 6 ? 0 : -1;
}

bool ItemInfo::WearFileHasWing(std::string_view file)
{
    return !file.empty() && ContainsIgnoreCase(file, "wing");
}

bool ItemInfo::WearFileHasBackpack(std::string_view file)
{
    return !file.empty() && ContainsIgnoreCase(file, "backpack");
}

bool ItemInfo::IsCostumeWing() const
{
    // Either the slot kind or one matching piece file of any class is enough.
    return Suit == static_cast<uint32_t>(ItemSuit::Wing) || std::ranges::any_of(WearRight, WearFileHasWing) ||
           std::ranges::any_of(WearLeft, WearFileHasWing);
}

bool ItemInfo::IsCostumeBackpack() const
{
    return std::ranges::any_of(WearRight, WearFileHasBackpack) || std::ranges::any_of(WearLeft, WearFileHasBackpack);
}

} // namespace qel
