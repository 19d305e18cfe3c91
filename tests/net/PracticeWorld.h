#pragma once

#include "net/NetConstants.h"
#include "platform/Device.h"
#include "testbed/server/game/AgentServer.h"
#include "testbed/server/game/FieldServer.h"
#include "testbed/server/game/LoginServer.h"
#include "testbed/server/game/TunnelRelay.h"
#include "testbed/support/ManualClock.h"
#include "testbed/support/TempFolder.h"
#include "tests/net/NetTestSettings.h"
#include "tests/support/ServersAnswer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace qel::testing_net {

inline testbed::wire::Secrets SecretsOf(const NetSettings& settings)
{
    return {settings.DefaultTeaKey, settings.GarbageData, settings.VersionKey};
}

/// A loopback port that nothing listens on.
inline uint16_t ClosedPort()
{
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor probe(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    return probe.local_endpoint().port();
}

/// Steps a task under a manual clock that moves 50 ms a step, so that time-outs pass quickly, and moves it only
/// once the stand-in servers have answered what reached them: a loaded machine slows the servers and the clock
/// alike. A server that stays busy (one whose writes wait for a client that does not read) holds a step back
/// for at most a quarter of a second. Fails the test if the task outlives `fakeSeconds`.
template <class Result>
Result Drive(testbed::ManualClock& clock, Task<Result> task, float fakeSeconds = 60, float step = 0.05f)
{
    for (float passed = 0; task.Step(); passed += step) {
        if (passed > fakeSeconds) {
            ADD_FAILURE() << "the task never ended";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        test::LetServersAnswer();
        clock.NextFrame(step);
    }
    return task.TakeResult();
}

/// Steps a task with the manual clock kept to the wall clock, for a journey whose answers come from the
/// stand-ins' threads, which run in wall time: the client's deadlines then count on the same clock as those
/// threads, so a loaded machine slows both alike. Fails the test if the task outlives `seconds`.
template <class Result>
Result DriveInRealTime(testbed::ManualClock& clock, Task<Result> task, float seconds = 60)
{
    using Wall = std::chrono::steady_clock;
    const Wall::time_point start = Wall::now();
    Wall::time_point last = start;
    while (task.Step()) {
        if (Wall::now() - start > std::chrono::duration<float>(seconds)) {
            ADD_FAILURE() << "the task never ended";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const Wall::time_point now = Wall::now();
        clock.NextFrame(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    return task.TakeResult();
}

/// The login, agent and field servers of the practice world, with a tunnel relay in front of them, and the
/// client configured for them.
struct PracticeWorld {
    PracticeWorld()
    {
        Device::SetNetworkProbe([] { return Reachability::LocalNetwork; });
        agent.Start();
        field.Start();
        agent.SetField({.Port = field.Port()});
        login.SetAgents({{.Port = agent.Port(), .Number = 2}});
        login.Start();
        relay.emplace(
            std::map<std::string, uint16_t>{{"login", login.Port()}, {"agent", agent.Port()}, {"field", field.Port()}});
        relay->Start();
        trust = files.Write("tunnel.pem", relay->CertificatePem());
        Configure();
    }

    ~PracticeWorld() { Device::SetNetworkProbe({}); }

    void Configure(bool trustTunnel = true)
    {
        NetSettings settings = PracticeSettings();
        settings.DefaultLoginPort = login.Port();
        settings.PlayHost = "localhost:" + std::to_string(relay->Port());
        if (trustTunnel)
            settings.TrustRoot = trust;
        NetConstants::Configure(settings);
    }

    static std::vector<testbed::AgentServer::Account> Accounts()
    {
        return {{.User = "ayla",
                 .Password = "river-stone-7",
                 .Pin = "4411",
                 .Characters = {{.Id = 101, .Name = "Ayla", .ClassIndex = 3, .Level = 42},
                                {.Id = 102, .Name = "Brannoch", .ClassIndex = 0, .Level = 7}}}};
    }

    testbed::ManualClock clock;
    testbed::TempFolder files;
    testbed::FieldServer field{SecretsOf(PracticeSettings())};
    testbed::AgentServer agent{SecretsOf(PracticeSettings()), Accounts()};
    testbed::LoginServer login{SecretsOf(PracticeSettings()), {}};
    std::optional<testbed::TunnelRelay> relay;
    Path trust;
};

} // namespace qel::testing_net
