/*
 * Checks the text of the item tooltip, built from a static item record, an optional owned item
 * with its raw bytes, and an optional player. The fixture offers a potion and a piece of armour,
 * and a test changes the fields it is about, then compares whole lines or looks for coloured
 * pieces in the result. Record and PutI64 lay out the raw bytes the formatter reads. Tests that
 * need game texts or sets write small data files first, and the last fixture installs an item
 * table for rights and costumes.
 */
#include "view/tooltip/ItemTooltip.h"

#include "base/ByteWriter.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "model/PlayerState.h"
#include "model/TradeRights.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/tables/TaggedBody.h"
#include "tests/model/ModelPack.h"
#include "view/tooltip/ItemText.h"

#include <cstdlib>
#include <ctime>
#include <gmock/gmock.h>

namespace qel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Shortens the expected texts. It calls the formatter's own Col, so these checks cover colours and
// wording but not the markup itself; the costume check near the end spells a tag out.
std::string Col(std::string_view hex, std::string_view text)
{
    return ItemTooltip::Col(hex, text);
}

/// A 74-byte record with the given random options (type, raw value) and stone grades.
Bytes Record(std::vector<std::pair<uint8_t, int16_t>> options = {}, std::array<uint8_t, 5> stones = {})
{
    // Grades take bytes 39 to 43, option types 44 to 47 and option values 48 to 55. There is room
    // for four options: the type of a fifth would land on byte 48, the first value.
    Bytes raw(static_cast<size_t>(InvItem::ItemCustomBytes), 0);
    for (size_t i = 0; i < stones.size(); ++i)
        raw[39 + i] = stones[i];
    for (size_t i = 0; i < options.size(); ++i) {
        raw[44 + i] = options[i].first;
        // Goes through an unsigned type, so that a negative value is stored as its two's
        // complement bytes. Low byte first: 900 is 0x0384, stored as 0x84 and then 0x03.
        const auto value = static_cast<uint16_t>(options[i].second);
        raw[48 + 2 * i] = static_cast<uint8_t>(value & 0xFF);
        raw[49 + 2 * i] = static_cast<uint8_t>(value >> 8);
    }
    return raw;
}

// Writes the value low byte first. The caller must leave eight bytes from at onwards, as nothing
// is checked here; a negative value keeps its bit pattern.
void PutI64(Bytes& raw, size_t at, int64_t value)
{
    for (size_t i = 0; i < 8; ++i)
        raw[at + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
}

class Tooltip : public test::ModelPack {
protected:
    Tooltip()
    {
        // Dates are read in local time; the tests fix the zone.
        setenv("TZ", "UTC", 1);
        // Changing the variable isn't enough: the C library takes up the new zone when tzset runs.
        // The setting holds for the whole process, not just for this test.
        tzset();
        // A record that no table knows, so its description falls back.
        _potion.MainId = 7;
        _potion.ItemType = 2;
        _potion.Drug = 5;
        _potion.CureVolume = 300;
        _potion.PileNum = 100;
        // Zero in the class and school masks asks for nothing, and a side of 2 is neither light
        // nor dark, so the potion starts without requirement lines.
        _potion.ReqCharClass = 0;
        _potion.ReqSchool = 0;
        _potion.ReqBright = 2;
        // These two bits grant shop trade and discarding; the other four rights show in red.
        _potion.Flags = 1 | 4;

        _armour.MainId = 50;
        _armour.ItemType = 0;
        _armour.Suit = 2;
        _armour.ReqCharClass = 0;
        _armour.ReqSchool = 0;
        _armour.ReqBright = 2;
        _armour.AttRange = 0;
    }

    // Splits at newlines and keeps what follows the last one, so the result has at least one entry
    // and index 0 can be read even for an empty text.
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        lines.push_back(text.substr(start));
        return lines;
    }

    ItemInfo _potion;
    ItemInfo _armour;
    PlayerState _player;
};

TEST_F(Tooltip, AMissingRecordSaysSoAlone)
{
    EXPECT_EQ(ItemTooltip::Format(nullptr, nullptr, nullptr), "This item isn't in the client's item table.");
}

TEST_F(Tooltip, AConsumableShowsQuantityCureAndRightsAfterOneBlankLine)
{
    // The separators are coloured on their own and stay in the normal colour between two red
    // rights.
    const std::string rights = Col("F2EEE2", "Shop Trade") + Col("F2EEE2", " / ") + Col("F2EEE2", "Discard") +
                               Col("F2EEE2", " / ") + Col("FF5A5A", "User Trade") + Col("F2EEE2", " / ") +
                               Col("FF5A5A", "Locker") + Col("F2EEE2", " / ") + Col("FF5A5A", "Club Locker") +
                               Col("F2EEE2", " / ") + Col("FF5A5A", "Trash Can");
    // Without an owned item the quantity reads 1 of the pile size of 100. The blank line is a
    // single space, not an empty string.
    EXPECT_THAT(Lines(ItemTooltip::Format(&_potion, nullptr, nullptr)),
                ::testing::ElementsAre(Col("F2EEE2", "Quantity : 1/100"), Col("F2EEE2", "HP+SP Recovery:300"), " ",
                                       "No description.", rights));
    InvItem empty;
    // A count of 0 is shown as 1, just like a missing item.
    empty.Count = 0;
    EXPECT_THAT(ItemTooltip::Format(&_potion, &empty, nullptr), HasSubstr("Quantity : 1/100"));
    empty.Count = 5;
    EXPECT_THAT(ItemTooltip::Format(&_potion, &empty, nullptr), HasSubstr("Quantity : 5/100"));
}

TEST_F(Tooltip, RequirementsNameSchoolsClassesAndRangesAndReddenWhatThePlayerLacks)
{
    struct Case {
        uint32_t School;
        uint32_t Class;
        std::string Expected;
    };
    const std::string sep = Col("F2EEE2", "/");
    // Masks that cover a whole group get one name: school bits 0 to 2 make 7, all campuses. Bits 0
    // and 6 are the two Brawlers, so the name loses its (M) or (W), while bit 7 alone stays
    // Swordsman(W).
    const Case cases[] = {
        {7, 0, Col("F2EEE2", "All Campuses")},
        {5, 0, Col("F2EEE2", "Sacred Gate") + sep + Col("F2EEE2", "Phoenix")},
        {0, 0xFFFF, Col("F2EEE2", "All type")},
        {0, 0x541F, Col("F2EEE2", "All Male Class")},
        {0, (1u << 0) | (1u << 6) | (1u << 7), Col("F2EEE2", "Brawler") + sep + Col("F2EEE2", "Swordsman(W)")},
        {0, 1u << 4, Col("F2EEE2", "Extreme(M)")},
    };
    for (const Case& c : cases) {
        _potion.ReqSchool = c.School;
        // The high 16 bits are filled to show that they don't count: with c.Class at 0 no class
        // line appears and the school line comes first.
        _potion.ReqCharClass = c.Class | 0xFFFF0000;
        EXPECT_EQ(Lines(ItemTooltip::Format(&_potion, nullptr, nullptr))[0], c.Expected) << c.School << " " << c.Class;
    }

    _potion.ReqSchool = 0;
    _potion.ReqCharClass = 1;
    _potion.ReqLevelDw = 30;
    _potion.ReqLevelUp = 40;
    // Class index 6 stands for bit 6 of the mask, and the record asks for bit 0, so the class line
    // turns red.
    _player.ClassIndex = 6;
    _player.Level = 29;
    EXPECT_EQ(Lines(ItemTooltip::Format(&_potion, nullptr, &_player))[0], Col("FF5A5A", "Brawler(M)"));
    // With no player to compare against, nothing is red, although the level range is set.
    EXPECT_EQ(Lines(ItemTooltip::Format(&_potion, nullptr, nullptr))[1], Col("F2EEE2", "Level:30~40"));
    // Both bounds let the player in; one level past either is refused.
    struct LevelCase {
        int32_t Up;
        int32_t Level;
        std::string Expected;
    };
    // An upper bound of 0 means there is none: the text is then Level:30 without a range, and
    // level 99 still passes.
    const LevelCase levels[] = {
        {40, 29, Col("FF5A5A", "Level:30~40")}, {40, 30, Col("F2EEE2", "Level:30~40")},
        {40, 35, Col("F2EEE2", "Level:30~40")}, {40, 40, Col("F2EEE2", "Level:30~40")},
        {40, 41, Col("FF5A5A", "Level:30~40")}, {0, 29, Col("FF5A5A", "Level:30")},
        {0, 30, Col("F2EEE2", "Level:30")},     {0, 99, Col("F2EEE2", "Level:30")},
    };
    for (const LevelCase& c : levels) {
        _potion.ReqLevelUp = c.Up;
        _player.Level = c.Level;
        EXPECT_EQ(Lines(ItemTooltip::Format(&_potion, nullptr, &_player))[1], c.Expected) << c.Up << " " << c.Level;
    }

    // Light and dark are the only sides; a stat word that the data leaves as a placeholder falls back.
    WriteGui("gameword.xml", R"(<WORDS><WORD Id="ITEM_ADVANCED_INFO_CONDITION_STATS">
<VALUE>(Pow)</VALUE><VALUE>Vigour</VALUE></WORD></WORDS>)");
    // A lower bound of 0 takes the level line away, so side and stats move up to index 1, behind
    // the class line. They share one line, and stats at 0 are left out.
    _potion.ReqLevelDw = 0;
    _potion.ReqBright = 1;
    _potion.ReqStats = {5, 6, 0, 0, 0, 0};
    EXPECT_EQ(Lines(ItemTooltip::Format(&_potion, nullptr, nullptr))[1],
              Col("F2EEE2", "Dark") + sep + Col("F2EEE2", "Pow:5") + sep + Col("F2EEE2", "Vigour:6"));
    _potion.ReqBright = 2;
    _potion.ReqStats = {};
    EXPECT_THAT(ItemTooltip::Format(&_potion, nullptr, nullptr), Not(HasSubstr("Light")));
}

TEST_F(Tooltip, DataTextsCannotOpenTags)
{
    // Angle brackets become look-alike quote marks, so a tag in the data shows as text and can't
    // colour the rest. A backslash followed by n, as the data writes it, becomes a real line
    // break.
    EXPECT_EQ(ItemText::Clean("a <color=#FF0000>red</color>\\nline"), "a ‹color=#FF0000›red‹/color›\nline");
    // A text that is still a bare key, such as SD_001_002, is replaced by the fallback sentence.
    for (const char* key : {"", "SD_001_002", "ID_003_004"})
        EXPECT_EQ(ItemText::Clean(key), "No description.") << key;
}

TEST_F(Tooltip, EquipmentValuesShowOptionAndGradeChanges)
{
    _armour.Suit = 5;
    _armour.DamageLow = 10;
    _armour.DamageHigh = 20;
    // Add-on kind 5 is HP, the same number the HP option below uses, which lets the two be summed.
    _armour.Addons[0] = {5, 50};
    InvItem item;
    // Flat attack +2 on both ends; an HP option beside the HP add-on.
    item.Raw = Record({{18, 2}, {5, 7}, {1, 250}, {1, 900}});
    const std::string text = ItemTooltip::Format(&_armour, &item, nullptr);
    // 102.5% of each end truncates back to it; the flat option adds 2.
    EXPECT_THAT(text,
                HasSubstr(Col("F2EEE2", "Attack : 10" + Col("00E6E6", "(+2)") + " ~ 20" + Col("00E6E6", "(+2)"))));
    // Two slots of one type both show the first slot's value.
    EXPECT_THAT(text, HasSubstr(Col("00E6E6", "RV 1 :+2.50%") + "\n" + Col("00E6E6", "RV 1 :+2.50%")));
    // The add-on's 50 and the option's 7 make one total of 57.
    EXPECT_THAT(text, HasSubstr(Col("2FDB2F", "HP :+57")));

    // Without an HP add-on the HP option is listed among the options only.
    _armour.Addons[0] = {};
    const std::string bare = ItemTooltip::Format(&_armour, &item, nullptr);
    EXPECT_THAT(bare, HasSubstr(Col("00E6E6", "RV 5 :+7.00")));
    EXPECT_THAT(bare, Not(HasSubstr("HP :")));

    // A recovery-rate option reads as a fraction of a percent among the options and as a rate beside them.
    item.Raw = Record({{9, 200}, {8, 300}});
    // Raw 200 reads as 0.02% in the option list, divided by 10000, and as 2.00% on the rate line,
    // divided by 100.
    const std::string rate = ItemTooltip::Format(&_armour, &item, nullptr);
    EXPECT_THAT(rate, HasSubstr(Col("00E6E6", "RV 9 :+0.02%")));
    EXPECT_THAT(rate, HasSubstr(Col("00E6E6", "RV 8 :+0.03%")));
    EXPECT_THAT(rate, HasSubstr(Col("2FDB2F", "MP Recovery Rate 2.00%")));

    // Options of unknown types are never listed, and a record too short for options has none.
    item.Raw = Record({{0, 5}, {41, 5}});
    EXPECT_THAT(ItemTooltip::Format(&_armour, &item, nullptr), Not(HasSubstr("RV ")));
    item.Raw = Record({{1, 250}});
    // The cut at 50 bytes still leaves the first type and its value complete, yet nothing is
    // listed: the option block counts as a whole or not at all.
    item.Raw.resize(50);
    EXPECT_THAT(ItemTooltip::Format(&_armour, &item, nullptr), Not(HasSubstr("RV ")));
}

TEST_F(Tooltip, TheSetOptionNamesItsPartsFivePerLineAndItsBonusesByStage)
{
    // Set 4: seven parts, and four bonuses of which only attack and movement speed are kinds that show.
    ByteWriter set;
    // The record holds the id, the name, 13 part marks and then pairs of bonus kind and value. The
    // first seven parts are marked.
    set.U16(4);
    testbed::GameString(set, "Aube <b>");
    for (int part = 0; part < 13; ++part)
        set.U8(part < 7 ? 1 : 0);
    // The place of a pair gives its stage, starting at 2: attack 15 belongs to two pieces and
    // speed 0.05, shown as 5%, to three. Kinds 0 and 26 sit at stages 4 and 5 and must stay
    // hidden.
    set.I32(3).F32(15).I32(22).F32(0.05f).I32(0).F32(9).I32(26).F32(9);
    ByteWriter file;
    file.U32(1).U32(256).U32(static_cast<uint32_t>(set.Size())).Raw(set.Data());
    WriteGlogic("SetOptionData.sdsf",
                testbed::PcContainer("SET", 256, file.Data(), &Keys().GetTable("V2021_0300_UJS_HKSHNF_E0_BuildCh")));
    InvItem item;
    item.Raw = Record();
    // Byte 72 of the raw record carries the set id and matches the 4 written above.
    item.Raw[72] = 4;
    const std::vector<std::string> lines = Lines(ItemTooltip::Format(&_armour, &item, nullptr));
    // The opening bracket in the name is swapped for a private-use character so that it can't
    // start a tag; the closing one is kept.
    const auto at = std::ranges::find(lines, Col("FF69B4", "Aube \uE03Cb>"));
    // Has to stop the test when the name is missing, because the steps below read the lines around
    // it.
    ASSERT_NE(at, lines.end()) << ItemTooltip::Format(&_armour, &item, nullptr);
    EXPECT_EQ(*(at - 1), " ");
    EXPECT_THAT(
        std::vector<std::string>(at + 1, lines.end()),
        ::testing::IsSupersetOf({Col("F2EEE2", "Hats/Top/Bottom/Gloves/Shoes"), Col("F2EEE2", "Weapon/Necklace"),
                                 Col("FF69B4", "2 Set : Attack +15"), Col("FF69B4", "3 Set : Movement Speed +5%")}));
    EXPECT_THAT(ItemTooltip::Format(&_armour, &item, nullptr), Not(HasSubstr("4 Set :")));
    EXPECT_THAT(ItemTooltip::Format(&_armour, &item, nullptr), Not(HasSubstr("5 Set :")));

    // Another set id, or a record too short to hold one, shows no set.
    item.Raw[72] = 5;
    EXPECT_THAT(ItemTooltip::Format(&_armour, &item, nullptr), Not(HasSubstr("Set :")));
    // Leaves bytes 0 to 71, so the id at 72 is gone and must not be read.
    item.Raw.resize(72);
    EXPECT_THAT(ItemTooltip::Format(&_armour, &item, nullptr), Not(HasSubstr("Set :")));
}

TEST_F(Tooltip, AttackAndDefenceLinesShowOnlyForValuedItems)
{
    // The armour has no damage and no defence set, so neither line may appear, not even with a
    // zero.
    EXPECT_THAT(ItemTooltip::Format(&_armour, nullptr, nullptr), Not(HasSubstr("Attack")));
    EXPECT_THAT(ItemTooltip::Format(&_armour, nullptr, nullptr), Not(HasSubstr("Defence")));
    // Plain armour, no option and no grade: its defence alone.
    _armour.Defense = 12;
    EXPECT_THAT(ItemTooltip::Format(&_armour, nullptr, nullptr), HasSubstr(Col("F2EEE2", "Defence : 12") + "\n"));
}

TEST_F(Tooltip, EnergyDefenceFollowsGradeSuitAndLine)
{
    struct Case {
        uint32_t Suit;
        uint32_t Level;
        uint16_t Main;
        int Grade;
        int Expected;
    };
    // Nothing is given at grade 4 or for suit 5. At grade 6 suits 2 and 4 get 7, while suits 1 and
    // 3 get 8. At level 0 the item number decides: 50 gets nothing and 900 gets 15 at grade 9.
    const Case cases[] = {{2, 1, 50, 5, 5},   {2, 1, 50, 6, 7}, {4, 1, 50, 6, 7},   {1, 1, 50, 6, 8}, {3, 1, 50, 6, 8},
                          {2, 1, 50, 12, 15}, {2, 0, 50, 9, 0}, {2, 0, 900, 9, 15}, {5, 1, 50, 9, 0}, {2, 1, 50, 4, 0}};
    for (const Case& c : cases) {
        _armour.Suit = c.Suit;
        _armour.Level = c.Level;
        _armour.MainId = c.Main;
        EXPECT_EQ(ItemTooltip::EnergyDefense(_armour, c.Grade), c.Expected) << c.Suit << "/" << c.Grade;
    }
    // Set again so that the checks below don't depend on which row of the table comes last.
    _armour.Suit = 2;
    _armour.Level = 1;
    _armour.MainId = 50;
    InvItem item;
    item.DefenseGrade = 5;
    EXPECT_THAT(ItemTooltip::Format(&_armour, &item, nullptr), HasSubstr(Col("2FDB2F", "Energy Defense: +5")));
    // The card uses a shorter label and colours the number alone, where the tooltip colours the
    // whole line.
    EXPECT_THAT(ItemTooltip::CardStats(&_armour, &item), HasSubstr("Energy Def " + Col("2FDB2F", "+5")));
}

TEST_F(Tooltip, SpecialsExperienceAndResistances)
{
    // An excess of 0.005% is too small to show. At 1.5 the line gives the part above 1 as a
    // percentage: +50%.
    _armour.ExpMultiple = 1.00005f;
    EXPECT_THAT(ItemTooltip::Format(&_armour, nullptr, nullptr), Not(HasSubstr("Exp")));
    _armour.ExpMultiple = 1.5f;
    // Index 0 is fire and index 4 is wind. The zeros between them produce no lines, so the two
    // that show are neighbours.
    _armour.Resist = {4, 0, 0, 0, 2};
    InvItem item;
    item.Raw = Record({}, {0, 0, 0, 0, 0});
    const std::string text = ItemTooltip::Format(&_armour, &item, nullptr);
    EXPECT_THAT(text, HasSubstr(Col("2FDB2F", "Exp :+50%")));
    // Wind is listed before fire.
    EXPECT_THAT(text, HasSubstr(Col("2FDB2F", "Wind:2") + "\n" + Col("2FDB2F", "Fire:4")));
}

TEST_F(Tooltip, BlowTextsFillTheirPlaceholders)
{
    const std::vector<float> args = {30, 2.5f, 7};
    // Arguments count from 1: %1% prints the plain number, %2$.1f goes by the given precision, and
    // a doubled percent sign prints one. There is no fifth argument, so its placeholder leaves
    // nothing between the brackets.
    EXPECT_EQ(ItemTooltip::BoostFormat("%1%% for %2$.1fs, %3$f, [%5%] 100%%", args), "30% for 2.5s, 7.000000, [] 100%");
    // A percent sign that starts no known placeholder is kept, as in %x and at the very end.
    EXPECT_EQ(ItemTooltip::BoostFormat("%9$.2f|%%|%x|%", args), "|%|%x|%");

    // The curse text doubles its percent sign after %1%, while the other two leave a single one
    // before a space; both ways must print one sign.
    WriteGui("gameintext.xml", R"(<X><SENTENSE Id="DES_STATE_BLOW_CURSE_1"><VALUE>Curse %1%%%</VALUE></SENTENSE>
<SENTENSE Id="DES_STATE_BLOW_NUMB_2"><VALUE>Numb %1%% %3%</VALUE></SENTENSE>
<SENTENSE Id="DES_STATE_BLOW_BURN"><VALUE>Burn %1%% %3%</VALUE></SENTENSE></X>)");
    _armour.BlowType = 8;
    _armour.BlowRate = 12;
    EXPECT_THAT(ItemTooltip::Format(&_armour, nullptr, nullptr), HasSubstr(" \n" + Col("2FDB2F", "Curse 12%")));
    _armour.BlowType = 1;
    // The third placeholder takes the second variable, for this kind as a percentage: 0.3 prints
    // as 30.
    _armour.BlowVar2 = 0.3f;
    EXPECT_THAT(ItemTooltip::Format(&_armour, nullptr, nullptr), HasSubstr(Col("2FDB2F", "Numb 12% 30")));
    // A burn shows its second variable as it stands.
    _armour.BlowType = 4;
    _armour.BlowVar2 = 4;
    EXPECT_THAT(ItemTooltip::Format(&_armour, nullptr, nullptr), HasSubstr(Col("2FDB2F", "Burn 12% 4")));
}

TEST_F(Tooltip, ExpiryIsShownOnlyForDatesInRange)
{
    // Marks the potion as limited in time; TimeLimit is in seconds and is added to the creation
    // time in the item's record.
    _potion.Flags |= 0x20;
    _potion.TimeLimit = 3600;
    InvItem item;
    item.Raw = Record();
    // Bytes 8 to 15 hold the creation time. It is set one hour before the expected moment, so
    // adding the limit of 3600 lands on 14:07.
    PutI64(item.Raw, 8, 1772719620 - 3600); // 2026-03-05 14:07 UTC
    EXPECT_THAT(ItemTooltip::Format(&_potion, &item, nullptr), HasSubstr(Col("F79646", "Expiration:26/03/05 14:07")));

    // Creation times of zero, below zero or at the start of 2100 are refused, even though adding
    // an hour would still give a number that can be printed.
    for (const int64_t created : {int64_t{0}, int64_t{4102444800}, int64_t{-5}}) {
        PutI64(item.Raw, 8, created);
        EXPECT_THAT(ItemTooltip::Format(&_potion, &item, nullptr), Not(HasSubstr("Expiration"))) << created;
    }
    // A limit that runs the sum past every date, or past the range, shows nothing either.
    PutI64(item.Raw, 8, 1772719620);
    // The first limit makes a sum that doesn't fit in 64 signed bits, so it has to be caught
    // before adding. The second gives 5875164420, which fits but lies beyond the range.
    for (const int64_t limit : {INT64_MAX, int64_t{4102444800}}) {
        _potion.TimeLimit = limit;
        EXPECT_THAT(ItemTooltip::Format(&_potion, &item, nullptr), Not(HasSubstr("Expiration"))) << limit;
    }

    // Bytes 16 to 23 hold the costume's expiry as a moment of its own: no limit is added, and it
    // shows although the item's own date is still out of range.
    PutI64(item.Raw, 16, 1772719620);
    EXPECT_THAT(ItemTooltip::Format(&_potion, &item, nullptr),
                HasSubstr(Col("87DE87", "Costume's Expiration:26/03/05 14:07")));
    // Cuts through the costume's eight bytes, and half a date must not be read.
    item.Raw.resize(20);
    EXPECT_THAT(ItemTooltip::Format(&_potion, &item, nullptr), Not(HasSubstr("Expiration")));
}

TEST_F(Tooltip, NumberFormsAndLevelNames)
{
    EXPECT_EQ(ItemTooltip::Sign(5), "(+5)");
    EXPECT_EQ(ItemTooltip::Sign(-5), "(-5)");
    EXPECT_EQ(ItemTooltip::Sign(0), "");
    // For zero SignEx still writes a sign and the digit, and it uses no brackets.
    EXPECT_EQ(ItemTooltip::SignEx(0), "+0");
    EXPECT_EQ(ItemTooltip::SignEx(-3), "-3");
    EXPECT_EQ(ItemTooltip::F2(2.5f), "2.50");
    _armour.Level = 3;
    EXPECT_EQ(ItemTooltip::LevelName(&_armour), "Infinity");
    EXPECT_FLOAT_EQ(ItemTooltip::LevelColor(&_armour).G, 0x8E / 255.f);
    // Level 5 has no name, and its colour falls back to one with full blue.
    _armour.Level = 5;
    EXPECT_EQ(ItemTooltip::LevelName(&_armour), "");
    EXPECT_FLOAT_EQ(ItemTooltip::LevelColor(&_armour).B, 1);
    // The two numbers take different ways: -1 is printed as it is, while 25 has a sentence of its
    // own.
    EXPECT_EQ(ItemTooltip::CommentSkillAttack(-1), "Weapon -1");
    EXPECT_EQ(ItemTooltip::CommentSkillAttack(25), "No Weapon Requirements");
}

// Adds an item table to the fixture, for tests in which items are looked up by id. Install has to
// run before an item's record is asked for.
class TooltipItems : public Tooltip {
protected:
    void Install()
    {
        // Item 1 is a consumable with five rights. Item 2 serves as the costume: it grants the
        // single right 0x4 and fits class bit 1 alone.
        InstallItems({{.Main = 1, .Type = 2, .NameKey = "IN_001_000", .Flags = 0x1 | 0x2 | 0x4 | 0x800 | 0x80},
                      {.Main = 2, .Type = 0, .NameKey = "IN_002_000", .Flags = 0x4, .ClassMask = 0x2, .Suit = 2}});
    }
};

TEST_F(TooltipItems, RightsFollowTheCostumeAndAGameMastersMark)
{
    Install();
    InvItem item;
    item.Id = 1;
    item.Raw = Record();
    // Each granted right fills a byte of its own with 1, so the five flags of item 1 give five
    // such bytes.
    EXPECT_EQ(EffectiveTradeFlags(&item), 0x0000010001010101u);

    // The costume forbids selling, trading and the locker; a game master's item can't be sold or dropped.
    item.Raw[4] = 2;
    item.Raw[34] = InvItem::GenTypeGmEdit;
    const TradeRights rights = TradeRights::Of(&item);
    EXPECT_FALSE(rights.ShopSale);
    EXPECT_FALSE(rights.Drop);
    EXPECT_FALSE(rights.Trade);
    EXPECT_FALSE(rights.Locker);
    // The costume doesn't grant the trash can, yet the item keeps it: that right comes from the
    // item itself.
    EXPECT_TRUE(rights.TrashCan);
    EXPECT_TRUE(rights.Bound);
    item.Disguise = 2;
    // Class index 0 is bit 0, which the costume's mask of 0x2 lacks, so the costume line starts in
    // red.
    _player.ClassIndex = 0;
    const std::string text = ItemTooltip::Format(item.Info(), &item, &_player);
    EXPECT_THAT(text, HasSubstr("<color=#FF5A5A>Costume:"));
    EXPECT_THAT(text, HasSubstr(Col("87DE87", "Bound (Non Drop)")));
    EXPECT_EQ(EffectiveTradeFlags(nullptr), 0u);
}

} // namespace
} // namespace qel
