/*
 * Turns item records into short display text. TypeLine picks a kind from the item type, refines
 * equipment by slot, weapon and level, and adds the count of a stack. FormatItemDetail hands over
 * to ItemTooltip, which in turn runs descriptions through Clean.
 */
#include "view/tooltip/ItemText.h"

#include "base/Text.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "view/tooltip/ItemTooltip.h"

#include <fmt/format.h>

namespace qel {

std::string ItemText::TypeLine(const ItemInfo* info, const InvItem* item)
{
    if (!info)
        return {};
    std::string kind;
    switch (info->ItemType) {
    case 0:
        if (info->IsCostumeWing())
            kind = "Wings";
        else if (info->IsCostumeBackpack())
            kind = "Backpack";
        else if (info->Suit == static_cast<uint32_t>(ItemSuit::Belt))
            kind = "Belt";
        else if (info->Suit < SuitNames.size())
            kind = SuitNames[info->Suit];
        else
            kind = "Equipment";
        // A handheld item with a named attack kind replaces the slot name: Attack 4 with bit 0 of
        // HandFlags set gives "Two-Handed Spear", and Level 1 then puts "[Rare]" in front.
        if (info->Suit == static_cast<uint32_t>(ItemSuit::Handheld) && info->Attack >= 1 && info->Attack <= 15)
            kind =
                std::string((info->HandFlags & 1) != 0 ? "Two-Handed " : "") + std::string(AttackNames[info->Attack]);
        if (const std::string level = ItemTooltip::LevelName(info); !level.empty())
            kind = "[" + level + "] " + kind;
        break;
    case 12:
        kind = "Box";
        break;
    case 20:
        kind = "Premium Set";
        break;
    case 22:
        kind = "Random Box";
        break;
    case 2:
    case 4:
    case 7:
    case 8:
    case 34:
        kind = "Consumable";
        break;
    default:
        kind = "Item";
        break;
    }
    if (item && item->Count >= 2)
        return fmt::format("{} · x{}", kind, item->Count);
    return kind;
}

std::string ItemText::FormatItemDetail(const ItemInfo* info, const InvItem* item, const PlayerState* player)
{
    return ItemTooltip::Format(info, item, player);
}

std::string ItemText::Clean(std::string_view text)
{
    if (text.empty() || text.starts_with("SD_") || text.starts_with("ID_"))
        return std::string(NoDescription);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both characters of the escape are consumed, hence the extra step of i. A backslash at
        // the end of the text or before another character is kept as it is.
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else if (c == '<')
            out += "‹";
        else if (c == '>')
            out += "›";
        else
            out += c;
    }
    return out;
}

} // namespace qel
