/*
 * Tests the app's self-update from download to install, with packages served by a local patch
 * server and Android calls answered by a recording bridge. The fixture puts that bridge in place
 * for one test and shares its log, so a test can set Android's answers and read back what was
 * called. Download tests wait for the task to end, then check what the completion callback was
 * given and which files are left. The last test reads the server's request log to tell a plain
 * fetch from a cache-busting one.
 */
#include "delivery/AppUpdater.h"
#include "delivery/BuildInfo.h"
#include "delivery/DeliveryConfig.h"
#include "platform/Files.h"
#include "testbed/server/http/PatchServer.h"
#include "testbed/support/Await.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/RecordingBridge.h"
#include "testbed/support/TempFolder.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Updater : public testing::Test {
protected:
    // The constructor body runs after all members are initialised, so _android already holds a log
    // although it is declared last.
    Updater() { AndroidBridge::SetCurrent(std::make_unique<testbed::RecordingBridge>(_android)); }
    // The current bridge is static state and would outlast the test. This body runs before the
    // members are destroyed, so the bridge is dropped while the log and the server still exist.
    ~Updater() override { AndroidBridge::SetCurrent(nullptr); }

    // Holds what the completion callback reported; with several calls the last one's values stay,
    // and Calls tells that there were several.
    struct Outcome {
        std::optional<Path> Package;
        std::optional<std::string> Error;
        int Calls = 0;
    };

    static Outcome Download(AppUpdater::Remote remote, float stallTimeout = AppUpdater::StallTimeout)
    {
        Outcome outcome;
        // The callback writes to a local by reference, so the task has to be finished before this
        // function returns; Await sees to that.
        testbed::Await(AppUpdater::Download(
            std::move(remote), {},
            [&](std::optional<Path> package, std::optional<std::string> error) {
                ++outcome.Calls;
                outcome.Package = std::move(package);
                outcome.Error = std::move(error);
            },
            stallTimeout));
        return outcome;
    }

    testbed::FreshDevice _device;
    // The order matters: the server takes the folder's path when it is built, and it is destroyed
    // before the folder it serves.
    testbed::TempFolder _serverRoot;
    testbed::PatchServer _server{_serverRoot.Path()};
    std::shared_ptr<testbed::RecordingBridge::Log> _android = std::make_shared<testbed::RecordingBridge::Log>();
};

TEST_F(Updater, DownloadsAPackageOfThePromisedLength)
{
    _serverRoot.Write("app.apk", std::string(5000, 'p'));
    // A five-byte file already sits at the target path, so the size of 5000 checked below proves
    // that it was replaced and not taken for a finished download.
    Files::Write(AppUpdater::DownloadedPath(7), AsBytes("stale"));
    std::vector<float> fractions;
    Outcome outcome;
    testbed::Await(AppUpdater::Download(
        {.Build = 7, .Size = 5000, .Apk = _server.Url("/app.apk")},
        [&](float fraction, const std::string&) { fractions.push_back(fraction); },
        [&](std::optional<Path> package, std::optional<std::string> error) {
            outcome.Package = std::move(package);
            outcome.Error = std::move(error);
        }));
    EXPECT_EQ(outcome.Package, AppUpdater::DownloadedPath(7));
    EXPECT_EQ(outcome.Error, std::nullopt);
    EXPECT_EQ(Files::SizeOf(AppUpdater::DownloadedPath(7)), 5000u);
    EXPECT_EQ(AppUpdater::DownloadedPath(7).filename(), "QEL-Devuro-Tevaron-b7.apk");

    // Cleaning removes the whole update folder, the package just downloaded included.
    AppUpdater::CleanOldDownloads();
    EXPECT_FALSE(Files::IsFolder(AppUpdater::UpdateDir()));
}

TEST_F(Updater, AFailedDownloadSaysWhyOnceAndLeavesNoFile)
{
    const Path secret = _serverRoot.Write("secret.apk", "not from the web");
    _serverRoot.Write("app.apk", std::string(5000, 'p'));
    // The server sends 100 of the 5000 bytes and then goes quiet, which the one-second stall
    // timeout used in the loop turns into an error.
    _server.Override("/stall.apk", {.Body = std::string(5000, 'p'), .StallAfter = 100});
    _server.Override("/elsewhere.apk", {.Status = 302, .Headers = {{"Location", "file://" + secret.string()}}});
    // A Size of 0 promises no length, so those cases can fail for their own reason only. Error is
    // a part of the expected message.
    struct Case {
        std::string Url;
        int64_t Size;
        std::string Error;
    };
    const Case cases[] = {
        {_server.Url("/app.apk"), 4000, "Incomplete download (5000 of 4000 bytes)."},
        {_server.Url("/missing.apk"), 0, "HTTP 404"},
        {_server.Url("/stall.apk"), 0, "No data for 1 s"},
        {"file://" + secret.string(), 0, "Unsupported protocol"},
        {_server.Url("/elsewhere.apk"), 0, "Unsupported protocol"},
    };
    for (const Case& test : cases) {
        const Outcome outcome = Download({.Build = 3, .Size = test.Size, .Apk = test.Url}, 1);
        EXPECT_EQ(outcome.Calls, 1);
        EXPECT_EQ(outcome.Package, std::nullopt);
        EXPECT_THAT(outcome.Error.value_or(""), HasSubstr(test.Error)) << test.Url;
        EXPECT_FALSE(Files::IsFile(AppUpdater::DownloadedPath(3))) << test.Url;
        // Path's += appends text without a separator, which gives the package name followed by
        // ".part".
        EXPECT_FALSE(Files::IsFile(Path(AppUpdater::DownloadedPath(3)) += ".part")) << test.Url;
    }
    // A server that sends more than the promised length is cut off there, without waiting for its end.
    _server.Override("/endless.apk", {.Body = std::string(50000, 'p'), .StallAfter = 20000});
    // Of 50000 bytes the server sends 20000 and then stalls. With a stall timeout of 600 seconds,
    // a quick error can come only from the check against the promised 5000.
    const Outcome endless = Download({.Build = 3, .Size = 5000, .Apk = _server.Url("/endless.apk")}, 600);
    EXPECT_EQ(endless.Error, "The download is larger than the 5000 bytes promised.");
    EXPECT_FALSE(Files::IsFile(Path(AppUpdater::DownloadedPath(3)) += ".part"));
    const Outcome any = Download({.Build = 3, .Size = 0, .Apk = _server.Url("/app.apk")});
    EXPECT_EQ(any.Package, AppUpdater::DownloadedPath(3)) << "an unknown size accepts any length";
}

TEST_F(Updater, InstallsOnlyAPackageOfThisAppAndReleasesEverything)
{
    // Three bytes of text do for a package here, because the name and signer of the archive come
    // from the recording bridge.
    const Path package = AppUpdater::DownloadedPath(9);
    Files::Write(package, AsBytes("apk"));
    std::optional<std::string> error;
    EXPECT_TRUE(AppUpdater::Install(package, error));
    EXPECT_EQ(error, std::nullopt);
    // A superset match leaves the order open and allows further calls, such as those that inspect
    // the archive.
    EXPECT_THAT(_android->Calls,
                testing::IsSupersetOf(std::vector<std::string>{
                    "new java.io.File " + package.string(),
                    "androidx.core.content.FileProvider.getUriForFile activity "
                    "org.qel.game.updateprovider java.io.File",
                    "new android.content.Intent android.intent.action.VIEW",
                    "android.content.Intent.setDataAndType "
                    "androidx.core.content.FileProvider.getUriForFile "
                    "application/vnd.android.package-archive",
                    "android.content.Intent.addFlags 1", "activity.startActivity android.content.Intent"}));
    EXPECT_EQ(_android->Live, 0);

    // Each pair spoils one property and keeps the other right, so the name and the signer must
    // each be enough to refuse the package.
    for (const auto& [name, signer] : {std::pair{"org.other.game", "our key"}, std::pair{"org.qel.game", "a key"}}) {
        // The successful install above recorded a startActivity call, which would break the check
        // below if it stayed in the log.
        _android->Calls.clear();
        _android->ArchiveName = name;
        _android->ArchiveSigner = signer;
        // A refused package is deleted, so the second round needs the file written again.
        Files::Write(package, AsBytes("apk"));
        EXPECT_FALSE(AppUpdater::Install(package, error));
        EXPECT_THAT(error.value_or(""), HasSubstr("the downloaded package is"));
        EXPECT_FALSE(Files::IsFile(package));
        EXPECT_THAT(_android->Calls, testing::Not(testing::Contains(HasSubstr("startActivity"))));
        EXPECT_EQ(_android->Live, 0);
    }
}

TEST_F(Updater, AsksForThePermissionPage)
{
    EXPECT_FALSE(AppUpdater::CanInstall());
    _android->MayInstall = true;
    EXPECT_TRUE(AppUpdater::CanInstall());
    // ElementsAre compares the whole list in order, so the calls made by CanInstall have to go
    // first.
    _android->Calls.clear();
    AppUpdater::OpenInstallPermissionSettings();
    EXPECT_THAT(_android->Calls, ElementsAre("org.qel.engine.PlayerActivity.currentActivity", "activity.getPackageName",
                                             "android.net.Uri.parse package:org.qel.game",
                                             "new android.content.Intent android.settings.MANAGE_UNKNOWN_APP_SOURCES",
                                             "android.content.Intent.setData android.net.Uri.parse",
                                             "activity.startActivity android.content.Intent"));
    EXPECT_EQ(_android->Live, 0);
}

TEST_F(Updater, WithoutAndroidEveryCallFailsWithAClearMessage)
{
    AndroidBridge::SetCurrent(nullptr);
    const testbed::LogCapture log;
    // When Android cannot be asked, the answer is yes and the failure goes to the log; Install
    // then reports the real reason to its caller.
    EXPECT_TRUE(AppUpdater::CanInstall());
    AppUpdater::OpenInstallPermissionSettings();
    std::optional<std::string> error;
    EXPECT_FALSE(AppUpdater::Install(AppUpdater::DownloadedPath(1), error));
    EXPECT_EQ(error, "org.qel.engine.PlayerActivity.currentActivity: this platform has no Android runtime");
    EXPECT_TRUE(log.Has("[UPDATE] canRequestPackageInstalls: org.qel.engine.PlayerActivity.currentActivity: this "
                        "platform has no Android runtime"));
    EXPECT_TRUE(log.Has("[UPDATE] settings: "));
    EXPECT_TRUE(log.Has("[UPDATE] install: qel::AndroidBridgeError: "));
}

TEST_F(Updater, TheVersionListIsFetchedPlainOrPastCaches)
{
    DeliveryConfig::Set({.PatchServer = _server.Url("")});
    _serverRoot.Write("patch/mobile/app-version.json", R"({"android":{"current":"2.0.0"}})");
    EXPECT_EQ(testbed::Await(BuildInfo::FetchVersionManifest(false)), R"({"android":{"current":"2.0.0"}})");
    EXPECT_EQ(testbed::Await(BuildInfo::FetchVersionManifest(true)), R"({"android":{"current":"2.0.0"}})");
    // An error status yields an empty string, and the body "oops" is not passed on.
    _server.Override("/patch/mobile/app-version.json", {.Status = 500, .Body = "oops"});
    EXPECT_EQ(testbed::Await(BuildInfo::FetchVersionManifest(false)), "");
    // The configuration is static, so it is reset before the ASSERT below, which would leave the
    // test early on a failure.
    DeliveryConfig::Set({});

    const auto requests = _server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].Target, "/patch/mobile/app-version.json");
    // Without "?t=" in the target, find returns npos, npos + 3 wraps round to 2, and stod throws
    // on the text from there, so the test still fails.
    const std::string ticks = requests[1].Target.substr(requests[1].Target.find("?t=") + 3);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The factor 1e7 makes a tick 100 ns, so the tolerance of 1e9 ticks is 100 seconds. That
    // leaves ample room for the rounding of such large numbers in a double.
    EXPECT_NEAR(std::stod(ticks), 621355968000000000.0 + std::chrono::duration<double>(now).count() * 1e7, 1e9);
}

} // namespace
} // namespace qel
