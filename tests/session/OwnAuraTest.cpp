#include "base/ByteWriter.h"
#include "engine/scene/Scene.h"
#include "fx/PremiumFeetAura.h"
#include "net/NetConstants.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/WorldRig.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

namespace wire = testbed::wire;

class OwnAuraTest : public testing_session::WorldRig {
protected:
    void State(uint8_t on, uint8_t tier)
    {
        Feed(wire::Message(NetConstants::GctrlPremiumState, [&](ByteWriter& w) { w.U8(on).U8(tier); }));
    }
    static std::vector<PremiumFeetAura*> Auras() { return Scene::Current().FindAll<PremiumFeetAura>(); }
};

TEST_F(OwnAuraTest, APremiumStateChangesTheAuraInTheFramesTickOnceForAllTheFramesMessages)
{
    Ready();
    SceneObject& me = SceneObject::Create("Player_Ayla");
    Context().Actors.Avatar = me;
    State(1, 2);
    Frames(1);
    const auto first = Auras();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->Follow(), &me);
    EXPECT_EQ(first[0]->Object().Name(), "PremiumFeet_Advance");

    // The same state again leaves the aura playing; another tier, or none, changes it.
    State(1, 2);
    Frames(1);
    EXPECT_EQ(Auras(), first);
    State(1, 3);
    Frames(1);
    const auto other = Auras();
    ASSERT_EQ(other.size(), 1u);
    EXPECT_NE(other[0], first[0]);
    State(0, 0);
    Frames(1);
    EXPECT_TRUE(Auras().empty());

    // A server that changes the tier in every message: the frame puts on the last one's aura, once.
    const size_t objects = Scene::Current().ObjectCount();
    for (int i = 0; i < 500; ++i) {
        State(1, 2);
        State(0, 0);
        State(1, 1);
    }
    EXPECT_EQ(Scene::Current().ObjectCount(), objects) << "no aura is made and taken off for each message";
    Frames(1);
    const auto last = Auras();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0]->Object().Name(), "PremiumFeet_Basic");
}

} // namespace
} // namespace qel
