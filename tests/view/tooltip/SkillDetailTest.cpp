/*
 * Checks the text that tooltips show for skills and skill books, against a small data pack that
 * the fixture writes before each test body runs. The pack holds skill 3/1 with a name and a
 * description, and skill 4/0 with neither. The tests hand records and player state to the
 * formatters of SkillDetail and ItemTooltip and compare whole coloured lines or pieces of the
 * text. The fixture's own skill record is passed in directly, and the pack serves only to resolve
 * the skill it requires.
 */
#include "view/tooltip/SkillDetail.h"

#include "gamedata/ItemInfo.h"
#include "gamedata/SkillInfo.h"
#include "model/CombatRatings.h"
#include "model/PlayerState.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/tables/SkillWriter.h"
#include "tests/gamedata/GameDataPack.h"
#include "view/tooltip/ItemTooltip.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

std::string White(std::string_view text)
{
    return SkillDetail::Col(SkillDetail::White, text);
}

std::string Red(std::string_view text)
{
    return SkillDetail::Col(SkillDetail::Red, text);
}

class SkillText : public test::GameDataPack {
protected:
    SkillText()
    {
        WriteGlogic("skill.ssf", testbed::PcContainer("SKILL", 515,
                                                      testbed::SkillBody({{.Main = 3, .Sub = 1, .UseL = 5, .UseR = 0},
                                                                          {.Main = 4, .Sub = 0}}),
                                                      &Keys().GetTable("V2021_1913_RYOZP_H4_BuildCh")));
        // The doubled backslash puts a literal backslash and n into the table, not a line break.
        // The tests expect the tooltip to turn that pair into a real break and to disarm the tag
        // brackets.
        WriteGlogic("SkillStrTable.txt", "SN_003_001\tCleave\nSD_003_001\tSplits <b>one</b>\\nfoe\n");
        WriteGlogic("ItemStrTable.txt", "ID_009_000\tA worn page.\n");
        _skill.MainId = 8;
        _skill.MaxLevel = 3;
        // The learn arrays are indexed by the zero-based level to be learned. For a skill held at
        // level 0 the next index is 1, which gives 3 points, character level 20 and a required
        // skill level stored as 2.
        _skill.LearnSkp = {2, 3, 4};
        _skill.LearnLevels = {10, 20, 30};
        _skill.LearnStats[1] = {0, 7, 0, 0, 0, 0};
        // A packed skill id keeps the main id in the low 16 bits and the sub id above them, so
        // this names skill 3/1, Cleave.
        _skill.LearnSkill = 3 | 1u << 16;
        _skill.LearnSkillLevel = {0, 2, 0};
        _state.SkillPoints = 3;
        _state.Level = 15;
    }
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        // What follows the last break is added here, so a text without breaks gives one line and a
        // text that ends in a break gives a final empty line.
        lines.push_back(text.substr(start));
        return lines;
    }

    SkillInfo _skill;
    PlayerState _state;
};

TEST_F(SkillText, TheNextLevelsNeedsAreRedUntilMet)
{
    const LearnedSkill learned{&_skill, 0};
    CombatRatings ratings;
    // Vit is one short of the required 7 and the character level is 15 of 20, while the 3 skill
    // points match the need exactly and so stay white.
    ratings.Stats = {0, 6, 0, 0, 0, 0};
    std::vector<std::string> lines;
    SkillDetail::AppendSkillReqLearn(lines, _skill, &learned, {_state, &ratings});
    // The prerequisite's stored level 2 is shown as 3.
    EXPECT_THAT(lines, ElementsAre(White("[Skill Prerequisites]"), White("Skill Point(3)"), Red("Character Level(20)"),
                                   Red("Vit(7)"), Red("Skill:Cleave / Skill Level:3")));

    const SkillInfo* cleave = GameData::FindSkill(3, 1);
    ASSERT_NE(cleave, nullptr);
    _state.Skills.push_back({cleave, 2});
    // Each need is now met exactly, with nothing to spare, so the comparisons have to count an
    // equal value as enough.
    _state.Level = 20;
    ratings.Stats[1] = 7;
    lines.clear();
    SkillDetail::AppendSkillReqLearn(lines, _skill, &learned, {_state, &ratings});
    EXPECT_THAT(lines,
                ElementsAre(White("[Skill Prerequisites]"), White("Skill Point(3)"), White("Character Level(20)"),
                            White("Vit(7)"), White("Skill:Cleave / Skill Level:3")));

    // At the last level there is nothing left to learn.
    const LearnedSkill top{&_skill, 2};
    // Stored level 2 is the third and last of MaxLevel 3. The vector is emptied first so that
    // lines of the earlier call can't hide an unwanted one.
    lines.clear();
    SkillDetail::AppendSkillReqLearn(lines, _skill, &top, {_state, &ratings});
    EXPECT_TRUE(lines.empty());
}

TEST_F(SkillText, APassiveSkillShowsItsRoleAndTheDataTextDisarmed)
{
    const SkillInfo* cleave = GameData::FindSkill(3, 1);
    ASSERT_NE(cleave, nullptr);
    // The record found is const and belongs to the game data, so the test changes a copy.
    SkillInfo passive = *cleave;
    passive.Role = 1;
    passive.Action = 1;
    passive.LearnSkp = {};
    passive.LearnLevels = {};
    const auto lines = Lines(SkillDetail::SkillDetailPcText(&passive, nullptr, {_state}));
    EXPECT_EQ(lines[1], White("Buff / Passive"));
    // Only the left hand's weapon counts: kind 0 is none.
    EXPECT_EQ(lines[2], White("Applicable Weapon :Spear"));
    EXPECT_THAT(lines, Not(::testing::Contains(HasSubstr("Delay"))));
    // The description comes last, after a line that holds a single space. Its angle brackets are
    // replaced by look-alikes, so data text can't act as markup in the tooltip.
    EXPECT_THAT(SkillDetail::SkillDetailPcText(&passive, nullptr, {_state}),
                ::testing::EndsWith("\n \n" + White("Splits ‹b›one‹/b›\nfoe")));
    EXPECT_EQ(SkillDetail::SkillDetailPcText(nullptr, nullptr, {_state}), "No description.");
}

TEST_F(SkillText, EffectLinesScaleSignAndLast)
{
    // Kind 3 is a fraction shown as a percentage, 0.05 as +5%. The last argument set to true
    // leaves the duration out, and a duration of 0 is left out as well.
    EXPECT_EQ(SkillDetail::FormatSkillBasicEffect(3, 0.05f, 12, false), "HP Recover: +5%, Duration: 12second");
    EXPECT_EQ(SkillDetail::FormatSkillBasicEffect(3, 0.05f, 12, true), "HP Recover: +5%");
    // Most kinds show their value as it stands, an unknown one too.
    EXPECT_EQ(SkillDetail::FormatSkillBasicEffect(13, 12, 0, false), "Melee: +12");
    EXPECT_EQ(SkillDetail::FormatSkillBasicEffect(40, 3, 0, false), "Effect 40: +3");
    EXPECT_EQ(SkillDetail::FormatImpactAddonEffect(4, -8, 0, false), "Defense: -8");
    // An addon without a name shows its number. The value keeps its fraction, while 3.00002
    // seconds is printed as 3.
    EXPECT_EQ(SkillDetail::FormatImpactAddonEffect(99, 2.5f, 3.00002f, false), "Addon 99: +2.5, Duration: 3second");
    EXPECT_EQ(SkillDetail::ElementName(12), "Element 12");
    EXPECT_EQ(SkillDetail::StatReqLabel(4), "Int");
    EXPECT_EQ(SkillDetail::StatReqLabel(0), "Pow");
}

TEST_F(SkillText, ASkillBookDescribesItsSkillOrFallsBackToItsOwnText)
{
    ItemInfo book;
    book.MainId = 9;
    book.ItemType = 3;
    book.ReqCharClass = 0;
    book.ReqSchool = 0;
    book.ReqBright = 2;
    book.SkillBookId = 3 | 1u << 16;
    // Without a player state the book is still described in full; the weapon and the text come
    // from the skill its id points to.
    const std::string text = ItemTooltip::Format(&book, nullptr, nullptr);
    EXPECT_THAT(text, HasSubstr(ItemTooltip::Col("F2EEE2", "Required Weapon : Spear")));
    EXPECT_THAT(text, HasSubstr("Splits ‹b›one‹/b›\nfoe"));

    // The second skill has no text of its own: the page's text is shown, not the fallback.
    book.SkillBookId = 4;
    // Id 4 unpacks to main 4, sub 0, the skill that has no row in the string table.
    EXPECT_THAT(ItemTooltip::Format(&book, nullptr, nullptr), HasSubstr("\nA worn page."));

    book.SkillBookId = 3 | 1u << 16;
    // Stored level 0 is already a learned skill: being in the list is what counts, not a level
    // above zero.
    _state.Skills.push_back({GameData::FindSkill(3, 1), 0});
    EXPECT_THAT(Lines(ItemTooltip::Format(&book, nullptr, &_state)),
                ::testing::Contains(ItemTooltip::Col("FF5A5A", "Already learned")));
}

} // namespace
} // namespace qel
