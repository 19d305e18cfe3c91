#include "net/NetConstants.h"
#include "tests/session/CombatRig.h"
#include "tests/world/WorldNav.h"
#include "world/NavQuery.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using testing_session::CombatRig;

class MovementSyncTest : public CombatRig {
protected:
    MovementSyncTest()
    {
        // Six by six squares of 10 units; column 3 is missing below z = 40, a wall between x = 30 and x = 40.
        NavQuery::Current =
            std::make_shared<NavMesh>(ReadNav({.Columns = 6, .Rows = 6, .Size = 10, .Open = [](int column, int row) {
                                                   return column != 3 || row >= 4;
                                               }}));
    }
    ~MovementSyncTest() override { NavQuery::Current.reset(); }
};

TEST_F(MovementSyncTest, TheServerPlacingTheAvatarForgetsThePathOfTheChase)
{
    avatar.SetPosition({25, 0, 5});
    CrowActor& moth = AddCrow(42, {55, 0, 5});
    Combat().Melee.BeginAttack(moth);
    for (int i = 0; i < 10 && !State().Chase.HasPath(); ++i)
        driver.Frames(1);
    ASSERT_TRUE(State().Chase.HasPath()) << "the wall is walked round";

    // The server puts the character elsewhere; the corners planned from the old place lead nowhere.
    Feed(NetConstants::GctrlMove2GateFb, [](ByteWriter& w) { w.F32(15).F32(0).F32(45); });
    EXPECT_FALSE(State().Chase.HasPath());
}

} // namespace
} // namespace qel
