/*
 * Checks how the command line picks a deployment file, how that file is read and refused, and how
 * its values reach the keys, the network, the delivery and the front end. Most tests write a small
 * JSON file into a temporary folder, load it, and look at the result or, through FailureOf, at the
 * wording of the error. Apply changes process-wide settings, so the test that calls it also puts
 * the former ones back.
 */
#include "app/Deployment.h"
#include "app/CommandLine.h"
#include "app/DeploymentSection.h"

#include "testbed/support/TempFolder.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::HasSubstr;

// Runs the action and gives the text of the std::runtime_error it throws, so that a test can check
// the wording. An action that ends normally gives "no failure", which tests compare with to show
// success. An exception of another type is not caught and fails the test.
std::string FailureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no failure";
}

TEST(CommandLine, TakesAConfigFileAndRefusesAnythingElse)
{
    const std::vector<std::string_view> config{"--config", "mine.json"};
    EXPECT_EQ(CommandLine::Parse(config).Config, "mine.json");
    // Without a switch the file comes from the assets folder.
    EXPECT_EQ(CommandLine::Parse({}).Config, Folders::Assets() / "deployment.json");

    const std::vector<std::string_view> unknown{"--password=hunter2"};
    // The message names the switch up to its equals sign and leaves out what follows.
    const std::string failure = FailureOf([&] { CommandLine::Parse(unknown); });
    EXPECT_THAT(failure, HasSubstr("unknown switch --password"));
    EXPECT_THAT(failure, testing::Not(HasSubstr("hunter2"))); // A value may be a secret.
    // The development auto-login is the front end's to read.
    const std::vector<std::string_view> autoLogin{"-qelAutoLogin=ayla:secret", "--config", "mine.json"};
    EXPECT_EQ(CommandLine::Parse(autoLogin).Config, "mine.json");
    // A switch that needs a value but stands last has nothing to take.
    const std::vector<std::string_view> dangling{"--config"};
    EXPECT_THAT(FailureOf([&] { CommandLine::Parse(dangling); }), HasSubstr("--config needs a file"));
}

TEST(Deployment, AFaultyFileGivesOneLineThatNamesTheProblem)
{
    const testbed::TempFolder folder;
    struct Case {
        std::string_view Text;
        std::string_view Problem;
    };
    // Each text breaks one rule, and its problem is the part of the message that must name it. The
    // first text ends inside a string, so even the parser's complaint must not quote what it had
    // read. The last has three paddings but only two different ones, as "a" stands twice.
    const Case cases[] = {
        {R"({"extraTrustRoot": "secret-value)", "not valid JSON"},
        {"[1, 2]", "must hold one JSON object"},
        {R"({"extraTrustRoot": 5})", "\"extraTrustRoot\" must be a text"},
        {R"({"extraTrustRoot": "absent.pem"})", "\"extraTrustRoot\" names no file"},
        {R"({"keyFile": "absent.json"})", "\"keyFile\" names no file"},
        {R"({"keyFile": "bad-keys.json"})", "keys.TextKey must be a hexadecimal byte string"},
        {R"({"net": {"loginHost": "h", "passPhrase": "", "versionKey": 1, "paddings": ["a", "b", "c"]}})",
         "\"net.passPhrase\" must not be empty"},
        {R"({"net": {"loginHost": "h", "passPhrase": "secret-value", "versionKey": 1, "paddings": ["a", "b", "a"]}})",
         "\"net.paddings\" must hold at least three different texts"},
    };
    // This file exists and is valid JSON, so its case gets past the check for a missing file and
    // fails on the value, which is not hexadecimal.
    folder.Write("bad-keys.json", R"({"keys": {"TextKey": "secret-value"}})");
    for (const auto& [text, problem] : cases) {
        // The cases share one file name, and each writes its own text there just before loading
        // it.
        const Path file = folder.Write("deployment.json", text);
        const std::string failure = FailureOf([&] { Deployment::Load(file); });
        EXPECT_THAT(failure, HasSubstr(problem)) << text;
        EXPECT_THAT(failure, testing::Not(HasSubstr("secret-value")));
        EXPECT_EQ(failure.find('\n'), std::string::npos);
    }
    // A deployment file that does not exist is named in the message too.
    EXPECT_THAT(FailureOf([&] { Deployment::Load(folder / "none.json"); }), HasSubstr("none.json"));
}

TEST(Deployment, PathsStartAtTheFilesOwnFolder)
{
    const testbed::TempFolder folder;
    folder.Write("keys/roots.pem", "-----BEGIN CERTIFICATE-----\n");
    // The file lies in conf, so "../keys/roots.pem" leads to the keys folder beside it. Read from
    // the working directory of the test run, the same text would lead elsewhere.
    const Path file = folder.Write("conf/deployment.json", R"({
        "extraTrustRoot": "../keys/roots.pem",
        "net": {"loginHost": "127.0.0.1", "passPhrase": "p", "versionKey": 1, "paddings": ["a", "b", "c"]},
        "delivery": {"patchServer": "http://127.0.0.1:8080"}
    })");
    EXPECT_TRUE(Files::IsFile(Deployment::Load(file).ExtraTrustRoot));
}

TEST(Deployment, InstallsItsKeyFileAndItsServers)
{
    const testbed::TempFolder folder;
    folder.Write("keys.json", R"({"keys": {"TextKey": "0a0b"}})");
    const Path file = folder.Write("deployment.json", R"({
        "keyFile": "keys.json",
        "net": {"loginHost": "127.0.0.1", "passPhrase": "p", "versionKey": 1, "paddings": ["a", "b", "c"]},
        "delivery": {"patchServer": "http://127.0.0.1:8080"}
    })");
    // These are copies of the three process-wide settings that Apply replaces, taken before it
    // runs. The checks in between use EXPECT, which carries on after a failed check, so the lines
    // that put the copies back are still reached.
    const KeyFile before = KeyFile::Current();
    const NetSettings net = NetConstants::Settings();
    const DeliveryConfig delivery = DeliveryConfig::Current();
    Deployment::Load(file).Apply();
    // Two hexadecimal digits make one byte, so "0a0b" is two bytes long.
    EXPECT_THAT(KeyFile::Current().Get("TextKey"), testing::ElementsAre(0x0A, 0x0B));
    EXPECT_EQ(NetConstants::Settings().DefaultLoginHost, "127.0.0.1");
    EXPECT_EQ(DeliveryConfig::Current().PatchServer, "http://127.0.0.1:8080");
    KeyFile::Install(before);
    if (!net.Check()) // Settings never made are not put back.
        NetConstants::Configure(net);
    DeliveryConfig::Set(delivery);
}

TEST(Deployment, ThePatchServerIsAnHttpAddressWithoutATrailingSlash)
{
    const testbed::TempFolder folder;
    // Loads a deployment that differs only in its patch server and gives the failure text. In the
    // format string the doubled braces stand for the single braces of the JSON, and only the lone
    // {} takes the address.
    const auto load = [&](std::string_view patchServer) {
        return FailureOf([&] {
            Deployment::Load(folder.Write("deployment.json", fmt::format(R"({{
                "net": {{"loginHost": "127.0.0.1", "passPhrase": "p", "versionKey": 1, "paddings": ["a", "b", "c"]}},
                "delivery": {{"patchServer": "{}"}}}})",
                                                                         patchServer)));
        });
    };
    EXPECT_EQ(load("https://patch.example.org"), "no failure");
    EXPECT_THAT(load("ftp://patch.example.org"), HasSubstr("\"delivery.patchServer\" must start with http://"));
    EXPECT_THAT(load("http://patch.example.org/"), HasSubstr("\"delivery.patchServer\" must not end with /"));
}

TEST(Deployment, TheFrontEndTalksToTheDeploymentsServers)
{
    const testbed::TempFolder folder;
    // Puts a whole JSON object in as the front end's section, so "{}" stands for a deployment that
    // sets nothing there.
    const auto load = [&](std::string_view frontEnd) {
        return Deployment::Load(folder.Write("deployment.json", fmt::format(R"({{
            "net": {{"loginHost": "10.0.0.7", "loginPort": 6000, "passPhrase": "p", "versionKey": 1,
                     "paddings": ["a", "b", "c"]}},
            "delivery": {{"patchServer": "https://patch.example.org"}}, "frontend": {}}})",
                                                                            frontEnd)));
    };
    // With an empty section the host and port come from the net section and the version address
    // from the patch server.
    const FrontEndSettings plain = load("{}").Driver.FrontEnd;
    EXPECT_EQ(plain.Host, "10.0.0.7");
    EXPECT_EQ(plain.Port, 6000);
    // The form's secrets never go in the clear unless the deployment says so.
    EXPECT_EQ(plain.RegistrationAddress(), "https://10.0.0.7:3080/api/launcher/register");
    EXPECT_EQ(plain.AppVersionUrl, "https://patch.example.org/patch/mobile/app-version.json");
    // An address given in the section replaces the one that would be built from the login host.
    const FrontEndSettings secure =
        load(R"({"registerUrl": "https://accounts.example.org/register", "versionGate": true})").Driver.FrontEnd;
    EXPECT_EQ(secure.RegistrationAddress(), "https://accounts.example.org/register");
    EXPECT_TRUE(secure.VersionGate);
    EXPECT_THAT(FailureOf([&] { load(R"({"registerUrl": "ftp://x"})"); }),
                HasSubstr("\"frontend.registerUrl\" must start with http://"));
}

TEST(DeploymentSection, ReadsTypedEntriesFromNestedSections)
{
    const testbed::TempFolder folder;
    const Path file = folder.Write("d.json", R"({"net": {"port": 5101, "hosts": ["a", "b"], "big": 70000}})");
    const DeploymentSection net = DeploymentSection::Open(file).Section("net");
    EXPECT_EQ(net.Get<uint16_t>("port"), 5101);
    EXPECT_THAT(net.Get<std::vector<std::string>>("hosts"), testing::ElementsAre("a", "b"));
    EXPECT_EQ(net.Get<int>("missing", 9), 9);
    // 70000 is above 65535, the largest uint16_t. It must be refused and not wrapped round to
    // 4464, and the message gives the entry with its section in front.
    EXPECT_THAT(FailureOf([&] { net.Get<uint16_t>("big"); }), HasSubstr("\"net.big\""));
    // Without a fallback a missing entry is an error, unlike the call above that passes 9.
    EXPECT_THAT(FailureOf([&] { net.Get<std::string>("missing"); }), HasSubstr("missing"));
    // A section that is not there opens as an empty one, so a caller can ask it for entries
    // without checking for the section first.
    EXPECT_FALSE(DeploymentSection::Open(file).Section("absent").Has("anything"));
}

} // namespace
} // namespace qel
