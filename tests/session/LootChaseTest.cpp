/*
 * Checks how the avatar goes after an item on the ground, from the server's drop message to
 * arrival. A drop is fed in as a network message, picked through the HUD, and followed frame by
 * frame until GroundLootTable clears its target. The tests cover what a pick interrupts, when the
 * loot button shows, and the way round an obstacle.
 */
#include "character/CharacterAnimator.h"
#include "engine/render/Camera.h"
#include "net/NetConstants.h"
#include "session/combat/CombatTopics.h"
#include "session/items/GroundLootTable.h"
#include "session/items/WalkPoint.h"
#include "tests/session/CombatRig.h"
#include "tests/world/WorldNav.h"
#include "view/hud/GameHud.h"
#include "world/GroundLoot.h"
#include "world/NavQuery.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using testing_session::CombatRig;

// Has to fit in 16 bits: the drop message carries it as 32 bits, but the removal message as 16.
constexpr uint32_t DropId = 900;

class LootChaseTest : public CombatRig {
protected:
    LootChaseTest() { Context().IsWorldReady = true; }
    // The navigation mesh is shared by the whole process, so it is cleared here; otherwise the
    // walls of one test would steer the avatar in the next.
    ~LootChaseTest() override { NavQuery::Current.reset(); }

    GroundLootTable& Loot() { return Context().Get<GroundLootTable>(); }
    /// A blade dropped on the ground at (x, 0, z).
    void Drop(float x, float z = 0)
    {
        // The drop's id goes to offset 36, with x, y and z behind it at 40, 44 and 48.
        Feed(NetConstants::GctrlDropItem,
             [&](ByteWriter& w) { w.U32(0x00010001).At(36).U32(DropId).F32(x).F32(0).F32(z); });
    }
};

TEST_F(LootChaseTest, ATappedDropEndsTheFightTheTalkAndTheWalkAndTheAvatarRunsToIt)
{
    CharacterAnimator& anim = Animate();
    driver.Frames(2);
    // Noted before anything moves, as the clip that running must differ from and that standing at
    // the drop must return to.
    const std::string idle = anim.Current();
    // The moth, the keeper, the drop and the map point lie in different directions, so the
    // avatar's position alone tells which of them it follows.
    CrowActor& moth = AddCrow(42, {-30, 0, 0});
    CrowActor& keeper = AddCrow(43, {0, 0, -30}, CrowKind::Npc);
    Drop(60);
    ASSERT_EQ(Loot().Loot().size(), 1u);
    driver.Frames(1);
    // The loot list's row, as the player taps it.
    const auto tap = [&] { hud.LootPicked(GroundLootTable::LootKey(GroundLootTable::CrowItem, DropId)); };

    Context().Get<WalkPoint>().WalkToMapPoint(0, 80);
    ASSERT_TRUE(State().WalkPoint);
    tap();
    EXPECT_FALSE(State().WalkPoint);
    Combat().Melee.BeginAttack(moth);
    ASSERT_TRUE(State().Attacking);
    Context().TalkTarget = keeper;
    tap();
    EXPECT_EQ(Loot().Target(), Loot().Loot().front());
    EXPECT_FALSE(State().Attacking);
    EXPECT_FALSE(Context().TalkTarget);

    driver.Frames(10);
    EXPECT_GT(avatar.Position().x, 0) << "toward the drop, not the moth or the map point";
    EXPECT_NEAR(avatar.Position().z, 0, 0.01f);
    EXPECT_NEAR(avatar.Forward().x, 1, 1e-3f) << "facing the drop";
    EXPECT_EQ(anim.MovingOverride, true);
    EXPECT_TRUE(State().Chasing);
    EXPECT_NE(anim.Current(), idle) << "the avatar runs";
    Shot("loot-run", {-25, 20, -30}, {10, 5, 0});

    // The target clears itself on arrival; the limit of 600 frames keeps a chase that never ends
    // from hanging the test.
    for (int i = 0; i < 600 && Loot().Target(); ++i)
        driver.Frames(1);
    EXPECT_FALSE(Loot().Target());
    driver.Frames(2);
    EXPECT_FALSE(State().Chasing);
    EXPECT_FALSE(anim.MovingOverride);
    EXPECT_EQ(anim.Current(), idle) << "at the drop the avatar stands";
}

TEST_F(LootChaseTest, TheLootButtonShowsWhileADropLiesNearAndItsTapRunsToIt)
{
    SceneObject& eye = Camera::Main()->Object();
    eye.SetPosition({20, 25, -45});
    eye.LookAt({30, 0, 0});
    SceneObject& button = *hud.Object().FindDescendant("Loot");
    driver.Frames(20);
    EXPECT_FALSE(button.IsActiveSelf()) << "nothing on the ground";
    Drop(40);
    driver.Frames(20); // the list is drawn every quarter second
    ASSERT_TRUE(button.IsActiveSelf());
    Shot("loot-button", {20, 25, -45}, {30, 0, 0});
    driver.Tap(button);
    driver.Frames(1);
    EXPECT_EQ(Loot().Target(), Loot().Loot().front());
    EXPECT_TRUE(State().Chasing);

    // Names the drop by the same kind and id that make up its loot key, and the button must go
    // once the list is empty.
    Feed(NetConstants::GctrlDropOut, [](ByteWriter& w) { w.U8(1).U8(0).U16(GroundLootTable::CrowItem).U16(DropId); });
    driver.Frames(20);
    EXPECT_FALSE(button.IsActiveSelf());
}

TEST_F(LootChaseTest, TheWalkToADropGoesRoundWhatStandsBetween)
{
    // Six by six squares of 10 units; column 3 is missing below z = 40, a wall between x = 30 and x = 40.
    NavQuery::Current = std::make_shared<NavMesh>(ReadNav(
        {.Columns = 6, .Rows = 6, .Size = 10, .Open = [](int column, int row) { return column != 3 || row >= 4; }}));
    // The start lies in column 2 and the drop in column 5, both in row 0, so the straight line of
    // 30 units crosses the wall. The only way round is through z above 40.
    avatar.SetPosition({25, 0, 5});
    Drop(55, 5);
    driver.Frames(1);
    hud.LootPicked(GroundLootTable::LootKey(GroundLootTable::CrowItem, DropId));
    float highest = 0;
    bool throughTheWall = false;
    for (int i = 0; i < 900 && Loot().Target(); ++i) {
        driver.Frames(1);
        const Vec3 at = avatar.Position();
        highest = std::max(highest, at.z);
        // Looked at after every frame, since the end position would not show a short cut. The
        // bounds are strict, so brushing the wall's edge at x = 30 or z = 40 does not count.
        throughTheWall = throughTheWall || (at.x > 30 && at.x < 40 && at.z < 40);
    }
    EXPECT_FALSE(throughTheWall);
    EXPECT_GT(highest, 40) << "round by the open rows";
    EXPECT_FALSE(Loot().Target()) << "the walk ended";
    EXPECT_LE(CrowActor::HorizontalDist(avatar.Position(), {55, 0, 5}), GroundLootTable::PickupReach)
        << "within reach of the drop, where it is asked for";
}

} // namespace
} // namespace qel
