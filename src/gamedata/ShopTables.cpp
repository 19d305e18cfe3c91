#include "gamedata/ShopTables.h"

#include "base/CaseBlindMap.h"
#include "base/Log.h"
#include "base/Text.h"
#include "gamedata/GameData.h"
#include "gamedata/LazyTable.h"

namespace qel::ShopTables {
namespace {

std::string Joined(const std::vector<std::string>& values, size_t from, std::string_view separator)
{
    std::string text;
    for (size_t i = from; i < values.size(); ++i)
        text += (i > from ? std::string(separator) : std::string()) + values[i];
    return text;
}

int32_t Signed(const std::vector<std::string>& values, size_t index)
{
    return index < values.size() ? ParseNumber<int32_t>(values[index]).value_or(-1) : -1;
}

/// One file of a kind, cached by name in any letter case; a failed one is kept as null.
template <class Record, class Parse>
std::shared_ptr<const Record> Cached(std::string_view what, std::string_view file, Parse&& parse)
{
    if (file.empty())
        return nullptr;
    static CaseBlindMap<std::shared_ptr<const Record>> cache;
    static uint64_t generation = 0;
    if (generation != DataGeneration::Current()) {
        cache.clear();
        generation = DataGeneration::Current();
    }
    if (const auto found = cache.find(file); found != cache.end())
        return found->second;
    std::shared_ptr<const Record> record;
    try {
        record = std::make_shared<const Record>(parse(GameData::IniRows(file)));
    } catch (const std::exception& error) {
        Log::Warning("{}{}: {}", what, file, error.what());
    }
    cache.emplace(std::string(file), record);
    return record;
}

} // namespace

uint32_t U(const std::vector<std::string>& values, size_t index)
{
    return index < values.size() ? ParseNumber<uint32_t>(values[index]).value_or(0) : 0;
}

NpcShopData ParseNpcShop(const std::vector<IniRow>& rows)
{
    NpcShopData shop;
    for (const IniRow& row : rows) {
        const auto& v = row.Values;
        if (row.Key == "SHOP_TITLE")
            shop.Title = Joined(v, 0, " ");
        else if (row.Key == "SHOP_OPTION" && !v.empty())
            shop.ShopType = static_cast<int32_t>(U(v, 0));
        else if (row.Key == "SHOP_TYPE" && v.size() >= 2)
            shop.Types.push_back({static_cast<int32_t>(U(v, 0)), Joined(v, 1, ", ")});
        else if (row.Key == "SHOP_ITEM" && v.size() > 2)
            shop.Items.push_back({static_cast<int32_t>(U(v, 0)), U(v, 1) | U(v, 2) << 16, U(v, 11), U(v, 12)});
    }
    return shop;
}

CurrencyShopData ParseCurrencyShop(const std::vector<IniRow>& rows)
{
    CurrencyShopData shop;
    for (const IniRow& row : rows) {
        const auto& v = row.Values;
        if (row.Key == "TITLE")
            shop.Title = Joined(v, 0, " ");
        else if (row.Key == "ITEM" && v.size() >= 13)
            shop.Items.push_back(
                {U(v, 0) | U(v, 1) << 16, ParseNumber<int64_t>(v[10]).value_or(0), U(v, 11), U(v, 12)});
    }
    return shop;
}

NpcExchangeData ParseNpcExchange(const std::vector<IniRow>& rows)
{
    NpcExchangeData exchange;
    for (const IniRow& row : rows) {
        const auto& v = row.Values;
        if (row.Key == "NPC_EXCHANGE_TITLE") {
            exchange.Title = Joined(v, 0, " ");
        } else if (row.Key == "NPC_EXCHANGE_ITEM" && v.size() >= 27) {
            NpcExchangeData::Trade trade{static_cast<int32_t>(U(v, 0)), U(v, 1) | U(v, 2) << 16,
                                         static_cast<int32_t>(U(v, 3))};
            for (size_t k = 0; k < trade.Needs.size(); ++k) {
                const uint32_t id = U(v, 12 + 3 * k) | U(v, 13 + 3 * k) << 16;
                const auto count = static_cast<int32_t>(U(v, 14 + 3 * k));
                trade.Needs[k] = {id, count};
            }
            exchange.Trades.push_back(trade);
        }
    }
    return exchange;
}

std::vector<ItemMixRecipe> ParseItemMixes(const std::vector<IniRow>& rows)
{
    std::vector<ItemMixRecipe> recipes;
    for (const IniRow& row : rows) {
        const auto& v = row.Values;
        if (row.Key != "ITEM_MIX" || v.size() < 21)
            continue;
        ItemMixRecipe recipe;
        recipe.Key = static_cast<uint32_t>(std::max(Signed(v, 0), 0));
        for (size_t m = 0; m < 5; ++m) {
            const int32_t main = Signed(v, 1 + 3 * m);
            const int32_t sub = Signed(v, 2 + 3 * m);
            const int32_t count = Signed(v, 3 + 3 * m);
            if (main >= 0 && sub >= 0 && count > 0)
                recipe.Materials.push_back({static_cast<uint32_t>(main) | static_cast<uint32_t>(sub) << 16, count});
        }
        const int32_t main = Signed(v, 16);
        const int32_t sub = Signed(v, 17);
        if (main < 0 || sub < 0 || recipe.Materials.empty())
            continue;
        recipe.Result = static_cast<uint32_t>(main) | static_cast<uint32_t>(sub) << 16;
        recipe.ResultNum = Signed(v, 18);
        recipe.Rate = static_cast<uint32_t>(std::max(Signed(v, 19), 0));
        recipe.Price = static_cast<uint32_t>(std::max(Signed(v, 20), 0));
        recipes.push_back(std::move(recipe));
    }
    return recipes;
}

std::unordered_map<uint32_t, uint32_t> ParseSkillPurchases(const std::vector<IniRow>& rows)
{
    std::unordered_map<uint32_t, uint32_t> prices;
    for (const IniRow& row : rows)
        if (row.Section == "SKILL_LIST" && row.Key == "SKILL" && row.Values.size() > 2)
            prices[U(row.Values, 0) | U(row.Values, 1) << 16] = U(row.Values, 2);
    return prices;
}

std::shared_ptr<const NpcShopData> FindNpcShop(std::string_view file)
{
    return Cached<NpcShopData>("[DATA] npc shop ", file, ParseNpcShop);
}

std::shared_ptr<const CurrencyShopData> FindCurrencyShop(std::string_view file)
{
    return Cached<CurrencyShopData>("[DATA] currency shop ", file, ParseCurrencyShop);
}

std::shared_ptr<const NpcExchangeData> FindNpcExchange(std::string_view file)
{
    return Cached<NpcExchangeData>("[DATA] npc exchange ", file, ParseNpcExchange);
}

const std::vector<ItemMixRecipe>& ItemMixes()
{
    static LazyTable<std::vector<ItemMixRecipe>> table;
    static const std::vector<ItemMixRecipe> none;
    const auto* mixes =
        table.Get("[DATA] ", "ItemMix.ini", [] { return ParseItemMixes(GameData::IniRows("ItemMix.ini")); });
    return mixes ? *mixes : none;
}

const std::unordered_map<uint32_t, uint32_t>& SkillPurchases()
{
    static LazyTable<std::unordered_map<uint32_t, uint32_t>> table;
    static const std::unordered_map<uint32_t, uint32_t> none;
    const auto* prices = table.Get("[DATA] ", "skill_purchase.ini",
                                   [] { return ParseSkillPurchases(GameData::IniRows("skill_purchase.ini")); });
    return prices ? *prices : none;
}

} // namespace qel::ShopTables
