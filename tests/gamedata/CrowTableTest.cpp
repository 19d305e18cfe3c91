/*
 * Checks the reading of the crow table and of the sale lists its entries name. Some bodies come
 * from the testbed's writers, through CrowBody; others are laid out by hand, so that an offset
 * shared by writer and reader cannot hide a mistake. A body goes either straight to
 * CrowTable::ParseCrows or into a container file that GameData::FindCrow opens, decodes and
 * parses. Ids are looked up as the main id with the sub id shifted left by 16.
 */
#include "gamedata/CrowTable.h"
#include "base/ByteWriter.h"

#include "testbed/pack/PcContainer.h"
#include "testbed/pack/tables/CrowWriter.h"
#include "testbed/pack/tables/TaggedBody.h"
#include "tests/gamedata/GameDataPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testbed::PracticeCrow;

// Each record gets a basic block (type 1) and an action block (type 2), both of version 1.
Bytes CrowBody(const std::vector<PracticeCrow>& crows)
{
    testbed::TaggedBody body(true);
    for (const auto& crow : crows)
        body.Record()
            .Block(1, 1, testbed::CrowBasicBlock(crow))
            .Block(2, 1, testbed::CrowActionBlock(crow))
            .EndRecord();
    return body.Build();
}

class CrowFiles : public test::GameDataPack {};

TEST_F(CrowFiles, ReadsTheTableInEveryVariantAndNamesThroughTheStringTable)
{
    WriteGlogic("CrowStrTable.txt", "CN_001\tGardienne du pont\n");
    // The three files carry the same version, 515, and differ only in the key table, so the reader
    // has to find the fitting variant itself. The pointer is fetched again in each turn because
    // the write resets the tables.
    for (const std::string_view variant : {"Else", "BuildCh", "BuildChy"}) {
        const auto& table = Keys().GetTable(fmt::format("V2021_0437_GJMY_C2_{}", variant));
        WriteGlogic("crow.mnsf", testbed::PcContainer("CROW", 515, CrowBody({{.Main = 7, .Sub = 1}}), &table));
        const CrowInfo* guard = GameData::FindCrow(7, 1);
        ASSERT_NE(guard, nullptr) << variant;
        EXPECT_EQ(guard->Kind, CrowKind::Npc);
        EXPECT_EQ(guard->Name(), "Gardienne du pont");
        EXPECT_EQ(guard->SkinChf, "npc_guard.chf");
        EXPECT_EQ(guard->TalkFile, "guard.ntk");
        EXPECT_TRUE(guard->IsMerchant());
        EXPECT_EQ(guard->ShopFile, "guard_shop.ini");
        EXPECT_EQ(guard->ExchangeFile, "guard_exchange.ini");
        EXPECT_EQ(guard->ContributionFile, "contribution.ini");
        EXPECT_EQ(guard->BodyRadius, 6);
    }
    // Version 257 is packed without a key table. Sub is not set here, so the crow is found under
    // 8, 0.
    WriteGlogic("crow.mnsf", testbed::PcContainer("CROW", 257, CrowBody({{.Main = 8, .Kind = 2}})));
    EXPECT_EQ(GameData::FindCrow(8, 0)->Kind, CrowKind::Mob);
}

TEST_F(CrowFiles, ActionBlocksEndWhereTheirNamesDo)
{
    // A skin length of 300 is not accepted as a name: the speeds and radius before it are kept,
    // and the names after it stay empty. The second crow stops after its shop name, and the record
    // is still kept.
    const auto crows =
        CrowTable::ParseCrows(CrowBody({{.Main = 1, .SkinLength = 300}, {.Main = 2, .EndAfterShop = true}}));
    ASSERT_TRUE(crows);
    const CrowInfo& odd = crows->at(1);
    EXPECT_FLOAT_EQ(odd.RunVelo, 20);
    EXPECT_EQ(odd.BodyRadius, 6);
    EXPECT_EQ(odd.TalkFile, "");
    EXPECT_EQ(crows->at(2).ShopFile, "guard_shop.ini");
    EXPECT_EQ(crows->at(2).ExchangeFile, "");
}

TEST_F(CrowFiles, FixedFieldsOfAShortBlockAreReadOnFromTheBody)
{
    // Body: u32 not read, u32 count 1; record: lead word, blocks {type, version, size, data}, end marker.
    // Basic block of 24 bytes: ids, kind, 8 unread bytes, the name key; level (50) and HP (52) lie past it.
    ByteWriter basic;
    // Six words of 4 bytes come before the block's data, which is why basicData is 24. The last of
    // them is the block's size, also 24.
    basic.U32(0).U32(1).U32(0).U32(1).U32(0).U32(24);
    // The ids, kind and unread bytes take 16 bytes; the key and its zeros take the other 8. The
    // end marker then lies directly behind the stated size.
    basic.U16(5).U16(1).U32(2).Zeros(8).Raw("CN_5").Zeros(4).U32(0xEDEDEDED);
    const size_t basicData = 24;
    Bytes full = basic.Data();
    full.resize(basicData + 56);
    ByteWriter tail;
    tail.U16(42).U32(9000);
    // Level goes to byte 24 + 50 = 74 and HP to 76, so HP ends exactly at the body's 80 bytes.
    std::ranges::copy(tail.Data(), full.begin() + basicData + 50);
    const auto crows = CrowTable::ParseCrows(full);
    ASSERT_TRUE(crows);
    const CrowInfo& mob = crows->at(5 | 1 << 16);
    EXPECT_EQ(mob.Kind, CrowKind::Mob);
    EXPECT_EQ(mob.RawKind, 2u);
    EXPECT_EQ(mob.NameKey, "CN_5");
    EXPECT_EQ(mob.Level, 42);
    EXPECT_EQ(mob.MaxHp, 9000u);
    // The same record with the body ending before HP: the read fails the parse.
    EXPECT_FALSE(CrowTable::ParseCrows(ByteSpan(full).first(basicData + 54)));

    // An action block of 0 bytes: speeds, radius and skin length lie past it, names stay empty.
    ByteWriter action;
    // The basic block has its full 56 bytes here, so only the action block is short. Its data
    // would start at byte 92, where the end marker now stands.
    action.U32(0).U32(1).U32(0);
    action.U32(1).U32(0).U32(56).U16(6).U16(0).U32(1).Zeros(8).Raw("CN_6").Zeros(29).U8(0).U16(3).U32(100);
    action.U32(2).U32(0).U32(0);
    const size_t actionData = action.Size();
    action.U32(0xEDEDEDED);
    // Counted from the block's start, the walking speed is at 12, the running speed at 20, the
    // radius at 24 and the skin length at 26. The marker covers only bytes 0 to 3, so it does not
    // overlap them.
    action.At(actionData + 12).F32(11.5f).Zeros(4).F32(33.5f).U16(9).I32(0).Zeros(8);
    const auto walker = CrowTable::ParseCrows(action.Data());
    ASSERT_TRUE(walker);
    const CrowInfo& npc = walker->at(6);
    EXPECT_EQ(npc.MaxHp, 100u);
    EXPECT_FLOAT_EQ(npc.WalkVelo, 11.5f);
    EXPECT_FLOAT_EQ(npc.RunVelo, 33.5f);
    EXPECT_EQ(npc.BodyRadius, 9);
    EXPECT_EQ(npc.SkinChf, "");
    EXPECT_EQ(npc.TalkFile, "");
}

TEST_F(CrowFiles, AnActionBlockLaidOutByHandNamesEveryFile)
{
    const auto counted = [](ByteWriter& out, std::string_view text) {
        out.I32(static_cast<int32_t>(text.size())).Raw(text);
    };
    // `skipped` entries of 12 bytes lie between the shop and the last three files.
    const auto crow = [&](uint32_t skipped) {
        ByteWriter action;
        // Skipped spans hold 0x41 instead of zeros, so a field read from the wrong place does not
        // pass for an empty one. The skin's length, 9, is that of "npc_a.chf".
        action.Raw(Bytes(12, 0x41)).F32(12.5f).Raw(Bytes(4, 0x41)).F32(40).U16(7).I32(9).Raw("npc_a.chf");
        counted(action, "talk.ntk");
        action.Raw(Bytes(4, 0x41));
        for (const std::string_view unkept : {"x1", "x2", "x3"})
            counted(action, unkept);
        // The empty middle name is written as a length of 0. It must keep its place, or sale2.txt
        // would move up to index 1.
        for (const std::string_view sale : {"sale0.txt", "", "sale2.txt"})
            counted(action, sale);
        counted(action, "shop.ini");
        action.Raw(Bytes(20, 0x41)).U32(skipped).Raw(Bytes(size_t{skipped} * 12, 0x41));
        for (const std::string_view file : {"exchange.ini", "currency.ini", "contribution.ini"})
            counted(action, file);

        ByteWriter body;
        body.U32(0).U32(1).U32(0);
        body.U32(1).U32(0).U32(56).U16(3).U16(0).U32(1).Zeros(8).Raw("CN_3").Zeros(29).U8(0).U16(1).U32(1);
        body.U32(2).U32(0).U32(static_cast<uint32_t>(action.Size())).Raw(action.Data()).U32(0xEDEDEDED);
        const auto crows = CrowTable::ParseCrows(body.Data());
        // A failed parse gives an empty CrowInfo, so the expectations below fail with values
        // instead of reading an empty result.
        return crows ? crows->at(3) : CrowInfo{};
    };
    const CrowInfo npc = crow(2);
    EXPECT_FLOAT_EQ(npc.WalkVelo, 12.5f);
    EXPECT_FLOAT_EQ(npc.RunVelo, 40);
    EXPECT_EQ(npc.BodyRadius, 7);
    EXPECT_EQ(npc.SkinChf, "npc_a.chf");
    EXPECT_EQ(npc.TalkFile, "talk.ntk");
    EXPECT_EQ(npc.SaleFiles[0], "sale0.txt");
    EXPECT_EQ(npc.SaleFiles[1], "");
    EXPECT_EQ(npc.SaleFiles[2], "sale2.txt");
    EXPECT_EQ(npc.ShopFile, "shop.ini");
    EXPECT_EQ(npc.ExchangeFile, "exchange.ini");
    EXPECT_EQ(npc.CurrencyShopFile, "currency.ini");
    EXPECT_EQ(npc.ContributionFile, "contribution.ini");

    // At most 63 entries are skipped; with more the block ends at the shop.
    EXPECT_EQ(crow(63).ContributionFile, "contribution.ini");
    // The 64 entries and the three names are all in the block, within its stated size, so it is
    // the limit on entries and not a lack of bytes that leaves the names empty.
    const CrowInfo tooMany = crow(64);
    EXPECT_EQ(tooMany.ShopFile, "shop.ini");
    EXPECT_EQ(tooMany.ExchangeFile, "");
    EXPECT_EQ(tooMany.CurrencyShopFile, "");
    EXPECT_EQ(tooMany.ContributionFile, "");
}

TEST_F(CrowFiles, AnUnprintableNameKeyRejectsTheVariant)
{
    // One bad key refuses the whole table, although the first crow is well formed. This is how a
    // wrongly decoded body is told from a good one.
    EXPECT_FALSE(CrowTable::ParseCrows(CrowBody({{.Main = 1}, {.Main = 2, .NameKey = "CN_\x7f"}})));
    WriteGlogic("crow.mnsf", testbed::PcContainer("CROW", 515, CrowBody({{.Main = 2, .NameKey = "CN_\x7f"}}),
                                                  &Keys().GetTable("V2021_0437_GJMY_C2_Else")));
    EXPECT_EQ(GameData::FindCrow(2, 0), nullptr);
    // The second lookup finds the failure remembered, so the log has one line for both.
    EXPECT_EQ(GameData::FindCrow(2, 0), nullptr);
    EXPECT_EQ(_log.Count("no build variant decoded"), 1);
}

TEST_F(CrowFiles, SaleListsPlaceItemsAndPrices)
{
    // Without a cell a row holds ten numbers, starting with main id, sub id and count; with a
    // cell, X and Y come first and make twelve. One more number at the end is the price. The rows
    // with a letter for a number, a negative X or another keyword are left out.
    std::string rows = "cInventory 30 4 5 0 0 0 0 0 0 0 1500\n"
                       "cInventory 2 3 32 4 5 0 0 0 0 0 0 0 1800\n"
                       "CINVENTORY 31 x 1 0 0 0 0 0 0 0\n"
                       "cInventory -1 0 40 0 1 0 0 0 0 0 0 0\n"
                       "other 1 2 3 4 5 6 7 8 9 10 11\n";
    // Two rows above are good, so 46 of these 48 items fill the list up to its 48 places and the
    // last two are dropped.
    for (int i = 0; i < 48; ++i)
        rows += fmt::format("cInventory {} 0 0 0 0 0 0 0 0 0\n", 100 + i);
    WriteGlogic("guard_sale.txt", rows);
    const auto& sale = CrowTable::CrowSale("GUARD_SALE.txt");
    ASSERT_EQ(sale.size(), 48u);
    EXPECT_EQ(sale[0].ItemId, 30u | 4u << 16);
    EXPECT_EQ(sale[0].Count, 5);
    EXPECT_EQ(sale[0].X, 0);
    EXPECT_EQ(sale[1].X, 2);
    EXPECT_EQ(sale[1].Y, 3);
    EXPECT_EQ(sale[2].ItemId, 100u);
    // Item 100 names no cell and gets the next free one, beside the first item. Its count is
    // written as 0 and read as 1.
    EXPECT_EQ(sale[2].X, 1);
    EXPECT_EQ(sale[2].Count, 1);
    EXPECT_EQ(CrowTable::CrowSalePrice("guard_sale.txt", 30 | 4 << 16), 1500);
    EXPECT_EQ(CrowTable::CrowSalePrice("guard_sale.txt", 32 | 4 << 16), 1800);
    // Rows without the extra number have a price of 0.
    EXPECT_EQ(CrowTable::CrowSalePrice("guard_sale.txt", 100), 0);
    EXPECT_TRUE(CrowTable::CrowSale("").empty());
    EXPECT_TRUE(CrowTable::CrowSale("absent.txt").empty());
    EXPECT_TRUE(CrowTable::CrowSale("absent.txt").empty());
    EXPECT_EQ(_log.Count("[DATA] crow sale absent.txt"), 1);
}

} // namespace
} // namespace qel
