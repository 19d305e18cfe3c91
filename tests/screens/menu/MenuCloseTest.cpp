/*
 * Checks that closing the menu ends the item rebuild open beneath it, with the server told once
 * and not again on a second close.
 */
#include "LiveMenuRig.h"
#include "session/items/Remodel.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

struct MenuCloseTest : test::LiveMenuRig {};

TEST_F(MenuCloseTest, ClosingTheMenuEndsAnOpenItemRebuild)
{
    Remodel& remodel = Context().Get<Remodel>();
    remodel.OpenRebuild(77);
    Frames();
    ASSERT_TRUE(remodel.Active());
    Tap("Portrait");
    ASSERT_TRUE(menu->IsOpen());
    menu->CloseByUser();
    Frames();
    EXPECT_FALSE(remodel.Active());
    // Opened, then closed; a second close sends nothing more.
    ASSERT_TRUE(FramesUntil([&] { return field.Count(NetConstants::RebuildResult) == 2; }));
    EXPECT_EQ(field.Requests().back().I32(4), 5);
    // The rebuild has already ended, so the extra frames would let a wrongly repeated request
    // reach the count.
    menu->Close();
    Frames(3);
    EXPECT_EQ(field.Count(NetConstants::RebuildResult), 2);
}

} // namespace
} // namespace qel
