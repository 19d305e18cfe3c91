#include "gamedata/GameData.h"
#include "gamedata/NpcTalk.h"
#include "gamedata/SkillHash.h"

#include "testbed/pack/tables/PracticeTables.h"
#include "tests/gamedata/GameDataPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

class PracticeTables : public test::GameDataPack {
protected:
    PracticeTables()
    {
        testbed::WritePracticeTables(Root(), Keys());
        GameData::Reset();
    }
};

TEST_F(PracticeTables, EveryTableOfThePracticePackLoads)
{
    EXPECT_EQ(GameData::FindItem(1, 1)->Name(), "Harbor Blade");
    EXPECT_EQ(GameData::FindItem(1, 1)->Description(), "A blade forged from lantern iron.");
    EXPECT_EQ(GameData::FindCrow(1, 1)->Name(), "Lamp Keeper Ilse");
    EXPECT_EQ(GameData::FindCrow(2, 1)->Kind, CrowKind::Mob);
    EXPECT_EQ(GameData::FindSkill(1, 2)->Name(), "Moth Ward");
    ASSERT_NE(SkillHash::For(1 | 1 << 16), nullptr);
    EXPECT_EQ(SkillHash::For(1 | 1 << 16)->size(), 32u);
    EXPECT_EQ(GameData::FindMap(1, 0)->Name, "Lantern Harbor");
    EXPECT_EQ(GameData::FindMap(1, 0)->WldFile(), "lanterns.wld");
    EXPECT_FLOAT_EQ(GameData::ClassConstFor(7)->RunVelo, 40);
    EXPECT_FLOAT_EQ(GameData::Rules().RunVelo, 38);
    EXPECT_EQ(GameData::Rules().PkStates.at(0).Name, "Calm");
    EXPECT_EQ(LevelUpExp(2, 0), 420);
    EXPECT_EQ(GameData::QuestTitle(1), "Light the Harbor");
    EXPECT_EQ(GameData::ChatFilter("a gloomrot tide"), "a ******** tide");
    EXPECT_EQ(CrowTable::SalePrice("keeper_sale.txt", 3 | 1 << 16), 25);
    EXPECT_EQ(GameData::NpcShop("keeper_shop.ini")->Title, "Keeper's Wares");
    EXPECT_EQ(GameData::GameWords("MENU_BAG").at(0), "Satchel");
    const std::vector<FormatArg> gold = {int64_t{40}};
    EXPECT_EQ(GameData::InText("GOLD_GAINED", "", gold), "You found 40 gold.");
    const auto talk = NpcTalk::Find(GameData::FindCrow(1, 1)->TalkFile, GameData::GlogicDir() / "npctalk");
    ASSERT_NE(talk, nullptr);
    EXPECT_TRUE(talk->Market);
    EXPECT_EQ(talk->Root()->Cases[0].Answers[0].Text, "Show me your wares");
    EXPECT_FALSE(_log.Has("[DATA]"));
    EXPECT_FALSE(_log.Has("[SKILL]"));
}

} // namespace
} // namespace qel
