#pragma once

#include "net/FieldClient.h"
#include "net/LoginClient.h"
#include "session/LiveSession.h"
#include "testbed/driver/Driver.h"
#include "testbed/server/game/AgentServer.h"
#include "testbed/server/game/FieldServer.h"
#include "testbed/server/game/Items.h"
#include "testbed/server/game/LoginServer.h"
#include "testbed/support/LogCapture.h"
#include "tests/data/TestKeys.h"
#include "tests/net/NetTestSettings.h"
#include "tests/net/PracticeWorld.h"
#include "tests/session/WorldRig.h"

namespace qel::testing_session {

/// The cards of the rig's item table: main id (sub id 1) and item kind.
inline constexpr std::pair<uint16_t, uint32_t> CardKinds[] = {
    {10, 51},
    {11, 31},
    {12, 78},
    {13, 17},
    {14, 72},
    {15, 76},
    {16, 11},
    {17, 19},
    {19, 13},
    {20, 50},
    {21, 81},
    {22, 33},
    {23, 4},
    {24, 49},
    {25, 18},
    {26, 86},
    {27, 44},
    {31, 54},
    {33, 97},
    {34, 40},
    {35, 42},
    {36, 56},
    {42, 52},
    {43, 59},
    // The lock cards: create, reset, change and recover a PIN.
    {47, 79},
    {48, 80},
    {49, 88},
    {50, 89},
};

/// A live session in a window over the world pack, joined to a stand-in field server that keeps a real bag,
/// hand and worn slots. The HUD is bound and the avatar stands at the origin of a world that is ready.
/// Signed in, the session also holds a login client on the stand-in agent server, logged in as Ayla
/// (character 101), so that what it sends on the agent link reaches `agent`.
class ItemsRig : public test::WithTestKeys {
protected:
    explicit ItemsRig(bool signedIn = false);
    ~ItemsRig() override;

    SessionContext& Context() { return session->Context(); }
    void Feed(ByteSpan message) { Context().Messages.Feed(message); }
    /// Frames, each begun once the servers have answered what reached them, and ended the same way: after it
    /// the servers have read whatever the frames sent, so a count of their requests is final.
    void Frames(int count = 1, float seconds = testbed::ManualClock::FrameSeconds)
    {
        for (int i = 0; i < count; ++i) {
            test::LetServersAnswer();
            driver.Frames(1, seconds);
        }
        test::LetServersAnswer();
    }
    /// Frames until `done`, letting the server's thread answer; false after `frames`.
    template <class Done>
    bool FramesUntil(Done done, int frames = 600, float seconds = testbed::ManualClock::FrameSeconds)
    {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            Frames(1, seconds);
        }
        return done();
    }
    /// Frames for `seconds` of clock time, letting the server answer in between and at the end.
    void Pass(float seconds);
    /// Whether the chat shows a line containing `text`.
    bool Says(std::string_view text);
    /// The gotos the field server took that stop the avatar where it stands.
    int Stops() const;
    /// The bag the client mirrors: cell to (id, count, grades).
    std::map<testbed::ItemDesk::Cell, testbed::ItemDesk::Item> ClientBag() const;

    testing_net::PracticeNet net;
    WorldPack pack;
    testbed::Driver driver{{.Width = 640, .Height = 360}};
    testbed::FieldServer field{testing_net::SecretsOf(testing_net::PracticeSettings())};
    testbed::ItemDesk desk{field};
    testbed::AgentServer agent{testing_net::SecretsOf(testing_net::PracticeSettings()),
                               testing_net::PracticeWorld::Accounts()};
    testbed::LoginServer login{testing_net::SecretsOf(testing_net::PracticeSettings()), {}};
    RecordingHost host;
    LiveSession* session = nullptr;
    GameHud* hud = nullptr;
    SceneObject* avatar = nullptr;
    testbed::LogCapture log;
};

} // namespace qel::testing_session
