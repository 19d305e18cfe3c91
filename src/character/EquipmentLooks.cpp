/*
 * Builds the list of piece slots and files for a character, and fills the WornFx record on the way
 * when one is given. ResolveEquipment adds the looks first, then goes through the worn items in
 * table order: Lookup picks the record, AddWornPiece turns it into entries, and those new entries
 * receive the grade and skin effects. LobbyEquipment reshapes per-slot arrays into the same worn
 * table and takes the same path. Equipment slots and piece slots are different numberings;
 * AddWornPiece translates between them.
 */
#include "character/EquipmentLooks.h"

#include "base/Text.h"
#include "character/WornFx.h"
#include "data/AssetPaths.h"
#include "data/character/AblLoader.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"

#include <fmt/format.h>

namespace qel {

namespace {

const ItemInfo* FindById(uint32_t id)
{
    // The low 16 bits go first and the high 16 second: 0x00020005 asks for (5, 2).
    return GameData::FindItem(id & 0xFFFF, id >> 16);
}

/// An attachment link goes in as it is; anything else into `slot` when it names a file.
void LinkOrPiece(EquipmentLooks::Equipment& list, const std::string& file, std::optional<int> slot)
{
    if (AblLoader::LooksLikeAbl(file))
        list.emplace_back(-1, file);
    else if (slot && !file.empty())
        list.emplace_back(*slot, file);
}

} // namespace

const ItemInfo* EquipmentLooks::Lookup(uint32_t id, int classIndex)
{
    if (id == 0 || id == NoItem)
        return nullptr;
    const ItemInfo* item = FindById(id);
    const auto ci = static_cast<size_t>(Clamp(classIndex, 0, static_cast<int>(ItemInfo::ClassCount) - 1));
    // An item without a file for this class counts as none, which lets ResolveEquipment go from a
    // disguise back to the item itself.
    if (!item || (item->WearRight[ci].empty() && item->WearLeft[ci].empty()))
        return nullptr;
    return item;
}

void EquipmentLooks::AddLooks(Equipment& list, int classIndex, int hair, int face)
{
    const auto& looks = GameData::ClassLooks(classIndex);
    if (face >= 0 && static_cast<size_t>(face) < looks.Heads.size() && !looks.Heads[static_cast<size_t>(face)].empty())
        list.emplace_back(0, looks.Heads[static_cast<size_t>(face)]);
    if (hair >= 0 && static_cast<size_t>(hair) < looks.Hairs.size() && !looks.Hairs[static_cast<size_t>(hair)].empty())
        list.emplace_back(7, looks.Hairs[static_cast<size_t>(hair)]);
}

void EquipmentLooks::AddWornPiece(Equipment& list, int slot, const ItemInfo& item, int classIndex, bool vehicleActive)
{
    const auto ci = static_cast<size_t>(Clamp(classIndex, 0, static_cast<int>(ItemInfo::ClassCount) - 1));
    const std::string& right = item.WearRight[ci];
    const std::string& left = item.WearLeft[ci];
    // The costume kinds are decided before the slot, so a plain piece file lands in piece slot 10
    // or 11 wherever the item is worn.
    if (item.IsCostumeWing())
        return LinkOrPiece(list, right, 10);
    if (item.IsCostumeBackpack())
        return LinkOrPiece(list, right, 11);
    // Slots 0 to 5 hand over their pair even without a file: the build skips it.
    static constexpr int PieceOfSlot[] = {8, 1, 2, 3, 6, 4};
    if (slot >= 0 && slot <= 5) {
        list.emplace_back(PieceOfSlot[slot], right);
        // A pair sharing one file stays a single entry in piece slot 4; a different left file adds
        // piece slot 5.
        if (slot == 5 && !left.empty() && !EqualsIgnoreCase(left, right))
            list.emplace_back(5, left);
        return;
    }
    switch (slot) {
    case 6:
    case 11:
    case 12:
        return;
    case 13:
        if (vehicleActive && !right.empty())
            list.emplace_back(9, right);
        return;
    case 19:
        return LinkOrPiece(list, right, 10);
    default:
        // Other slots contribute attachment links only; a plain piece file is dropped for want of
        // a piece slot.
        return LinkOrPiece(list, right, std::nullopt);
    }
}

std::optional<std::string> EquipmentLooks::FullSetLook(Worn worn, WornFx* fx)
{
    std::vector<const ItemInfo*> items;
    // The pairs are read by name, not bound: the checker of optional reads crashes on a structured binding of a
    // record that holds an optional, and stops there.
    for (const auto& wornPair : worn) {
        const int slot = wornPair.first;
        const WornItem& entry = wornPair.second;
        if (slot == 11 || slot == 12)
            continue;
        if (const ItemInfo* item = FindById(entry.Id))
            items.push_back(item);
    }
    const std::string set = GameData::FullSetGen(items).value_or("");
    if (set.empty())
        return std::nullopt;
    const Path root = AssetPaths::Root();
    if (root.empty())
        return std::nullopt;
    // An aura goes before a skin effect: once the ".egp" is found, the ".effskin" is not looked
    // for.
    if (!AssetPaths::FindFile(set + ".egp", {root / "Data" / "effect"}).empty()) {
        if (fx)
            fx->AuraEgp = set + ".egp";
        return std::nullopt;
    }
    if (!AssetPaths::FindFile(set + ".effskin", {root / "Data" / "effect" / "char"}).empty())
        return set + ".effskin";
    return std::nullopt;
}

EquipmentLooks::Equipment EquipmentLooks::ResolveEquipment(Worn worn, int classIndex, int hair, int face,
                                                           bool vehicleActive, WornFx* fx)
{
    Equipment list;
    const int ci = Clamp(classIndex, 0, 15);
    AddLooks(list, ci, hair, face);
    const std::optional<std::string> fullSet = fx ? FullSetLook(worn, fx) : std::nullopt;
    for (const auto& wornPair : worn) {
        const int slot = wornPair.first;
        const WornItem& entry = wornPair.second;
        // The disguise decides the looks, but the grade further down is still that of the worn
        // entry.
        const ItemInfo* record = Lookup(entry.Disguise, ci);
        if (!record)
            record = Lookup(entry.Id, ci);
        if (!record)
            continue;
        const size_t first = list.size();
        AddWornPiece(list, slot, *record, ci, vehicleActive);
        if (!fx)
            continue;
        const int level = WornFx::GradeEffect(entry.Grade);
        const std::string& body = slot == 1 && fullSet ? *fullSet : record->SelfBodyEffect;
        for (size_t i = first; i < list.size(); ++i) {
            const auto& [piece, file] = list[i];
            if (file.empty())
                continue;
            if (level > 0) {
                fx->Grades[file] = level;
                // Kept under the bare file name too, so that a lookup succeeds with or without the
                // folder.
                fx->Grades[std::string(FileName(file))] = level;
                if (piece >= 0)
                    fx->GradesBySlot[piece] = level;
                // Both piece slots 4 and 5 get the level, even when one shared file made a single
                // entry.
                if (slot == 5)
                    fx->GradesBySlot[4] = fx->GradesBySlot[5] = level;
            }
            if (!body.empty())
                fx->SelfEffects[file] = body;
        }
        // Slot 2 at level 7 for a male class asks for "m_bs_leg_enchent+7.cps" in piece slot 2 +
        // 18 - 1 = 19. It is added after the effect loop, so it gets no grade or effect entry, and
        // without `fx` this point is not reached.
        if (level >= 6 && slot >= 1 && slot <= 4) {
            const std::string glow = fmt::format("{}_bs_{}_enchent+{}.cps", GameData::ClassIsFemale(ci) ? "w" : "m",
                                                 EnchantParts[static_cast<size_t>(slot - 1)], level);
            if (!AssetPaths::FindCps(glow).empty())
                list.emplace_back(slot + EnchantPieceBase - 1, glow);
        }
    }
    return list;
}

EquipmentLooks::Equipment EquipmentLooks::LobbyEquipment(std::span<const uint32_t> itemIds,
                                                         std::span<const uint32_t> disguiseIds, int classIndex,
                                                         int hair, int face, std::span<const int> grades, WornFx* fx)
{
    std::vector<std::pair<int, WornItem>> worn;
    for (size_t k = 0; k < itemIds.size(); ++k) {
        // Slot 13 is left out, in line with the inactive vehicle passed below.
        if (itemIds[k] == 0 || itemIds[k] == NoItem || k == 13)
            continue;
        WornItem item{.Id = itemIds[k], .Disguise = k < disguiseIds.size() ? disguiseIds[k] : 0};
        // Clamped to the range of the byte it is stored in; 300 becomes 255, not 44.
        item.Grade = static_cast<uint8_t>(Clamp(k < grades.size() ? grades[k] : 0, 0, 255));
        worn.emplace_back(static_cast<int>(k), std::move(item));
    }
    return ResolveEquipment(worn, classIndex, hair, face, false, fx);
}

} // namespace qel
