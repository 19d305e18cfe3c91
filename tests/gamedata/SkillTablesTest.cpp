#include "gamedata/SkillDigestText.h"
#include "gamedata/SkillHash.h"
#include "gamedata/SkillTable.h"

#include "base/ByteWriter.h"
#include "base/Text.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/tables/SkillWriter.h"
#include "tests/gamedata/GameDataPack.h"

#include <cstdio>
#include <cstdlib>
#include <gmock/gmock.h>

namespace qel {
namespace {

using testbed::PracticeSkill;

class SkillFiles : public test::GameDataPack {
protected:
    void WriteSkills(const std::vector<PracticeSkill>& skills, std::string_view variant = "BuildCh")
    {
        WriteGlogic("skill.ssf",
                    testbed::PcContainer("SKILL", 515, testbed::SkillBody(skills),
                                         &Keys().GetTable(fmt::format("V2021_1913_RYOZP_H4_{}", variant))));
    }
};

TEST_F(SkillFiles, TheRuleTableReadsFieldsAndBlocks)
{
    WriteSkills({{.Main = 3, .Sub = 1, .Role = 1, .LearnClass = 0x30}, {.Main = 20, .Sub = 0, .AnimMain = 50}});
    const SkillInfo* skill = GameData::FindSkill(3, 1);
    ASSERT_NE(skill, nullptr);
    EXPECT_TRUE(skill->Passive());
    EXPECT_TRUE(skill->LearnView);
    EXPECT_EQ(skill->TarRange, 30);
    EXPECT_EQ(skill->BasicType, 2);
    EXPECT_EQ(skill->Element, 1);
    EXPECT_EQ(skill->LearnVersion, 513u);
    EXPECT_EQ(skill->LearnClass, 0x30u);
    EXPECT_EQ(skill->LearnLevels[8], 21);
    EXPECT_EQ(skill->LearnStats[2][0], 12);
    EXPECT_EQ(skill->LearnCharLevel, 5);
    EXPECT_EQ(skill->AniMain, 4);
    EXPECT_EQ(skill->IconY, 7);
    EXPECT_EQ(skill->IconFile, "skill_icons.dds");
    EXPECT_EQ(skill->Name(), "SN_003_001");
    const SkillInfo* other = GameData::FindSkill(20, 0);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->AniMain, -1);
    EXPECT_EQ(other->IconX, 3);
}

TEST_F(SkillFiles, ShortRecordsKeepTheirDefaults)
{
    ByteWriter body;
    body.U32(1).U32(0x5151).U32(1).U32(513).U32(200).U16(7).U16(2).U8(1).Zeros(70);
    const auto skills = SkillTable::ParseSkills(body.Data());
    ASSERT_TRUE(skills);
    const SkillInfo& skill = skills->at(7 | 2 << 16);
    EXPECT_TRUE(skill.LearnView);
    EXPECT_EQ(skill.MaxLevel, 9);
    EXPECT_EQ(skill.TarRange, 50);
    // One byte more and the record holds its main block, read as it stands.
    ByteWriter whole;
    whole.U32(1).U32(0x5151).U32(1).U32(513).U32(200).U16(7).U16(2).U8(1).Zeros(35).U32(4).Zeros(16).U16(80).Zeros(14);
    const auto read = SkillTable::ParseSkills(whole.Data());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at(7 | 2 << 16).MaxLevel, 4);
    EXPECT_EQ(read->at(7 | 2 << 16).TarRange, 80);
    EXPECT_TRUE((SkillInfo{.MainId = 3, .Grade = 13}).IsClassicCapSkill());
    EXPECT_FALSE((SkillInfo{.MainId = 3, .Grade = 14}).IsClassicCapSkill());
    EXPECT_FALSE(SkillTable::ParseSkills(ByteWriter().U32(0).U32(0).Data()));
}

TEST_F(SkillFiles, ARecordLaidOutByHandPutsEveryFieldInItsPlace)
{
    // Offsets from the record's lead word; skipped spans hold 0x41.
    ByteWriter record;
    record.Raw(Bytes(460, 0x41));
    record.At(0).U32(0x5151).U32(1).U32(0).U32(84).U16(6).U16(2).U8(1);
    record.At(56).U32(4).U32(12).I32(3).I32(0).I32(5).U16(60).U16(0);
    record.At(80).I32(1).I32(2).I32(3).I32(7).I32(8);
    // Block 2 right behind block 1's 84 bytes.
    record.At(100).U32(2).U32(0).U32(8).I32(4).I32(2);
    // The learn block of version 515: its last word is the hidden-weapon flag.
    const size_t d = 120;
    record.At(d).U32(3).U32(515).U32(232).U32(0x30).U32(0x41414141).U32(6 | 1 << 16);
    for (uint32_t r = 0; r < 9; ++r) {
        record.At(d + 24 + 24 * r).U32(10 + r);
        for (uint16_t k = 0; k < 6; ++k)
            record.U16(static_cast<uint16_t>(100 * r + k));
        record.U32(20 + r).U32(30 + r);
    }
    record.At(d + 240).I32(1);
    const size_t a = d + 244;
    // The icon's name field runs to the record's very end.
    record.At(a).U32(4).U32(512).U32(40).I32(12).I32(3).U16(5).U16(6).I32(68).Raw("icons.dds").Zeros(59);
    record.At(a + 52).U32(0xEDEDEDED);
    ByteWriter body;
    body.U32(1).Raw(record.Data());

    const auto skills = SkillTable::ParseSkills(body.Data());
    ASSERT_TRUE(skills);
    const SkillInfo& skill = skills->at(6 | 2 << 16);
    EXPECT_TRUE(skill.LearnView);
    EXPECT_EQ(skill.MaxLevel, 4);
    EXPECT_EQ(skill.Grade, 12u);
    EXPECT_EQ(skill.Apply, 3);
    EXPECT_EQ(skill.Role, 0);
    EXPECT_EQ(skill.Action, 5);
    EXPECT_EQ(skill.TarRange, 60);
    EXPECT_EQ(skill.ImpactSide, 1);
    EXPECT_EQ(skill.ImpactTar, 2);
    EXPECT_EQ(skill.ImpactRealm, 3);
    EXPECT_EQ(skill.UseLItem, 7);
    EXPECT_EQ(skill.UseRItem, 8);
    EXPECT_EQ(skill.BasicType, 4);
    EXPECT_EQ(skill.Element, 2);
    EXPECT_EQ(skill.LearnVersion, 515u);
    EXPECT_EQ(skill.LearnClass, 0x30u);
    EXPECT_EQ(skill.LearnSkill, 6u | 1u << 16);
    EXPECT_EQ(skill.LearnLevels[0], 10);
    EXPECT_EQ(skill.LearnLevels[8], 18);
    EXPECT_EQ(skill.LearnStats[3][5], 305);
    EXPECT_EQ(skill.LearnSkp[0], 20);
    EXPECT_EQ(skill.LearnSkp[8], 28);
    EXPECT_EQ(skill.LearnSkillLevel[4], 34);
    EXPECT_EQ(skill.LearnCharLevel, 10);
    EXPECT_TRUE(skill.HiddenWeapon);
    EXPECT_EQ(skill.AniMain, 12);
    EXPECT_EQ(skill.AniSub, 3);
    EXPECT_EQ(skill.IconX, 5);
    EXPECT_EQ(skill.IconY, 6);
    EXPECT_EQ(skill.IconFile, "icons.dds");
}

TEST(SkillDigestText, FormatsLikeC)
{
    const std::vector<std::pair<float, std::string>> cases = {
        {0.5f, "0.5"},
        {100.0f, "100"},
        {1234567.0f, "1.23457e+06"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {123456.7f, "123457"},
        {1e20f, "1e+20"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {999999.0f, "999999"},
        {1000000.0f, "1e+06"},
        {-7.0f, "-7"},
        {-123456.0f, "-123456"},
        {16777216.0f, "1.67772e+07"},
        {std::nanf(""), "nan"},
        {-HUGE_VALF, "-inf"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(SkillDigestText::FormatG6(value), text);
    SkillDigestText text;
    text.U16(-1).I(-3).U32(4000000000u).B(255);
    EXPECT_EQ(AsText(text.ToArray()), "65535,-3,4000000000,255,");
}

std::string Repeat(std::string_view part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

/// The digest text of the practice skill 1/0, written out from the format's description.
std::string HandAssembledText()
{
    std::string text = "1,0,skill,1,9,0,0,1,2,0,1,30,25,25,1,0,2,77,88,";
    text += "2,1,5,";
    for (int level = 0; level < 9; ++level)
        text += fmt::format("{},10,40,1,90,0,3,0.5,0,0,1,0,5,6,7,0,0,0,0,0,", 1.5 + level);
    text += "0," + Repeat("0,", 27);
    text += Repeat("0," + Repeat("0,", 9) + Repeat("1,", 9), 5);
    text += Repeat("0," + Repeat("0,0,1,1,0,65535,65535,65535,65535,", 9), 5);
    text += "9,";
    text += "0,3,65535,65535,";
    for (int level = 0; level < 9; ++level)
        text += fmt::format("1,{},{},0,0,0,0,0,0,", 5 + 2 * level, 10 + level);
    text += "0,65535,65535,0,0,0,";
    text += "4,2,0.25,1,0,0,0,fx_fire.egp," + Repeat(",", 8);
    text += Repeat("-1,0," + Repeat(",", 9), 6);
    text += "0,fx_cast.egp," + Repeat(",", 8) + "2,fx_hit.egp," + Repeat(",", 8) + "-1," + Repeat(",", 9);
    text += ",3,7,skill_icons.dds,,0,0,0,0,0,";
    text += "0,,0," + Repeat(",", 16) + Repeat("65535,65535,0,0,0,0,0,0,", 9);
    return text;
}

TEST_F(SkillFiles, ADigestMatchesTheMd5sumProgramOnAHandAssembledText)
{
    WriteSkills({{.Main = 1, .Sub = 0, .SpecialVersion = std::nullopt}});
    const testbed::TempFolder folder;
    const Path text = folder.Write("digest.txt", HandAssembledText());
    const std::string command = fmt::format("md5sum '{}'", text.string());
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 64> output{};
    ASSERT_NE(fgets(output.data(), output.size(), pipe), nullptr);
    pclose(pipe);
    const std::string expected = ToUpper(std::string_view(output.data(), 32));

    const std::string* digest = SkillHash::For(1);
    ASSERT_NE(digest, nullptr);
    EXPECT_EQ(*digest, expected);
    EXPECT_EQ(SkillHash::Count(), 1u);
}

TEST_F(SkillFiles, PatchesChangeTheStoredValues)
{
    std::array<float, 9> rates{};
    rates.fill(10);
    rates[8] = 50;
    WriteSkills({
        {.Main = 90, .Sub = 1},
        {.Main = 91, .Impacts = {{SkillHash::ImpactDefense, {}}, {SkillHash::ImpactDamage, {}}}},
        {.Main = 92, .Impacts = {{SkillHash::ImpactDefenseRate, rates}}},
        {.Main = 94, .MaxLevel = 2, .Specs = {{SkillHash::SpecMoveVelo, 3}}},
        {.Main = 95, .MaxLevel = 0},
        // The older basic block is 88 bytes, all it needs.
        {.Main = 96, .BasicVersion = 512},
    });
    EXPECT_NE(SkillHash::For(96), nullptr);
    EXPECT_EQ(SkillHash::ElementFor(90 | 1 << 16), 6);
    EXPECT_EQ(SkillHash::ImpactsFor(91)[1].Var[8], 250);
    EXPECT_EQ(SkillHash::ImpactsFor(91)[0].Var[8], 0);
    const auto defense = SkillHash::ImpactsFor(92);
    EXPECT_EQ(defense[0].EmAddon, SkillHash::ImpactDefense);
    EXPECT_FLOAT_EQ(defense[0].Var[0], 10.0f / 50 * 30);
    EXPECT_FLOAT_EQ(defense[0].Var[8], 30);
    EXPECT_FLOAT_EQ(SkillHash::SpecSum(94, 1, SkillHash::SpecCrushingBlow), 0.2f);
    EXPECT_FLOAT_EQ(SkillHash::SpecSum(94, 5, SkillHash::SpecCrushingBlow), 0);
    EXPECT_FLOAT_EQ(SkillHash::MoveVeloFor(94, 1), 3);
    EXPECT_TRUE(SkillHash::HasSpec(95, 0, SkillHash::SpecCrushingBlow));
    EXPECT_FLOAT_EQ(SkillHash::SpecSum(95, 0, SkillHash::SpecCrushingBlow), 0);
    EXPECT_NE(*SkillHash::For(91), *SkillHash::For(92));
}

TEST_F(SkillFiles, LookupsClampLevelsAndFilterFlags)
{
    WriteSkills({{.Main = 5, .Specs = {{SkillHash::SpecAttackVelo, 2}, {SkillHash::SpecAttackVelo, 3}}}});
    EXPECT_FLOAT_EQ(SkillHash::LevelFor(5, 20)->Delay, 9.5f);
    EXPECT_FLOAT_EQ(SkillHash::LevelFor(5, -1)->Delay, 1.5f);
    EXPECT_FLOAT_EQ(SkillHash::SpecSum(5, 0, SkillHash::SpecAttackVelo), 5);
    EXPECT_FLOAT_EQ(SkillHash::SpecSum(5, 0, SkillHash::SpecAttackVelo, 1), 5);
    EXPECT_FLOAT_EQ(SkillHash::SpecSum(5, 1, SkillHash::SpecAttackVelo, 1), 0);
    EXPECT_EQ(SkillHash::FxFor(5)->SelfBody.File(3), "fx_cast.egp");
    EXPECT_EQ(SkillHash::FxFor(5)->TargBody2.File(0), std::nullopt);
    EXPECT_FALSE(SkillHash::LevelFor(6, 0));
    EXPECT_TRUE(SkillHash::ImpactsFor(6).empty());
}

TEST_F(SkillFiles, UnreadBlocksCostTheDigestAndUnknownTagsEndTheWalk)
{
    const auto patches = SkillDigestPatches::FromKeyFile();
    Bytes body = testbed::SkillBody({{.Main = 1}, {.Main = 2, .SpecialVersion = 513}, {.Main = 3}});
    // A fourth record whose first block has tag 9.
    ByteWriter bad;
    bad.U32(0x5151).U32(9).U32(1).U32(0).U32(0xEDEDEDED);
    body.insert(body.end(), bad.Data().begin(), bad.Data().end());
    body.insert(body.end(), body.begin() + 4,
                body.begin() + 4 + static_cast<ptrdiff_t>(testbed::SkillRecord({.Main = 1}).size()));
    body[0] = 5;
    const auto tables = SkillHash::Parse(body, patches);
    ASSERT_TRUE(tables);
    EXPECT_EQ(tables->Hashes.size(), 2u);
    EXPECT_FALSE(tables->Hashes.contains(2));
    EXPECT_TRUE(tables->Levels.contains(2));
    EXPECT_EQ(tables->Skipped, 1);

    ByteWriter empty;
    empty.U32(1).U32(0x5151).U32(0xEDEDEDED);
    EXPECT_FALSE(SkillHash::Parse(empty.Data(), patches));
    EXPECT_FALSE(SkillHash::Parse(ByteWriter().U32(0).Data(), patches));
    EXPECT_FALSE(SkillHash::Parse(ByteWriter().U32(100'001).Data(), patches));
}

TEST_F(SkillFiles, AMissingFileIsLoggedOnceAndAnswersNothing)
{
    EXPECT_EQ(SkillHash::For(1), nullptr);
    EXPECT_EQ(SkillHash::ElementFor(1), 0);
    EXPECT_EQ(_log.Count("[SKILL] hash table: "), 1);
    EXPECT_EQ(GameData::FindSkill(1, 0), nullptr);
    EXPECT_EQ(_log.Count("[DATA] skill.ssf"), 1);
}

} // namespace
} // namespace qel
