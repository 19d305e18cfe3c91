// qel-testbed: the stand-in servers of the practice world, for playing the client by hand or from scripts.
#include "testbed/pack/maps/PracticeMaps.h"
#include "testbed/server/game/AgentServer.h"
#include "testbed/server/game/Crowd.h"
#include "testbed/server/game/FieldServer.h"
#include "testbed/server/game/GateAnswers.h"
#include "testbed/server/game/LoginServer.h"
#include "testbed/server/game/TunnelRelay.h"

#include <csignal>
#include <cstdlib>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

constexpr std::string_view Usage =
    "usage: qel-testbed [--config DEPLOYMENT_FILE] [--login-port N] [--certificate FILE]\n"
    "Serves login, agent and field servers and the tunnel on 127.0.0.1 until stopped.";

volatile std::sig_atomic_t stopping = 0;

qel::testbed::wire::Secrets ReadSecrets(const std::string& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(fmt::format("{}: cannot be read", file));
    const auto net = nlohmann::json::parse(in, nullptr, false).value("net", nlohmann::json::object());
    if (!net.is_object() || !net.contains("passPhrase") || !net.contains("paddings") || !net.contains("versionKey"))
        throw std::runtime_error(fmt::format("{}: needs net.passPhrase, net.paddings and net.versionKey", file));
    return {net["passPhrase"].get<std::string>(), net["paddings"].get<std::vector<std::string>>(),
            net["versionKey"].get<uint32_t>()};
}

} // namespace

int main(int argc, char** argv)
try {
    std::string config = "assets/deployment.json";
    std::string certificate = "qel-testbed-tunnel.pem";
    uint16_t loginPort = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            fmt::print("{}\n", Usage);
            return EXIT_SUCCESS;
        }
        if (i + 1 >= argc)
            throw std::runtime_error(fmt::format("{} needs a value\n{}", argument, Usage));
        const std::string value = argv[++i];
        if (argument == "--config")
            config = value;
        else if (argument == "--login-port")
            loginPort = static_cast<uint16_t>(std::stoi(value));
        else if (argument == "--certificate")
            certificate = value;
        else
            throw std::runtime_error(fmt::format("unknown option {}\n{}", argument, Usage));
    }

    using namespace qel::testbed;
    const wire::Secrets secrets = ReadSecrets(config);
    FieldServer field(secrets);
    // Whoever joins finds the practice map full of monsters, NPCs and other players, and can walk its gates.
    const Crowd crowd = Crowd::Practice();
    field.On(wire::FieldIdentity, [&crowd](Peer& peer, const wire::Request&) { crowd.Enter(peer); });
    AnswerGates(field, PracticeMaps::CampusMapId, PracticeGateRoutes());
    field.Start();
    AgentServer agent(secrets, {{.User = "practice",
                                 .Password = "practice",
                                 .Pin = "0000",
                                 .Characters = {{.Id = 1, .Name = "Wanderer", .ClassIndex = 0, .Level = 10},
                                                {.Id = 2, .Name = "Seeker", .ClassIndex = 5, .Level = 3}}}});
    agent.SetField({.Port = field.Port()});
    agent.Start();
    LoginServer login(secrets, {{.Port = agent.Port(), .Number = 1}});
    login.Start(loginPort);
    TunnelRelay relay({{"login", login.Port()}, {"agent", agent.Port()}, {"field", field.Port()}});
    relay.Start();
    std::ofstream(certificate) << relay.CertificatePem();

    fmt::print("login 127.0.0.1:{}\nagent 127.0.0.1:{}\nfield 127.0.0.1:{}\ntunnel localhost:{} (trust {})\n",
               login.Port(), agent.Port(), field.Port(), relay.Port(), certificate);
    fmt::print("account practice, password practice, PIN 0000\n");
    std::fflush(stdout);

    std::signal(SIGINT, [](int) { stopping = 1; });
    std::signal(SIGTERM, [](int) { stopping = 1; });
    std::signal(SIGPIPE, SIG_IGN);
    while (!stopping)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    fmt::print(stderr, "qel-testbed: {}\n", error.what());
    return EXIT_FAILURE;
}
