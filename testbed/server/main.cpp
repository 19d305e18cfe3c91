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
#include <memory>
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

// The signal handlers do nothing but store into these two; the loop in Serve reads them and does
// the printing and stopping, which a handler must not do itself.
volatile std::sig_atomic_t stopping = 0;
volatile std::sig_atomic_t hostileSwitch = 0; // 1: on, 2: held.

qel::testbed::wire::Secrets ReadSecrets(const std::string& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(fmt::format("{}: cannot be read", file));
    // A missing "net" becomes an empty object and so reaches the message below.
    const auto net = nlohmann::json::parse(in, nullptr, false).value("net", nlohmann::json::object());
    // The keys are checked first because operator[] on a const JSON object requires that the key
    // exists. A value of the wrong type still throws, from get.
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
    // The unnamed stream closes at the end of this statement, so the keys are on disk before the
    // deployment that refers to them.
    std::ofstream(folder / "keys.json") << qel::testbed::PackKeys::Standard().ToJson();
    deployment["keyFile"] = "keys.json";
    deployment["net"]["loginPort"] = loginPort;
    deployment["delivery"]["patchServer"] = patchServer;
    deployment["frontend"]["registerUrl"] = registerUrl;
    // The text goes to a side file that is renamed over the old one, so a client reading
    // deployment.json finds either the old text or the new one, not half of it. The rename needs
    // both in one folder.
    const auto written = folder / "deployment.json.part";
    std::ofstream(written) << deployment.dump(2);
    std::filesystem::rename(written, folder / "deployment.json");
}
/// What the command line asks for; none for --help.
struct Arguments {
    std::string Config = "assets/deployment.json";
    std::string Certificate = "qel-testbed-tunnel.pem";
    // 0 means that no port was asked for; a play then tries the one it remembers.
    uint16_t LoginPort = 0;
    // Empty means no play, and the rest of the program tests for just that.
    std::string Play;
    std::optional<uint64_t> HostileSeed;
};

// Each option but --help takes the next argument as its value, whatever that looks like: "--play
// --help" names a folder "--help". When an option is repeated, the last value counts.
std::optional<Arguments> ParseArguments(int argc, char** argv)
{
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help")
            return std::nullopt;
        // This comes before the option's name is looked at, so an unknown option at the very end
        // is reported as lacking a value.
        if (i + 1 >= argc)
            throw std::runtime_error(fmt::format("{} needs a value\n{}", argument, Usage));
        const std::string value = argv[++i];
        if (argument == "--config")
            arguments.Config = value;
        else if (argument == "--login-port")
            arguments.LoginPort = static_cast<uint16_t>(std::stoi(value));
        else if (argument == "--certificate")
            arguments.Certificate = value;
        else if (argument == "--play")
            arguments.Play = value;
        else if (argument == "--hostile")
            arguments.HostileSeed = std::stoull(value);
        else
            throw std::runtime_error(fmt::format("unknown option {}\n{}", argument, Usage));
    }
    return arguments;
}

// Flushes each line, since standard output to a pipe or file is buffered and a script waiting for
// the line would not see it yet.
void Say(const std::string& line)
{
    fmt::print("{}\n", line);
    std::fflush(stdout);
}

/// The practice world on the play's remembered login port, so that a client still running finds the servers
/// again after a restart; on another one when that port is taken.
std::unique_ptr<qel::testbed::PracticeServers> StartServers(const Arguments& arguments,
                                                            const qel::testbed::wire::Secrets& secrets)
{
    using qel::testbed::PracticeServers;
    const std::filesystem::path folder = arguments.Play;
    uint16_t loginPort = arguments.LoginPort;
    // A port given on the command line wins over the remembered one.
    if (!arguments.Play.empty() && loginPort == 0) {
        std::ifstream remembered(folder / "login-port");
        int port = 0;
        // A missing file, text that is no number, or a number outside 1 to 65535 leaves the port
        // at 0.
        if (remembered >> port && port > 0 && port < 65536)
            loginPort = static_cast<uint16_t>(port);
    }
    try {
        return std::make_unique<PracticeServers>(
            secrets, PracticeServers::Options{.LoginPort = loginPort, .Folder = folder, .Say = Say});
    } catch (const std::exception& error) {
        // Only a play that tried a definite port gets a second attempt. With --login-port 7001 and
        // no --play the error goes on to main; with --play, the servers start again below with no
        // port named, even if 7001 came from the command line.
        if (arguments.Play.empty() || loginPort == 0)
            throw;
        Say(fmt::format("login port {} is taken ({}); another one is chosen", loginPort, error.what()));
    }
    return std::make_unique<PracticeServers>(secrets, PracticeServers::Options{.Folder = folder, .Say = Say});
}

/// For a play: the practice pack published and served, the registration service, and the client's deployment.
struct PlayServices {
    // Both pointers stay null when there is no play.
    std::unique_ptr<qel::testbed::PatchServer> Patch;
    std::unique_ptr<qel::testbed::RegistrationEndpoint> Registration;
};

// Prepares the pack if needed, starts both HTTP services, and only then writes the deployment,
// because that holds their addresses and the login port in use.
PlayServices ServePlay(const Arguments& arguments, qel::testbed::PracticeServers& servers)
{
    using namespace qel::testbed;
    const std::filesystem::path folder = arguments.Play;
    const auto source = folder / "pack", served = folder / "patch";
    // PublishPack writes this list last, so its presence marks a finished pack, which later plays
    // reuse. Without it the pack is built anew.
    if (!std::filesystem::exists(served / "patch/mobile/mobile-files.log")) {
        // PublishPack takes every file it finds in the source, so leftovers of an earlier attempt
        // must go first.
        std::filesystem::remove_all(source);
        WritePracticePack(source);
        PublishPack(source, served);
    }
    PlayServices play{std::make_unique<PatchServer>(served), std::make_unique<RegistrationEndpoint>()};
    AgentServer& agent = servers.Agent();
    // The callback keeps a reference to the agent server, so the registration service must end
    // before `servers` does. It is set before the deployment tells a client where to register.
    play.Registration->Registered = [&agent](const std::string& user, const std::string& password,
                                             const std::string& pin) {
        agent.AddAccount({.User = user, .Password = password, .Pin = pin});
    };
    WritePlayDeployment(arguments.Config, folder, servers.Login().Port(), play.Patch->Url(""),
                        play.Registration->Url());
    fmt::print("patch {}\nregistration {}\nclient deployment {}\n", play.Patch->Url(""), play.Registration->Url(),
               (folder / "deployment.json").string());
    return play;
}

void TellHostile(const qel::testbed::Hostile& hostile)
{
    fmt::print("hostile {}: {} messages damaged, {} of them with broken framing\n", hostile.Active ? "on" : "held",
               hostile.Damaged(), hostile.Broken());
    std::fflush(stdout);
}

// Starts everything, announces the ports, then stays in a loop until a signal asks it to stop. A
// failure on the way throws to main.
int Serve(const Arguments& arguments)
{
    using namespace qel::testbed;
    // Declared before `play`, and so destroyed after it: the registration callback refers to the
    // agent server in here.
    const std::unique_ptr<PracticeServers> servers = StartServers(arguments, ReadSecrets(arguments.Config));
    LoginServer& login = servers->Login();
    TunnelRelay& relay = servers->Relay();
    // Stores the port really in use, which may differ from the one asked for, so that StartServers
    // tries it first next time.
    if (!arguments.Play.empty())
        std::ofstream(std::filesystem::path(arguments.Play) / "login-port") << login.Port() << "\n";
    // One object goes to all three game servers, so a single switch of Active covers them and the
    // counts are told together.
    std::shared_ptr<Hostile> hostile;
    if (arguments.HostileSeed) {
        hostile = std::make_shared<Hostile>(*arguments.HostileSeed);
        login.Damage(hostile);
        servers->Agent().Damage(hostile);
        servers->Field().Damage(hostile);
    }
    // The file is closed before its name is printed below, so whoever reads that line can open the
    // certificate.
    std::ofstream(arguments.Certificate) << relay.CertificatePem();
    const PlayServices play = arguments.Play.empty() ? PlayServices{} : ServePlay(arguments, *servers);

    fmt::print("login 127.0.0.1:{}\nagent 127.0.0.1:{}\nfield 127.0.0.1:{}\ntunnel localhost:{} (trust {})\n",
               login.Port(), servers->Agent().Port(), servers->Field().Port(), relay.Port(), arguments.Certificate);
    fmt::print("account practice, password practice, PIN 0000\n");
    // Brings out these lines and those that ServePlay printed without a flush, before the loop
    // begins.
    std::fflush(stdout);

    std::signal(SIGINT, [](int) { stopping = 1; });
    std::signal(SIGTERM, [](int) { stopping = 1; });
    // Writing to a connection that the client has closed then fails with an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGUSR1, [](int) { hostileSwitch = 1; });
    std::signal(SIGUSR2, [](int) { hostileSwitch = 2; });
    // What the practice world keeps is written within a second of each change, and once more at the stop.
    for (int tick = 1; !stopping; ++tick) {
        // The short sleep bounds how late a signal is acted on, about a tenth of a second; every
        // tenth round, so about once a second, the world is kept.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (tick % 10 == 0)
            servers->Keep();
        // The request is taken and cleared in each round. Of two switches within one round the
        // later one counts, and without --hostile both are dropped.
        const int change = hostileSwitch;
        hostileSwitch = 0;
        if (change != 0 && hostile) {
            hostile->Active = change == 1;
            TellHostile(*hostile);
        }
    }
    // Gives the final count, also when no switch was ever sent.
    if (hostile)
        TellHostile(*hostile);
    return EXIT_SUCCESS;
}

} // namespace

// The try block spans the whole function, so errors from the arguments, the config and the servers
// all end here as one line on standard error and a failing exit code.
int main(int argc, char** argv)
try {
    const std::optional<Arguments> arguments = ParseArguments(argc, argv);
    if (!arguments) {
        fmt::print("{}\n", Usage);
        return EXIT_SUCCESS;
    }
    return Serve(*arguments);
} catch (const std::exception& error) {
    fmt::print(stderr, "qel-testbed: {}\n", error.what());
    return EXIT_FAILURE;
}
