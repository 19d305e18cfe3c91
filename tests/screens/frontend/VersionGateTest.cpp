#include "tests/screens/frontend/FrontEndRig.h"

#include "base/Text.h"
#include "delivery/AppUpdater.h"
#include "engine/Engine.h"
#include "engine/widgets/TextLayout.h"
#include "platform/Files.h"
#include "screens/frontend/VersionGate.h"
#include "testbed/support/RecordingBridge.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace qel::testing_frontend {
namespace {

class Gate : public FrontEndRig {
public:
    // The entry is pasted in unquoted as the value of "android", so it has to be a whole JSON
    // object. The manifest and the settings are filled in before the host starts, since the start
    // is what asks for the list.
    void Offer(std::string entry)
    {
        manifest = R"({"android":)" + entry + "}";
        settings.VersionGate = true;
        settings.AppVersionUrl = patch.Url("/patch/mobile/app-version.json");
        host = &FrontEndHost::Start(settings);
        ASSERT_TRUE(FramesUntil([this] { return Front().Gate().IsShown(); }));
    }

    // Returns the text as the label holds it, letter spacing included, so callers compare it with
    // UiKit::Spaced and not with the bare word.
    std::string Caption(std::string_view button) const
    {
        return driver.Find(button).FindChild("Text")->Get<TextLabel>()->Text();
    }

    std::string manifest;
    std::string package = std::string(3000, 'k');
    // Declared after the two strings its handler reads, so it is destroyed before them. The
    // handler looks at them on each request, which lets a test change the reply between requests.
    // Any path but the package's gets the list.
    testbed::HttpStandIn patch{[this](const testbed::HttpExchange& exchange) {
        return testbed::HttpReply{.Body = exchange.Path() == "/app.apk" ? package : manifest};
    }};
};

TEST_F(Gate, UpdateAsksForThePermissionThenDownloadsOnceAndHandsThePackageOver)
{
    // The test keeps a share of the log after the bridge is handed over, so it can read the calls
    // and change the platform's answers midway.
    auto android = std::make_shared<testbed::RecordingBridge::Log>();
    AndroidBridge::SetCurrent(std::make_unique<testbed::RecordingBridge>(android));
    // Takes the bridge out again even when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { AndroidBridge::SetCurrent(nullptr); }
    } restore;
    Offer(fmt::format(R"({{"build":5,"size":{},"apk":"{}"}})", package.size(), patch.Url("/app.apk")));
    VersionGate& gate = Front().Gate();
    const auto downloads = [this] {
        return std::ranges::count_if(patch.Requests(),
                                     [](const auto& request) { return request.Path() == "/app.apk"; });
    };
    const std::string permission = "Android needs permission to install updates. Turn on \"Allow from this source\" "
                                   "for QEL Tevaron, then come back and tap UPDATE again.";

    // Without the permission its settings page opens; when the platform shows nothing the card comes back
    // after the 2 s grace, with the reason, and nothing was downloaded.
    driver.Tap(driver.Find("Primary"));
    EXPECT_THAT(android->Calls,
                testing::Contains("new android.content.Intent android.settings.MANAGE_UNKNOWN_APP_SOURCES"));
    // At a sixtieth of a second each, 100 frames make about 1.7 s, still inside the grace; the 30
    // that follow bring it to about 2.2 s, just past it.
    driver.Frames(100);
    EXPECT_THAT(TextOf(gate.Body()), testing::Not(testing::HasSubstr("Android needs permission")));
    driver.Frames(30);
    EXPECT_THAT(TextOf(gate.Body()), testing::EndsWith("\n" + permission));
    EXPECT_EQ(Caption("Primary"), UiKit::Spaced("UPDATE", 1));
    EXPECT_EQ(downloads(), 0);

    // With it the package comes down and goes to the installer, whose page takes the focus; the card waits
    // for the player's return however long that takes, then offers INSTALL, which downloads nothing again.
    android->MayInstall = true;
    // Losing the focus is what tells the gate that a page really opened. The permission page above
    // left the focus alone, and so the card came back by itself.
    android->StartsActivity = [this] { driver.SetFocus(false); };
    android->Calls.clear();
    driver.Tap(driver.Find("Primary"));
    ASSERT_TRUE(FramesUntil(
        [&] { return std::ranges::count(android->Calls, "activity.startActivity android.content.Intent") == 1; }));
    EXPECT_THAT(android->Calls, testing::Contains("new android.content.Intent android.intent.action.VIEW"));
    EXPECT_EQ(Files::SizeOf(AppUpdater::DownloadedPath(5)), package.size());
    // Five seconds, well beyond the grace that brought the card back before: with the focus gone,
    // time alone must not end the wait.
    driver.Frames(300);
    EXPECT_THAT(TextOf(gate.Body()), testing::StartsWith("Downloading update..."));
    EXPECT_FALSE(driver.Find("Primary").Get<Button>()->Interactable());
    driver.SetFocus(true);
    driver.Frames(3);
    EXPECT_EQ(TextOf(gate.Body()),
              fmt::format("A new version is available (build 5; you have {}).", AppUpdater::LocalBuild()));
    EXPECT_EQ(Caption("Primary"), UiKit::Spaced("INSTALL", 1));
    Shot("version-gate-install");
    driver.Tap(driver.Find("Primary"));
    driver.Frames(2);
    // Counted since Calls was cleared: one start from UPDATE and one from INSTALL, with a single
    // download behind both.
    EXPECT_EQ(std::ranges::count(android->Calls, "activity.startActivity android.content.Intent"), 2);
    EXPECT_EQ(downloads(), 1);

    // A package that is not this app's is refused, and the next UPDATE fetches it again.
    driver.SetFocus(true);
    android->StartsActivity = nullptr;
    // The file that was accepted before is now reported under another name, so the check has to
    // run at every hand-over and not just after a download.
    android->ArchiveName = "org.other.game";
    driver.Frames(3);
    driver.Tap(driver.Find("Primary"));
    ASSERT_TRUE(FramesUntil([&] { return Contains(TextOf(gate.Body()), "Could not start the installer: "); }));
    EXPECT_THAT(TextOf(gate.Body()),
                testing::EndsWith("\nCould not start the installer: the downloaded package is another app"));
    // UPDATE instead of INSTALL shows that the refused file no longer counts as ready, which is
    // why the next tap raises the download count to 2.
    EXPECT_EQ(Caption("Primary"), UiKit::Spaced("UPDATE", 1));
    driver.Tap(driver.Find("Primary"));
    ASSERT_TRUE(FramesUntil([&] { return downloads() == 2; }));
    EXPECT_FALSE(Front().Ready);
}

TEST_F(Gate, ASoftUpdateCanWaitAndTheLoginWaitsForIt)
{
    // The oldest build still allowed is this one: the update may wait.
    Offer(fmt::format(R"({{"build":5,"minBuild":{},"apk":"http://127.0.0.1:1/app.apk","notes":"Faster maps."}})",
                      AppUpdater::LocalBuild()));
    VersionGate& gate = Front().Gate();
    // The shipped build number is what the entries are compared with.
    ASSERT_GE(AppUpdater::LocalBuild(), 1);
    // Together with the line above this allows only 1 or 2. The mandatory case below relies on it,
    // as its minBuild of 3 must lie above this build.
    ASSERT_LT(AppUpdater::LocalBuild(), 3);
    EXPECT_EQ(TextOf(gate.Body()), fmt::format("A new version is available (build 5; you have {}).\nFaster maps.",
                                               AppUpdater::LocalBuild()));
    EXPECT_EQ(Caption("Secondary"), UiKit::Spaced("LATER", 1));
    EXPECT_EQ(Caption("Primary"), UiKit::Spaced("UPDATE", 1));
    EXPECT_TRUE(patch.Requests()[0].Target.starts_with("/patch/mobile/app-version.json?t="));
    Shot("version-gate-soft");

    // Nothing logs in, nor registers, ahead of the gate and the pack check.
    Front().Login().User->SetText("ayla");
    Front().Login().Pass->SetText("river-stone-7");
    // Calling the handler directly means that a covered button can't be what stops the login.
    Front().Accounts().OnLogin();
    driver.Frames(3);
    EXPECT_FALSE(Front().Busy);
    EXPECT_TRUE(Showing("Login"));

    driver.Tap(driver.Find("Secondary"));
    ASSERT_TRUE(FramesUntil([this] { return Front().Ready; }));
    EXPECT_FALSE(gate.IsShown());
    LogIn();
    EXPECT_TRUE(Showing("Characters"));
}

TEST_F(Gate, TheListsNotesShowAsTheyAreWritten)
{
    const std::string notes = "<size=40><color=#FF0000>Faster</color></size> maps.";
    Offer(R"({"build":5,"apk":"http://127.0.0.1:1/app.apk","notes":")" + notes + R"("})");
    const TextLabel& body = *Front().Gate().Body();
    // Had the label read the tags as markup, its plain text would end in "Faster maps." without
    // them.
    EXPECT_TRUE(TextLayout::PlainText(body.Text(), body.Settings().RichText).ends_with("\n" + notes));
}

TEST_F(Gate, QuitOnAMandatoryUpdateRunsNothingAfter)
{
    // The minBuild above this build makes the update mandatory even though the entry asks for
    // "soft" enforcement.
    Offer(R"({"build":9,"minBuild":3,"enforcement":"soft","apk":"http://127.0.0.1:1/app.apk"})");
    EXPECT_EQ(TextOf(Front().Gate().Body()),
              fmt::format("This version (build {}) is no longer supported. Update to build 9 to keep playing.",
                          AppUpdater::LocalBuild()));
    EXPECT_EQ(Caption("Secondary"), UiKit::Spaced("QUIT", 1));
    Shot("version-gate-hard");
    driver.Tap(driver.Find("Secondary"));
    driver.Frames(30);
    EXPECT_TRUE(Engine::Current().IsQuitting());
    EXPECT_FALSE(Front().Ready);
    // The status still shows the step that was under way when the card appeared, so start-up did
    // not move on during the 30 frames after QUIT.
    EXPECT_EQ(TextOf(Front().Login().Status), "Checking servers…");
}

TEST_F(Gate, AFailedDownloadBringsTheCardBackWithItsReason)
{
    Offer(R"({"build":5,"enforcement":"hard","apk":"http://127.0.0.1:1/app.apk"})");
    driver.Tap(driver.Find("Primary"));
    ASSERT_TRUE(FramesUntil([this] { return Contains(TextOf(Front().Gate().Body()), "Download failed: "); }));
    EXPECT_TRUE(TextOf(Front().Gate().Body()).ends_with(" Check your connection and tap UPDATE to retry."));
    EXPECT_TRUE(driver.Find("Primary").Get<Button>()->Interactable());
    EXPECT_FALSE(Front().Ready);
}

TEST_F(Gate, NoCardWithoutANewerBuildOrAnAnswer)
{
    // A host that ignores every request, so each round can create and destroy a front end without
    // FrontEndHost. It is declared outside the loop and outlives them all.
    struct Stay : SessionHost {
        void LeaveWorld(HandOver) override {}
        void Quit() override {}
        int32_t ServerPick() const override { return 0; }
    } stay;
    // This build's own number is no update, and an oldest allowed build at or below it lets it play.
    const std::string own = fmt::format(R"({{"build":{0},"minBuild":{0},"apk":"x"}})", AppUpdater::LocalBuild());
    // In turn: the same build, an older one, a newer one without a package to fetch, and text that
    // makes the whole list unreadable.
    for (const std::string& entry :
         {own, std::string(R"({"build":0,"apk":"x"})"), std::string(R"({"build":5})"), std::string(R"(not json)")}) {
        manifest = R"({"android":)" + entry + "}";
        settings.VersionGate = true;
        settings.AppVersionUrl = patch.Url("/patch/mobile/app-version.json");
        FrontEnd& fe = FrontEnd::Create(settings, stay);
        // Waiting for Ready first matters: before that, a hidden card could merely mean that the
        // list had not been answered yet.
        ASSERT_TRUE(FramesUntil([&] { return fe.Ready; }));
        EXPECT_FALSE(fe.Gate().IsShown());
        fe.Object().Destroy();
        driver.Frames(1);
    }
}

} // namespace
} // namespace qel::testing_frontend
