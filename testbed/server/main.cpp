// qel-testbed: the stand-in servers of the practice world, for playing the client by hand or from scripts.
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/PracticePack.h"
#include "testbed/server/game/Hostile.h"
#include "testbed/server/game/PracticeServers.h"
#include "testbed/server/http/PackPublisher.h"
#include "testbed/server/http/PatchServer.h"
#include "testbed/server/http/RegistrationEndpoint.h"

#include <filesystem>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

namespace {

constexpr std::string_view Usage =
    "usage: qel-testbed [--config DEPLOYMENT_FILE] [--login-port N] [--certificate FILE] [--play FOLDER]\n"
    "                   [--hostile SEED]\n"
    "Serves login, agent and field servers and the tunnel on 127.0.0.1 until stopped. With --play it also\n"
    "serves the practice data pack and the registration service, writes FOLDER/deployment.json for the client, and\n"
    "keeps the practice world's accounts and characters in FOLDER/practice-world.json, on the same login port.\n"
    "With --hostile the game servers damage every message they send, as the seed decides; SIGUSR2 holds the\n"
    "damage, SIGUSR1 brings it back, and each prints how many messages were damaged so far.";

volatile std::sig_atomic_t stopping = 0;
volatile std::sig_atomic_t hostileSwitch = 0; // 1: on, 2: held.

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

/// The client's deployment for a local play: the given one, pointed at the stand-ins.
void WritePlayDeployment(const std::string& config, const std::filesystem::path& folder, uint16_t loginPort,
                         const std::string& patchServer, const std::string& registerUrl)
{
    std::ifstream in(config);
    nlohmann::json deployment = nlohmann::json::parse(in);
    std::ofstream(folder / "keys.json") << qel::testbed::PackKeys::Standard().ToJson();
    deployment["keyFile"] = "keys.json";
    deployment["net"]["loginPort"] = loginPort;
    deployment["delivery"]["patchServer"] = patchServer;
    deployment["frontend"]["registerUrl"] = registerUrl;
    const auto written = folder / "deployment.json.part";
    std::ofstream(written) << deployment.dump(2);
    std::filesystem::rename(written, folder / "deployment.json");
}

} // namespace

int main(int argc, char** argv)
try {
    std::string config = "assets/deployment.json";
    std::string certificate = "qel-testbed-tunnel.pem";
    uint16_t loginPort = 0;
    std::string play;
    std::optional<uint64_t> hostileSeed;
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
        else if (argument == "--play")
            play = value;
        else if (argument == "--hostile")
            hostileSeed = std::stoull(value);
        else
            throw std::runtime_error(fmt::format("unknown option {}\n{}", argument, Usage));
    }

    using namespace qel::testbed;
    const wire::Secrets secrets = ReadSecrets(config);
    const std::filesystem::path folder = play;
    // A play keeps its login port, so that a client still running finds the servers again after a restart.
    const auto portFile = folder / "login-port";
    if (!play.empty() && loginPort == 0) {
        std::ifstream remembered(portFile);
        int port = 0;
        if (remembered >> port && port > 0 && port < 65536)
            loginPort = static_cast<uint16_t>(port);
    }
    const auto say = [](const std::string& line) {
        fmt::print("{}\n", line);
        std::fflush(stdout);
    };
    std::optional<PracticeServers> servers;
    try {
        servers.emplace(secrets, PracticeServers::Options{.LoginPort = loginPort, .Folder = folder, .Say = say});
    } catch (const std::exception& error) {
        if (play.empty() || loginPort == 0)
            throw;
        say(fmt::format("login port {} is taken ({}); another one is chosen", loginPort, error.what()));
        servers.reset();
        servers.emplace(secrets, PracticeServers::Options{.Folder = folder, .Say = say});
    }
    AgentServer& agent = servers->Agent();
    LoginServer& login = servers->Login();
    TunnelRelay& relay = servers->Relay();
    if (!play.empty())
        std::ofstream(portFile) << login.Port() << "\n";
    std::shared_ptr<Hostile> hostile;
    if (hostileSeed) {
        hostile = std::make_shared<Hostile>(*hostileSeed);
        login.Damage(hostile);
        agent.Damage(hostile);
        servers->Field().Damage(hostile);
    }
    std::ofstream(certificate) << relay.CertificatePem();

    std::optional<PatchServer> patch;
    std::optional<RegistrationEndpoint> registration;
    if (!play.empty()) {
        const auto source = folder / "pack", served = folder / "patch";
        if (!std::filesystem::exists(served / "patch/mobile/mobile-files.log")) {
            std::filesystem::remove_all(source);
            WritePracticePack(source);
            PublishPack(source, served);
        }
        patch.emplace(served);
        registration.emplace();
        registration->Registered = [&agent](const std::string& user, const std::string& password,
                                            const std::string& pin) {
            agent.AddAccount({.User = user, .Password = password, .Pin = pin});
        };
        WritePlayDeployment(config, folder, login.Port(), patch->Url(""), registration->Url());
        fmt::print("patch {}\nregistration {}\nclient deployment {}\n", patch->Url(""), registration->Url(),
                   (folder / "deployment.json").string());
    }

    fmt::print("login 127.0.0.1:{}\nagent 127.0.0.1:{}\nfield 127.0.0.1:{}\ntunnel localhost:{} (trust {})\n",
               login.Port(), agent.Port(), servers->Field().Port(), relay.Port(), certificate);
    fmt::print("account practice, password practice, PIN 0000\n");
    std::fflush(stdout);

    std::signal(SIGINT, [](int) { stopping = 1; });
    std::signal(SIGTERM, [](int) { stopping = 1; });
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGUSR1, [](int) { hostileSwitch = 1; });
    std::signal(SIGUSR2, [](int) { hostileSwitch = 2; });
    auto tellHostile = [&hostile] {
        fmt::print("hostile {}: {} messages damaged, {} of them with broken framing\n", hostile->Active ? "on" : "held",
                   hostile->Damaged(), hostile->Broken());
        std::fflush(stdout);
    };
    // What the practice world keeps is written within a second of each change, and once more at the stop.
    for (int tick = 1; !stopping; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (tick % 10 == 0)
            servers->Keep();
        const int change = hostileSwitch;
        hostileSwitch = 0;
        if (change != 0 && hostile) {
            hostile->Active = change == 1;
            tellHostile();
        }
    }
    if (hostile)
        tellHostile();
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    fmt::print(stderr, "qel-testbed: {}\n", error.what());
    return EXIT_FAILURE;
}
