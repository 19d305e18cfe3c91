/*
 * Takes the front end through its start-up pack check, with a practice pack published to a local
 * patch server and a device that starts without one. The rig writes the source pack, publishes it
 * into the served folder and points DeliveryConfig there; a test may then make the server fail
 * before it starts the front end. Downloading and inflating run on real threads, so waits for them
 * mostly go by real time, while countdowns go by frame time.
 */
#include "tests/screens/frontend/FrontEndRig.h"
#include "tests/screens/frontend/PracticeData.h"

#include "character/CharacterRig.h"
#include "delivery/AssetDownloader.h"
#include "delivery/DeliveryConfig.h"
#include "engine/widgets/ImageWidget.h"
#include "screens/frontend/CharacterEdit.h"
#include "screens/frontend/CreateWizard.h"
#include "screens/frontend/LoadingScreen.h"
#include "screens/frontend/LobbyScene.h"
#include "testbed/server/http/PackPublisher.h"
#include "testbed/server/http/PatchServer.h"
#include "testbed/support/LogCapture.h"
#include "view/kit/PcMenuIcons.h"

#include <set>
#include <tuple>

namespace qel::testing_frontend {
namespace {

/// The practice pack on the stand-in patch server, and a device that has none.
class PackCheckRig : public FrontEndRig {
public:
    PackCheckRig()
    {
        // The base rig names a data folder here; with it cleared the front end has to rely on the
        // downloaded pack.
        settings.DevDataFolder.clear();
        PracticeData::Write(source.Path());
        testbed::PublishPack(source.Path(), served.Path());
        DeliveryConfig::Set({.PatchServer = patch.Url("")});
    }
    ~PackCheckRig() override
    {
        // The delivery settings and the data root are global and would otherwise carry over into
        // the next test.
        DeliveryConfig::Set({});
        AssetPaths::SetDataRoot({});
    }

    // Declared before the patch server, which serves from it and is therefore destroyed first.
    testbed::TempFolder source, served;
    testbed::PatchServer patch{served.Path()};
    KeyFile keysBefore = KeyFile::Current();
};

TEST_F(PackCheckRig, AnEmptyDeviceDownloadsThePackAndTheWizardReadsItWithoutARestart)
{
    static const KeyFile standard = KeyFile::Parse(testbed::PackKeys::Standard().ToJson(), "test keys");
    KeyFile::Install(standard);
    // Started directly and not through Boot, which would run past the loading screen and count
    // frames while real threads do the work.
    host = &FrontEndHost::Start(settings);
    ASSERT_TRUE(FramesUntil([this] { return Showing("Loading"); }));
    ASSERT_TRUE(FramesUntil([this] { return Contains(TextOf(Front().Loading().Pct), "%"); }));
    Shot("loading-download");
    ASSERT_TRUE(FramesUntilReal([this] { return Front().Ready; }));
    EXPECT_TRUE(Showing("Login"));
    EXPECT_TRUE(AssetDownloader::HasInstalledPack());
    EXPECT_EQ(AssetPaths::DataRoot(), AssetDownloader::InstallRoot());
    Shot("login");

    // The wizard opens on the installed data: the preview stands in the select plaza of the pack.
    LogIn();
    // Capturing starts after the login, so the two log checks at the end speak for the wizard
    // alone.
    testbed::LogCapture log;
    Front().Edit().OpenCreate();
    ASSERT_TRUE(Showing("Create"));
    CreateWizard& wizard = Front().Create();
    wizard.OnCreateSchool(1);
    wizard.OnCreateClass(2);
    driver.Frames(3);
    EXPECT_NE(Front().Lobby().Preview(), nullptr);
    Shot("create-after-download");

    // Its sheets give every school badge and class icon, cut from where the client reads them.
    for (int school = 0; school < 3; ++school) {
        const auto* badge = driver.Find(fmt::format("School{}", school)).FindChild("Badge")->Get<ImageWidget>();
        EXPECT_TRUE(badge->IsEnabled()) << school;
        EXPECT_NE(badge->GetSprite(), nullptr);
        EXPECT_EQ(badge->GetSprite(), PcMenuIcons::Get(fmt::format("School{}", school)));
    }
    wizard.SetStep(1, false);
    for (int slot = 0; slot < 4; ++slot) {
        const auto* icon = driver.Find(fmt::format("Class{}", slot)).FindChild("Icon")->Get<ImageWidget>();
        const int classIndex = CreateWizard::ClassBySex[static_cast<size_t>(slot)][0];
        EXPECT_NE(PcMenuIcons::Get(fmt::format("Class{}", classIndex)), nullptr) << classIndex;
        EXPECT_EQ(icon->GetSprite(), PcMenuIcons::Get(fmt::format("Class{}", classIndex)));
    }
    // Each face and hair style is its own piece, and the preview wears it.
    const auto worn = [this](int slot) {
        // A missing preview or rig gives an empty string, which the check for "" below turns into
        // a failure.
        const SceneObject* preview = Front().Lobby().Preview();
        const auto* rig = preview ? preview->Get<CharacterRig>() : nullptr;
        return rig ? rig->Chf.Pieces[static_cast<size_t>(slot)] : std::string();
    };
    const int classIndex = wizard.CreateClassIndex();
    // Look 0 is the face, worn in piece slot 0; look 1 is the hair, worn in piece slot 7.
    for (const auto& [look, slot, count] : {std::tuple{0, 0, GameData::ClassFaceChoices(classIndex)},
                                            std::tuple{1, 7, GameData::ClassHairChoices(classIndex)}}) {
        EXPECT_GE(count, 3) << look;
        std::set<std::string> pieces;
        for (int step = 0; step < count; ++step) {
            // Recorded before the shift, so the starting style counts too: with 3 choices the loop
            // notes the first, second and third, and a repeat would leave the set smaller than the
            // count.
            pieces.insert(worn(slot));
            wizard.ShiftLook(look, 1);
        }
        EXPECT_EQ(pieces.size(), static_cast<size_t>(count)) << look;
        EXPECT_FALSE(pieces.contains("")) << look;
    }
    EXPECT_FALSE(log.Has("[CHAR] missing cps"));
    EXPECT_FALSE(log.Has("[MENUICON]"));
    KeyFile::Install(keysBefore);
}

TEST_F(PackCheckRig, OfflineWithAPackReachesLogin)
{
    {
        AssetDownloader first;
        first.BaseUrl = patch.BaseUrl();
        Task<> run = first.Run();
        // The downloader is a task stepped once per poll; Step returns false when it has finished.
        // The scope then ends it before the front end starts its own check.
        ASSERT_TRUE(FramesUntilReal([&] { return !run.Step(); }));
        ASSERT_TRUE(first.Done());
    }
    // The file list now fails, so only the pack installed above can carry the start through to the
    // login.
    patch.Override("/patch/mobile/mobile-files.log", {.Status = 503});
    host = &FrontEndHost::Start(settings);
    ASSERT_TRUE(FramesUntilReal([this] { return Front().Ready; }));
    EXPECT_TRUE(Showing("Login"));
}

TEST_F(PackCheckRig, AFirstInstallWithoutNetworkRetriesTwiceAndThenWaitsForTheTap)
{
    patch.Override("/patch/mobile/mobile-files.log", {.Status = 503});
    host = &FrontEndHost::Start(settings);
    LoadingScreen& loading = Front().Loading();
    ASSERT_TRUE(FramesUntil([&] { return TextOf(loading.Pct) == "RETRY IN 5s (1/2)"; }));
    // At 0.05 s a frame, the 5 s countdown takes about 100 frames.
    ASSERT_TRUE(FramesUntil([&] { return TextOf(loading.Pct) == "RETRY IN 5s (2/2)"; }, 3000, 0.05f));
    ASSERT_TRUE(FramesUntil([&] { return loading.PackRetry->Object().IsActive(); }, 3000, 0.05f));
    EXPECT_EQ(TextOf(loading.Pct), "TAP RETRY — NEED ~5 GB FREE");
    Shot("loading-retry");
    // The server has to answer again before the tap, or the new attempt would fail like those
    // before it.
    patch.ClearOverrides();
    driver.Tap(loading.PackRetry->Object());
    ASSERT_TRUE(FramesUntil([this] { return Front().Ready; }, 6000));
}

} // namespace
} // namespace qel::testing_frontend
