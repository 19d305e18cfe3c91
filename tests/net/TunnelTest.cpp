#include "net/FieldClient.h"
#include "net/LoginClient.h"
#include "net/RecvFramer.h"
#include "net/WsGamePipe.h"
#include "testbed/support/Await.h"
#include "testbed/support/LogCapture.h"
#include "tests/net/PracticeWorld.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing_net::DriveInRealTime;
using testing_net::PracticeWorld;
namespace wire = testbed::wire;

/// The practice world with its login port shut, so that only the tunnel leads in. Every task runs on the wall
/// clock: the tunnel's handshakes happen on threads, and a deadline on a faster clock would be missed under load.
struct TunnelOnly : PracticeWorld {
    TunnelOnly() { client.LoginPort = testing_net::ClosedPort(); }

    void LogIn(std::string password = "river-stone-7")
    {
        client.UserId = "ayla";
        client.Password = std::move(password);
        DriveInRealTime(clock, client.ConnectLoginServer());
        ASSERT_EQ(client.LastError, "");
        DriveInRealTime(clock, client.LoginAgent(client.Servers.front()));
    }

    LoginClient client;
};

TEST(Tunnel, CarriesTheWholeJourneyWhenTcpIsShut)
{
    TunnelOnly world;
    world.agent.SplitReplies(5);
    world.LogIn();
    LoginClient& client = world.client;
    EXPECT_EQ(client.LastError, "");
    EXPECT_TRUE(client.UsedTunnel);
    EXPECT_EQ(client.StatusText, "Connected (mobile tunnel)");
    ASSERT_EQ(client.Characters.size(), 2u);

    DriveInRealTime(world.clock, client.CreateCharacter({.Name = "Corwen"}));
    EXPECT_EQ(client.LastError, "");
    DriveInRealTime(world.clock, client.DeleteCharacter(102, "4411"));
    EXPECT_EQ(client.LastError, "");
    EXPECT_EQ(client.Characters.size(), 2u);
    DriveInRealTime(world.clock, client.JoinCharacter(101));
    ASSERT_TRUE(client.FieldReady);

    FieldClient field;
    field.Host = client.FieldIp;
    field.Port = client.FieldPort;
    field.PreferTunnel = client.UsedTunnel;
    DriveInRealTime(world.clock, field.Run());
    EXPECT_EQ(field.LastError, "");
    EXPECT_TRUE(field.Joined);
    EXPECT_EQ(field.TransportName(), "WS");
    EXPECT_THAT(world.relay->Paths(), ElementsAre("/qel/login", "/qel/agent", "/qel/field"));
    EXPECT_EQ(world.login.Whitelisted().size(), 1u);

    // Both links stay live for the session.
    world.field.On(5241, [](testbed::Peer& peer, const wire::Request&) { peer.Send(wire::Message(5242)); });
    field.SendRaw(PacketIO::WithHeader(5241));
    client.SendAgent(PacketIO::WithHeader(4420, Bytes{1, 0, 0, 0}));
    std::vector<Message> fieldMessages;
    ASSERT_TRUE(testbed::Eventually([&] {
        field.PumpField(fieldMessages);
        return !fieldMessages.empty() && world.agent.Count(4420) == 1;
    }));
    EXPECT_EQ(PacketIO::ReadType(fieldMessages[0]), 5242);
}

TEST(Tunnel, IsTakenFirstOffTheLocalNetworkOrWhenPreferred)
{
    PracticeWorld world;
    Device::SetNetworkProbe([] { return Reachability::MobileData; });
    LoginClient client;
    DriveInRealTime(world.clock, client.ConnectLoginServer());
    EXPECT_EQ(client.LastError, "");
    EXPECT_TRUE(client.UsedTunnel);
    EXPECT_EQ(world.login.Connections(), 1); // The relay's, and no TCP attempt of the client's own.

    // A preferred tunnel that fails reports its own error alone: TCP was never tried.
    Device::SetNetworkProbe([] { return Reachability::LocalNetwork; });
    world.Configure(false);
    FieldClient field;
    field.Host = "127.0.0.1";
    field.Port = world.field.Port();
    field.PreferTunnel = true;
    DriveInRealTime(world.clock, field.Run());
    EXPECT_THAT(field.LastError, HasSubstr("certificate verify failed"));
    EXPECT_THAT(field.LastError, testing::Not(HasSubstr("TCP")));
    EXPECT_EQ(world.field.Connections(), 0);
}

TEST(Tunnel, RefusesACertificateItCannotTrust)
{
    struct Case {
        std::string Name;
        std::string CertificateHost;
        bool Trusted;
    };
    for (const Case& c : std::vector<Case>{{"unknown issuer", "localhost", false},
                                           {"made out to another host", "elsewhere.test", true}}) {
        TunnelOnly world;
        testbed::TunnelRelay other({{"login", world.login.Port()}}, c.CertificateHost);
        other.Start();
        NetSettings settings = testing_net::PracticeSettings();
        settings.DefaultLoginPort = world.client.LoginPort;
        settings.PlayHost = "localhost:" + std::to_string(other.Port());
        if (c.Trusted)
            settings.TrustRoot = world.files.Write("other.pem", other.CertificatePem());
        NetConstants::Configure(settings);

        DriveInRealTime(world.clock, world.client.ConnectLoginServer());
        EXPECT_THAT(world.client.LastError, testing::StartsWith("TCP: Connection refused; tunnel: ")) << c.Name;
        EXPECT_THAT(world.client.LastError, HasSubstr("certificate verify failed")) << c.Name;
        EXPECT_EQ(world.client.StatusText, "Login server unreachable");
        EXPECT_TRUE(world.login.Requests().empty());
    }
}

TEST(Tunnel, ReadsARefusalThatTheServerClosedBehind)
{
    TunnelOnly world;
    world.agent.On(wire::Login, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(wire::LoginAnswer, [](ByteWriter& w) { w.At(50).U16(5).U16(0); }));
        peer.Drop();
    });
    world.LogIn();
    EXPECT_EQ(world.client.LastError, "Incorrect username or password.");
    EXPECT_FALSE(world.client.AgentConnected());
}

TEST(Tunnel, HandsOutWhatCameBeforeTheTunnelClosed)
{
    TunnelOnly world;
    world.LogIn();
    ASSERT_EQ(world.client.LastError, "");
    world.agent.On(5241, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(3109));
        peer.Send(wire::Message(3110));
        peer.Drop();
    });
    world.client.SendAgent(PacketIO::WithHeader(5241));
    std::vector<Message> received;
    ASSERT_TRUE(testbed::Eventually([&] {
        world.client.PumpAgent(received);
        return !world.client.AgentConnected() && received.size() == 2;
    }));
    EXPECT_EQ(PacketIO::ReadType(received[1]), 3110);
}

TEST(Tunnel, NeverWaitsForAStalledTunnelAndGivesUpAfterEightSeconds)
{
    TunnelOnly world;
    world.LogIn();
    ASSERT_EQ(world.client.LastError, "");
    world.relay->PauseReading(true);
    const Message big = PacketIO::WithHeader(3109, Bytes(3000));
    using Wall = std::chrono::steady_clock;
    const auto start = Wall::now();
    Wall::duration slowest{};
    int refused = 0;
    for (int i = 0; i < 8000; ++i) {
        const auto before = Wall::now();
        world.client.SendAgent(big);
        slowest = std::max(slowest, Wall::now() - before);
        refused += std::exchange(world.client.LastError, "") == "send queue full";
    }
    // A send that waited for the stalled tunnel would wait for its time limit. On a loaded machine the
    // whole loop takes seconds; no single send does. What waits is bounded, and the link stays.
    EXPECT_LT(slowest, std::chrono::seconds(1));
    EXPECT_GT(refused, 0);
    EXPECT_TRUE(world.client.AgentConnected());
    // The time limit runs on the tunnel's own thread, in real time. On a loaded machine that thread may have
    // drained no more than the socket's buffers take by the loop's end, so the sends go on until one waits.
    EXPECT_TRUE(testbed::Eventually(
        [&] {
            if (!world.client.AgentConnected())
                return true;
            for (int i = 0; i < 100; ++i)
                world.client.SendAgent(big);
            world.client.LastError.clear();
            return false;
        },
        20));
    EXPECT_GE(Wall::now() - start, std::chrono::seconds(7));
    // The owner's next read takes the reason over, so that the link's loss can say it, as a send's.
    testbed::LogCapture log;
    std::vector<Message> received;
    world.client.PumpAgent(received);
    EXPECT_EQ(world.client.LastError, "websocket send timed out");
    EXPECT_TRUE(log.Has("[LOGIN] agent send: websocket send timed out"));
    world.relay->PauseReading(false);
}

TEST(Tunnel, PingsEveryFifteenSecondsOfItsOwnAndStaysOpenMeanwhile)
{
    TunnelOnly world;
    world.LogIn();
    ASSERT_EQ(world.client.LastError, "");
    ASSERT_EQ(world.relay->Pings(), 0);
    // Nothing is sent either way: the one ping comes at 15 s, on the tunnel's own thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(16'500));
    EXPECT_EQ(world.relay->Pings(), 1);
    EXPECT_TRUE(world.client.AgentConnected());
    std::vector<Message> received;
    world.client.PumpAgent(received);
    EXPECT_EQ(world.client.LastError, "");
}

TEST(WsGamePipe, KeepsReceivedBytesUntilClosed)
{
    PracticeWorld world;
    WsGamePipe pipe;
    // By address: the certificate names 127.0.0.1 too, and no address goes out as a server name.
    DriveInRealTime(world.clock,
                    pipe.Connect("wss://127.0.0.1:" + std::to_string(world.relay->Port()) + "/qel/login", 10));
    ASSERT_TRUE(pipe.Connected()) << pipe.LastError();

    // The login server answers the version with its key, then hangs up.
    world.login.On(wire::Version, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(wire::SessionKey, [](ByteWriter& w) { w.CStr("abc", 13); }));
        peer.Drop();
    });
    ByteWriter version;
    version.U32(20).I32(110).Zeros(8).U32(testing_net::PracticeSettings().VersionKey);
    pipe.Send(version.Take());
    ASSERT_TRUE(testbed::Eventually([&] { return !pipe.Connected(); }));
    EXPECT_TRUE(pipe.DataAvailable());
    EXPECT_THROW(pipe.Send(Bytes(8)), std::runtime_error);

    std::array<uint8_t, 5> small;
    EXPECT_EQ(pipe.Read(small), 5u);
    EXPECT_EQ(small[0], 21);
    std::array<uint8_t, 64> rest;
    EXPECT_EQ(pipe.Read(rest), 16u);
    EXPECT_EQ(pipe.Read(rest), 0u);
    EXPECT_EQ(pipe.LastError(), "");

    pipe.Close();
    EXPECT_FALSE(pipe.DataAvailable());
}

TEST(WsGamePipe, ReadsOneLongMessageAsOneStream)
{
    PracticeWorld world;
    WsGamePipe pipe;
    DriveInRealTime(world.clock,
                    pipe.Connect("wss://localhost:" + std::to_string(world.relay->Port()) + "/qel/field", 10));
    ASSERT_TRUE(pipe.Connected()) << pipe.LastError();

    // Four messages of 2500 bytes in one WebSocket message of 10,000, more than one chunk of the pipe's.
    Bytes stream;
    for (int32_t type = 1; type <= 4; ++type) {
        const Bytes message = wire::Message(type, [](ByteWriter& w) { w.Zeros(2492); });
        stream.insert(stream.end(), message.begin(), message.end());
    }
    world.relay->SendToClients(stream);
    // However the chunks fall, the bytes come out as one stream, never more than asked for at a time.
    std::array<uint8_t, 4096> buffer;
    RecvFramer framer;
    size_t total = 0;
    ASSERT_TRUE(testbed::Eventually([&] {
        while (const size_t count = pipe.Read(buffer)) {
            EXPECT_LE(count, buffer.size());
            framer.Add({buffer.data(), count});
            total += count;
        }
        return total >= stream.size();
    }));
    EXPECT_EQ(total, stream.size());
    EXPECT_FALSE(pipe.DataAvailable());

    std::vector<int32_t> types;
    Message message;
    while (framer.TryPop(message)) {
        EXPECT_EQ(message.size(), 2500u);
        types.push_back(PacketIO::ReadType(message));
    }
    EXPECT_THAT(types, ElementsAre(1, 2, 3, 4));
}

TEST(WsGamePipe, FailsAtOnceOnAnAddressItCannotUse)
{
    const testing_net::PracticeNet net;
    testbed::ManualClock clock;
    for (const std::string url :
         {"http://localhost/qel/login", "wss://:443/qel/login", "wss://host:99999/x", "wss:/x"}) {
        WsGamePipe pipe;
        auto task = pipe.Connect(url, 10);
        EXPECT_FALSE(task.Step()) << url;
        EXPECT_FALSE(pipe.Connected());
        EXPECT_THAT(pipe.LastError(), HasSubstr(url));
    }
    WsGamePipe pipe;
    DriveInRealTime(clock,
                    pipe.Connect("wss://127.0.0.1:" + std::to_string(testing_net::ClosedPort()) + "/qel/field", 10));
    EXPECT_EQ(pipe.LastError(), "Connection refused");
}

} // namespace
} // namespace qel
