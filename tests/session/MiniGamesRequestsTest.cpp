/*
 * Checks the bytes that the Pandora box requests put on the field link and how a result message is
 * read. Requests go out through MiniGames and are picked up again from the field server's record
 * of what it received. Results are fed in as a message, and their entries are then handed back to
 * MiniGames to buy from.
 */
#include "base/ByteWriter.h"
#include "net/NetConstants.h"
#include "session/social/MiniGames.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/ItemsRig.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

namespace nc = NetConstants;
namespace wire = testbed::wire;

class MiniGamesRequestsTest : public testing_session::ItemsRig {
protected:
    MiniGames& Games() { return Context().Get<MiniGames>(); }
    /// The requests of `type` the field server has seen, once `count` of them arrived.
    std::vector<wire::Request> Sent(int32_t type, size_t count)
    {
        // The list is rebuilt on every try, so a request is not collected twice. If too few arrive
        // in time, the shorter list is returned, so callers check the size before they index it.
        std::vector<wire::Request> sent;
        FramesUntil([&] {
            sent.clear();
            for (const wire::Request& r : field.Requests())
                if (r.Type == type)
                    sent.push_back(r);
            return sent.size() >= count;
        });
        return sent;
    }
};

TEST_F(MiniGamesRequestsTest, ThePandoraBoxIsOpenedBoughtFromAndClearedOnTheFieldLink)
{
    for (int32_t kind : {0, 3})
        Games().OpenPandora(kind);
    const auto opened = Sent(nc::PandoraBoxOpenReq, 2);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].Body.size(), 4u);
    EXPECT_EQ(opened[0].I32(0), 0);
    EXPECT_EQ(opened[1].I32(0), 3);

    // Two prizes on offer: the first priced in gold, the second in points.
    Feed(wire::Message(nc::PandoraBoxResult, [](ByteWriter& w) {
        w.I32(4).U32(0x00010001).I64(250).U16(0).Zeros(2).F32(0.5f);
        w.I32(7).U32(0x00010002).I64(0).U16(30).Zeros(2).F32(0.5f);
        // Ten entries of 24 bytes make up the list. The eight without a prize carry the id
        // 0xFFFFFFFF and are left out of PandoraResults.
        for (int i = 2; i < 10; ++i)
            w.I32(i).U32(0xFFFFFFFF).Zeros(16);
        w.Zeros(4).F32(0).Zeros(4);
    }));
    ASSERT_EQ(Games().PandoraResults.size(), 2u);
    Games().PandoraItemAction(Games().PandoraResults[0], false);
    Games().PandoraItemAction(Games().PandoraResults[1], false);
    Games().PandoraItemAction(Games().PandoraResults[1], true);
    const auto bought = Sent(nc::PandoraBoxBuyItem, 3);
    ASSERT_EQ(bought.size(), 3u);
    struct Expect {
        int32_t Action;
        uint16_t Index;
    };
    // Without the flag the action follows the price, 0 for gold and 1 for points; with the flag it
    // is 2. The index is the number sent with the prize, 4 or 7, and not its place in the list.
    const Expect expected[] = {{0, 4}, {1, 7}, {2, 7}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Four bytes of action and two of index.
        EXPECT_EQ(bought[i].Body.size(), 6u);
        EXPECT_EQ(bought[i].I32(0), expected[i].Action);
        EXPECT_EQ(bought[i].U16(4), expected[i].Index);
    }

    Games().ClearPandora();
    const auto cleared = Sent(nc::PandoraBoxClearResultsReq, 1);
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_TRUE(cleared[0].Body.empty());
}

} // namespace
} // namespace qel
