/*
 * Checks the one-line description of an item's kind by filling a record and a stack for each row
 * of a table and comparing the text.
 */
#include "view/tooltip/ItemText.h"

#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

TEST(ItemText, TypeLineNamesTheKindTheLevelAndTheStack)
{
    struct Case {
        uint32_t Type;
        uint32_t Suit;
        uint32_t Attack;
        uint32_t Hands;
        uint32_t Level;
        int32_t Count;
        std::string Expected;
    };
    // A count appears from 2 up. Levels 0 and 1 give a prefix, 9 none. Suit 30 falls back to
    // Equipment and type 77 to Item, while suit 5 without an attack kind is a plain Weapon.
    const Case cases[] = {
        {2, ItemInfo::None, 0, 0, 0, 3, "Consumable · x3"},
        {0, 5, 4, 1, 1, 1, "[Rare] Two-Handed Spear"},
        {0, 5, 0, 0, 0, 0, "[Common] Weapon"},
        {0, 5, 1, 0, 9, 0, "Sword"},
        {0, 19, 0, 0, 9, 0, "Belt"},
        {0, 30, 0, 0, 9, 0, "Equipment"},
        {22, ItemInfo::None, 0, 0, 0, 2, "Random Box · x2"},
        {34, ItemInfo::None, 0, 0, 0, 1, "Consumable"},
        {77, ItemInfo::None, 0, 0, 0, 1, "Item"},
    };
    for (const Case& c : cases) {
        ItemInfo info;
        info.ItemType = c.Type;
        info.Suit = c.Suit;
        info.Attack = c.Attack;
        info.HandFlags = c.Hands;
        info.Level = c.Level;
        InvItem item;
        item.Count = c.Count;
        EXPECT_EQ(ItemText::TypeLine(&info, &item), c.Expected) << c.Expected;
    }
    EXPECT_EQ(ItemText::TypeLine(nullptr, nullptr), "");
}

} // namespace
} // namespace qel
