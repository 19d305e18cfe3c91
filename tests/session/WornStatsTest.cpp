/*
 * Checks that a change to the player's own gear or base stats, fed in as a message, marks the
 * detailed stats as stale and makes the session ask the agent server for them again.
 */
#include "net/NetConstants.h"
#include "session/social/Inspect.h"
#include "testbed/server/game/Items.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/SocialJourney.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using testbed::ItemDesk;
namespace wire = testbed::wire;

class WornStatsTest : public testing_session::SocialJourney {};

TEST_F(WornStatsTest, WhatIsPutOnOrTakenOffMakesTheOwnStatsStaleSoTheyAreAskedForAgain)
{
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    Context().Actors.MyGaeaId = 7001;
    Inspect& looks = Context().Get<Inspect>();
    const auto asks = [&] { return world.agent.Count(NetConstants::GctrlReqCharInfoGaea); };
    // Stats that have not arrived yet are null, which counts as not fresh.
    const auto fresh = [&] { return looks.SelfStats() != nullptr && !looks.SelfStatsStale(); };
    const Bytes putOn = wire::Message(NetConstants::GctrlPutonUpdate, [](ByteWriter& w) {
        w.I32(20).I32(5).Raw(ItemDesk::Record({0x00010001, 1}));
    });
    const Bytes takenOff = wire::Message(NetConstants::GctrlPutonRelease, [](ByteWriter& w) { w.I32(5); });
    // New base stats change the detailed ones as much.
    const Bytes stats = wire::Message(NetConstants::GctrlUpdateStats, [](ByteWriter& w) { w.I32(9).Zeros(20); });
    for (const Bytes* message : {&putOn, &takenOff, &stats}) {
        // Waiting for fresh stats first ties the stale mark below to this round's message, and
        // `asked` is read before feeding so that only a further request passes.
        ASSERT_TRUE(FramesUntil(fresh));
        const int asked = asks();
        Context().Messages.Feed(*message);
        EXPECT_TRUE(looks.SelfStatsStale());
        EXPECT_TRUE(FramesUntil([&] { return asks() > asked; }, 6000));
    }
}

} // namespace
} // namespace qel
