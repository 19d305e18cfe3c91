/*
 * Plays whole client sessions against a practice agent server and a practice field server, and
 * checks both what the client holds and what the servers were sent. Journey scripts the join
 * burst, logs in and gives the result to a SessionRig. The tests then turn frames until a
 * condition holds, with the time passed to each frame deciding when timed work falls due. Client
 * state is read directly after a frame, while server counts are polled with Eventually, because a
 * message needs a moment to cross the link.
 */
#include "base/ByteWriter.h"
#include "net/NetConstants.h"
#include "session/core/CharacterJoin.h"
#include "session/core/LinkWatch.h"
#include "settings/GameSettings.h"
#include "testbed/support/Await.h"
#include "testbed/support/LogCapture.h"
#include "tests/net/PracticeWorld.h"
#include "tests/session/SessionRig.h"
#include "tests/support/PracticeJoin.h"

#include <array>
#include <gtest/gtest.h>

namespace qel {
namespace {

using testing_net::Drive;
using testing_net::PracticeWorld;
using testing_session::SessionRig;
namespace wire = testbed::wire;

// `lead` sets the burst's lead and also picks the money, so the two runs can be told apart. A lead
// of 0 gives 5,000,000,123, which does not fit in 32 bits and would show a narrowed read; any
// other lead gives 77.
testbed::JoinBurst AylaBurst(size_t lead)
{
    testbed::JoinBurst burst;
    burst.Name = "Ayla";
    burst.Lead = lead;
    burst.Money = lead == 0 ? 5'000'000'123 : 77;
    burst.Bag = {{.X = 0, .Y = 0, .Id = 0x00010004, .Count = 5}, {.X = 3, .Y = 2, .Id = 0x00020009}};
    burst.Wear[1] = {.Id = 0x00030001, .Grade = 6};
    burst.Wear[5] = {.Id = 0x00080002};
    return burst;
}

/// Logs in as the stand-in front end would, joins Ayla on the field server and hands both links to a session.
struct Journey {
    explicit Journey(size_t lead = 0)
    {
        // The burst must be in place before JoinAyla, which carries out the join that the agent
        // answers with it. This is why the rig is an optional, filled in the constructor body.
        world.agent.SetJoinBurst(101, AylaBurst(lead));
        rig.emplace(test::JoinAyla(world.clock));
    }

    SessionContext& Context() { return rig->Context(); }

    // Declared before the rig, so it is destroyed after it: the servers and the clock outlive the
    // session that uses them.
    PracticeWorld world;
    std::optional<SessionRig> rig;
};

TEST(SessionJourney, TheJoinBurstBecomesTheCharacter)
{
    // Each lead gets a fresh Journey, so nothing from the first join can satisfy the checks of the
    // second.
    for (const size_t lead : {size_t{0}, size_t{4}}) {
        SCOPED_TRACE(lead);
        Journey journey(lead);
        ASSERT_TRUE(journey.rig->FramesUntil([&] { return journey.rig->session.IsWorldReady(); }));
        const PlayerState& state = journey.Context().State;
        EXPECT_EQ(state.Name, "Ayla");
        EXPECT_EQ(state.Level, 42);
        EXPECT_EQ(state.ClassIndex, 3);
        EXPECT_EQ(state.Money, lead == 0 ? 5'000'000'123 : 77);
        EXPECT_EQ(state.HpNow, 3240);
        EXPECT_EQ(state.MpMax, 1200);
        ASSERT_EQ(state.Inventory.size(), 2u);
        EXPECT_EQ(state.Inventory[0]->Count, 5);
        EXPECT_EQ(state.Inventory[1]->Id, 0x00020009u);
        EXPECT_EQ(journey.Context().Worn.At(1)->Grade, 6);
        EXPECT_EQ(journey.Context().Worn.At(5)->Id, 0x00080002u);
        EXPECT_TRUE(testbed::Eventually([&] {
            return journey.world.agent.Count(NetConstants::GctrlReqLandin) == 1 &&
                   journey.world.agent.Count(NetConstants::GctrlReqReady) == 1;
        }));
    }
}

TEST(SessionJourney, UpdatesInsideCombinedMessagesMoveTheBars)
{
    Journey journey;
    // Sent in answer to the session's first ping: an update, a broken join, then money, packed twice over.
    journey.world.field.On(5241, [](testbed::Peer& peer, const wire::Request&) {
        // The first value must arrive as HpNow (100) and the fifth as SpNow (7), which the checks
        // at the end read back.
        Bytes inner = wire::Message(NetConstants::GctrlUpdateState,
                                    [](ByteWriter& w) { w.U16(100).U16(3500).U16(50).U16(1200).U16(7).U16(100); });
        // The infinite float starts at offset 41, and 41 + 4 + 20 zero bytes make the 65 bytes
        // that the expected log line names.
        const Bytes broken = wire::Message(NetConstants::LobbyCharJoin, [](ByteWriter& w) {
            w.At(41).F32(std::numeric_limits<float>::infinity()).Zeros(20);
        });
        const Bytes money = wire::Message(NetConstants::GctrlUpdateMoney, [](ByteWriter& w) { w.I64(42); });
        inner.insert(inner.end(), broken.begin(), broken.end());
        inner.insert(inner.end(), money.begin(), money.end());
        const Bytes combined = wire::Message(NetConstants::GctrlCombine, [&](ByteWriter& w) {
            w.U16(static_cast<uint16_t>(inner.size())).U16(0).Raw(inner);
        });
        peer.Send(wire::Combine(combined, true));
    });
    testbed::LogCapture log;
    // Money is packed last, so seeing 42 proves that the broken join before it did not stop the
    // rest of the pack. The update ahead of both has been handled by then as well.
    ASSERT_TRUE(journey.rig->FramesUntil([&] { return journey.Context().State.Money == 42; }));
    EXPECT_EQ(journey.Context().State.HpNow, 100);
    EXPECT_EQ(journey.Context().State.SpNow, 7);
    EXPECT_TRUE(log.Has("[LIVE] message 2450 (65 bytes): CharJoinMsg: join position is not finite"));
}

TEST(SessionJourney, ALinkDownForALittleWhileHandsOverAReconnectRecord)
{
    Journey journey;
    SessionRig& rig = *journey.rig;
    ASSERT_TRUE(rig.FramesUntil([&] { return rig.session.IsWorldReady(); }));
    testbed::LogCapture log;
    journey.world.field.DropAll();
    // Frames of zero length let the closed link be noticed without moving the time, so the outage
    // is measured from here.
    ASSERT_TRUE(rig.FramesUntil([&] { return journey.Context().Get<LinkWatch>().FieldDownAt() >= 0; }, 2000, 0));
    // Just short of the outage's length, nothing happens.
    rig.Frame(1.4f);
    EXPECT_TRUE(rig.host.Left.empty());
    // 1.4 + 0.2 = 1.6 seconds have now passed since the loss was noticed, and the outage's length
    // lies between those two sums.
    rig.Frame(0.2f);
    ASSERT_EQ(rig.host.Left.size(), 1u);
    const auto* record = std::get_if<ReconnectInfo>(&rig.host.Left[0]);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->User, "ayla");
    EXPECT_EQ(record->CharId, 101u);
    EXPECT_EQ(record->CharName, "Ayla");
    EXPECT_EQ(record->ServerPick, 1);
    EXPECT_TRUE(journey.Context().Get<LinkWatch>().Disconnected());
    EXPECT_TRUE(log.Has("[LIVE] server link lost: field=False agent=True Field link (TCP) closed after "));
    // The log line still has the agent link up when the field is lost; giving up the session
    // closes that one too.
    EXPECT_FALSE(journey.Context().Login()->AgentConnected());
    // Five further seconds must not hand over a second record.
    rig.Frame(5);
    EXPECT_EQ(rig.host.Left.size(), 1u);
}

TEST(SessionJourney, BothLinksLostNameTheFirstAndRoundHalvesToEven)
{
    Journey journey;
    SessionRig& rig = *journey.rig;
    ASSERT_TRUE(rig.FramesUntil([&] { return journey.Context().Get<CharacterJoin>().Joined(); }, 2000, 0));
    const float joinedAt = journey.Context().Get<CharacterJoin>().JoinedAt();
    testbed::LogCapture log;
    // The step is worked out from the join time, so whatever time the earlier frames took does not
    // matter: the agent drops 3.4 seconds after the join. The field follows 0.1 later, at 3.5. The
    // log then shows 3 for the agent and 4, the even neighbour of 3.5, for the field, and opens
    // with the agent as the first to go.
    rig.clock.Advance(joinedAt + 3.4f - Time::Real());
    journey.world.agent.DropAll();
    ASSERT_TRUE(rig.FramesUntil([&] { return journey.Context().Get<LinkWatch>().AgentDownAt() >= 0; }, 2000, 0));
    rig.clock.Advance(0.1f);
    journey.world.field.DropAll();
    ASSERT_TRUE(rig.FramesUntil([&] { return journey.Context().Get<LinkWatch>().FieldDownAt() >= 0; }, 2000, 0));
    EXPECT_TRUE(rig.FramesUntil([&] { return !rig.host.Left.empty(); }, 100, 0.1f));
    EXPECT_TRUE(log.Has("Agent link (TCP) closed after 3s [agent 3s, field 4s]: "));
}

TEST(SessionJourney, KeepAliveGoesOutOnBothLinks)
{
    Journey journey;
    SessionRig& rig = *journey.rig;
    ASSERT_TRUE(rig.FramesUntil([&] { return rig.session.IsWorldReady(); }));
    // The first goes out on the first tick after the HUD exists.
    rig.Frame(0);
    const auto heartbeats = [&] {
        return std::pair(journey.world.agent.Count(wire::HeartbeatAnswer),
                         journey.world.field.Count(wire::HeartbeatAnswer));
    };
    ASSERT_TRUE(testbed::Eventually([&] { return heartbeats().first >= 1 && heartbeats().second >= 1; }));
    // Taken only after both servers have the first heartbeat; otherwise a late arrival would count
    // as the next one. The 24 + 2 = 26 seconds that follow must add exactly one on each link.
    const auto before = heartbeats();
    rig.Frame(24);
    rig.Frame(2);
    EXPECT_TRUE(testbed::Eventually(
        [&] { return heartbeats().first == before.first + 1 && heartbeats().second == before.second + 1; }));
    // Each is the header and sixteen zero bytes, on either link.
    const std::array<const testbed::StandInServer*, 2> links{&journey.world.agent, &journey.world.field};
    for (const testbed::StandInServer* server : links)
        for (const wire::Request& request : server->Requests())
            if (request.Type == wire::HeartbeatAnswer)
                EXPECT_EQ(request.Body, Bytes(16, 0)) << server->Name();
}

} // namespace
} // namespace qel

namespace qel {
namespace {

// Returns the value at the start of the newest request of this type, since later matches overwrite
// earlier ones, or -1 when there is none.
int32_t LastFlag(const testbed::StandInServer& server, int32_t type)
{
    int32_t flag = -1;
    for (const wire::Request& request : server.Requests()) {
        if (request.Type == type)
            flag = request.I32(0);
    }
    return flag;
}

TEST(SessionJourney, PrivateStatsGoOutInABurstAfterTheJoin)
{
    Journey journey;
    SessionRig& rig = *journey.rig;
    ASSERT_TRUE(rig.FramesUntil([&] { return rig.session.IsWorldReady(); }));
    const auto sent = [&] { return journey.world.field.Count(NetConstants::GctrlPrivateStatsReq); };
    ASSERT_TRUE(testbed::Eventually([&] { return sent() == 1; }));
    EXPECT_EQ(LastFlag(journey.world.field, NetConstants::GctrlPrivateStatsReq), GameSettings::PrivateStats());
    // Each step of 0.61 seconds brings one more send, so the one after the join becomes four.
    for (int i = 0; i < 3; ++i)
        rig.Frame(0.61f);
    EXPECT_TRUE(testbed::Eventually([&] { return sent() == 4; }));
    // Past the burst window, the setting repeats every 8 s.
    rig.Frame(45);
    // The 45 + 1 + 1 seconds bring a single send, from 4 to 5: a long frame is not made up for
    // with several.
    rig.Frame(1);
    rig.Frame(1);
    EXPECT_TRUE(testbed::Eventually([&] { return sent() == 5; }));
    rig.Frame(8);
    EXPECT_TRUE(testbed::Eventually([&] { return sent() == 6; }));
}

TEST(SessionJourney, ComingBackFromTheBackgroundHandlesWhatArrivedAtOnce)
{
    Journey journey;
    SessionRig& rig = *journey.rig;
    ASSERT_TRUE(rig.FramesUntil([&] { return rig.session.IsWorldReady(); }));
    journey.world.field.On(5241, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(NetConstants::GctrlUpdateMoney, [](ByteWriter& w) { w.I64(99); }));
    });
    rig.scene.PauseChanged(true);
    // A bare header is enough to set off the handler above, whose answer carries the money. No
    // frame runs while the session is paused, so the answer stays unread.
    journey.Context().Field()->SendRaw(PacketIO::WithHeader(5241));
    // The answer is written, and so waits in the client's socket, once the server is quiet after the request.
    ASSERT_TRUE(
        testbed::Eventually([&] { return journey.world.field.Count(5241) >= 1 && journey.world.field.Quiet(); }));
    // The money is checked with no frame in between, so the resume call itself has to handle the
    // waiting message.
    rig.scene.PauseChanged(false);
    EXPECT_EQ(journey.Context().State.Money, 99);
}

} // namespace
} // namespace qel
