#include "gamedata/ShopTables.h"

#include "tests/gamedata/GameDataPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using namespace ShopTables;

class ShopFiles : public test::GameDataPack {};

TEST_F(ShopFiles, NpcShopsHaveTabsAndGoods)
{
    WriteGlogic("guard_shop.ini",
                "[SHOP]\nSHOP_TITLE = Armes du guet\nSHOP_OPTION = 2\nSHOP_TYPE = 1, Lames, courtes\n"
                "SHOP_ITEM = 1, 30, 4\nSHOP_ITEM = 1, 31, 0, 0,0,0,0,0,0,0,0, 7, 8\nSHOP_ITEM = 1, 2\n");
    const auto shop = FindNpcShop("GUARD_SHOP.INI");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Title, "Armes du guet");
    EXPECT_EQ(shop->ShopType, 2);
    ASSERT_EQ(shop->Types.size(), 1u);
    EXPECT_EQ(shop->Types[0].Name, "Lames, courtes");
    ASSERT_EQ(shop->Items.size(), 2u);
    EXPECT_EQ(shop->Items[0].ItemId, 30u | 4u << 16);
    EXPECT_EQ(shop->Items[0].Value1, 0u);
    EXPECT_EQ(shop->Items[1].Value2, 8u);
    EXPECT_EQ(FindNpcShop(""), nullptr);
    EXPECT_EQ(FindNpcShop("absent.ini"), nullptr);
    EXPECT_EQ(FindNpcShop("absent.ini"), nullptr);
    EXPECT_EQ(_log.Count("[DATA] npc shop absent.ini"), 1);
}

TEST_F(ShopFiles, CurrencyShopsExchangesMixesAndSkillPrices)
{
    const std::string twelve = "1, 2, 0,0,0,0,0,0,0,0, 500, 9";
    WriteGlogic("coins.ini", "TITLE = Coins\nITEM = " + twelve + ", 3\nITEM = " + twelve + "\n");
    const auto coins = FindCurrencyShop("coins.ini");
    ASSERT_EQ(coins->Items.size(), 1u);
    EXPECT_EQ(coins->Items[0].Gold, 500);
    EXPECT_EQ(coins->Items[0].WarChips, 3u);

    std::string trade = "NPC_EXCHANGE_ITEM = 4, 10, 1, 2, 0,0,0,0,0,0,0,0, 20, 1, 3";
    for (int i = 0; i < 12; ++i)
        trade += ", 0";
    WriteGlogic("swap.ini", "NPC_EXCHANGE_TITLE = Troc\n" + trade + "\n");
    const auto swap = FindNpcExchange("swap.ini");
    ASSERT_EQ(swap->Trades.size(), 1u);
    EXPECT_EQ(swap->Trades[0].ItemId, 10u | 1u << 16);
    EXPECT_EQ(swap->Trades[0].Needs[0].ItemId, 20u | 1u << 16);
    EXPECT_EQ(swap->Trades[0].Needs[0].Count, 3);
    EXPECT_EQ(swap->Trades[0].Needs[1].ItemId, 0u);

    WriteGlogic("ItemMix.ini", "ITEM_MIX = 7, 1,1,0, 2,2,3, -1,0,1, 0,0,0, 0,0,0, 9,9, 1, 50, 100\n"
                               "ITEM_MIX = 8, 1,1,0, 0,0,0, 0,0,0, 0,0,0, 0,0,0, 9,9, 1, 50, 100\n");
    ASSERT_EQ(ItemMixes().size(), 1u);
    EXPECT_EQ(ItemMixes()[0].Materials.size(), 1u);
    EXPECT_EQ(ItemMixes()[0].Materials[0].ItemId, 2u | 2u << 16);
    EXPECT_EQ(ItemMixes()[0].Result, 9u | 9u << 16);

    WriteGlogic("skill_purchase.ini",
                "[OTHER]\nSKILL = 1, 0, 5\n[SKILL_LIST]\nSKILL = 3, 1, 1200\nSKILL = 3, 1, 1300\n");
    EXPECT_EQ(SkillPurchases().size(), 1u);
    EXPECT_EQ(SkillPurchases().at(3 | 1 << 16), 1300u);
}

} // namespace
} // namespace qel
