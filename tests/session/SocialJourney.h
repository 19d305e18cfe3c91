#pragma once

#include "base/ByteWriter.h"
#include "net/NetConstants.h"
#include "session/LiveSession.h"
#include "testbed/server/game/Crowd.h"
#include "testbed/server/game/Social.h"
#include "testbed/server/game/Wire.h"
#include "testbed/support/LogCapture.h"
#include "tests/net/PracticeWorld.h"
#include "tests/session/SessionRig.h"
#include "tests/session/WorldRig.h"
#include "tests/support/PracticeJoin.h"
#include "view/hud/GameHud.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

namespace qel::testing_session {

/// The joined character among other players, with the practice world's chat answering.
class SocialJourney : public test::WithTestKeys {
protected:
    SocialJourney()
    {
        testbed::JoinBurst burst;
        burst.Name = "Ayla";
        burst.Money = 6000;
        world.agent.SetJoinBurst(101, burst);
        testbed::Crowd::Player corrin{
            .GaeaId = 8101, .Name = "Corrin", .ClassIndex = 1, .Level = 30, .Pos = {10, 0, 12}};
        crowd.Players = {corrin};
        world.field.On(testbed::wire::FieldIdentity,
                       [this](testbed::Peer& peer, const testbed::wire::Request&) { crowd.Enter(peer); });
        testbed::Social::Serve(world.agent, world.field, "Corrin");

        session = &SceneObject::Create("FrontEnd").Add<LiveSession>(test::JoinAyla(driver.Clock()), "Ayla", host);
        Context().Hud = &GameHud::Create();
    }
    ~SocialJourney() override
    {
        EXPECT_FALSE(log.Has("[LIVE] tick failed"));
        driver.GetEngine().GetScene().Clear();
    }

    SessionContext& Context() { return session->Context(); }
    GameHud& Hud() { return *Context().Hud; }

    /// Frames, each begun once the servers have answered, and ended the same way: after it the servers have read
    /// whatever the frames sent, so a count of their requests is final.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            test::LetServersAnswer();
            driver.Frames(1);
        }
        test::LetServersAnswer();
    }

    template <class Done>
    bool FramesUntil(Done done, int frames = 3000)
    {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            test::LetServersAnswer();
            driver.Frames(1);
        }
        return done();
    }

    /// A request's body as the layout lays it out.
    static Bytes Body(const std::function<void(ByteWriter&)>& write)
    {
        ByteWriter w;
        write(w);
        return w.Take();
    }

    /// The last request of `type` that reached `server`, once it holds more than `before` of them; none after 500
    /// frames.
    template <class Server>
    std::optional<testbed::wire::Request> Next(Server& server, int32_t type, int before = 0)
    {
        if (!FramesUntil([&] { return server.Count(type) > before; }, 500))
            return std::nullopt;
        std::vector<testbed::wire::Request> all = server.Requests();
        const auto last = std::ranges::find(all.rbegin(), all.rend(), type, &testbed::wire::Request::Type);
        return *last;
    }

    bool Shows(std::string_view text)
    {
        try {
            driver.FindText(text);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }

    testbed::Crowd crowd;
    testing_net::PracticeWorld world;
    WorldPack pack;
    // Made after the world, so that its clock is the one that runs.
    testbed::Driver driver{{.Width = 960, .Height = 540}};
    RecordingHost host;
    LiveSession* session = nullptr;
    testbed::LogCapture log;
};

} // namespace qel::testing_session
