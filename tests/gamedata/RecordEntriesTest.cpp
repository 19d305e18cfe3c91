#include "gamedata/RecordEntries.h"
#include "gamedata/TaggedRecords.h"

#include "base/ByteWriter.h"
#include "testbed/pack/PcContainer.h"
#include "tests/gamedata/GameDataPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

TEST(TaggedRecords, AStringIsALengthAndItsBytesAndABadOneSaysWhichLength)
{
    struct Case {
        Bytes Data;
        int64_t Offset;
        std::string Error;
    };
    const Case cases[] = {
        {{1, 2, 3, 0, 0}, 2, "4 bytes at offset 2 lie outside the 5 bytes of data"},
        {{0, 0xFF, 0xFF, 0xFF, 0xFF}, 1, "bad string length -1 at 1"},
        {{9, 0, 0, 0, 'a', 'b'}, 0, "bad string length 9 at 0"},
    };
    for (const Case& c : cases) {
        int64_t at = c.Offset;
        EXPECT_THAT([&] { TaggedRecords::ReadString(c.Data, at); }, testing::ThrowsMessage<InvalidData>(c.Error));
        EXPECT_EQ(at, c.Offset) << c.Error;
    }
    const Bytes word{3, 0, 0, 0, 'o', 'a', 'r', 7};
    int64_t at = 0;
    EXPECT_EQ(TaggedRecords::ReadString(word, at), "oar");
    EXPECT_EQ(at, 7);
}

Bytes RecordsBody(uint32_t version, const std::vector<std::pair<uint32_t, uint32_t>>& records, size_t tail)
{
    ByteWriter out;
    out.U32(static_cast<uint32_t>(records.size()));
    for (const auto& [recordVersion, id] : records) {
        out.U32(recordVersion).U32(id);
        for (const std::string_view text : {"Explorer", "badge_01", "Visit every port"})
            out.I32(static_cast<int32_t>(text.size())).Raw(text);
        out.I32(3).U32(0).U32(40).I32(1).Zeros(tail - 16);
    }
    (void)version;
    return out.Take();
}

class RecordFiles : public test::GameDataPack {};

TEST_F(RecordFiles, ActivitiesAndCodexDifferInTheirTails)
{
    EXPECT_TRUE(RecordEntries::Activities().empty());
    EXPECT_FALSE(_log.Has("[RECORDS]"));
    WriteGlogic("activity.asf", testbed::PcContainer("ACT", 2, RecordsBody(9, {{9, 1}, {9, 2}, {9, 1}, {8, 5}}, 64),
                                                     &Keys().GetTable("ACTIVITY_FILE_VER_2")));
    WriteGlogic("codex.ASF", testbed::PcContainer("CODEX", 0, RecordsBody(16, {{16, 7}, {16, 8}, {16, 9}}, 74)));
    const auto& activities = RecordEntries::Activities();
    EXPECT_EQ(activities.size(), 2u);
    EXPECT_EQ(activities.at(2).Description, "Visit every port");
    EXPECT_EQ(activities.at(2).RewardPoint, 40u);
    EXPECT_TRUE(activities.at(2).RewardBadge);
    // Each Codex record is ten bytes longer: the records behind the first are found only by that length.
    const auto& codex = RecordEntries::Codex();
    EXPECT_EQ(codex.size(), 3u);
    EXPECT_EQ(codex.at(7).Type, 3);
    EXPECT_EQ(codex.at(9).Description, "Visit every port");
    EXPECT_EQ(codex.at(9).RewardPoint, 40u);
    EXPECT_FALSE(RecordEntries::ParseRecords(RecordsBody(9, {{16, 1}}, 64), 9));
    EXPECT_TRUE(RecordEntries::ParseRecords(ByteWriter().U32(0).Data(), 9)->empty());
}

} // namespace
} // namespace qel
