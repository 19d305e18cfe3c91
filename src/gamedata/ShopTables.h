#pragma once

#include "gamedata/IniRows.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qel {

/// The INI-like goods files of the PC data: NPC shops with tabs, currency shops, item exchanges, item mixes and
/// skill prices. Each file is read once and kept until the installed data changes.
namespace ShopTables {

struct NpcShopData {
    struct Tab {
        int32_t Number = 0;
        std::string Name;
    };
    struct Item {
        int32_t Tab = 0;
        uint32_t ItemId = 0;
        uint32_t Value1 = 0;
        uint32_t Value2 = 0;
    };
    std::string Title;
    int32_t ShopType = 0;
    std::vector<Tab> Types;
    std::vector<Item> Items;
};

struct CurrencyShopData {
    struct Item {
        uint32_t ItemId = 0;
        int64_t Gold = 0;
        uint32_t GamePoints = 0;
        uint32_t WarChips = 0;
    };
    std::string Title;
    std::vector<Item> Items;
};

struct NpcExchangeData {
    struct Need {
        uint32_t ItemId = 0;
        int32_t Count = 0;
    };
    struct Trade {
        int32_t Number = 0;
        uint32_t ItemId = 0;
        int32_t Count = 0;
        std::array<Need, 5> Needs{};
    };
    std::string Title;
    std::vector<Trade> Trades;
};

struct ItemMixRecipe {
    struct Material {
        uint32_t ItemId = 0;
        int32_t Count = 0;
    };
    uint32_t Key = 0;
    uint32_t Result = 0;
    uint32_t Rate = 0;
    uint32_t Price = 0;
    int32_t ResultNum = 0;
    std::vector<Material> Materials;
};

/// The value at `index` as an unsigned number; 0 when missing or not a number.
uint32_t U(const std::vector<std::string>& values, size_t index);

NpcShopData ParseNpcShop(const std::vector<IniRow>& rows);
CurrencyShopData ParseCurrencyShop(const std::vector<IniRow>& rows);
NpcExchangeData ParseNpcExchange(const std::vector<IniRow>& rows);
std::vector<ItemMixRecipe> ParseItemMixes(const std::vector<IniRow>& rows);
std::unordered_map<uint32_t, uint32_t> ParseSkillPurchases(const std::vector<IniRow>& rows);

/// Null for an empty name and for a file that cannot be read (logged once).
std::shared_ptr<const NpcShopData> FindNpcShop(std::string_view file);
std::shared_ptr<const CurrencyShopData> FindCurrencyShop(std::string_view file);
std::shared_ptr<const NpcExchangeData> FindNpcExchange(std::string_view file);
/// "ItemMix.ini", in file order.
const std::vector<ItemMixRecipe>& ItemMixes();
/// "skill_purchase.ini": skill id -> gold.
const std::unordered_map<uint32_t, uint32_t>& SkillPurchases();

} // namespace ShopTables
} // namespace qel
