/*
 * Runs FieldClient, and Link beneath it, against practice servers on the loopback address, over
 * TCP and over a tunnel. A test aims the client at the field server, drives Run until the join has
 * ended, then sends requests and collects the answers with PumpField. A handler has to be
 * registered with On before the request that sets it off. Delays and timeouts follow the world's
 * clock, which the tests move themselves, while Eventually waits for bytes to cross a real socket.
 * Failures are read from LastError, which stays empty when all went well.
 */
#include "net/FieldClient.h"
#include "base/ByteReader.h"
#include "net/Link.h"
#include "net/NetConstants.h"
#include "testbed/support/Await.h"
#include "testbed/support/LogCapture.h"
#include "tests/net/PracticeWorld.h"
#include "tests/support/ServersAnswer.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing_net::Drive;
using testing_net::PracticeWorld;
namespace wire = testbed::wire;

// Fills in what the client needs before Run. The port is asked of the running server, so the world
// must exist first.
void Aim(FieldClient& client, const PracticeWorld& world)
{
    client.Host = "127.0.0.1";
    client.Port = world.field.Port();
    client.GaeaId = 7001;
    client.SlotFieldAgent = 3;
    client.JoinType = 1;
}

/// Joins over TCP or the tunnel.
void JoinOver(FieldClient& client, PracticeWorld& world, bool tunnel)
{
    Aim(client, world);
    client.PreferTunnel = tunnel;
    Drive(world.clock, client.Run());
}

// Reduces messages to their type numbers, keeping the order, so that a whole batch can be compared
// at once.
std::vector<int32_t> Types(const std::vector<Message>& messages)
{
    std::vector<int32_t> types;
    for (const Message& message : messages)
        types.push_back(PacketIO::ReadType(message));
    return types;
}

TEST(FieldClient, JoinsWhenTheLinkStaysUpAndKeepsWhatArrived)
{
    PracticeWorld world;
    // All of this arrives while the client is still joining. The heartbeat has to be answered, and
    // the packed pair must be taken apart and held until the first pump.
    world.field.On(wire::FieldIdentity, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(wire::Heartbeat));
        // Joined-world messages that the server packs together, the way its compressor does.
        Bytes inner = wire::Message(3144, [](ByteWriter& w) { w.U32(2).Zeros(200); });
        const Bytes second = wire::Message(3163, [](ByteWriter& w) { w.U32(9); });
        inner.insert(inner.end(), second.begin(), second.end());
        peer.Send(wire::Combine(inner, true));
    });
    FieldClient client;
    Aim(client, world);
    Drive(world.clock, client.Run());
    EXPECT_EQ(client.LastError, "");
    EXPECT_TRUE(client.Joined);
    EXPECT_EQ(client.TransportName(), "TCP");
    EXPECT_EQ(world.field.Count(wire::HeartbeatAnswer), 1);

    const auto identity = world.field.Requests().front();
    EXPECT_EQ(identity.Type, wire::FieldIdentity);
    // The identity goes out with padding, which the server reports apart from the body. Offsets
    // count from the start of the body, with the GaeaId at 4 and the SlotFieldAgent at 8.
    EXPECT_FALSE(identity.Padding.empty());
    EXPECT_EQ(identity.Body.size(), 52u);
    EXPECT_EQ(identity.I32(0), 1);
    EXPECT_EQ(identity.U32(4), 7001u);
    EXPECT_EQ(identity.U32(8), 3u);
    EXPECT_EQ(identity.U16(12), 1);
    EXPECT_EQ(identity.U16(14), 1);

    // The field server answers the ping on its own.
    client.SendRaw(PacketIO::WithHeader(5241));
    std::vector<Message> received;
    ASSERT_TRUE(testbed::Eventually([&] {
        client.PumpField(received);
        return received.size() == 4;
    }));
    // The held messages come first and in the order they were sent, ahead of the answer to the
    // ping. The heartbeat is handed out too, although the client has already answered it. Received
    // is empty afterwards because the pump passed its contents on.
    EXPECT_THAT(Types(received), testing::ElementsAre(160, 3144, 3163, 5242));
    EXPECT_TRUE(client.Received.empty());
}

TEST(FieldClient, NoticesALinkDroppedWhileJoining)
{
    for (const bool tunnel : {false, true}) {
        PracticeWorld world;
        world.field.On(wire::FieldIdentity, [](testbed::Peer& peer, const wire::Request&) {
            // The link is good when the identity goes out and is lost a moment later, before the
            // join is complete. Run has to notice this and not report a join on a dead link.
            peer.After(0.05f, [](testbed::Peer& later) { later.Drop(); });
        });
        FieldClient client;
        Aim(client, world);
        client.PreferTunnel = tunnel;
        Drive(world.clock, client.Run(), 60, 0.01f);
        EXPECT_EQ(client.LastError, "field connection dropped") << tunnel;
        EXPECT_FALSE(client.Joined);
        EXPECT_EQ(client.TransportName(), tunnel ? "WS" : "TCP");
    }
}

TEST(FieldClient, FailsAJoinThatTheServerFloodsPastWhatItHolds)
{
    struct Case {
        uint32_t count;
        size_t size;
    };
    // Too many small messages, then too many bytes in few.
    for (const Case flood : {Case{FieldClient::MaxHeldMessages + 1, 12}, Case{400, 3000}}) {
        // The first flood is one message over the limit at 12 bytes each; the second is 400 * 3000
        // = 1.2 million bytes. Size includes the 8 bytes of header, hence the subtraction below.
        PracticeWorld world;
        world.field.On(wire::FieldIdentity, [flood](testbed::Peer& peer, const wire::Request&) {
            Bytes all;
            for (uint32_t i = 0; i < flood.count; ++i) {
                const Bytes message = wire::Message(3109, [&](ByteWriter& w) { w.Zeros(flood.size - 8); });
                all.insert(all.end(), message.begin(), message.end());
            }
            peer.Send(all);
        });
        FieldClient client;
        Aim(client, world);
        const testbed::LogCapture log;
        Drive(world.clock, client.Run());
        EXPECT_EQ(client.LastError, "the field server sent too much while joining") << flood.count;
        EXPECT_FALSE(client.Joined);
        // A failed join must leave nothing behind: the link is closed, the held messages are
        // thrown away and the reason is logged once.
        EXPECT_FALSE(client.Connected());
        EXPECT_TRUE(client.Received.empty());
        EXPECT_EQ(log.Count("sent too much while joining"), 1);
    }
}

TEST(FieldClient, HandsOutWhatCameBeforeTheServerHungUp)
{
    PracticeWorld world;
    FieldClient client;
    Aim(client, world);
    Drive(world.clock, client.Run());
    ASSERT_TRUE(client.Joined);
    // The answer and the hang-up follow one another directly, so the client may meet both in one
    // read. The message must still be handed out before the loss is reported.
    world.field.On(5241, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(3109));
        peer.Drop();
    });
    client.SendRaw(PacketIO::WithHeader(5241));
    std::vector<Message> received;
    ASSERT_TRUE(testbed::Eventually([&] {
        client.PumpField(received);
        return !client.Connected();
    }));
    EXPECT_EQ(client.LastError, "connection closed by the server");
    EXPECT_THAT(Types(received), testing::ElementsAre(3109));

    client.LastError.clear();
    // Sending on a link that is gone is passed over quietly. LastError was cleared just before, so
    // an error set by this call would show.
    client.SendGoto({1, 2, 3}, {4, 5, 6}, 7);
    EXPECT_EQ(client.LastError, "");
}

TEST(FieldClient, WhatTheServerSaysLaterComesWhenTheTestsClockHasPassedItsDelayAndNotBefore)
{
    PracticeWorld world;
    FieldClient client;
    Aim(client, world);
    Drive(world.clock, client.Run());
    ASSERT_TRUE(client.Joined);
    world.field.On(5241, [](testbed::Peer& peer, const wire::Request&) {
        // The longest delay is set first on purpose: delivery must go by the time due and not by
        // the order of these calls.
        peer.After(2, [](testbed::Peer& later) { later.Send(wire::Message(3110)); });
        peer.After(1, [](testbed::Peer& later) { later.Send(wire::Message(3109)); });
        peer.After(1, [](testbed::Peer& later) { later.Send(wire::Message(3111)); });
    });
    client.SendRaw(PacketIO::WithHeader(5241));
    // The request must have reached the server, and its delays must be set, before the clock
    // moves. Otherwise they would count from a later moment and the steps below would miss them.
    test::LetServersAnswer();
    std::vector<Message> received;
    // However fast or slow the machine, what a step of the clock makes due has arrived when the servers are quiet.
    const auto after = [&](float seconds) {
        world.clock.NextFrame(seconds);
        test::LetServersAnswer();
        client.PumpField(received);
        return Types(received);
    };
    // The steps add up to 0.9, 1.1, 1.9 and 2.1 seconds, just before and just after each delay.
    // The list is never cleared, so each expectation holds everything received so far.
    EXPECT_THAT(after(0.9f), testing::IsEmpty());
    EXPECT_THAT(after(0.2f), testing::ElementsAre(3109, 3111)) << "those of one delay in the order they were set";
    EXPECT_THAT(after(0.8f), testing::ElementsAre(3109, 3111));
    EXPECT_THAT(after(0.2f), testing::ElementsAre(3109, 3111, 3110));
}

TEST(FieldClient, QueuesWhatAStalledServerCannotTakeUpToItsBoundAndGivesUpAfterEightSeconds)
{
    for (const bool tunnel : {false, true}) {
        PracticeWorld world;
        FieldClient client;
        JoinOver(client, world, tunnel);
        ASSERT_TRUE(client.Joined) << tunnel;
        // The relay sits between client and server on the tunnel and has to stop as well, or it
        // would go on taking the bytes the server leaves.
        if (tunnel)
            world.relay->PauseReading(true);
        world.field.PauseReading(true);
        const Message big = PacketIO::WithHeader(3109, Bytes(3000));
        // Far more than the socket buffers hold; not one call may wait for the server, and what waits is bounded.
        int sent = 0;
        // The limit of 20000 messages, about 60 MB, ends the loop if the queue should turn out to
        // have no bound.
        while (client.LastError.empty() && sent < 20000) {
            client.SendRaw(big);
            ++sent;
        }
        EXPECT_EQ(client.LastError, "send queue full") << tunnel << " after " << sent;
        // A full queue refuses the message but does not cost the link.
        EXPECT_TRUE(client.Connected()) << tunnel;
        if (tunnel)
            continue;
        client.LastError.clear();
        // After 7 seconds the queue is merely full; another 1.5 make 8.5, past the eight allowed,
        // and the error changes. LastError is cleared in between so that each answer is known to
        // come from the latest send.
        world.clock.Advance(7);
        client.SendRaw(big);
        EXPECT_EQ(client.LastError, "send queue full");
        client.LastError.clear();
        world.clock.Advance(1.5f);
        client.SendRaw(big);
        EXPECT_EQ(client.LastError, "send timed out");
    }
}

TEST(FieldClient, TakesAFloodAFrameAtATimeAndLosesNoneOfIt)
{
    for (const bool tunnel : {false, true}) {
        PracticeWorld world;
        FieldClient client;
        JoinOver(client, world, tunnel);
        ASSERT_TRUE(client.Joined) << tunnel;
        // 4.5 MB at once: many reads' worth, and more than the tunnel holds for the frames.
        constexpr uint32_t Count = 1500;
        constexpr size_t Size = 3000;
        world.field.On(5241, [](testbed::Peer& peer, const wire::Request&) {
            Bytes flood;
            for (uint32_t i = 0; i < Count; ++i) {
                // The running number comes right after the 8 byte header, and zeros fill the
                // message up to Size: 8 + 4 + 2988 = 3000. The numbers later prove that nothing
                // was lost, doubled or moved.
                const Bytes message = wire::Message(3109, [i](ByteWriter& w) { w.U32(i).Zeros(Size - 12); });
                flood.insert(flood.end(), message.begin(), message.end());
            }
            peer.Send(flood);
        });
        client.SendRaw(PacketIO::WithHeader(5241));
        std::vector<uint32_t> order;
        size_t most = 0;
        ASSERT_TRUE(testbed::Eventually([&] {
            std::vector<Message> received;
            client.PumpField(received);
            size_t bytes = 0;
            for (const Message& message : received) {
                bytes += message.size();
                if (PacketIO::ReadType(message) == 3109) {
                    ByteReader body(message);
                    body.Skip(8);
                    order.push_back(body.U32());
                }
            }
            most = std::max(most, bytes);
            // An error ends the wait as well, so a broken link shows up as its message below and
            // not as a wait that runs out.
            return order.size() == Count || !client.LastError.empty();
        })) << tunnel;
        EXPECT_EQ(client.LastError, "") << tunnel;
        // One pump may go past the read budget by no more than the message that crosses it, which
        // keeps the work of a single frame bounded.
        EXPECT_LE(most, Link::ReadBudget + Size) << tunnel;
        ASSERT_EQ(order.size(), Count) << tunnel;
        for (uint32_t i = 0; i < Count; ++i)
            ASSERT_EQ(order[i], i) << tunnel;
    }
}

TEST(FieldClient, BuildsTheMoveRequest)
{
    const Message move = FieldClient::BuildGoto({1, 2, 3}, {4, 5, 6}, 7);
    ByteWriter expected;
    // The length counts the whole message, itself included: nine fields of four bytes make 36. The
    // order is length, type, the last argument, then the two positions.
    expected.U32(36).I32(NetConstants::GctrlGoto).U32(7).F32(1).F32(2).F32(3).F32(4).F32(5).F32(6);
    EXPECT_EQ(move, expected.Take());
    Bytes small(20);
    // Three floats need 12 bytes, so from offset 10 they would end at 22 in a buffer of 20. The
    // write must throw and not run over the end.
    EXPECT_THROW(FieldClient::WriteVec3(small, 10, {}), std::out_of_range);
}

TEST(FieldClient, RefusesAHostThatIsNoAddress)
{
    PracticeWorld world;
    NetSettings settings = testing_net::PracticeSettings();
    NetConstants::Configure(settings);
    FieldClient client;
    client.Host = "field.example.org";
    client.Port = 1;
    Drive(world.clock, client.Run());
    // A host name is not looked up. TCP fails first and the tunnel after it, and LastError keeps
    // both reasons in that order. The text after the tunnel's colon is left open.
    EXPECT_THAT(client.LastError, testing::StartsWith("TCP: bad field host 'field.example.org'; tunnel: "));
    EXPECT_FALSE(client.Joined);
}

TEST(FieldClient, EachLinkCarriesAStringUnlikeTheTwoBeforeItOnThatLink)
{
    PracticeWorld world;
    Link field;
    Link agent;
    Link closed;
    for (Link* link : {&field, &agent, &closed})
        link->SetPadding(true);
    ASSERT_EQ(Drive(world.clock, field.ConnectTcp("127.0.0.1", world.field.Port(), "")), "");
    ASSERT_EQ(Drive(world.clock, agent.ConnectTcp("127.0.0.1", world.agent.Port(), "")), "");
    // The links take turns, as a swing on the field follows the battle stance on the agent, and now and then a
    // message meets a link that is down.
    constexpr int Rounds = 60;
    for (int i = 0; i < Rounds; ++i) {
        field.Send(PacketIO::WithHeader(NetConstants::GctrlAttack));
        agent.Send(PacketIO::WithHeader(NetConstants::GctrlActState));
        // The closed link has padding switched on too, and its failed sends fall between those of
        // the other two. They must not disturb what the open links choose next.
        EXPECT_THROW(closed.Send(PacketIO::WithHeader(NetConstants::GctrlActState)), std::runtime_error);
        field.Send(PacketIO::WithHeader(NetConstants::GctrlAttackCancel));
    }
    ASSERT_TRUE(testbed::Eventually([&] {
        field.ReadAvailable(false);
        agent.ReadAvailable(false);
        return world.field.Count(NetConstants::GctrlAttack) == Rounds &&
               world.agent.Count(NetConstants::GctrlActState) == Rounds;
    }));
    // The two servers are of different classes, and a braced list in a range-based for needs one
    // common type, hence the casts to the base.
    for (const testbed::StandInServer* server :
         {static_cast<testbed::StandInServer*>(&world.field), static_cast<testbed::StandInServer*>(&world.agent)}) {
        const std::vector<wire::Request> seen = server->Requests();
        std::vector<size_t> repeats;
        for (size_t i = 1; i < seen.size(); ++i) {
            // A string may come back after a gap of two, so only the two requests before are
            // compared. The check on i keeps the second request from reaching in front of the
            // list.
            if (seen[i].Padding == seen[i - 1].Padding || (i >= 2 && seen[i].Padding == seen[i - 2].Padding))
                repeats.push_back(i);
        }
        EXPECT_THAT(repeats, testing::IsEmpty()) << server->Name() << " of " << seen.size();
    }
}

} // namespace
} // namespace qel
