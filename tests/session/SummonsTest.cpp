/*
 * Feeds summon messages as raw bytes into a session rig and checks what becomes of the actor in
 * the world and the text on the HUD. A drop first leaves an entry in the pending list, later
 * frames turn it into an actor, and the goto, stop and end messages then find that actor by the
 * guid they carry. So a test has to run frames between the drop and the first lookup.
 */
#include "session/social/Summons.h"

#include "base/ByteWriter.h"
#include "engine/scene/SceneObject.h"
#include "net/NetConstants.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/WorldRig.h"
#include "view/hud/GameHud.h"
#include "world/ActorRegistry.h"
#include "world/CrowActor.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

namespace wire = testbed::wire;

class SummonsTest : public testing_session::WorldRig {
protected:
    SummonsTest() : hud(GameHud::Create())
    {
        Context().Hud = &hud;
        Context().Map = {.Mid = 3, .Sid = 1};
        Ready();
    }

    // The map travels as one number, Mid in the low half and Sid in the high: 0x00010003 is the
    // fixture's Mid 3, Sid 1, while 0x00010004 is another map and its drop is ignored. The closing
    // 500 comes out as Hp.
    static Bytes Drop(uint32_t guid, uint32_t map, Vec3 at)
    {
        return wire::Message(NetConstants::DropAnySummon, [&](ByteWriter& w) {
            w.U32(guid).U32(0x00010002).Zeros(8).U32(map).Zeros(4).V3(at).V3({0, 0, 1}).Zeros(24).U32(500);
        });
    }
    bool Shows(std::string_view text)
    {
        // The frame lets the HUD draw what the last message changed. FindText throws when the text
        // is not on screen, so the exception is the answer no.
        Frames(1);
        try {
            driver.FindText(text);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }

    GameHud& hud;
};

TEST_F(SummonsTest, ADropOnThisMapIsBuiltOnceAndMovedWhenDroppedAgain)
{
    const uint32_t key = ActorRegistry::SummonKey(900);
    Feed(Drop(900, 0x00010004, {5, 0, 5}));
    EXPECT_TRUE(Context().Actors.PendingCrows().empty());
    Feed(Drop(900, 0x00010003, {5, 0, 5}));
    ASSERT_EQ(Context().Actors.PendingCrows().size(), 1u);
    EXPECT_TRUE(Context().Actors.PendingCrows().front().Summon);
    EXPECT_EQ(Context().Actors.PendingCrows().front().Hp, 500u);
    Frames(2);
    CrowActor* summon = Context().Actors.Find(key);
    ASSERT_TRUE(summon);
    Feed(Drop(900, 0x00010003, {30, 0, 8}));
    EXPECT_TRUE(Context().Actors.PendingCrows().empty());
    EXPECT_FLOAT_EQ(summon->Object().Position().x, 30);
    EXPECT_EQ(Context().Get<Summons>().CrowPos(key).y, summon->Object().Position().y + 20);

    Feed(wire::Message(NetConstants::SummonEndLifeBrd, [](ByteWriter& w) { w.U32(900); }));
    EXPECT_FALSE(Context().Actors.Find(key));
}

TEST_F(SummonsTest, AGotoRunsTheSummonThereAndAStopHoldsItWhereItStands)
{
    Feed(Drop(900, 0x00010003, {5, 0, 5}));
    Frames(2);
    CrowActor* summon = Context().Actors.Find(ActorRegistry::SummonKey(900));
    ASSERT_TRUE(summon);
    const auto go = [&](Vec3 from, Vec3 to) {
        Feed(wire::Message(NetConstants::SummonGotoBrd, [&](ByteWriter& w) { w.U32(900).V3(from).V3(to); }));
    };
    go({5, 0, 5}, {25, 0, 5});
    Frames(10);
    EXPECT_TRUE(summon->Moving());
    const float partWay = summon->Object().Position().x;
    EXPECT_GT(partWay, 5);
    EXPECT_LT(partWay, 25);
    Frames(600);
    EXPECT_FALSE(summon->Moving());
    EXPECT_NEAR(summon->Object().Position().x, 25, 0.5f);

    go({25, 0, 5}, {25, 0, 45});
    Frames(10);
    Feed(wire::Message(NetConstants::SummonReqStopBrd, [](ByteWriter& w) { w.U32(900); }));
    // Read before any further frame, so a summon that slid on after the stop would differ from it
    // 30 frames later.
    const Vec3 held = summon->Object().Position();
    Frames(30);
    EXPECT_FALSE(summon->Moving());
    EXPECT_LT(held.z, 45);
    EXPECT_FLOAT_EQ(summon->Object().Position().z, held.z);
}

TEST_F(SummonsTest, AFailedSummonSaysWhy)
{
    struct Case {
        int32_t Result;
        std::string_view Text;
    };
    for (const Case& c :
         {Case{3, "The summon failed."}, Case{4, "Not while riding."}, Case{9, "You have too many summons."}}) {
        // The result sits 24 bytes into the body, after 4 + 4 + 4 + 12.
        Feed(wire::Message(NetConstants::ReqUseSummonFb, [&](ByteWriter& w) {
            w.Zeros(4).U32(900).U32(0x00010002).Zeros(12).I32(c.Result).Zeros(28);
        }));
        EXPECT_TRUE(Shows(c.Text)) << c.Text;
    }
}

} // namespace
} // namespace qel
