#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qel {

struct InvItem;
struct ItemInfo;
struct PlayerState;

/// The short texts that item lists, the item window and the menu screens share.
class ItemText {
public:
    /// By ItemInfo::Suit 0..8.
    static constexpr std::array<std::string_view, 9> SuitNames = {
        "Headgear", "Upper Body", "Lower Body", "Gloves", "Shoes", "Weapon", "Necklace", "Bracelet", "Ring"};
    /// By ItemInfo::Attack 0..15; kind 0 has no name.
    static constexpr std::array<std::string_view, 16> AttackNames = {
        "",         "Sword",     "Blade",    "Dagger",     "Spear",  "Stick",      "Gauntlet", "Bow",
        "Throwing", "Dual Guns", "Rail Gun", "Portal Gun", "Scythe", "Dual Spear", "Shuriken", "Extreme Glove"};

    static constexpr std::string_view NoDescription = "No description.";

    /// The one-line kind of an item ("[Rare] Two-Handed Spear", "Consumable · x3"); "" without a record.
    static std::string TypeLine(const ItemInfo* info, const InvItem* item);
    /// The item's full description, as the item window shows it.
    static std::string FormatItemDetail(const ItemInfo* info, const InvItem* item, const PlayerState* player);
    /// A description text of the data made fit to show: "No description." for an empty text or an untranslated
    /// key ("SD_", "ID_"); otherwise "\n" escapes become line breaks and angle brackets become "‹" and "›", so
    /// that the text cannot open a tag.
    static std::string Clean(std::string_view text);
};

} // namespace qel
