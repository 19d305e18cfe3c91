/*
 * Writes the practice pack into a temporary data root and reads it back through the same lookups
 * the game data offers. The fixture does the writing, so each test starts from a full set of
 * tables and adds the cast files or another build variant if it needs them. Some tests look for
 * exact values, others go through whole tables to hold rules that new practice items, skills and
 * characters must keep as well. Two helpers, SkillPicture and DrawnOn, turn icons into values that
 * a set can compare.
 */
#include "gamedata/BusRoutes.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/NpcTalk.h"
#include "gamedata/SetOptions.h"
#include "gamedata/SkillHash.h"

#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/pack/hud/MenuIconSheets.h"
#include "testbed/pack/tables/PracticeIds.h"
#include "testbed/pack/tables/PracticeTables.h"
#include "tests/gamedata/GameDataPack.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <set>

namespace qel {
namespace {

// The base class is constructed first, so Root and Keys are ready when the tables are written. The
// Reset comes after the writing, so that lookups in the tests start from the new files.
class PracticeTables : public test::GameDataPack {
protected:
    PracticeTables()
    {
        testbed::WritePracticeTables(Root(), Keys());
        GameData::Reset();
    }
};

TEST_F(PracticeTables, EveryCrowIsDrawnFromACharacterFileOfThePack)
{
    // The fixture writes the tables alone; the character files they name come from the cast, so
    // this has to run before the existence checks.
    testbed::PracticeCast::Write(Root());
    ASSERT_NE(GameData::Crows(), nullptr);
    std::set<std::string> npcLooks, monsterLooks;
    // Looks are gathered in sets, so several characters sharing one file count once toward the
    // minimum of three looks for NPCs and two for monsters.
    for (const auto& [key, crow] : *GameData::Crows()) {
        SCOPED_TRACE(crow.NameKey);
        EXPECT_TRUE(std::filesystem::exists(Root() / "Data" / "skinobject" / crow.SkinChf)) << crow.SkinChf;
        (crow.Kind == CrowKind::Mob ? monsterLooks : npcLooks).insert(crow.SkinChf);
    }
    EXPECT_GE(npcLooks.size(), 3u);
    EXPECT_GE(monsterLooks.size(), 2u);
}

TEST_F(PracticeTables, EveryTableOfThePracticePackLoads)
{
    EXPECT_EQ(GameData::FindItem(1, 1)->Name(), "Harbor Blade");
    ASSERT_NE(SetOptions::Find(1), nullptr);
    EXPECT_EQ(SetOptions::Find(1)->Name, "Lantern Set");
    EXPECT_EQ(GameData::FindItem(1, 1)->Description(), "A blade forged from lantern iron.");
    EXPECT_EQ(GameData::FindCrow(1, 1)->Name(), "Lamp Keeper Ilse");
    EXPECT_EQ(GameData::FindCrow(2, 1)->Kind, CrowKind::Mob);
    EXPECT_EQ(GameData::FindSkill(1, 2)->Name(), "Moth Ward");
    // Skills are keyed with the main id in the low 16 bits and the sub id above it, so 1/1 is 1 +
    // 65536 = 65537. The sale prices below use the same form for items.
    ASSERT_NE(SkillHash::For(1 | 1 << 16), nullptr);
    EXPECT_EQ(SkillHash::For(1 | 1 << 16)->size(), 32u);
    EXPECT_EQ(GameData::FindMap(1, 0)->Name, "Lantern Harbor");
    EXPECT_EQ(GameData::FindMap(1, 0)->WldFile(), "lanterns.wld");
    EXPECT_FLOAT_EQ(GameData::ClassConstFor(7)->RunVelo, 40);
    EXPECT_FLOAT_EQ(GameData::Rules().CharRunVelo, 38);
    EXPECT_EQ(GameData::Rules().PkStates.at(0).Name, "Calm");
    // Both experience tables, the second for class indexes 4 and 5.
    EXPECT_EQ(LevelUpExp(2, 0), 800);
    EXPECT_EQ(LevelUpExp(2, 5), 900);
    EXPECT_EQ(GameData::QuestTitle(1), "Light the Harbor");
    // The quest window's contents and each step's details.
    const QuestText* quest = GameData::QuestTextFor(1);
    ASSERT_NE(quest, nullptr);
    EXPECT_TRUE(quest->Comment.starts_with("Since the fog came in, dusk moths swarm the campus lamps"));
    ASSERT_EQ(quest->Steps.size(), 2u);
    EXPECT_EQ(quest->Steps[0].Comment, "Drive off three moths by the lamps on the campus.");
    EXPECT_EQ(quest->Steps[1].Comment, "Go back to Ilse and tell her the lamps are safe.");
    // The filter puts one star for each letter, eight for gloomrot, and leaves the words around it
    // alone.
    EXPECT_EQ(GameData::ChatFilter("a gloomrot tide"), "a ******** tide");
    EXPECT_EQ(CrowTable::CrowSalePrice("keeper_sale.txt", 3 | 1 << 16), 25);
    EXPECT_EQ(GameData::NpcShop("keeper_shop.ini")->Title, "Keeper's Wares");
    EXPECT_EQ(GameData::GameWords("MENU_BAG").at(0), "Satchel");
    const std::vector<FormatArg> gold = {int64_t{40}};
    EXPECT_EQ(GameData::InText("GOLD_GAINED", "", gold), "You found 40 gold.");
    const auto talk = NpcTalk::Find(GameData::FindCrow(1, 1)->TalkFile, GameData::GlogicDir() / "npctalk");
    ASSERT_NE(talk, nullptr);
    EXPECT_TRUE(talk->Market);
    EXPECT_EQ(talk->Root()->Cases[0].Answers[0].Text, "Show me your wares");
    // The locker keeper and the bus stop of the harbor, and the ticket the keeper sells.
    const auto warden = NpcTalk::Find(GameData::FindCrow(3, 1)->TalkFile, GameData::GlogicDir() / "npctalk");
    ASSERT_NE(warden, nullptr);
    EXPECT_EQ(warden->Root()->Cases[0].Answers[0].ActionNo, 0u);
    const auto stop = NpcTalk::Find(GameData::FindCrow(4, 1)->TalkFile, GameData::GlogicDir() / "npctalk");
    ASSERT_NE(stop, nullptr);
    const auto& route = BusRoutes::Find(stop->Root()->Cases[0].Answers[0].BusFile);
    ASSERT_EQ(route.size(), 2u);
    EXPECT_EQ(route[1].Station, "Lighthouse");
    EXPECT_EQ(GameData::FindItem(31, 1)->ItemType, 8u);
    // The tonic is a recovery item that gives back HP and piles; a card kind would make drinking it a recall.
    const ItemInfo* tonic = GameData::FindItem(3, 1);
    ASSERT_NE(tonic, nullptr);
    EXPECT_EQ(tonic->ItemType, 2u);
    EXPECT_EQ(tonic->Drug, 1u);
    EXPECT_TRUE(tonic->IsPile());
    EXPECT_EQ(CrowTable::CrowSalePrice("keeper_sale.txt", 31 | 1 << 16), 10);
    // These come last so that they cover the loads caused by all the lookups above: a table that
    // loads with a complaint fails here even if its values were right.
    EXPECT_FALSE(_log.Has("[DATA]"));
    EXPECT_FALSE(_log.Has("[SKILL]"));
}

/// A skill's picture as the sheet shows it: its cell of the sheet, top row first.
std::vector<uint32_t> SkillPicture(const Image& sheet, const SkillInfo& skill)
{
    // A cell is 35 pixels on a sheet 512 wide and grows with the sheet: at 1024 the scale is 2 and
    // the side 70. The width must be at least 512, as the integer division gives 0 below that and
    // the picture comes out empty.
    const int scale = sheet.Width / 512, side = 35 * scale;
    std::vector<uint32_t> cell;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Rows of the image count from the bottom while IconY counts from the top, hence the
            // flip. With a side of 70, the cell at IconX 2 and IconY 1 starts at column 140 and
            // row Height - 71.
            const Color32 c = sheet.At(skill.IconX * side + x, sheet.Height - 1 - (skill.IconY * side + y));
            // Each channel is widened before it is shifted, as R << 24 in a signed int could reach
            // the sign bit. Alpha ends up in the lowest byte, so pictures that differ in alpha
            // alone count as different.
            cell.push_back(uint32_t{c.R} << 24 | uint32_t{c.G} << 16 | uint32_t{c.B} << 8 | c.A);
        }
    return cell;
}

/// Where a picture is drawn on rather than its ground, the ground being the colour at its middle's left edge.
std::vector<bool> DrawnOn(const std::vector<uint32_t>& cell)
{
    const auto side = static_cast<size_t>(std::lround(std::sqrt(static_cast<double>(cell.size()))));
    // The division comes first to land on the start of a row: for a side of 35 it is 17 * 35 + 3 =
    // 598, which is row 17, column 3. Written as side * side / 2 it would point to the middle of
    // the row, into the drawing.
    const uint32_t ground = cell[side / 2 * side + side / 10];
    std::vector<bool> drawn;
    for (const uint32_t pixel : cell)
        drawn.push_back(pixel != ground);
    return drawn;
}

TEST_F(PracticeTables, EverySkillHasAPictureOfItsOwnAndAClassesSkillsDifferInShape)
{
    const Image sheet = testbed::MenuIconSheets::Draw(testbed::PracticeCast::SkillIcons);
    ASSERT_GT(sheet.Width, 0);
    std::set<std::vector<uint32_t>> pictures;
    size_t skills = 0;
    for (const auto& [key, skill] : *GameData::Skills()) {
        EXPECT_EQ(skill.IconFile, testbed::PracticeCast::SkillIcons) << skill.Name();
        // A picture already in the set is not added again, so the set stays smaller than the count
        // as soon as two skills look the same.
        pictures.insert(SkillPicture(sheet, skill));
        ++skills;
    }
    EXPECT_EQ(pictures.size(), skills) << "two skills share a picture";

    // The four skills a class learns, as its tray shows them: what is drawn on each, not only its colour, differs.
    for (const auto& group : testbed::PracticeIds::ClassSkillGroups) {
        std::set<std::vector<bool>> shapes;
        int learned = 0;
        for (int tab = 0; tab < 4; ++tab) {
            const SkillInfo* skill = GameData::FindSkill(group.FirstMain + tab, 1);
            // Ids without a skill, and main id 1, are left out of both the shapes and the count,
            // so a group with fewer than four skills is compared on those it has.
            if (!skill || group.FirstMain + tab == 1)
                continue;
            // The mask drops the colours: the same drawing in red and in blue gives equal masks on
            // their own grounds, and the set ends up smaller than learned.
            shapes.insert(DrawnOn(SkillPicture(sheet, *skill)));
            ++learned;
        }
        EXPECT_EQ(static_cast<int>(shapes.size()), learned) << "group " << group.Index;
    }
}

TEST_F(PracticeTables, LootAndTheLockersCoatMayBeSoldTradedAndKept)
{
    constexpr uint32_t Sale = 1u << 0, Trade = 1u << 1, Locker = 1u << 11;
    for (const auto& [main, sub] : {std::pair{2, 1}, std::pair{1, 2}, std::pair{2, 2}, std::pair{3, 1}}) {
        SCOPED_TRACE(testing::Message() << main << "/" << sub);
        ASSERT_NE(GameData::FindItem(main, sub), nullptr);
        // Masked and compared with the full value, 1 + 2 + 2048 = 2051, because all three bits are
        // required; a test for non-zero would pass with one of them. Other flags of the item do
        // not matter.
        EXPECT_EQ(GameData::FindItem(main, sub)->Flags & (Sale | Trade | Locker), Sale | Trade | Locker);
    }
}

TEST_F(PracticeTables, NoItemAsksForStatsOrASide)
{
    // A tooltip shows every requirement that a record sets; none of the practice items has any.
    ASSERT_NE(GameData::Items(), nullptr);
    for (const auto& [key, item] : *GameData::Items()) {
        SCOPED_TRACE(item.NameKey);
        EXPECT_THAT(item.ReqStats, testing::Each(0));
        // Unlike the stats, where 0 means no requirement, 0 is a requirement here, so a record
        // left at zero would fail.
        EXPECT_NE(item.ReqBright, 0) << "0 asks for the light side";
        EXPECT_NE(item.ReqBright, 1) << "1 asks for the dark side";
    }
}

TEST_F(PracticeTables, EverySkillIsCalledByItsNameNotItsKey)
{
    ASSERT_NE(GameData::Skills(), nullptr);
    // An empty table would pass the loop below without checking a single name.
    ASSERT_FALSE(GameData::Skills()->empty());
    for (const auto& [key, skill] : *GameData::Skills()) {
        const std::string name = skill.Name();
        EXPECT_FALSE(name.starts_with("SN_")) << name;
        EXPECT_FALSE(name.empty()) << key;
    }
}

TEST_F(PracticeTables, EveryRuleFileLoadsInEveryBuildVariant)
{
    for (const std::string_view variant : {"Else", "BuildCh", "BuildChy"}) {
        // Overwrites the tables from the fixture with those of the variant. The Reset has to
        // follow in each round, or the lookups could be answered from the round before.
        testbed::WritePracticeTables(Root(), Keys(), variant);
        GameData::Reset();
        EXPECT_NE(GameData::FindItem(1, 1), nullptr) << variant;
        EXPECT_NE(GameData::FindCrow(1, 1), nullptr) << variant;
        EXPECT_NE(GameData::FindSkill(1, 1), nullptr) << variant;
        EXPECT_NE(SkillHash::For(1 | 1 << 16), nullptr) << variant;
        ASSERT_NE(GameData::FindMap(1, 0), nullptr) << variant;
        EXPECT_EQ(GameData::FindMap(1, 0)->WldFile(), "lanterns.wld") << variant;
        EXPECT_NE(GameData::ClassConstFor(0), nullptr) << variant;
        EXPECT_EQ(ClassRules::LooksFor(0).Heads.size(), static_cast<size_t>(testbed::PracticeCast::FaceCount))
            << variant;
        EXPECT_EQ(ClassRules::LooksFor(3).Hairs.size(), static_cast<size_t>(testbed::PracticeCast::HairCount))
            << variant;
    }
    // Checked once after the loop, so it covers all three variants.
    EXPECT_FALSE(_log.Has("[DATA]"));
}

TEST_F(PracticeTables, NothingIsReadWithoutADataRoot)
{
    AssetPaths::SetDataRoot(Root() / "absent");
    EXPECT_TRUE(GameData::Glogic("item.isf").empty());
    EXPECT_EQ(GameData::FindItem(1, 1), nullptr);
    EXPECT_EQ(GameData::FindMap(1, 0), nullptr);
    EXPECT_EQ(GameData::QuestTitle(1), "Quest #1");
    EXPECT_TRUE(GameData::GameWords("MENU_BAG").empty());
    EXPECT_EQ(_log.Count("[DATA] mapslist.mst"), 1);
    AssetPaths::SetDataRoot(Root());
    // There is no Reset in between: setting the root back is enough for the map to be found again,
    // so the earlier miss must not stick.
    EXPECT_NE(GameData::FindMap(1, 0), nullptr);
}

} // namespace
} // namespace qel
