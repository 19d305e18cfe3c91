#pragma once

#include "testbed/server/game/AgentServer.h"
#include "testbed/server/game/FieldServer.h"
#include "testbed/server/game/LoginServer.h"
#include "testbed/server/game/PlayRecords.h"
#include "testbed/server/game/Social.h"
#include "testbed/server/game/TunnelRelay.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace qel::testbed {

class PracticeStory;

/// The practice world's servers as one: login, agent and field servers with every desk of the practice story,
/// and the tunnel in front of them, all on 127.0.0.1. Given a folder, they keep the accounts, their characters
/// and what the desks hold for them in its records file, take them up again when they start, and write them
/// whenever they changed (Keep), so that servers started again over the same folder carry on where these stopped.
class PracticeServers {
public:
    struct Options {
        /// 0: any free port.
        uint16_t LoginPort = 0;
        /// Where the records file lives; nothing is kept without one.
        std::filesystem::path Folder;
        /// Told of what the servers leave unanswered and of a records file that could not be read.
        std::function<void(const std::string& line)> Say;
    };
    static constexpr std::string_view RecordsFile = "practice-world.json";
    /// The practice world's top-up code, good once on each account for this many premium points.
    static constexpr std::string_view TopUpCode = "PRACTICE-TOPUP";
    static constexpr uint32_t TopUpPoints = 300;

    PracticeServers(const wire::Secrets& secrets, Options options);
    /// Keeps the records a last time.
    ~PracticeServers();
    PracticeServers(const PracticeServers&) = delete;
    PracticeServers& operator=(const PracticeServers&) = delete;

    /// Writes the records when anything in them changed since the last write; any thread.
    void Keep();

    LoginServer& Login() { return *_login; }
    AgentServer& Agent() { return *_agent; }
    FieldServer& Field() { return *_field; }
    TunnelRelay& Relay() { return *_relay; }
    PracticeStory& Story() { return *_story; }

private:
    struct Desks;

    PlayRecords Gather() const;

    Options _options;
    // The desks go after the servers that call them: each server stops its thread when it goes.
    std::unique_ptr<Desks> _desks;
    std::unique_ptr<PracticeStory> _story;
    std::unique_ptr<FieldServer> _field;
    std::unique_ptr<AgentServer> _agent;
    std::unique_ptr<LoginServer> _login;
    std::unique_ptr<TunnelRelay> _relay;
    std::shared_ptr<const Social::Roll> _clubs;
    /// When School Wars' rounds began, on the servers' clock.
    double _roundsSince = 0;
    std::mutex _keeping;
    std::string _kept;
};

} // namespace qel::testbed
