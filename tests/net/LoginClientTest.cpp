/*
 * Drives LoginClient through login, character list, create, delete and join against the practice
 * servers of a PracticeWorld. LoggedIn does the two opening steps, first the login server and then
 * the agent, and most tests then script single answers with On or inspect the session it leaves.
 * Client work comes as a Task that moves on only while Drive or a loop steps it, and its timeouts
 * follow the world's fake clock. Handlers that affect the login must therefore be installed before
 * LoggedIn is built, and later ones after it. Failures are read from LastError, which the client
 * sets instead of throwing.
 */
#include "net/LoginClient.h"
#include "net/FieldClient.h"
#include "net/PacketIO.h"
#include "net/TeaCipher.h"
#include "testbed/support/Await.h"
#include "testbed/support/LogCapture.h"
#include "tests/net/PracticeWorld.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing_net::Drive;
using testing_net::PracticeWorld;
namespace wire = testbed::wire;

// Holds the world by reference, so the world must outlive the session; the tests declare it first.
struct LoggedIn {
    PracticeWorld& World;
    LoginClient Client;
    /// Fake seconds a step; replies cut into small pieces need more steps.
    float Step;

    // The login server's outcome is checked here, but the agent's is not, so tests of refused
    // logins can build a session and then look at LastError. The first listed server is used, so
    // the login server must list at least one.
    explicit LoggedIn(PracticeWorld& world, std::string password = "river-stone-7", float step = 0.05f)
        : World(world), Step(step)
    {
        Client.UserId = "ayla";
        Client.Password = std::move(password);
        Run(Client.ConnectLoginServer());
        EXPECT_EQ(Client.LastError, "");
        Run(Client.LoginAgent(Client.Servers.front()));
    }

    // The task is stepped to its end on the world's clock, so a call to Run returns with the
    // client's fields already settled.
    void Run(Task<> task) { Drive(World.clock, std::move(task), 60, Step); }
};

// Keeps the client's own order, so a comparison with ElementsAre also checks the order of the
// list.
std::vector<std::string> Names(const LoginClient& client)
{
    std::vector<std::string> names;
    for (const LobbyCharacter& character : client.Characters)
        names.push_back(character.Name);
    return names;
}

// Runs the whole flow twice, with replies whole and with replies split, to show that the client
// puts messages together itself and does not count on one read holding one message.
TEST(LoginClient, LogsInListsCreatesDeletesAndJoins)
{
    for (const size_t split : {0, 3}) {
        PracticeWorld world;
        for (testbed::StandInServer* server :
             std::initializer_list<testbed::StandInServer*>{&world.login, &world.agent})
            server->SplitReplies(split);
        // The capture starts before the login, so that the check for the password below covers the
        // lines logged while it was being sent.
        const testbed::LogCapture log;
        // Split replies take more steps to arrive. At 0.002 instead of 0.05 fake seconds a step,
        // the same timeout leaves 25 times as many steps.
        LoggedIn session(world, "river-stone-7", split ? 0.002f : 0.05f);
        LoginClient& client = session.Client;
        const auto drive = [&](Task<> task) { session.Run(std::move(task)); };

        EXPECT_EQ(client.LastError, "") << split;
        EXPECT_EQ(client.LoginResult, 0);
        EXPECT_EQ(client.Channel, 2);
        EXPECT_FALSE(client.UsedTunnel);
        // The key registered with the login server must be the very one the agent receives in the
        // login; the check of SessionKey below is the other half.
        EXPECT_THAT(world.login.Whitelisted(), ElementsAre("K3yOfPract1c"));
        const auto seen = world.agent.LastLogin();
        // An assertion, since the lines after it read through seen and could not go on without a
        // login.
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->User, "ayla");
        EXPECT_EQ(seen->Password, "river-stone-7");
        EXPECT_EQ(seen->SessionKey, "K3yOfPract1c");
        EXPECT_EQ(seen->Channel, 2);
        EXPECT_FALSE(log.Has("river-stone-7"));

        ASSERT_THAT(Names(client), ElementsAre("Ayla", "Brannoch"));
        const LobbyCharacter& ayla = client.Characters[0];
        EXPECT_EQ(ayla.ClassIndex, 3);
        EXPECT_EQ(ayla.Level, 42);
        EXPECT_EQ(ayla.Hair, 1);
        EXPECT_EQ(ayla.Face, 2);
        EXPECT_EQ(ayla.HairColor, 0x7FFF);
        // The size must hold before Worn[20], the last of the 21 slots, is read.
        ASSERT_EQ(ayla.Worn.size(), 21u);
        EXPECT_EQ(ayla.Worn[20], 10120u);
        EXPECT_EQ(ayla.Disguise[4], 9101u);
        EXPECT_EQ(ayla.SaveMap, 0x00020001u);

        // A successful create also brings the list up to date, with the new character at the end,
        // and needs no new login.
        drive(client.CreateCharacter({.Name = "Corwen", .ClassIndex = 5, .School = 1, .Hair = 4}));
        EXPECT_EQ(client.LastError, "");
        EXPECT_THAT(Names(client), ElementsAre("Ayla", "Brannoch", "Corwen"));
        EXPECT_EQ(client.Characters.back().ClassIndex, 5);
        EXPECT_EQ(client.Characters.back().Hair, 4);

        drive(client.CreateCharacter({.Name = "Ayla"}));
        EXPECT_EQ(client.LastError, "That name is already taken.");
        // At nine characters this name is long enough, so it is the space alone that gets it
        // refused.
        drive(client.CreateCharacter({.Name = "Two words"}));
        EXPECT_EQ(client.LastError, "Name must be at least 4 characters with no spaces.");

        // A wrong PIN must leave the character in place: the same id is deleted successfully two
        // lines on.
        drive(client.DeleteCharacter(102, "0000"));
        EXPECT_EQ(client.LastError, "Could not delete that character. Check the PIN.");
        drive(client.DeleteCharacter(102, "4411"));
        EXPECT_EQ(client.LastError, "");
        EXPECT_THAT(Names(client), ElementsAre("Ayla", "Corwen"));
        // Asks the server as well as the client's list. Three characters less Brannoch leaves two,
        // which also shows that the two refused creates added nothing.
        EXPECT_EQ(world.agent.CharactersOf("ayla").size(), 2u);
        // Looks for a whole word, because the four digits may turn up by chance inside a longer
        // number such as a port.
        EXPECT_FALSE(log.HasWord("4411"));

        drive(client.JoinCharacter(101));
        EXPECT_EQ(client.LastError, "");
        EXPECT_TRUE(client.FieldReady);
        EXPECT_EQ(client.JoinedCharacterName, "Ayla");
        EXPECT_EQ(client.FieldIp, "127.0.0.1");
        // The practice servers' ports are asked for and not written down, so the test does not
        // depend on a fixed number.
        EXPECT_EQ(client.FieldPort, world.field.Port());
        EXPECT_EQ(client.FieldGaeaId, 7001u);
        EXPECT_EQ(client.FieldSlotAgent, 3u);
        EXPECT_TRUE(client.AgentConnected());

        // Every request on the agent link carried padding; none on the login link.
        for (const wire::Request& request : world.agent.Requests())
            EXPECT_FALSE(request.Padding.empty()) << request.Type;
        for (const wire::Request& request : world.login.Requests())
            EXPECT_TRUE(request.Padding.empty()) << request.Type;
    }
}

// Tests the test's own tool: HasWord must ignore 4411 at the start of 44113 and at the end of
// 34411, yet find it between '=' and '.'. If it matched too much, the PIN check of the login test
// would fail at random; if too little, it would pass without checking anything.
TEST(LoginClient, APinIsSeenInTheLogAsAWordOfItsOwnNotInsideAPort)
{
    const testbed::LogCapture log;
    Log::Info("[LOGIN] connected TCP 127.0.0.1:{} size={}", 44113, 34411);
    EXPECT_FALSE(log.HasWord("4411"));
    Log::Info("[LOGIN] pin={}.", "4411");
    EXPECT_TRUE(log.HasWord("4411"));
}

// Result 15 has a text of its own, while 9 falls through to the general one that shows the number.
// In each refusal the link to the agent must also be down and the character list empty.
TEST(LoginClient, GivesEachRefusalItsOwnText)
{
    struct Case {
        std::string Name;
        // May be empty, as for the wrong password, where the password alone causes the refusal;
        // the loop tests it before the call, since calling an empty std::function throws.
        std::function<void(PracticeWorld&)> Arrange;
        std::string Password;
        std::string Error;
    };
    const std::vector<Case> cases = {
        {"wrong password", {}, "not-it", "Incorrect username or password."},
        {"full channel", [](PracticeWorld& w) { w.agent.ForceLoginResult(15); }, "river-stone-7",
         "This channel is full."},
        {"unknown code", [](PracticeWorld& w) { w.agent.ForceLoginResult(9); }, "river-stone-7",
         "Login failed (code 9)."},
        {"silent agent", [](PracticeWorld& w) { w.agent.Silence(true); }, "river-stone-7",
         "The game server accepted the connection but never answered the login."},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps a forced result or a silenced agent from reaching the
        // next one.
        PracticeWorld world;
        if (c.Arrange)
            c.Arrange(world);
        LoggedIn session(world, c.Password);
        EXPECT_EQ(session.Client.LastError, c.Error) << c.Name;
        EXPECT_FALSE(session.Client.AgentConnected()) << c.Name;
        EXPECT_TRUE(session.Client.Characters.empty());
    }

    PracticeWorld world;
    world.login.Silence(true);
    LoginClient client;
    Drive(world.clock, client.ConnectLoginServer());
    EXPECT_EQ(client.LastError, "The login server sent no game servers.");
    // With no key from the server, the client must not go on to ask for the list. The player sees
    // the same text as when the list itself fails to come.
    EXPECT_EQ(world.login.Count(wire::AskServers), 0);
}

TEST(LoginClient, WaitsEightSecondsForTheServerListFromTheKeyOn)
{
    // The key comes late and the list never ends: the wait for the list counts from the key, not from the start.
    PracticeWorld world;
    // An empty handler takes the place of the usual answer, so the key goes out only when the loop
    // below sends it.
    world.login.On(wire::Version, [](testbed::Peer&, const wire::Request&) {});
    world.login.On(wire::AskServers, [](testbed::Peer&, const wire::Request&) {});
    LoginClient client;
    Task<> task = client.ConnectLoginServer();
    double keyAt = -1;
    // Step comes first in the condition, so when the task ends the clock still shows the time of
    // its last step. The limit of 30 fake seconds ends the loop if the task never does.
    while (task.Step() && world.clock.Now() < 30) {
        // The servers answer in real time while the timeouts run on the fake clock, so each step
        // gives them a short real pause to deliver.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        test::LetServersAnswer();
        // A negative keyAt means the key is still to be sent; setting it makes this branch run
        // once.
        if (keyAt < 0 && world.clock.Now() >= 3) {
            keyAt = world.clock.Now();
            world.login.SendToAll(wire::Message(wire::SessionKey, [](ByteWriter& w) { w.CStr("K3yOfPract1c", 13); }));
        }
        world.clock.NextFrame(0.05f);
    }
    const double waited = world.clock.Now() - keyAt;
    EXPECT_EQ(world.login.Count(wire::AskServers), 1);
    // With the key at about 3, the task should end at about 11. A wait counted from the start
    // would end at about 8 and give only 5 here, and one begun anew at some later point would
    // reach 9 or more.
    EXPECT_GE(waited, 8);
    EXPECT_LT(waited, 9);
    EXPECT_EQ(client.LastError, "The login server sent no game servers.");
}

// Covers answers that are shorter than they should be or than they claim. The client must take
// what is there, leave the rest at its "unknown" values, and go on with the login.
TEST(LoginClient, ReadsOnlyWhatAnswersHold)
{
    PracticeWorld world;
    // Twenty ids announced, but only three present; a short answer to the login comes first.
    world.agent.On(wire::Login, [](testbed::Peer& peer, const wire::Request&) {
        // Four bytes cannot reach the fields at 50, so this answer must not settle the login; the
        // 2 in the following one is what ChaRemain has to show.
        peer.Send(wire::Message(wire::LoginAnswer, [](ByteWriter& w) { w.U32(0); }));
        peer.Send(wire::Message(wire::LoginAnswer, [](ByteWriter& w) { w.At(50).U16(0).U16(2); }));
    });
    world.agent.On(wire::AskCharacterIds, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(wire::CharacterIds, [](ByteWriter& w) { w.I32(20).I32(101).I32(102).I32(103); }));
    });
    world.agent.On(wire::AskOneCharacter, [](testbed::Peer& peer, const wire::Request& request) {
        const uint32_t id = request.U32(0);
        peer.Send(wire::Message(wire::CharacterRecord,
                                [&](ByteWriter& w) { w.U32(id).CStr("N" + std::to_string(id), 33).At(60); }));
        // Two bytes are too few for an id, so this record must add no character and disturb none.
        peer.Send(wire::Message(wire::CharacterRecord, [](ByteWriter& w) { w.U16(1); }));
    });
    LoggedIn session(world);
    EXPECT_EQ(session.Client.LastError, "");
    EXPECT_EQ(session.Client.ChaRemain, 2);
    // The number asked for follows the three ids present, not the twenty announced.
    EXPECT_EQ(world.agent.Count(wire::AskOneCharacter), 3);
    ASSERT_THAT(Names(session.Client), ElementsAre("N101", "N102", "N103"));
    const LobbyCharacter& shortRecord = session.Client.Characters[0];
    // Fields past the end of the record read as -1, as an empty list or as all bits set, and not
    // as zero, which would pass for a real class or hair.
    EXPECT_EQ(shortRecord.ClassIndex, -1);
    EXPECT_EQ(shortRecord.Hair, -1);
    EXPECT_TRUE(shortRecord.Worn.empty());
    EXPECT_EQ(shortRecord.SaveMap, 0xFFFFFFFFu);
}

// Guards against a log flooded by a server that repeats itself: 1000 equal messages leave four
// lines.
TEST(LoginClient, AServerRepeatingAMessageGetsOneLineOfItAndACount)
{
    PracticeWorld world;
    world.agent.On(wire::Login, [](testbed::Peer& peer, const wire::Request&) {
        for (int i = 0; i < 1000; ++i)
            peer.Send(wire::Message(4321, [](ByteWriter& w) { w.U32(7); }));
        peer.Send(wire::Message(wire::LoginAnswer, [](ByteWriter& w) { w.At(50).U16(0).U16(2); }));
    });
    const testbed::LogCapture log;
    {
        LoggedIn session(world);
        EXPECT_EQ(session.Client.LastError, "");
        // Size 12 is the 8 bytes of size and type plus the 4 of the U32. The text of this first
        // line differs from that of the counts, so it is not among the three matches below.
        EXPECT_EQ(log.Count("[LOGIN] agent msg 4321 size=12"), 1);
        EXPECT_EQ(log.Count("[LOGIN] 1000 lines about message 4321 so far"), 1);
        // The first line, and the count at 10, 100 and 1000.
        EXPECT_EQ(log.Count("lines about message 4321"), 3);
    }
}

// Here all 20 ids are really present, so the limit of 16 is the client's own and not an effect of
// a short answer.
TEST(LoginClient, AsksForAtMostSixteenCharacters)
{
    PracticeWorld world;
    world.agent.On(wire::AskCharacterIds, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(wire::CharacterIds, [](ByteWriter& w) {
            w.I32(20);
            for (int id = 1; id <= 20; ++id)
                w.I32(id);
        }));
    });
    world.agent.On(wire::AskOneCharacter, [](testbed::Peer& peer, const wire::Request& request) {
        testbed::AgentServer::Character c{.Id = request.U32(0), .Name = "C" + std::to_string(request.U32(0))};
        c.ClassIndex = 17; // A flag beyond the sixteen classes.
        peer.Send(testbed::AgentServer::Record(c));
    });
    LoggedIn session(world);
    EXPECT_EQ(session.Client.LastError, "");
    EXPECT_EQ(world.agent.Count(wire::AskOneCharacter), 16);
    EXPECT_EQ(session.Client.Characters.size(), 16u);
    // Class 17 must become -1, so that no code uses it as an index into sixteen classes.
    EXPECT_EQ(session.Client.Characters[0].ClassIndex, -1);
}

// Checks two limits against a server that sends too much: how many game servers are kept, and
// which character records are accepted.
TEST(LoginClient, ListsOnlyWhatItAskedForAndAtMostAScreenfulOfServers)
{
    PracticeWorld world;
    std::vector<testbed::LoginServer::Agent> agents;
    for (int32_t number = 0; number < 100; ++number)
        agents.push_back({.Port = world.agent.Port(), .Number = number});
    world.login.SetAgents(agents);
    world.agent.On(wire::AskCharacterIds, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(wire::CharacterIds, [](ByteWriter& w) { w.I32(2).I32(101).I32(102); }));
    });
    // Each asked record comes after forty that nobody asked for, and twice.
    world.agent.On(wire::AskOneCharacter, [](testbed::Peer& peer, const wire::Request& request) {
        const uint32_t id = request.U32(0);
        // The stray ids run from 10101 to 10140 for 101 and from 10201 to 10240 for 102, so none
        // can equal an id that was asked for.
        for (uint32_t other = 1; other <= 40; ++other)
            peer.Send(testbed::AgentServer::Record({.Id = id * 100 + other, .Name = "stray"}));
        // The second copy must not add a second row; the final list has each name once.
        for (int twice = 0; twice < 2; ++twice)
            peer.Send(testbed::AgentServer::Record({.Id = id, .Name = "C" + std::to_string(id)}));
    });
    LoggedIn session(world);
    EXPECT_EQ(session.Client.LastError, "");
    EXPECT_EQ(session.Client.Servers.size(), LoginClient::MaxServers);
    // Numbers start at 0, so a last entry of 63 means that the first 64 were kept in order and the
    // later ones dropped.
    EXPECT_EQ(session.Client.Servers.back().Number, 63);
    EXPECT_THAT(Names(session.Client), ElementsAre("C101", "C102"));
}

// The join task shares the agent link with the session that follows, so it must stop reading right
// after its answer and leave the rest queued for PumpAgent.
TEST(LoginClient, LeavesWhatFollowsTheJoinAnswerToTheSession)
{
    PracticeWorld world;
    world.agent.On(wire::Join, [](testbed::Peer& peer, const wire::Request&) {
        Bytes both = wire::Message(wire::FieldAddress,
                                   [](ByteWriter& w) { w.I32(0).U32(1).U32(2).I32(3).CStr("127.0.0.1", 21); });
        const Bytes next = wire::Message(3144, [](ByteWriter& w) { w.U32(77); });
        both.insert(both.end(), next.begin(), next.end());
        // Both messages go out in one send, so that the second has probably arrived by the time
        // the first is handled.
        peer.Send(both);
    });
    LoggedIn session(world);
    Drive(world.clock, session.Client.JoinCharacter(101));
    ASSERT_TRUE(session.Client.FieldReady);
    std::vector<Message> received;
    session.Client.PumpAgent(received);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(PacketIO::ReadType(received[0]), 3144);

    // A second join waits for an answer of its own.
    world.agent.Silence(true);
    Drive(world.clock, session.Client.JoinCharacter(101));
    EXPECT_FALSE(session.Client.FieldReady);
    EXPECT_EQ(session.Client.LastError, "no CONNECT_CLIENT_FIELD reply");
    // A join that gets no answer leaves the link up, whereas a login without an answer, in the
    // refusal test, closes it.
    EXPECT_TRUE(session.Client.AgentConnected());
}

// A hang-up must not swallow what arrived before it: the client hands out both messages and
// reports the closed link as well.
TEST(LoginClient, HandsOutWhatCameBeforeTheServerHungUp)
{
    PracticeWorld world;
    LoggedIn session(world);
    // Installed after the login; the test sends 5241 itself to set off the three actions at a
    // moment of its choosing.
    world.agent.On(5241, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(wire::Heartbeat));
        peer.Send(wire::Message(3109, [](ByteWriter& w) { w.CStr("bye", 8); }));
        peer.Drop();
    });
    session.Client.SendAgent(PacketIO::WithHeader(5241));
    std::vector<Message> received;
    // The messages and the hang-up may come in different pumps, so received gathers across calls
    // until the link is seen to be down.
    ASSERT_TRUE(testbed::Eventually([&] {
        session.Client.PumpAgent(received);
        return !session.Client.AgentConnected();
    }));
    EXPECT_EQ(session.Client.LastError, "connection closed by the server");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(PacketIO::ReadType(received[0]), NetConstants::HeartbeatClientReq);
    EXPECT_EQ(PacketIO::ReadType(received[1]), NetConstants::Chat);

    // Once down, requests are dropped quietly.
    session.Client.LastError.clear();
    session.Client.SendAgent(PacketIO::WithHeader(5241));
    EXPECT_EQ(session.Client.LastError, "");
}

// PumpAgent answers the heartbeat by itself and still hands the message to the caller, so callers
// must not send an answer of their own.
TEST(LoginClient, AnswersHeartbeatsWhilePumped)
{
    PracticeWorld world;
    LoggedIn session(world);
    world.agent.On(5241, [](testbed::Peer& peer, const wire::Request&) { peer.Send(wire::Message(wire::Heartbeat)); });
    session.Client.SendAgent(PacketIO::WithHeader(5241));
    std::vector<Message> received;
    ASSERT_TRUE(testbed::Eventually([&] {
        session.Client.PumpAgent(received);
        return world.agent.Count(wire::HeartbeatAnswer) == 1;
    }));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(PacketIO::ReadType(received[0]), NetConstants::HeartbeatClientReq);
}

// A send that fails must end the task at once with its reason, and not leave it waiting for an
// answer that cannot come.
TEST(LoginClient, EndsATaskWhoseSendFailsWithItsReason)
{
    PracticeWorld world;
    LoginClient client;
    Drive(world.clock, client.JoinCharacter(5));
    EXPECT_EQ(client.LastError, "not connected");
    Drive(world.clock, client.DeleteCharacter(5, ""));
    EXPECT_EQ(client.LastError, "not connected");

    client.Host = "login.example.org";
    NetSettings settings = testing_net::PracticeSettings();
    settings.PlayHost = "";
    // Comes after the world is built, so that these settings are the ones in force when the client
    // connects.
    NetConstants::Configure(settings);
    Drive(world.clock, client.ConnectLoginServer());
    // Both routes fail and LastError names both reasons. Only the first part is compared, which
    // leaves the wording of the tunnel's reason free.
    EXPECT_THAT(client.LastError, testing::StartsWith("TCP: bad login host 'login.example.org'; tunnel: "));
}

// Pins the byte layout of requests and server entries. An offset moved in the client would still
// compile, but the server would read the wrong fields.
TEST(LoginClient, BuildsItsRequestsToTheLetter)
{
    const testing_net::PracticeNet net;
    LoginClient client;
    client.GameProgramVer = 3;
    const Message version = client.BuildVersion();
    // Five little-endian groups of four bytes make the leading 20. The second is the message type
    // 110, the third stays zero, and the fourth is the GameProgramVer set above.
    EXPECT_EQ(version, (Bytes{20, 0, 0, 0, 110, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0x4C, 0x3D, 0x2E, 0x1F}));

    client.Pin = "123456";
    client.UserId = "ayla";
    const Message login = client.BuildLogin();
    ASSERT_EQ(login.size(), 240u);
    // Six digits and their end fill the seven bytes from 12 to 18, so the next field starts at 19.
    EXPECT_EQ(std::string(login.begin() + 12, login.begin() + 19), std::string("123456\0", 7));
    // Two blocks of 65 bytes, from 76 and from 141, must be equal. The second ends at 206, and the
    // 34 bytes from there to 240 are zero.
    EXPECT_TRUE(std::equal(login.begin() + 76, login.begin() + 141, login.begin() + 141));
    // Only the first 8 bytes of the block, 76 to 83, are enciphered; the other 57 stay zero.
    EXPECT_TRUE(std::all_of(login.begin() + 84, login.begin() + 141, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(login.begin() + 206, login.end(), [](uint8_t b) { return b == 0; }));
    // An empty password is still enciphered: its first 8 bytes are the cipher of zeros, like the PC id block's.
    EXPECT_TRUE(std::equal(login.begin() + 19, login.begin() + 27, login.begin() + 76));
    // The user id's field holds 20 characters and its end; a longer id is cut there, not spilled past it.
    client.UserId = "abcdefghijklmnopqrstuvwxyz";
    Message longer = client.BuildLogin();
    // Only the 21 bytes of the user id's field are deciphered, with the same key the client was
    // configured with, so that the cut can be read as text.
    TeaCipher(testing_net::PracticeSettings().DefaultTeaKey).DecryptInPlace(std::span(longer).subspan(40, 21), 21);
    EXPECT_EQ(PacketIO::ReadCString(longer, 40, 21), "abcdefghijklmnopqrst");

    const Message remove = client.BuildDelete(9, "");
    // The PIN of a delete request starts at 12 and is enciphered the way the login's fields are,
    // not sent as plain text.
    EXPECT_TRUE(std::equal(remove.begin() + 12, remove.begin() + 20, login.begin() + 76));

    const Message create = client.BuildCreate({.Name = "Corwen", .ClassIndex = 5, .Hair = 4});
    ASSERT_EQ(create.size(), 64u);
    float one;
    // Copied out because offset 24 of a byte buffer may not be read directly as a float.
    std::memcpy(&one, create.data() + 24, 4);
    EXPECT_EQ(one, 1.f);
    EXPECT_EQ(PacketIO::ReadCString(create, 28, 34), "Corwen");

    Bytes entry(52);
    PacketIO::WriteCString(entry, 8, 21, "10.0.0.1");
    // An entry needs 52 bytes. With 51 ParseServer returns nothing, and the next line shows that
    // the full length is enough even when most of it is zero.
    EXPECT_FALSE(LoginClient::ParseServer(ByteSpan(entry).first(51)));
    EXPECT_FALSE(LoginClient::ParseServer(entry)->Pk);
    client.Servers = {*LoginClient::ParseServer(entry)};
    entry[44] = 9; // Only the load differs: the same server.
    EXPECT_TRUE(client.HasServer(*LoginClient::ParseServer(entry)));
}

} // namespace
} // namespace qel
