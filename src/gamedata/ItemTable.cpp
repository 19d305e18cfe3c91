/*
 * Turns a deciphered item file into a map from item id to record and answers lookups in it. A
 * walker hands over each record as typed blocks; the readers copy their block's fields into one
 * shared ItemInfo, which is stored when the record ends. Field offsets depend on the block's
 * version, and suit, drug, grinding and box blocks are checked for size before use, so what such a
 * block lacks keeps its default. Lookups load the table on first use.
 */
#include "gamedata/ItemTable.h"

#include "base/ByteReader.h"
#include "data/container/SerialFile.h"
#include "gamedata/GameData.h"
#include "gamedata/LazyTable.h"
#include "gamedata/RuleFile.h"
#include "gamedata/TaggedRecords.h"

#include <cmath>

namespace qel {
namespace {

using TaggedRecords::Block;
using TaggedRecords::ReadString;

void ReadBasicTail(ByteSpan data, int64_t p, ItemInfo& item)
{
    const ByteReader in(data);
    try {
        ReadString(data, p);
        ReadString(data, p);
        // Offsets count from behind the two skipped strings. Running out of bytes on the way ends
        // in the catch below, so fields set by then stay and the others keep their defaults.
        item.ReqActivity = in.U32At(p + 9);
        item.ReqContribution = in.U32At(p + 13);
        int64_t r = p + 37;
        ReadString(data, r);
        ReadString(data, r);
        if (r + 10 <= in.Size())
            item.GenSetOption = ReadString(data, r += 10);
    } catch (const InvalidData&) {
        // The tail grew over the PC edition's versions; whatever part of it is there is kept.
    }
}

/// The fields up to the last left-side wear file are read on past a block that is too short for them, as far as
/// the body goes; the optional tail behind them stays inside the block.
void ReadBasic(const Block& block, ItemInfo& item)
{
    if (block.Version != ItemTable::BasicVersion)
        return;
    const ByteReader in(block.Rest);
    item.MainId = in.U16At(0);
    item.SubId = in.U16At(2);
    item.Level = in.U32At(8);
    item.ItemType = in.U32At(12);
    int64_t p = 16;
    item.NameKey = ReadString(block.Rest, p);
    const float exp = in.F32At(p);
    // NaN compares false with everything, so exp <= 0 alone would let it through. NaN, zero and
    // negative values become 1, while 0.5 stays 0.5.
    item.ExpMultiple = std::isnan(exp) || exp <= 0 ? 1.0f : exp;
    item.Flags = in.U32At(p + 8);
    item.BuyPrice = in.U32At(p + 12);
    item.SellPrice = in.U32At(p + 16);
    item.PlayTimeReq = in.I64At(p + 20);
    item.ReqCharClass = in.U32At(p + 38);
    item.ReqSchool = in.U32At(p + 42);
    for (int i = 0; i < 6; ++i)
        item.ReqStats[static_cast<size_t>(i)] = in.U16At(p + 46 + 2 * i);
    item.ReqLevelDw = in.U16At(p + 58);
    item.ReqLevelUp = in.U16At(p + 60);
    item.ReqPa = in.U16At(p + 62);
    item.ReqSa = in.U16At(p + 64);
    item.ReqBright = in.I32At(p + 66);
    item.IconX = in.U16At(p + 82);
    item.IconY = in.U16At(p + 84);
    int64_t q = p + 86;
    item.FieldFile = ReadString(block.Rest, q);
    item.IconFile = ReadString(block.Rest, q);
    ReadString(block.Rest, q);
    ReadString(block.Rest, q);
    item.SelfBodyEffect = ReadString(block.Rest, q);
    // All right-side files come first, then the left-side ones. An empty string still uses up its
    // place but leaves the slot as it was.
    for (ClassFiles* files : {&item.WearRight, &item.WearLeft}) {
        for (size_t i = 0; i < ClassFiles::Count; ++i) {
            if (std::string file = ReadString(block.Rest, q); !file.empty())
                (*files)[i] = std::move(file);
        }
    }
    // q was counted in Rest but is used in Data, so both must begin at the same byte. Passing Data
    // is what stops the tail at the block's end.
    ReadBasicTail(block.Data, q, item);
}

void ReadSuit(const Block& block, ItemInfo& item)
{
    const ByteReader in(block.Data);
    const int64_t size = in.Size();
    if (size >= 4)
        item.Suit = in.U32At(0);
    if (block.Version != 513)
        return;
    // Each size test is the end of its group's last field, for example 52 + 4 = 56 for VolValue. A
    // shorter block thus fills the leading groups and leaves the later ones alone.
    if (size >= 36) {
        item.HandFlags = in.U32At(4);
        item.DamageLow = in.U16At(12);
        item.DamageHigh = in.U16At(14);
        item.Defense = in.I16At(16);
        item.HitRate = in.I16At(18);
        item.AvoidRate = in.I16At(20);
        for (int i = 0; i < 5; ++i)
            item.Resist[static_cast<size_t>(i)] = in.I16At(22 + 2 * i);
        item.Attack = in.U32At(32);
    }
    if (size >= 40) {
        item.AttRange = in.U16At(36);
        item.ReqSp = in.U16At(38);
    }
    if (size >= 56) {
        item.VarType = in.I32At(40);
        item.VarValue = in.F32At(44);
        item.VolType = in.I32At(48);
        item.VolValue = in.F32At(52);
    }
    if (size >= 76) {
        item.BlowType = in.I32At(56);
        item.BlowRate = in.F32At(60);
        item.BlowLife = in.F32At(64);
        item.BlowVar1 = in.F32At(68);
        item.BlowVar2 = in.F32At(72);
    }
    if (size >= 108)
        for (int i = 0; i < 4; ++i)
            item.Addons[static_cast<size_t>(i)] = {in.I32At(76 + 8 * i), in.I32At(80 + 8 * i)};
    if (size >= 110)
        item.ReModelNum = in.U16At(108);
}

void ReadDrug(const Block& block, ItemInfo& item)
{
    const ByteReader in(block.Data);
    const int64_t size = in.Size();
    if (size < 4)
        return;
    struct Layout {
        int64_t Drug, Instance, PileNum, CureVolume, Ratio;
    };
    // Versions below 256 keep this layout. It has the offsets of 258 and later but no Ratio, which
    // -1 marks as absent.
    Layout layout{0, 4, 20, 22, -1};
    if (block.Version == 256)
        layout = {4, 0, 8, 10, -1};
    else if (block.Version == 257)
        layout = {4, 8, 16, 18, -1};
    else if (block.Version >= 258)
        layout = {0, 4, 20, 22, 16};
    if (in.Holds(layout.Drug, 4))
        item.Drug = in.U32At(layout.Drug);
    if (block.Version >= 258 && size >= 16)
        item.TimeLimit = in.I64At(8);
    // PileNum and CureVolume are neighbouring 16-bit fields, so this is the end of both: 12 bytes
    // for version 256, 24 from 258 on. Instance and Ratio lie before it and need no test of their
    // own.
    if (size < layout.PileNum + 4)
        return;
    item.Instance = in.I32At(layout.Instance) != 0;
    item.PileNum = in.U16At(layout.PileNum);
    item.CureVolume = in.U16At(layout.CureVolume);
    if (layout.Ratio >= 0)
        item.Ratio = in.I32At(layout.Ratio) != 0;
}

void ReadGrinding(const Block& block, ItemInfo& item)
{
    const ByteReader in(block.Data);
    if (in.Size() < 12)
        return;
    // The three numbers change places: level, type, class from 260 on, but class, level, type in
    // 258 and 259. Versions below 258 set nothing.
    const uint32_t v = block.Version;
    if (v >= 260) {
        item.GrindLevel = in.I32At(0);
        item.GrindType = in.I32At(4);
        item.GrindClass = in.I32At(8);
        if (v >= 512) {
            try {
                int64_t p = 12;
                ReadString(block.Data, p);
                if (in.Holds(p, 4))
                    item.GrindNoFail = in.I32At(p) != 0;
            } catch (const InvalidData&) {
                // Older stones end before the name; they simply can fail.
            }
        }
    } else if (v == 259) {
        item.GrindClass = in.I32At(0);
        item.GrindLevel = in.I32At(4);
        item.GrindType = in.I32At(8);
    } else if (v == 258) {
        item.GrindClass = in.I32At(0);
        item.GrindLevel = in.I32At(4) != 0 ? 1 : 0;
        item.GrindType = in.I32At(8);
    }
}

void ReadBox(const Block& block, ItemInfo& item)
{
    // The version fixes the number of slots, so 258 and 259 need 80 bytes and 512 needs 160. Other
    // versions and shorter blocks add nothing.
    const int64_t entries = block.Version == 258 || block.Version == 259 ? 10 : block.Version == 512 ? 20 : 0;
    const ByteReader in(block.Data);
    if (entries == 0 || in.Size() < entries * 8)
        return;
    for (int64_t i = 0; i < entries; ++i) {
        const uint32_t count = in.U32At(8 * i);
        const uint32_t id = in.U32At(8 * i + 4);
        if (id != ItemInfo::None)
            item.BoxItems.push_back({.ItemId = id, .Count = count});
    }
}

// Gives the table name that RuleFile::Decode is to use for a file version: 300 gives OLD, and 514
// and above share ITEM_VER_3.
std::optional<std::string_view> LegacyTable(uint32_t version)
{
    if (version < 256)
        return std::nullopt;
    if (version < 512)
        return "OLD";
    if (version == 512)
        return "ITEM_VER_1";
    if (version == 513)
        return "ITEM_VER_2";
    return "ITEM_VER_3";
}

} // namespace

std::optional<ItemTable::Map> ItemTable::ParseItems(ByteSpan body)
{
    Map items;
    ItemInfo item;
    bool basic = false;
    const TaggedRecords::Walker walker{
        .Begin =
            [&] {
                // One item serves all records and End moves out of it, so it must be made new
                // here. Otherwise fields absent from the next record would carry over.
                item = ItemInfo();
                basic = false;
            },
        .OnBlock =
            [&](const Block& block) {
                switch (block.Type) {
                case ItemFileSBasic:
                    basic = basic || block.Version == BasicVersion;
                    return ReadBasic(block, item);
                case ItemFileSSuit:
                    return ReadSuit(block, item);
                case ItemFileSDrug:
                    return ReadDrug(block, item);
                case ItemFileSSkillBook:
                    if (block.Data.size() >= 4)
                        item.SkillBookId = ByteReader(block.Data).U32At(0);
                    return;
                case ItemFileSGrinding:
                    return ReadGrinding(block, item);
                case ItemFileBox:
                    return ReadBox(block, item);
                default:
                    return;
                }
            },
        .End =
            [&] {
                // A record in a layout that is not read would otherwise sit under id 0 over the real item 0/0.
                if (!basic)
                    return true;
                if (item.NameKey.empty() || !SerialFile::IsPrintableName(item.NameKey))
                    item.NameKey = ItemInfo::NameKeyFor(item.MainId, item.SubId);
                // The id is taken before the item is moved away. A later record with the same id
                // replaces the earlier one.
                const uint32_t id = item.Id();
                items.insert_or_assign(id, std::move(item));
                return true;
            },
    };
    if (!TaggedRecords::WalkTaggedRecords(body, 0, ItemFileBox, walker) || items.empty())
        return std::nullopt;
    return items;
}

ItemTable::Map ItemTable::LoadItems(const Path& path)
{
    // The record count leads the body: a build variant that makes it implausible is passed over at once.
    return RuleFile::Decode(
        path, LegacyTable, Kind2021, Version2021, ParseItems,
        {.Size = 4, .Passes = [](ByteSpan head) { return TaggedRecords::HoldsPlausibleCount(head, 0); }});
}

const ItemTable::Map* ItemTable::Current()
{
    static LazyTable<Map> table;
    // The path is worked out inside the loader, so a reload after a data change asks for it anew,
    // and a failure there is logged like other load errors.
    return table.Get("[DATA] ", FileName, [] { return LoadItems(GameData::Glogic(FileName)); });
}

const ItemInfo* ItemTable::Find(uint32_t mainId, uint32_t subId)
{
    const Map* items = Current();
    if (!items)
        return nullptr;
    // Main 5 and sub 2 give the key 131077. The returned pointer outlives a reload because
    // LazyTable retires old tables instead of freeing them.
    const auto found = items->find(subId << 16 | (mainId & 0xFFFF));
    return found == items->end() ? nullptr : &found->second;
}

} // namespace qel
