/*
 * Packs practice dialogues into talk files and checks how NpcTalk orders, numbers, refuses and
 * remembers them. Guard supplies the dialogues, TalkBody and TalkFile from the testbed turn them
 * into bytes, and the fixture's Table picks the key table to pack with. Load is tested on bytes in
 * memory and throws on bad input; Find works on files in a folder and answers nullptr instead.
 */
#include "gamedata/NpcTalk.h"

#include "testbed/pack/tables/TalkWriter.h"
#include "tests/gamedata/GameDataPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testbed::TalkAnswer;
using testbed::TalkCase;
using testbed::TalkDialogue;

class NpcTalkFiles : public test::GameDataPack {
protected:
    // Returns a reference because the tests pass the table's address on to TalkFile.
    const testbed::PackKeys::Table& Table(std::string_view variant) const
    {
        return Keys().GetTable(fmt::format("V2021_6884_DKR_QGOU_G2_{}", variant));
    }
};

// The order is mixed up on purpose for the checks: dialogue 9 stands before 5, id 5 comes twice,
// and the answers run 7, 2, 2, 5. After loading, the first dialogue 5 is the root, and its answers
// are 2, 5, 7 with the second 2 dropped.
std::vector<TalkDialogue> Guard()
{
    return {
        {.Id = 9, .Cases = {{.Text = "Later"}}},
        {.Id = 5,
         .Cases =
             {{.Text = "Bonjour, voyageur.",
               .Condition =
                   testbed::TalkCondition{
                       .Level = 10, .Money = 300, .PartyNum = 2, .QuestNid = 31, .QuestStep = 4, .Buffs = 2, .Vip = 3},
               .Answers = {{.Id = 7, .Text = "Au revoir"},
                           {.Version = 512, .Id = 2, .Text = "Le bus", .BusFile = "bus_north.ini"},
                           {.Id = 2, .Text = "dropped"},
                           {.Id = 5, .Text = "Reward", .Action = 2, .ActionNo = 5, .FirstResult = 77}}}}},
        {.Id = 5, .Cases = {{.Text = "second 5", .Answers = {{.Id = 1}}}}},
    };
}

TEST_F(NpcTalkFiles, ReadsEveryBuildVariantAndNumbersAnswers)
{
    for (const std::string_view variant : {"Else", "BuildCh", "BuildChy"}) {
        const auto talk = NpcTalk::Load(
            testbed::TalkFile(0x210, testbed::TalkBody(0x210, Guard(), true, false, true), &Table(variant)));
        EXPECT_TRUE(talk.Storage);
        EXPECT_FALSE(talk.Market);
        EXPECT_TRUE(talk.BusStation);
        ASSERT_EQ(talk.Root()->Id, 5u) << variant;
        const auto& answers = talk.Root()->Cases.at(0).Answers;
        ASSERT_EQ(answers.size(), 3u);
        EXPECT_EQ(answers[0].Text, "Le bus");
        EXPECT_EQ(answers[0].BusFile, "bus_north.ini");
        EXPECT_EQ(answers[1].Id, 5u);
        EXPECT_EQ(answers[1].Param2, 77u);
        // Au revoir was given no result, which reads as all bits set and not as 0.
        EXPECT_EQ(answers[2].Param2, 0xFFFFFFFFu);
        // Numbered from 0 in the sorted order, so the answer with id 7, third of the root, gets 2.
        EXPECT_EQ(answers[2].GlobId, 2u);
        EXPECT_EQ(talk.Root()->Cases[0].Text, "Bonjour, voyageur.");
        const NpcTalk::Condition& condition = *talk.Root()->Cases[0].Cond;
        EXPECT_EQ(condition.Level, 10);
        EXPECT_EQ(condition.Money, 300u);
        EXPECT_EQ(condition.PartyNum, 2u);
        EXPECT_EQ(condition.QuestNid, 31u);
        EXPECT_EQ(condition.QuestStep, 4u);
        // Eight bytes a buff lie before the rank.
        EXPECT_EQ(condition.Buffs, 2u);
        // Two buffs take 2 * 8 = 16 bytes here, so a reader that does not skip them gets a wrong
        // rank.
        EXPECT_EQ(condition.Vip, 3u);
        EXPECT_EQ(talk.Dialogues.at(9).Cases.size(), 1u);
    }
}

TEST_F(NpcTalkFiles, RefusesFilesItCannotReadWhole)
{
    EXPECT_THAT([] { NpcTalk::Load(Bytes(139, 0)); }, testing::ThrowsMessage<InvalidData>("too short"));
    EXPECT_THAT([] { NpcTalk::Load(testbed::TalkFile(0x208, Bytes(10, 0), nullptr)); },
                testing::ThrowsMessage<InvalidData>("version 0x0208 not read"));
    Bytes body = testbed::TalkBody(0x209, {{.Id = 1, .Cases = {{.Text = "hi"}}}});
    // Three bytes too many are enough to refuse a body that is otherwise complete. ThrowsMessage
    // compares the whole message, so the count in it is checked too.
    body.insert(body.end(), {1, 2, 3});
    EXPECT_THAT([&] { NpcTalk::Load(testbed::TalkFile(0x209, body, &Table("BuildChy"))); },
                testing::ThrowsMessage<InvalidData>("0x0209: 3 bytes left over"));
}

TEST_F(NpcTalkFiles, FindsFilesOnceAndRemembersMisses)
{
    const Path folder = GameData::GlogicDir() / "npctalk";
    EXPECT_EQ(NpcTalk::Find("guard.ntk", folder), nullptr);
    // The miss above must not outlive this write. The name differs in case from both lookups that
    // follow, and the second of them must return the same object as the first.
    WriteGlogic("npctalk/GUARD.ntk",
                testbed::TalkFile(0x209, testbed::TalkBody(0x209, {{.Id = 1, .Cases = {{.Text = "Halte !"}}}}),
                                  &Table("Else")));
    const auto talk = NpcTalk::Find("guard.NTK", folder);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->Root()->Cases[0].Text, "Halte !");
    EXPECT_EQ(NpcTalk::Find("Guard.ntk", folder), talk);

    WriteGlogic("npctalk/broken.ntk", Bytes(200, 7));
    EXPECT_EQ(NpcTalk::Find("broken.ntk", folder), nullptr);
    // The second ask fails like the first but adds no line to the log.
    EXPECT_EQ(NpcTalk::Find("broken.ntk", folder), nullptr);
    EXPECT_EQ(_log.Count("[TALK] broken.ntk"), 1);
}

} // namespace
} // namespace qel
