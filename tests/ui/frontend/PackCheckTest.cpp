#include "tests/ui/frontend/FrontEndRig.h"
#include "tests/ui/frontend/PracticeData.h"

#include "delivery/AssetDownloader.h"
#include "delivery/DeliveryConfig.h"
#include "testbed/server/http/PackPublisher.h"
#include "testbed/server/http/PatchServer.h"
#include "ui/frontend/CharacterEdit.h"
#include "ui/frontend/CreateWizard.h"
#include "ui/frontend/LoadingScreen.h"
#include "ui/frontend/LobbyScene.h"

namespace qel::testing_frontend {
namespace {

/// The practice pack on the stand-in patch server, and a device that has none.
class PackCheckRig : public FrontEndRig {
public:
    PackCheckRig()
    {
        settings.DevDataFolder.clear();
        PracticeData::Write(source.Path());
        testbed::PublishPack(source.Path(), served.Path());
        DeliveryConfig::Set({.PatchServer = patch.Url("")});
    }
    ~PackCheckRig() override
    {
        DeliveryConfig::Set({});
        AssetPaths::SetDataRoot({});
    }

    // `patch` reads the path of `served` when it is built, so the folders must be declared first;
    // destruction in reverse order also ends the server before its folder goes.
    testbed::TempFolder source, served;
    testbed::PatchServer patch{served.Path()};
    KeyFile keysBefore = KeyFile::Current();
};

TEST_F(PackCheckRig, AnEmptyDeviceDownloadsThePackAndTheWizardReadsItWithoutARestart)
{
    static const KeyFile standard = KeyFile::Parse(testbed::PackKeys::Standard().ToJson(), "test keys");
    KeyFile::Install(standard);
    host = &FrontEndHost::Start(settings);
    ASSERT_TRUE(FramesUntil([this] { return Showing("Loading"); }));
    ASSERT_TRUE(FramesUntil([this] { return Contains(TextOf(Front().Loading().Pct), "%"); }));
    Shot("loading-download");
    ASSERT_TRUE(FramesUntil([this] { return Front().Ready; }, 6000));
    EXPECT_TRUE(Showing("Login"));
    EXPECT_TRUE(AssetDownloader::HasInstalledPack());
    EXPECT_EQ(AssetPaths::DataRoot(), AssetDownloader::InstallRoot());
    Shot("login");

    // The wizard opens on the installed data: the preview stands in the select plaza of the pack.
    LogIn();
    Front().Edit().OpenCreate();
    ASSERT_TRUE(Showing("Create"));
    Front().Create().OnCreateSchool(1);
    Front().Create().OnCreateClass(2);
    driver.Frames(3);
    EXPECT_NE(Front().Lobby().Preview(), nullptr);
    Shot("create-after-download");
    KeyFile::Install(keysBefore);
}

TEST_F(PackCheckRig, OfflineWithAPackReachesLogin)
{
    {
        AssetDownloader first;
        first.BaseUrl = patch.BaseUrl();
        Task<> run = first.Run();
        // The condition does the work here: each check advances the download by one step, until
        // `Step` returns false.
        ASSERT_TRUE(FramesUntil([&] { return !run.Step(); }, 6000));
        ASSERT_TRUE(first.Done());
    }
    // The pack is installed by now, so a 503 on the file list must not keep the player from
    // logging in.
    patch.Override("/patch/mobile/mobile-files.log", {.Status = 503});
    host = &FrontEndHost::Start(settings);
    ASSERT_TRUE(FramesUntil([this] { return Front().Ready; }, 6000));
    EXPECT_TRUE(Showing("Login"));
}

TEST_F(PackCheckRig, AFirstInstallWithoutNetworkRetriesTwiceAndThenWaitsForTheTap)
{
    patch.Override("/patch/mobile/mobile-files.log", {.Status = 503});
    host = &FrontEndHost::Start(settings);
    LoadingScreen& loading = Front().Loading();
    ASSERT_TRUE(FramesUntil([&] { return TextOf(loading.Pct) == "RETRY IN 5s (1/2)"; }));
    ASSERT_TRUE(FramesUntil([&] { return TextOf(loading.Pct) == "RETRY IN 5s (2/2)"; }, 3000, 0.05f));
    ASSERT_TRUE(FramesUntil([&] { return loading.PackRetry->Object().IsActive(); }, 3000, 0.05f));
    EXPECT_EQ(TextOf(loading.Pct), "TAP RETRY — NEED ~5 GB FREE");
    Shot("loading-retry");
    // The override must go before the tap, or the new attempt would meet the same 503.
    patch.ClearOverrides();
    driver.Tap(loading.PackRetry->Object());
    ASSERT_TRUE(FramesUntil([this] { return Front().Ready; }, 6000));
}

} // namespace
} // namespace qel::testing_frontend
