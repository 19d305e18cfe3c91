/*
 * Checks how item records are read from item.isf and what ItemInfo derives from them. Sword and
 * ItemBody give a typical record through the testbed's writers, while other tests lay out bytes by
 * hand to pin down offsets, sizes and block versions. ItemTable::ParseItems takes a plain body;
 * GameData::FindItem goes the whole way through container, key table and parse. ParseItems either
 * returns a map keyed by main id and shifted sub id or nothing at all, and FindItem answers that
 * failure with a null pointer.
 */
#include "gamedata/ItemTable.h"

#include "base/ByteWriter.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/tables/ItemWriter.h"
#include "testbed/pack/tables/TaggedBody.h"
#include "tests/gamedata/GameDataPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testbed::PracticeItem;
using testbed::TaggedBody;

// Fields not set here keep the defaults of PracticeItem; the tests that expect a resistance of 50
// or an attack range of 6 rely on those. The class mask 0b1010 allows classes 1 and 3.
PracticeItem Sword()
{
    PracticeItem sword{.Main = 4, .Sub = 12, .Level = 2, .Type = 0, .NameKey = "IN_004_012", .Sell = 700};
    sword.ClassMask = 0b1010;
    sword.Stats = {0, 0, 0, 0, 0, 5};
    sword.IconFile = "icon_sword.dds";
    sword.WearRight[1] = "sw_wing_blade.cps";
    sword.Activity = 25;
    sword.Contribution = 40;
    sword.GenSet = "Dawn Set";
    sword.Suit = 5;
    sword.DamageLow = 11;
    sword.DamageHigh = 19;
    sword.Defense = -3;
    sword.Attack = 7;
    sword.Addons[0] = {3, 10};
    return sword;
}

// Each item gets a basic block (type 1, version 545) and a suit block (type 2, version 513),
// whatever its item type.
Bytes ItemBody(const std::vector<PracticeItem>& items)
{
    TaggedBody body;
    for (const auto& item : items) {
        body.Record().Block(1, 545, testbed::ItemBasicBlock(item)).Block(2, 513, testbed::ItemSuitBlock(item));
        body.EndRecord();
    }
    return body.Build();
}

class ItemTableFiles : public test::GameDataPack {
protected:
    // A null table packs the body without a key table. Writing also resets the tables, so the next
    // FindItem reads this file.
    void WriteItems(uint32_t version, ByteSpan body, const testbed::PackKeys::Table* table)
    {
        WriteGlogic("item.isf", testbed::PcContainer("ITEM", version, body, table));
    }
};

TEST_F(ItemTableFiles, ReadsEveryVersionAndBuildVariant)
{
    struct Case {
        uint32_t Version;
        std::string Table;
    };
    // The container's version picks the key table: OLD covers 256 to 511, and the next three
    // versions have one each. From 515 on the version no longer tells which of the build variants
    // was used, so the reader has to try them; 600 shows that higher versions are treated the same
    // way.
    const std::vector<Case> cases = {
        {255, ""},
        {256, "OLD"},
        {511, "OLD"},
        {512, "ITEM_VER_1"},
        {513, "ITEM_VER_2"},
        {514, "ITEM_VER_3"},
        {515, "V2021_6390_NLDY_Q2_Else"},
        {515, "V2021_6390_NLDY_Q2_BuildCh"},
        {600, "V2021_6390_NLDY_Q2_BuildChy"},
    };
    const Bytes body = ItemBody({Sword()});
    for (const auto& c : cases) {
        WriteItems(c.Version, body, c.Table.empty() ? nullptr : &Keys().GetTable(c.Table));
        const ItemInfo* sword = GameData::FindItem(4, 12);
        ASSERT_NE(sword, nullptr) << c.Version << " " << c.Table;
        EXPECT_EQ(sword->IconFile, "icon_sword.dds");
        EXPECT_EQ(sword->DamageHigh, 19);
    }
    // Variants that are tried and do not fit leave nothing in the log as long as one of them
    // decodes.
    EXPECT_FALSE(_log.Has("[DATA]"));
}

TEST_F(ItemTableFiles, FillsTheRecordFromItsBlocks)
{
    const auto items = ItemTable::ParseItems(ItemBody({Sword()}));
    ASSERT_TRUE(items);
    // The key is 4 | 12 << 16, which is 786436.
    const ItemInfo& sword = items->at(4 | 12 << 16);
    EXPECT_EQ(sword.Level, 2u);
    EXPECT_EQ(sword.SellPrice, 700);
    EXPECT_EQ(sword.ReqStats[5], 5);
    EXPECT_TRUE(sword.WearableBy(1));
    EXPECT_FALSE(sword.WearableBy(2));
    // Class 33 answers as class 1, because the class number wraps around before the mask is
    // tested.
    EXPECT_TRUE(sword.WearableBy(33));
    EXPECT_EQ(sword.ReqActivity, 25u);
    EXPECT_EQ(sword.ReqContribution, 40u);
    EXPECT_EQ(sword.GenSetOption, "Dawn Set");
    EXPECT_EQ(sword.Suit, 5u);
    EXPECT_EQ(sword.Defense, -3);
    EXPECT_EQ(sword.Resist[4], 50);
    EXPECT_EQ(sword.AttRange, 6);
    EXPECT_EQ(sword.Addons[0].Value, 10);
    EXPECT_EQ(sword.ReModelNum, 2);
    // The wing is recognised by the wear file name, sw_wing_blade.cps.
    EXPECT_TRUE(sword.IsCostumeWing());
    EXPECT_FALSE(sword.IsCostumeBackpack());
}

/// A record laid out by hand from the file's layout, every skipped span filled with 0x41: a field read from the
/// wrong place shows.
TEST_F(ItemTableFiles, AHandLaidRecordPutsEveryFieldInItsPlace)
{
    // Strings are a 4-byte length and the characters, with no closing zero.
    const auto text = [](ByteWriter& out, std::string_view value) -> ByteWriter& {
        return out.U32(static_cast<uint32_t>(value.size())).Raw(value);
    };
    ByteWriter basic;
    basic.U16(7).U16(3).Raw(Bytes(4, 0x41)).U32(1).U32(0);
    text(basic, "IN_007_003");
    basic.F32(1.5f).Raw(Bytes(4, 0x41)).U32(0b101).U32(1234).U32(567).I64(3600).Raw(Bytes(10, 0x41));
    // The six stats and the values after them are all different, so two swapped fields show up in
    // the expectations.
    basic.U32(0xFFFF).U32(0b111).U16(1).U16(2).U16(3).U16(4).U16(5).U16(6).U16(10).U16(90).U16(41).U16(42);
    basic.I32(1).Raw(Bytes(12, 0x41)).U16(8).U16(9);
    text(basic, "field_sword.x");
    text(basic, "icon.dds");
    text(basic, "skip1");
    text(basic, "skip2");
    text(basic, "body_glow.egp");
    // All 16 names of each side are written, the empty ones as a bare length of 0. One name per
    // side, at different indexes, shows both the start of each list and that the sides are not
    // mixed up.
    for (int i = 0; i < 16; ++i)
        text(basic, i == 2 ? "right_2.cps" : "");
    for (int i = 0; i < 16; ++i)
        text(basic, i == 3 ? "left_3.cps" : "");

    ByteWriter suit;
    // The attack range lands at byte 36 and the SP requirement at 38.
    suit.U32(5).U32(1).Raw(Bytes(4, 0x41)).U16(11).U16(19).I16(-3).I16(-7).I16(8);
    suit.I16(1).I16(2).I16(3).I16(4).I16(5).U32(7).U16(6).U16(33);
    suit.I32(4).F32(0.25f).I32(6).F32(0.75f);
    suit.I32(2).F32(0.1f).F32(4.5f).F32(2.5f).F32(3.5f);
    // The four add-ons are pairs of kind and value; only the first is filled. The re-model number
    // follows the last pair.
    suit.I32(3).I32(10).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).U16(2);

    ByteWriter drug;
    // In version 258 the drug id comes first and the time limit takes 8 bytes, 24 bytes in all.
    drug.U32(9).I32(1).I64(86400).I32(1).U16(20).U16(3);

    ByteWriter body;
    // An item body begins with the record count, without the unread word that opens a crow body.
    // The second word is the record's lead word.
    body.U32(1).U32(0);
    const auto block = [&](uint32_t type, uint32_t version, const ByteWriter& data) {
        body.U32(type).U32(version).U32(static_cast<uint32_t>(data.Size())).Raw(data.Data());
    };
    block(1, 545, basic);
    block(2, 513, suit);
    block(3, 258, drug);
    body.U32(0xEDEDEDED);
    // 110 is the sum of the fields written above. A change to the hand-made layout stops the test
    // here, before it shows up as puzzling field values.
    ASSERT_EQ(suit.Size(), 110u);

    const auto items = ItemTable::ParseItems(body.Data());
    ASSERT_TRUE(items);
    const ItemInfo& item = items->at(7 | 3 << 16);
    EXPECT_EQ(item.Level, 1u);
    EXPECT_FLOAT_EQ(item.ExpMultiple, 1.5f);
    EXPECT_EQ(item.Flags, 0b101u);
    EXPECT_EQ(item.BuyPrice, 1234);
    EXPECT_EQ(item.SellPrice, 567);
    EXPECT_EQ(item.PlayTimeReq, 3600);
    EXPECT_EQ(item.ReqCharClass, 0xFFFFu);
    EXPECT_EQ(item.ReqSchool, 0b111u);
    EXPECT_EQ(item.ReqStats[0], 1);
    EXPECT_EQ(item.ReqStats[5], 6);
    EXPECT_EQ(item.ReqLevelDw, 10);
    EXPECT_EQ(item.ReqLevelUp, 90);
    EXPECT_EQ(item.ReqPa, 41);
    EXPECT_EQ(item.ReqSa, 42);
    EXPECT_EQ(item.ReqBright, 1);
    EXPECT_EQ(item.IconX, 8);
    EXPECT_EQ(item.IconY, 9);
    EXPECT_EQ(item.FieldFile, "field_sword.x");
    EXPECT_EQ(item.IconFile, "icon.dds");
    EXPECT_EQ(item.SelfBodyEffect, "body_glow.egp");
    EXPECT_EQ(item.WearRight[2], "right_2.cps");
    EXPECT_EQ(item.WearLeft[3], "left_3.cps");
    EXPECT_EQ(item.WearLeft[2], "");

    EXPECT_EQ(item.Suit, 5u);
    EXPECT_EQ(item.HandFlags, 1u);
    EXPECT_EQ(item.DamageLow, 11);
    EXPECT_EQ(item.DamageHigh, 19);
    EXPECT_EQ(item.Defense, -3);
    EXPECT_EQ(item.HitRate, -7);
    EXPECT_EQ(item.AvoidRate, 8);
    EXPECT_EQ(item.Resist[0], 1);
    EXPECT_EQ(item.Resist[4], 5);
    EXPECT_EQ(item.Attack, 7u);
    EXPECT_EQ(item.AttRange, 6);
    EXPECT_EQ(item.ReqSp, 33);
    EXPECT_EQ(item.VarType, 4);
    EXPECT_FLOAT_EQ(item.VarValue, 0.25f);
    EXPECT_EQ(item.VolType, 6);
    EXPECT_FLOAT_EQ(item.VolValue, 0.75f);
    EXPECT_EQ(item.BlowType, 2);
    EXPECT_FLOAT_EQ(item.BlowRate, 0.1f);
    EXPECT_FLOAT_EQ(item.BlowLife, 4.5f);
    EXPECT_FLOAT_EQ(item.BlowVar1, 2.5f);
    EXPECT_FLOAT_EQ(item.BlowVar2, 3.5f);
    EXPECT_EQ(item.Addons[0].Kind, 3);
    EXPECT_EQ(item.Addons[0].Value, 10);
    EXPECT_EQ(item.ReModelNum, 2);

    EXPECT_EQ(item.Drug, 9u);
    EXPECT_TRUE(item.Instance);
    EXPECT_EQ(item.TimeLimit, 86400);
    EXPECT_TRUE(item.Ratio);
    EXPECT_EQ(item.PileNum, 20);
    EXPECT_EQ(item.CureVolume, 3);

    // The same basic block with a size 8 bytes short of its last two wear files: they are read on from the body,
    // and the walk, landing on their empty lengths, passes over the rest of the record.
    ByteWriter shorter;
    shorter.U32(1).U32(0).U32(1).U32(545).U32(static_cast<uint32_t>(basic.Size() - 8)).Raw(basic.Data());
    shorter.U32(0xEDEDEDED);
    const auto cut = ItemTable::ParseItems(shorter.Data());
    ASSERT_TRUE(cut);
    const ItemInfo& kept = cut->at(7 | 3 << 16);
    EXPECT_EQ(kept.FieldFile, "field_sword.x");
    EXPECT_EQ(kept.WearLeft[3], "left_3.cps");
}

TEST_F(ItemTableFiles, KeepsWhatItCanOfOlderTails)
{
    PracticeItem old = Sword();
    // The record ends before its tail, where the set name is stored. The missing part leaves
    // GenSetOption empty, and the fields before it are kept.
    old.WithTail = false;
    const auto items = ItemTable::ParseItems(ItemBody({old}));
    ASSERT_TRUE(items);
    EXPECT_EQ(items->at(old.Main | old.Sub << 16).GenSetOption, "");
    EXPECT_EQ(items->at(old.Main | old.Sub << 16).IconFile, "icon_sword.dds");
}

TEST_F(ItemTableFiles, LeavesOutRecordsOfOtherLayoutsAndUnreadableNames)
{
    // An id of 0 is a real item and must not be taken for an empty record.
    PracticeItem zero{.Main = 0, .Sub = 0, .NameKey = "Real zero"};
    PracticeItem noName{.Main = 9, .Sub = 1, .NameKey = "bad\tkey"};
    TaggedBody body;
    body.Record().Block(1, 545, testbed::ItemBasicBlock(zero)).EndRecord();
    body.Record().Block(1, 544, testbed::ItemBasicBlock(Sword())).EndRecord();
    body.Record().Block(1, 545, testbed::ItemBasicBlock(noName)).EndRecord();
    const auto items = ItemTable::ParseItems(body.Build());
    ASSERT_TRUE(items);
    // Three records go in; the one with basic block version 544 is left out without failing the
    // others.
    EXPECT_EQ(items->size(), 2u);
    EXPECT_EQ(items->at(0).NameKey, "Real zero");
    // A key with a tab in it is replaced by one made from the ids, 9 and 1. An item is kept here,
    // where a bad crow key would refuse the table.
    EXPECT_EQ(items->at(9 | 1 << 16).NameKey, "IN_009_001");

    TaggedBody onlyOld;
    onlyOld.Record().Block(1, 544, testbed::ItemBasicBlock(Sword())).EndRecord();
    // When no record can be used the parse gives nothing, so the caller does not get an empty
    // table.
    EXPECT_FALSE(ItemTable::ParseItems(onlyOld.Build()));
}

TEST_F(ItemTableFiles, ReadsConsumableBoxAndGrindingBlocks)
{
    ByteWriter drug;
    // Version 257 is laid out differently from 258: a word comes before the drug id, and the pile
    // number sits at byte 16.
    drug.U32(0).U32(9).U32(1).U32(0).U16(20).U16(3);
    ByteWriter box;
    for (int i = 0; i < 20; ++i)
        box.U32(i + 1).U32(i == 1 ? 0xFFFFFFFF : 100 + i);
    ByteWriter grind;
    grind.I32(2).I32(5).I32(1);
    testbed::GameString(grind, "stone").I32(1);
    TaggedBody body;
    body.Record().Block(1, 545, testbed::ItemBasicBlock(PracticeItem{.Main = 1, .Type = 4, .NameKey = "potion"}));
    // The blocks stand in the order 3, 7, 5, so they have to be told apart by type and not by
    // position.
    body.Block(3, 257, drug.Data()).Block(7, 512, box.Data()).Block(5, 512, grind.Data()).EndRecord();
    const auto items = ItemTable::ParseItems(body.Build());
    ASSERT_TRUE(items);
    const ItemInfo& potion = items->at(1);
    EXPECT_EQ(potion.Drug, 9u);
    EXPECT_TRUE(potion.Instance);
    EXPECT_EQ(potion.PileNum, 20);
    EXPECT_EQ(potion.CureVolume, 3);
    EXPECT_EQ(potion.BoxItems.size(), 19u);
    // The empty place is closed up: index 1 now holds the third pair, with id 102 and count 3.
    EXPECT_EQ(potion.BoxItems[1].ItemId, 102u);
    EXPECT_EQ(potion.BoxItems[1].Count, 3u);
    EXPECT_EQ(potion.GrindLevel, 2);
    EXPECT_EQ(potion.GrindType, 5);
    EXPECT_EQ(potion.GrindClass, 1);
    EXPECT_TRUE(potion.GrindNoFail);

    // The oldest stones keep their class first and only say whether they raise a grade.
    for (const auto& [version, level] : {std::pair{258u, 1}, {259u, 5}}) {
        ByteWriter old;
        // Both versions write class, level and type, in that order, while version 512 above has
        // the class third. For 258 the middle word is a yes or no, so its 1 becomes level 1; for
        // 259 it is the level itself, 5.
        old.I32(1).I32(version == 258 ? 1 : 5).I32(version == 258 ? 0 : 3);
        TaggedBody stones;
        stones.Record().Block(1, 545, testbed::ItemBasicBlock(PracticeItem{.Main = 2, .Type = 4, .NameKey = "stone"}));
        stones.Block(5, version, old.Data()).EndRecord();
        const auto parsed = ItemTable::ParseItems(stones.Build());
        ASSERT_TRUE(parsed) << version;
        const ItemInfo& stone = parsed->at(2);
        EXPECT_EQ(stone.GrindClass, 1) << version;
        EXPECT_EQ(stone.GrindLevel, level) << version;
        EXPECT_EQ(stone.GrindType, version == 258 ? 0 : 3) << version;
    }
}

TEST_F(ItemTableFiles, SuitConsumableAndBoxBlocksNeedTheirSizes)
{
    // The block's content is a run of 16-bit words counting from 1, so a field's value tells where
    // it was read: word n lies at byte 2 * (n - 1).
    const auto parseWith = [](uint32_t type, uint32_t version, size_t size) {
        ByteWriter data;
        for (size_t i = 0; i < size / 2; ++i)
            data.U16(static_cast<uint16_t>(i + 1));
        TaggedBody body;
        body.Record().Block(1, 545, testbed::ItemBasicBlock(PracticeItem{.Main = 1, .NameKey = "x"}));
        body.Block(type, version, data.Data()).EndRecord();
        return ItemTable::ParseItems(body.Build())->at(1);
    };
    // The words are 1, 2, 3...: the suit's attack range, at 36, is the 19th.
    EXPECT_EQ(parseWith(2, 513, 38).AttRange, ItemInfo().AttRange);
    // Two more bytes let the attack range in, though at 38 bytes it was already complete. The
    // range and the SP requirement behind it are read together or not at all.
    EXPECT_EQ(parseWith(2, 513, 40).AttRange, 19);
    EXPECT_EQ(parseWith(2, 513, 40).ReqSp, 20);
    // The pile number at byte 16 would fit in 18 bytes, but it is read only together with the
    // volume at 18, so 20 are needed. The drug id does not depend on that.
    EXPECT_EQ(parseWith(3, 257, 18).PileNum, 0);
    EXPECT_NE(parseWith(3, 257, 18).Drug, 0u);
    EXPECT_EQ(parseWith(3, 257, 20).PileNum, 9);
    // 20 pairs of 8 bytes make 160. A block 2 bytes short gives no box items, not the 19 that
    // would fit.
    EXPECT_TRUE(parseWith(7, 512, 158).BoxItems.empty());
    EXPECT_EQ(parseWith(7, 512, 160).BoxItems.size(), 20u);
}

TEST_F(ItemTableFiles, WalkSkipsUnknownBlocksAndRejectsOverlongOnes)
{
    ByteWriter unknown;
    // The block claims 0xFFFF bytes but only one word follows, so its size cannot be used to step
    // over it. The walk has to look for the end marker instead.
    unknown.U32(9).U32(1).U32(0xFFFF).U32(7);
    TaggedBody body;
    body.Record(0x77).Block(1, 545, testbed::ItemBasicBlock(PracticeItem{.Main = 1, .NameKey = "a"}));
    body.Raw(unknown.Data()).EndRecord();
    body.Record(0x77).Block(1, 545, testbed::ItemBasicBlock(PracticeItem{.Main = 2, .NameKey = "b"})).EndRecord();
    const auto items = ItemTable::ParseItems(body.Build());
    ASSERT_TRUE(items);
    EXPECT_EQ(items->size(), 2u);

    // With no end marker after the unknown block, only the last record may run to the body's end.
    const auto lostIn = [&](bool last) {
        // The flag decides which of the two records has the unknown block and lacks its end
        // marker. When it is the first, the only marker left in the body belongs to the second.
        TaggedBody lost;
        lost.Record(0x77).Block(1, 545, testbed::ItemBasicBlock(PracticeItem{.Main = 1, .NameKey = "a"}));
        if (last)
            lost.EndRecord().Record(0x77).Block(1, 545,
                                                testbed::ItemBasicBlock(PracticeItem{.Main = 2, .NameKey = "b"}));
        lost.Raw(unknown.Data());
        if (!last)
            lost.Record(0x77)
                .Block(1, 545, testbed::ItemBasicBlock(PracticeItem{.Main = 2, .NameKey = "b"}))
                .EndRecord();
        return ItemTable::ParseItems(lost.Build());
    };
    const auto ended = lostIn(true);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->size(), 2u);
    EXPECT_FALSE(lostIn(false));

    // A block whose size runs past the body, even by 4 GB, is a failed walk, not a wrapped offset.
    ByteWriter huge;
    // The data starts at byte 20 of the body. In 32 bits, 20 + 0xFFFFFFF8 wraps to 12, which lies
    // inside the body, so the size has to be compared without wrapping.
    huge.U32(0x1234).U32(1).U32(545).U32(0xFFFFFFF8).Zeros(16);
    Bytes tooBig = ByteWriter().U32(1).Raw(huge.Data()).Take();
    EXPECT_FALSE(ItemTable::ParseItems(tooBig));
    // A body without records is refused as well.
    EXPECT_FALSE(ItemTable::ParseItems(TaggedBody().Build(0)));
}

TEST_F(ItemTableFiles, MissingAndBrokenFilesLogOnceAndComeBackAfterAnInstall)
{
    EXPECT_EQ(GameData::FindItem(4, 12), nullptr);
    EXPECT_EQ(GameData::FindItem(4, 12), nullptr);
    EXPECT_EQ(_log.Count("[DATA] item.isf"), 1);

    // The 40 equal bytes form a valid container, but none of the key tables turns them into an
    // item table.
    WriteGlogic("item.isf", testbed::PcContainer("ITEM", 515, Bytes(40, 0x33), nullptr));
    EXPECT_EQ(GameData::FindItem(4, 12), nullptr);
    EXPECT_EQ(GameData::Items(), nullptr);
    // FindItem and Items both failed on this file, yet the failure is logged once.
    EXPECT_EQ(_log.Count("no build variant decoded"), 1);

    // These bytes are no container at all, so the failure comes earlier and has its own message.
    WriteGlogic("item.isf", Bytes(100, 1));
    EXPECT_EQ(GameData::FindItem(4, 12), nullptr);
    EXPECT_EQ(_log.Count("too short"), 1);

    WriteItems(514, ItemBody({Sword()}), &Keys().GetTable("ITEM_VER_3"));
    // The failures before it are not held against the new file, since the write reset the tables.
    EXPECT_NE(GameData::FindItem(4, 12), nullptr);
}

TEST_F(ItemTableFiles, NamesFallBackToKeysAndIds)
{
    WriteGlogic("ItemStrTable.txt", "IN_004_012\tLame du matin\nIN_005_001\tCape\n");
    ItemInfo own{.MainId = 4, .SubId = 12, .NameKey = "IN_004_012"};
    EXPECT_EQ(own.Name(), "Lame du matin");
    ItemInfo keyed{.MainId = 5, .SubId = 1, .NameKey = "UNKNOWN_KEY"};
    // The item's own key is not in the string table, so the key made from its ids, IN_005_001, is
    // tried next.
    EXPECT_EQ(keyed.Name(), "Cape");
    ItemInfo plain{.MainId = 6, .SubId = 2, .NameKey = "Old Lantern"};
    // A key that is found nowhere and reads like a plain name is shown as the name.
    EXPECT_EQ(plain.Name(), "Old Lantern");
    ItemInfo nothing{.MainId = 6, .SubId = 3, .NameKey = "IN_006_003"};
    // A key of the IN_ form would tell the player nothing, so the ids are shown instead.
    EXPECT_EQ(nothing.Name(), "Item 6/3");
    // Without a description text, the key made from the ids comes back.
    EXPECT_EQ(nothing.Description(), "ID_006_003");
}

TEST(ItemInfo, DerivedRules)
{
    ItemInfo pile{.ItemType = 4, .SellPrice = 7, .Instance = true, .PileNum = 10, .CureVolume = 2};
    EXPECT_TRUE(pile.IsPile());
    // A pile's price is for the cure volume, here 2 pieces: 7 * 5 / 2 is 17.5, cut to 17.
    EXPECT_EQ(pile.SellPriceFor(5), 17);
    pile.ItemType = 77;
    EXPECT_FALSE(pile.IsPile());
    // The same item with a type that does not pile sells at its plain price, and the amount of 5
    // is ignored.
    EXPECT_EQ(pile.SellPriceFor(5), 7);
    EXPECT_EQ((ItemInfo{.ItemType = 2, .CureVolume = 5}).ApplyNum(), 1);
    // A cure volume of 0 still counts as 1.
    EXPECT_EQ((ItemInfo{.ItemType = 1, .CureVolume = 0}).ApplyNum(), 1);
    EXPECT_TRUE((ItemInfo{.ItemType = 0, .Suit = 1}).CanGrindUpgrade());
    // The suit item above can be upgraded with the default re-model number; a 0 there rules it
    // out.
    EXPECT_FALSE((ItemInfo{.ItemType = 0, .Suit = 1, .ReModelNum = 0}).CanGrindUpgrade());
    // Without a grind level of its own an item gets one from its type: 0 for type 6, -1 for type
    // 9. A level that is set, as in the last line, is used as it is.
    EXPECT_EQ((ItemInfo{.ItemType = 6}).EffectiveGrindLevel(), 0);
    EXPECT_EQ((ItemInfo{.ItemType = 9}).EffectiveGrindLevel(), -1);
    EXPECT_EQ((ItemInfo{.GrindLevel = 3}).EffectiveGrindLevel(), 3);
}

} // namespace
} // namespace qel
