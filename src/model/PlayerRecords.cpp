/*
 * Turns the ids kept in the record structs into table entries, titles and display names by a fresh
 * lookup on each call, and picks the item that pictures a draw-lots prize.
 */
#include "model/PlayerRecords.h"

#include "gamedata/GameData.h"

namespace qel {
namespace {

constexpr uint16_t BoxMain = 143;
constexpr uint16_t BoxSub = 18;
constexpr uint32_t BoxType = 12;
/// The picture item shown for the protection box.
constexpr uint16_t BoxFaceMain = 143;
constexpr uint16_t BoxFaceSub = 3;

} // namespace

const ItemInfo* ItemInfoOf(uint32_t itemId)
{
    // The low half is the main id and the high half the sub id: 1179791 is 18 * 65536 + 143, so
    // main 143, sub 18.
    return GameData::FindItem(itemId & 0xFFFF, itemId >> 16);
}

std::string QuestEntry::Title() const
{
    return GameData::QuestTitle(Id);
}

std::string TradeSlot::DisplayName() const
{
    const ItemInfo* info = Info();
    return info ? info->Name() : UnknownItemName(ItemId);
}

bool DrawLotsPrize::IsProtectionBox(const ItemInfo* item)
{
    return item && item->ItemType == BoxType && item->MainId == BoxMain && item->SubId == BoxSub;
}

const ItemInfo* DrawLotsPrize::Face() const
{
    const ItemInfo* prize = Info();
    const ItemInfo* icon = IconId != 0 ? ItemInfoOf(IconId) : nullptr;
    if (!IsProtectionBox(prize)) {
        if (!icon)
            return prize;
        if (!IsProtectionBox(icon))
            return icon;
    }
    if (const ItemInfo* face = GameData::FindItem(BoxFaceMain, BoxFaceSub))
        return face;
    // Reached only when the picture item is absent from the table; one of the two is then a
    // protection box, so the result is not null.
    return prize ? prize : icon;
}

} // namespace qel
