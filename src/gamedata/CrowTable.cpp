/*
 * Turns the deciphered monster and NPC table into records keyed by id, and merchants' sale texts
 * into shop grids with prices. A table load goes through RuleFile::Decode with ParseCrows as its
 * parser; the walker there fills one scratch record block by block and moves it into the map when
 * the record ends. Sale lists take a separate path: they are parsed at first request and cached by
 * file name until the data generation changes.
 */
#include "gamedata/CrowTable.h"

#include "base/ByteReader.h"
#include "base/CaseBlindMap.h"
#include "base/GameEncoding.h"
#include "base/Text.h"
#include "data/container/SerialFile.h"
#include "gamedata/GameData.h"
#include "gamedata/LazyTable.h"
#include "gamedata/RuleFile.h"
#include "gamedata/TaggedRecords.h"

#include <array>
#include <tuple>

namespace qel {
namespace {

using TaggedRecords::Block;

/// The fixed fields are read at their offsets whatever the block's size; only the body's end stops them.
void ReadBasic(const Block& block, CrowInfo& crow)
{
    const ByteReader in(block.Rest);
    crow.MainId = in.U16At(0);
    crow.SubId = in.U16At(2);
    crow.RawKind = in.U32At(4);
    // Raw kinds other than 1 and 2, 3 included, become Other, so this parser does not produce Pc;
    // RawKind keeps the number as read.
    crow.Kind = crow.RawKind == 1 ? CrowKind::Npc : crow.RawKind == 2 ? CrowKind::Mob : CrowKind::Other;
    crow.NameKey = GameEncoding::DecodeToNul(in.BytesAt(16, 33));
    crow.Level = in.U16At(50);
    crow.MaxHp = in.U32At(52);
}

/// The names after the skin: i32 lengths of 0 to 260, each failing without moving when it does not fit.
class CountedStrings {
public:
    CountedStrings(const ByteReader& in, int64_t at) : _in(in), _at(at) {}

    std::optional<std::string> Next()
    {
        if (!_in.Holds(_at, 4))
            return std::nullopt;
        const int32_t length = _in.I32At(_at);
        // A length of 0 is valid and gives an empty string, distinct from the nullopt of a
        // failure. The cursor moves only on success: a length of 5 advances it by 9, the four
        // length bytes and the text.
        if (length < 0 || length > 260 || !_in.Holds(_at + 4, length))
            return std::nullopt;
        std::string text = GameEncoding::DecodeToNul(_in.BytesAt(_at + 4, length));
        _at += 4 + length;
        return text;
    }
    int64_t Left() const { return _in.Size() - _at; }
    void Skip(int64_t n) { _at += n; }
    int64_t At() const { return _at; }

private:
    const ByteReader& _in;
    int64_t _at;
};

/// The fixed fields and the skin name are read on past a short block, as the basic ones are; the counted names
/// after them stay inside the block.
void ReadAction(const Block& block, CrowInfo& crow)
{
    const ByteReader fixed(block.Rest);
    crow.WalkVelo = fixed.F32At(12);
    crow.RunVelo = fixed.F32At(20);
    crow.BodyRadius = fixed.U16At(24);
    // The skin length also places the names: 0 leaves the skin empty and starts them at 30, while
    // 10 starts them at 40. With a length outside 0 to 259 their start is unknown, so the record
    // takes just its speeds and radius from this block.
    const int32_t skin = fixed.I32At(26);
    if (skin >= 1 && skin <= 259)
        crow.SkinChf = GameEncoding::DecodeToNul(fixed.BytesAt(30, skin));
    else if (skin != 0)
        return;
    const ByteReader in(block.Data);
    CountedStrings names(in, 30 + skin);
    crow.TalkFile = names.Next().value_or("");
    names.Skip(4);
    for (int i = 0; i < 3; ++i)
        if (!names.Next())
            return;
    for (auto& sale : crow.SaleFiles)
        sale = names.Next().value_or("");
    const auto shop = names.Next();
    if (!shop)
        return;
    crow.ShopFile = *shop;
    if (names.Left() < 24)
        return;
    // The count ends a 24-byte stretch and 12 bytes per entry follow, so a count of 2 puts the
    // exchange file 48 bytes past the shop name. The check below keeps that skip inside the block.
    const uint32_t count = in.U32At(names.At() + 20);
    names.Skip(24);
    if (count > 63 || names.Left() < int64_t{count} * 12)
        return;
    names.Skip(int64_t{count} * 12);
    crow.ExchangeFile = names.Next().value_or("");
    crow.CurrencyShopFile = names.Next().value_or("");
    crow.ContributionFile = names.Next().value_or("");
}

std::optional<std::string_view> LegacyTable(uint32_t version)
{
    // The versions form ranges: 258 to 511 share one table, and everything from 514 up,
    // Version2021's 515 included, gets the last one.
    if (version < 258)
        return std::nullopt;
    if (version < 512)
        return "OLD";
    if (version == 512)
        return "CROW_VER_1";
    if (version == 513)
        return "CROW_VER_2";
    return "CROW_VER_3";
}

using Grid = std::array<std::array<bool, CrowTable::SaleColumns>, CrowTable::SaleRows>;

/// The first free cell, row by row.
std::optional<std::pair<int32_t, int32_t>> FreeCell(const Grid& taken)
{
    for (int32_t y = 0; y < CrowTable::SaleRows; ++y)
        for (int32_t x = 0; x < CrowTable::SaleColumns; ++x)
            if (!taken[static_cast<size_t>(y)][static_cast<size_t>(x)])
                return std::pair(x, y);
    return std::nullopt;
}

struct SaleCache {
    CaseBlindMap<CrowTable::SaleList> Lists;
    uint64_t Generation = 0;
};

// The cache starts at generation 0 and the counter at 1, so the first call adopts the current
// number. A later change destroys the lists, so a reference from CrowSale must not be kept across
// one.
SaleCache& Sales()
{
    static SaleCache cache;
    if (cache.Generation != DataGeneration::Current()) {
        cache.Lists.clear();
        cache.Generation = DataGeneration::Current();
    }
    return cache;
}

const CrowTable::SaleList& SaleFile(std::string_view file)
{
    SaleCache& cache = Sales();
    if (const auto found = cache.Lists.find(file); found != cache.Lists.end())
        return found->second;
    // Stays empty when reading or parsing throws, and is cached even then, so a broken file is
    // neither read nor logged again until the generation changes.
    CrowTable::SaleList list;
    try {
        list = CrowTable::ParseSale(GameData::DecodeTextFile(GameData::Glogic(file)));
    } catch (const std::exception& error) {
        Log::Warning("[DATA] crow sale {}: {}", file, error.what());
    }
    return cache.Lists.emplace(std::string(file), std::move(list)).first->second;
}

} // namespace

std::string CrowInfo::Name() const
{
    return LiteralName ? *LiteralName : GameData::CrowName(NameKey);
}

bool CrowInfo::IsMerchant() const
{
    return !SaleFiles[0].empty() || !SaleFiles[1].empty() || !SaleFiles[2].empty();
}

std::optional<CrowTable::Map> CrowTable::ParseCrows(ByteSpan body)
{
    Map crows;
    CrowInfo crow;
    const TaggedRecords::Walker walker{
        .Begin = [&] { crow = CrowInfo(); },
        .OnBlock =
            [&](const Block& block) {
                if (block.Type == FileSBasic)
                    ReadBasic(block, crow);
                else if (block.Type == FileSAction)
                    ReadAction(block, crow);
            },
        .End =
            [&] {
                // A wrong substitution shows first in the name keys.
                if (!SerialFile::IsPrintableName(crow.NameKey))
                    return false;
                const uint32_t id = crow.Id();
                crow.TableIndex = static_cast<uint32_t>(crows.size());
                // A later record with the same id replaces the earlier one. The move leaves the
                // scratch record in an unspecified state, which Begin repairs with a fresh one.
                crows.insert_or_assign(id, std::move(crow));
                return true;
            },
    };
    try {
        if (!TaggedRecords::WalkTaggedRecords(body, 4, FileSAction, walker) || crows.empty())
            return std::nullopt;
    } catch (const InvalidData&) {
        // A basic block too short for its fields: this variant is not the file's.
        return std::nullopt;
    }
    return crows;
}

CrowTable::Map CrowTable::LoadCrows(const Path& path)
{
    return RuleFile::Decode(
        path, LegacyTable, Kind2021, Version2021, ParseCrows,
        {.Size = 8, .Passes = [](ByteSpan head) { return TaggedRecords::HoldsPlausibleCount(head, 4); }});
}

const CrowTable::Map* CrowTable::Current()
{
    static LazyTable<Map> table;
    return table.Get("[DATA] ", FileName, [] { return LoadCrows(GameData::Glogic(FileName)); });
}

const CrowInfo* CrowTable::Find(uint32_t mainId, uint32_t subId)
{
    const Map* crows = Current();
    if (!crows)
        return nullptr;
    // Same packing as CrowInfo::Id: main 5 and sub 2 give 0x20005. Bits above the low 16 of either
    // number are dropped.
    const auto found = crows->find(subId << 16 | (mainId & 0xFFFF));
    return found == crows->end() ? nullptr : &found->second;
}

CrowTable::SaleList CrowTable::ParseSale(std::string_view text)
{
    SaleList list;
    Grid taken{};
    for (const std::string_view line : Split(text, "\n")) {
        const auto tokens = SplitWords(line, " \t,[]\r");
        if (tokens.size() <= 10 || !EqualsIgnoreCase(tokens[0], "cInventory"))
            continue;
        // The word count tells the row's form: 11 or 12 words start with the item, 13 or more put
        // x and y before it. The 12- and 14-word forms end with a price.
        const bool placed = tokens.size() >= 13;
        const size_t first = placed ? 3 : 1;
        const auto main = ParseNumber<uint16_t>(tokens[first]);
        const auto sub = ParseNumber<uint16_t>(tokens[first + 1]);
        if (!main || !sub)
            continue;
        const int32_t count = ParseNumber<int32_t>(tokens[first + 2]).value_or(0);
        int32_t x = 0;
        int32_t y = 0;
        if (placed) {
            x = ParseNumber<int32_t>(tokens[1]).value_or(0);
            y = ParseNumber<int32_t>(tokens[2]).value_or(0);
            if (x < 0)
                continue;
        } else {
            // Rows without a position take the first free cell in file order, so after a row
            // placed at 0,0 the next one lands at 1,0. When all 48 cells are taken the row is
            // dropped.
            const auto free = FreeCell(taken);
            if (!free)
                continue;
            std::tie(x, y) = *free;
        }
        if (x > SaleColumns - 1 || y < 0 || y > SaleRows - 1)
            continue;
        taken[static_cast<size_t>(y)][static_cast<size_t>(x)] = true;
        const uint32_t id = uint32_t{*main} | uint32_t{*sub} << 16;
        list.Entries.push_back({.X = x, .Y = y, .ItemId = id, .Count = std::max(1, count)});
        // Prices belong to the item, not the cell: if an item is listed twice with prices, the
        // later one holds for both.
        if (tokens.size() == 12 || tokens.size() == 14)
            if (const auto price = ParseNumber<int64_t>(tokens.back()))
                list.Prices[id] = *price;
    }
    return list;
}

const std::vector<CrowTable::SaleEntry>& CrowTable::CrowSale(std::string_view file)
{
    static const std::vector<SaleEntry> none;
    return file.empty() ? none : SaleFile(file).Entries;
}

int64_t CrowTable::CrowSalePrice(std::string_view file, uint32_t itemId)
{
    if (file.empty())
        return 0;
    const auto& prices = SaleFile(file).Prices;
    const auto found = prices.find(itemId);
    return found == prices.end() ? 0 : found->second;
}

} // namespace qel
