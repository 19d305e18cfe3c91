#pragma once

#include "gamedata/BusRoutes.h"
#include "gamedata/ClassRules.h"
#include "gamedata/CrowTable.h"
#include "gamedata/GameRules.h"
#include "gamedata/IniRows.h"
#include "gamedata/ItemTable.h"
#include "gamedata/MapTable.h"
#include "gamedata/QuestText.h"
#include "gamedata/RecordEntries.h"
#include "gamedata/SetOptions.h"
#include "gamedata/ShopTables.h"
#include "gamedata/SkillTable.h"
#include "gamedata/TextFormat.h"
#include "platform/Folders.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class StringTable;

/// The one front of the PC edition's rule and text tables. Each table is its own class, read on first use and
/// kept; this class only forwards to them, and knows the folders.
///
/// Every lookup answers something usable when a file is missing or broken: null, an empty list, the key itself
/// or the caller's fallback. Such a failure is logged once. Tables are read again only after the data root
/// changes or Reset is called, which whoever installs data files must do. Main thread only.
class GameData {
public:
    /// Root/"Data"/"glogic": the rule tables, string tables, quest list and INI-like files.
    static Path GlogicDir();
    /// glogic/"level".
    static Path LevelDir();
    /// Root/"Data"/"gui": the UI word files.
    static Path GuiDir();
    /// A file of the glogic folder through the data lookup (overlay, any letter case); the plain joined path when
    /// nothing is found, so that the caller's read fails and names it.
    static Path Glogic(std::string_view file);
    /// The same in another folder.
    static Path Find(const Path& folder, std::string_view file);

    /// The whole text of a text data file, deciphered when its version says so. Throws the file system's error,
    /// InvalidData for a cipher failure, or the key file's error when its keys are missing.
    static std::string DecodeTextFile(const Path& path);
    /// The same bytes deciphered but not decoded.
    static Bytes DecipherTextFile(const Path& path);
    /// One string table, deciphered when its version says so. Throws as DecipherTextFile does.
    static StringTable LoadStringTable(const Path& path);

    /// Forgets every table and the file lookup's answers, after data was installed.
    static void Reset();

    /// Texts of the three string tables; the key itself when missing, "" for an empty key.
    static std::string ItemName(std::string_view key);
    static std::string CrowName(std::string_view key);
    static std::string SkillName(std::string_view key);

    /// Every VALUE text of an entry of "gameword.xml" / "gameextext.xml"; empty when absent.
    static std::vector<std::string> GameWords(std::string_view id);
    static std::vector<std::string> GameExText(std::string_view id);
    /// The first VALUE text of a "gameintext.xml" entry, trimmed, or `fallback` when absent or blank, filled
    /// with `args` by CFormat.
    static std::string InText(std::string_view id, std::string_view fallback, std::span<const FormatArg> args = {});

    /// The rows of an INI-like file of the glogic folder, read afresh on each call. Throws when it cannot be read.
    static std::vector<IniRow> IniRows(std::string_view file);

    /// Chat text with the slang list's words masked; as it is when there is no list.
    static std::string ChatFilter(std::string_view text);

    /// The item table; null while "item.isf" is missing or broken.
    static const ItemTable::Map* Items() { return ItemTable::Current(); }
    static const ItemInfo* FindItem(uint32_t mainId, uint32_t subId) { return ItemTable::Find(mainId, subId); }

    /// The monster and NPC table; null while "crow.mnsf" is missing or broken.
    static const CrowTable::Map* Crows() { return CrowTable::Current(); }
    static const CrowInfo* FindCrow(uint32_t mainId, uint32_t subId) { return CrowTable::Find(mainId, subId); }

    /// The maps list; null while "mapslist.mst" is missing or broken.
    static const MapTable::Map* Maps() { return MapTable::Current(); }
    static const MapInfo* FindMap(uint32_t mainId, uint32_t subId) { return MapTable::Find(mainId, subId); }
    static std::optional<std::vector<LandGate>> LevelGates(std::string_view levelFile)
    {
        return MapTable::LevelGates(levelFile);
    }

    /// The skill table; null while "skill.ssf" is missing or broken.
    static const SkillTable::Map* Skills() { return SkillTable::Current(); }
    static const SkillInfo* FindSkill(uint32_t mainId, uint32_t subId) { return SkillTable::Find(mainId, subId); }

    /// The game-wide rules of "default.charclass", or the built-in ones.
    static const GameRules& Rules() { return GameRules::Current(); }
    /// The character file of a class; class 1's outside 0..15.
    static const std::string& ClassSkin(int classIndex) { return Rules().ClassSkin(classIndex); }
    /// The effect files of a status blow kind 1..8 (on the ground, on the body); empty for a kind without one.
    static std::string_view BlowEffect(int kind) { return BlowFile(Rules().BlowEffects, kind); }
    static std::string_view BlowBodyEffect(int kind) { return BlowFile(Rules().BlowBodyEffects, kind); }

    /// A merchant's sale list and the price it gives an item (0 for none).
    static const std::vector<CrowTable::SaleEntry>& CrowSale(std::string_view file)
    {
        return CrowTable::CrowSale(file);
    }
    static int64_t CrowSalePrice(std::string_view file, uint32_t itemId)
    {
        return CrowTable::CrowSalePrice(file, itemId);
    }

    /// Item mixes and skill prices.
    static const std::vector<ShopTables::ItemMixRecipe>& ItemMixes() { return ShopTables::ItemMixes(); }
    static const std::unordered_map<uint32_t, uint32_t>& SkillPurchases() { return ShopTables::SkillPurchases(); }

    /// The experience factor between two levels, and the experience needed at a level.
    static float GetExpRate(int32_t attackerLevel, int32_t defenderLevel)
    {
        return Rules().ExpRate(attackerLevel, defenderLevel);
    }
    static int64_t LevelUpExp(int32_t level, int32_t classIndex) { return qel::LevelUpExp(level, classIndex); }

    /// A class's looks, face and hair choices (at least 1), hair colour, sex and starter outfit.
    static const ClassRules::Looks& ClassLooks(int classIndex) { return ClassRules::LooksFor(classIndex); }
    static int32_t ClassFaceChoices(int classIndex) { return ClassRules::LooksFor(classIndex).FaceSelect; }
    static int32_t ClassHairChoices(int classIndex) { return ClassRules::LooksFor(classIndex).HairSelect; }
    static uint16_t HairColor(int classIndex, int style) { return ClassRules::HairColor(classIndex, style); }
    static bool ClassIsFemale(int classIndex) { return ClassRules::IsFemale(classIndex); }
    static const ClassRules::Outfit& StarterOutfit(int school, int classIndex)
    {
        return ClassRules::StarterOutfit(school, classIndex);
    }

    /// A class's constants, or null.
    static const ClassConst* ClassConstFor(int classIndex) { return ClassRules::ConstFor(classIndex); }

    /// A set's details by id, or null; the generated set the worn items complete, or none.
    static const SetOptions::SetOptionInfo* GetSetOption(uint32_t setId) { return SetOptions::Find(setId); }
    static std::optional<std::string> FullSetGen(std::span<const ItemInfo* const> worn)
    {
        return SetOptions::FullSetGen(worn);
    }
    /// The taxi stops by map and the base fare (0 until the file parses).
    /// Either name contains "prison", in any letter case: a destination players are not offered.
    static bool IsHiddenDestination(std::optional<std::string_view> map, std::optional<std::string_view> station)
    {
        return BusRoutes::IsHiddenDestination(map, station);
    }
    static const std::vector<TaxiStations::TaxiMap>& TaxiMaps() { return TaxiStations::Current().Maps; }
    static uint32_t TaxiBasicCharge() { return TaxiStations::Current().BasicCharge; }

    /// Activity and codex records.
    static const RecordEntries::Map& Activities() { return RecordEntries::Activities(); }
    static const RecordEntries::Map& Codex() { return RecordEntries::Codex(); }

    /// NPC goods files; null for an empty name or a file that cannot be read.
    static std::shared_ptr<const ShopTables::NpcShopData> NpcShop(std::string_view file)
    {
        return ShopTables::FindNpcShop(file);
    }
    static std::shared_ptr<const ShopTables::CurrencyShopData> CurrencyShop(std::string_view file)
    {
        return ShopTables::FindCurrencyShop(file);
    }
    static std::shared_ptr<const ShopTables::NpcExchangeData> NpcExchange(std::string_view file)
    {
        return ShopTables::FindNpcExchange(file);
    }

    /// The quest list's title of a quest, or "Quest #id".
    static std::string QuestTitle(uint32_t questId);
    /// The quest list's file name of a quest, or "".
    static std::string QuestFile(uint32_t questId);
    /// A quest's texts and steps from its quest file, or null.
    static const QuestText* QuestTextFor(uint32_t questId) { return QuestText::For(questId); }

private:
    static std::string_view BlowFile(const std::array<std::optional<std::string>, 9>& files, int kind)
    {
        if (kind < 1 || kind >= static_cast<int>(files.size()))
            return {};
        const std::optional<std::string>& file = files[static_cast<size_t>(kind)];
        return file ? std::string_view(file.value()) : std::string_view();
    }
};

} // namespace qel
