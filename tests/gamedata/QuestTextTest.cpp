/*
 * Lays out quest files byte by byte and checks the two ways QuestText reads them, as well as its
 * lookup by quest id. ParseQuestFile follows the record's layout and gives nothing if that fails;
 * ParseQuestText still returns what a scan for texts and step versions finds. The lookup, For,
 * goes from the id through quest.lst to a file. It remembers and logs its misses, and the last two
 * tests set the limits of that.
 */
#include "gamedata/QuestText.h"

#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "testbed/pack/PcContainer.h"
#include "tests/gamedata/GameDataPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;

// The length is taken from the encoded bytes, not from the text passed in, since an accented
// letter can differ in size between the two. It counts the NUL, so an empty text is written as 1.
// The writer is returned so that calls can be chained.
ByteWriter& Str(ByteWriter& out, std::string_view text)
{
    const Bytes bytes = GameEncoding::Encode(text);
    return out.I32(static_cast<int32_t>(bytes.size() + 1)).Raw(bytes).U8(0);
}

// The defaults make a step that reads completely: its kill count is in range, level 0 adds no
// objective, and no blocks follow it.
struct PracticeStep {
    uint32_t Version = 9;
    std::string Kill = "Defeat 5 wolves";
    uint32_t Kills = 5;
    uint16_t Level = 0;
    int32_t Blocks = 0;
};

/// A quest file's body, laid out from the format's description.
Bytes QuestBody(std::string_view title, const std::vector<PracticeStep>& steps, int32_t gifts = 1, int giftsWritten = 1)
{
    ByteWriter out;
    out.U32(12).Zeros(8);
    Str(out, title);
    Str(out, "Help the ferryman");
    out.U32(0).I32(3).Zeros(3).Zeros(17).I32(static_cast<int32_t>(steps.size()));
    for (const auto& s : steps) {
        out.U32(s.Version);
        Str(out, "Step one");
        Str(out, "Go north");
        Str(out, "Talk to Aldo").U32(4);
        Str(out, "unused B").U32(0).I32(1).U32(0).U32(0).U16(0).F32(0).I32(2).Zeros(8);
        Str(out, s.Kill).U32(9).U32(s.Kills);
        // D and the accented text after it must not show up among the objectives, which the first
        // test lists in full.
        Str(out, "D").U32(0xFFFFFFFF);
        Str(out, "é").U32(1);
        out.Zeros(6);
        Str(out, "Bring the oar").U32(2);
        // Each block is 72 bytes, so two of them put 144 bytes between this step and the next. A
        // reader that does not skip them loses the second step.
        out.Zeros(10).U16(s.Level).I32(1).Zeros(4).I32(s.Blocks).Zeros(72 * static_cast<size_t>(s.Blocks));
    }
    // The announced number and the number written are separate, so a test can promise more gifts
    // than there are. Each entry is 72 bytes, an id and 68 zeros; four of them carry 0xFFFFFFFF,
    // 501, 502 and 0.
    out.U32(1200).Zeros(24).I32(gifts);
    for (int i = 0; i < giftsWritten; ++i)
        // The first and the fourth are the two ids that name no item.
        out.U32(i == 0 ? 0xFFFFFFFF : i == 3 ? 0 : 500 + i).Zeros(68);
    return out.Take();
}

class QuestFiles : public test::GameDataPack {
protected:
    void WriteQuest(std::string_view file, ByteSpan body)
    {
        WriteGlogic(fmt::format("quest/{}", file), testbed::PcContainer("QUEST", 1, body, &Keys().GetTable("OLD")));
    }
};

TEST_F(QuestFiles, ReadsStepsObjectivesAndGifts)
{
    // The list says q012.qst while the file is written as Q012.QST, so names have to match without
    // regard to case. The title must come from the file, not from the text after the slashes.
    WriteGlogic("Quest/quest.lst", "QUEST 12 q012.qst // Le passeur\n");
    WriteQuest("Q012.QST", QuestBody("The ferry", {{.Blocks = 2}, {.Kills = 100'000, .Level = 1000}}, 4, 4));
    const QuestText* quest = QuestText::For(12);
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->Title, "The ferry");
    EXPECT_EQ(quest->Comment, "Help the ferryman");
    ASSERT_EQ(quest->Steps.size(), 2u);
    EXPECT_EQ(quest->Steps[0].MobNeed, 5);
    EXPECT_THAT(quest->Steps[0].Objectives,
                ElementsAre("Talk to Aldo", "unused B", "Defeat 5 wolves", "Bring the oar"));
    // A count of 100,000 is out of range and asks for no kills, yet its text stays as an
    // objective. Level 1000 adds no fifth one, whereas level 20 does in the next test.
    EXPECT_EQ(quest->Steps[1].MobNeed, 0);
    EXPECT_EQ(quest->Steps[1].Objectives.size(), 4u);
    EXPECT_EQ(quest->GiftExp, 1200);
    EXPECT_THAT(quest->GiftItems, ElementsAre(501, 502));
}

TEST_F(QuestFiles, ShortGiftListsAndOtherLayouts)
{
    const auto shortGifts = QuestText::ParseQuestFile(QuestBody("The ferry", {{.Level = 20}}, 5, 2));
    ASSERT_TRUE(shortGifts);
    // Five gifts are announced and two written. The list is given up whole, even though 501 was
    // there to read, while the experience before it is kept.
    EXPECT_TRUE(shortGifts->GiftItems.empty());
    EXPECT_EQ(shortGifts->GiftExp, 1200);
    EXPECT_EQ(shortGifts->Steps[0].Objectives.back(), "Reach level 20");

    // A kill count counts from 1 to 99,999; anything else asks for no kills.
    for (const auto& [kills, need] : {std::pair{0u, 0}, {1u, 1}, {99'999u, 99'999}, {100'000u, 0}, {~0u, 0}}) {
        const auto quest = QuestText::ParseQuestFile(QuestBody("The ferry", {{.Kills = kills}}));
        ASSERT_TRUE(quest) << kills;
        EXPECT_EQ(quest->Steps[0].MobNeed, need) << kills;
    }

    // More than one character in ten above 127: the record parser refuses it and the scan keeps no title.
    const Bytes accented = QuestBody("Éé", {{}});
    EXPECT_FALSE(QuestText::ParseQuestFile(accented));
    const QuestText scanned = QuestText::ParseQuestText(accented);
    EXPECT_EQ(scanned.Title, "");
    EXPECT_EQ(scanned.Comment, "Help the ferryman");
    ASSERT_FALSE(scanned.Steps.empty());
    EXPECT_EQ(scanned.Steps[0].Title, "Step one");
    EXPECT_THAT(scanned.Steps[0].Objectives, ElementsAre("Talk to Aldo"));

    // The scan knows a step by its version word: 1 to 9, 16 to 19, 23 to 25 and 512 to 516.
    const std::pair<uint32_t, bool> stepVersions[] = {{1, true},   {9, true},   {10, false}, {16, true},  {19, true},
                                                      {20, false}, {23, true},  {25, true},  {26, false}, {511, false},
                                                      {512, true}, {516, true}, {517, false}};
    for (const auto& [version, known] : stepVersions) {
        // The versions sit at the edges of the known ranges and just outside them. The accented
        // title stays in, because it is what makes the record parser refuse the file and leaves
        // the work to the scan.
        const QuestText found = QuestText::ParseQuestText(QuestBody("Éé", {{.Version = version}}));
        const bool stepFound = !found.Steps.empty() && found.Steps[0].Title == "Step one";
        EXPECT_EQ(stepFound, known) << version;
    }

    // An empty text is a count of 1, the NUL alone: the record still reads, without that objective.
    const auto blank = QuestText::ParseQuestFile(QuestBody("The ferry", {{.Kill = ""}}));
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->Steps[0].MobNeed, 5);
    EXPECT_THAT(blank->Steps[0].Objectives, ElementsAre("Talk to Aldo", "unused B", "Bring the oar"));
}

TEST_F(QuestFiles, MissesAreLoggedOnceUntilTheDataChanges)
{
    WriteGlogic("quest/quest.lst", "QUEST 7 q007.qst // Absent\nQUEST 8\n");
    EXPECT_EQ(QuestText::For(7), nullptr);
    EXPECT_EQ(QuestText::For(7), nullptr);
    EXPECT_EQ(_log.Count("[QUEST] no text for quest 7 (q007.qst)"), 1);
    EXPECT_EQ(QuestText::For(8), nullptr);
    EXPECT_TRUE(_log.Has("[QUEST] no text for quest 8 (no file in quest.lst)"));
    // Writing the missing file is enough for quest 7 to be found, so a remembered miss must not
    // outlive a change of the data.
    WriteQuest("q007.qst", QuestBody("Found", {}));
    ASSERT_NE(QuestText::For(7), nullptr);
    EXPECT_EQ(QuestText::For(7)->Title, "Found");
}

TEST_F(QuestFiles, OnlyABoundedNumberOfMissesIsRememberedAndNamed)
{
    WriteGlogic("quest/quest.lst", "QUEST 1 q001.qst // Late\n");
    // A server names quest after quest that the data does not hold.
    const uint32_t past = QuestText::MaxMisses + 120;
    for (uint32_t id = 1; id <= past; ++id)
        EXPECT_EQ(QuestText::For(id), nullptr);
    EXPECT_EQ(_log.Count("[QUEST] no text for quest "), static_cast<int>(QuestText::MaxMisses));
    EXPECT_EQ(_log.Count("[QUEST] 1 more asks for quests without text, past the 256 named"), 1);
    EXPECT_EQ(_log.Count("[QUEST] 10 more asks"), 1);
    EXPECT_EQ(_log.Count("[QUEST] 100 more asks"), 1);
    EXPECT_EQ(_log.Lines().size(), QuestText::MaxMisses + 3);
    // A remembered miss stays quiet; the count goes on past the bound.
    EXPECT_EQ(QuestText::For(1), nullptr);
    EXPECT_EQ(_log.Lines().size(), QuestText::MaxMisses + 3);
    // These 880 new ids bring the count past the bound from 120 to 1000, which gives exactly one
    // more line.
    for (uint32_t id = past + 1; id <= past + 880; ++id)
        QuestText::For(id);
    EXPECT_EQ(_log.Count("[QUEST] 1000 more asks"), 1);
    EXPECT_EQ(_log.Lines().size(), QuestText::MaxMisses + 4);
}

} // namespace
} // namespace qel
