/*
 * Checks what the front end does as it starts: which development credentials it picks up, which
 * pending record it acts on, and when an unattended sign-in may begin. The static records, the
 * credentials file and the login server's state are set up before FrontEndHost::Start, because the
 * start acts on what it finds there.
 */
#include "tests/screens/frontend/FrontEndRig.h"

#include "platform/Files.h"
#include "testbed/support/LogCapture.h"

namespace qel::testing_frontend {
namespace {

using StartUp = FrontEndRig;

TEST_F(StartUp, DevelopmentCredentialsComeFromTheSwitchOrTheFile)
{
    struct Case {
        std::vector<std::string> Arguments;
        std::string File;
        bool Found;
        std::string User, Password;
    };
    // A switch that names a user settles the result even when its other half is empty: the second
    // case gives "ayla" and false although the file is complete. With an empty user the file's two
    // lines are used, trimmed. A switch without a colon beside a one-line file gives nothing.
    const std::vector<Case> cases = {
        {{"-x", "-qelAutoLogin=ayla:secret"}, "", true, "ayla", "secret"},
        {{"-qelAutoLogin=ayla:"}, "file\nfrom-file\n", false, "ayla", ""},
        {{"-qelAutoLogin=:secret"}, " file \n from-file \n", true, "file", "from-file"},
        {{"-qelAutoLogin=nocolon"}, "one line only\n", false, "", ""},
        {{}, "", false, "", ""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(FrontEnd::AutoLoginFilePath());
        if (!c.File.empty())
            Files::Write(FrontEnd::AutoLoginFilePath(), AsBytes(c.File));
        std::string user, password;
        EXPECT_EQ(FrontEnd::TryLoadAutoLogin(c.Arguments, user, password), c.Found);
        EXPECT_EQ(user, c.User);
        EXPECT_EQ(password, c.Password);
    }
}

TEST_F(StartUp, WithBothRecordsPendingTheResumeRunsAndBothAreTaken)
{
    // Only the reconnect carries credentials that the server refuses, so the sign-in error below
    // shows which of the two records ran.
    FrontEnd::PendingReconnect = ReconnectInfo{.User = "ayla", .Pass = "wrong", .CharId = 101};
    FrontEnd::PendingCharSelect = CharSelectResume{.User = "ayla", .Pass = "river-stone-7"};
    host = &FrontEndHost::Start(settings);
    driver.Frames(2);
    EXPECT_FALSE(FrontEnd::PendingReconnect);
    EXPECT_FALSE(FrontEnd::PendingCharSelect);
    EXPECT_TRUE(Showing("Loading"));
    ASSERT_TRUE(FramesUntil([this] { return !Front().Busy; }));
    EXPECT_TRUE(TextOf(Front().Login().Error).starts_with("Couldn't sign back in: "));
}

TEST_F(StartUp, ADevelopmentLoginWaitsForTheServerProbeThenSignsInAlone)
{
    Files::Write(FrontEnd::AutoLoginFilePath(), AsBytes("ayla\nriver-stone-7\n"));
    // The login server takes the probe's connection but reads nothing, so the probe cannot end.
    login.PauseReading(true);
    host = &FrontEndHost::Start(settings);
    ASSERT_TRUE(FramesUntil([this] { return Front().Ready; }));
#ifdef NDEBUG
    // Only a debug build reads the file: no other holds a way to sign in unattended.
    EXPECT_EQ(Front().Login().User->Text(), "");
    EXPECT_FALSE(Front().AutoLoginPending);
    driver.Frames(60, 0.05f);
    EXPECT_TRUE(Showing("Login"));
#else
    // The sign-in waits until the probe of the login server has answered.
    EXPECT_EQ(Front().Login().User->Text(), "ayla");
    // 40 frames of 0.05 s give the sign-in two seconds in which it could start too early.
    driver.Frames(40, 0.05f);
    EXPECT_TRUE(Front().AutoLoginPending);
    EXPECT_FALSE(Front().Busy) << "no sign-in while the probe waits";
    EXPECT_TRUE(Showing("Login"));
    login.PauseReading(false);
    EXPECT_TRUE(FramesUntil([this] { return Showing("Characters"); }, 3000, 0.05f));
    EXPECT_FALSE(Front().AutoLoginPending);
    EXPECT_FALSE(TextOf(Front().Login().Status).starts_with("Checking")) << "the probe answered first";
#endif
    // The file lies on disk and would outlast this test, so a later start could pick it up.
    std::filesystem::remove(FrontEnd::AutoLoginFilePath());
}

} // namespace
} // namespace qel::testing_frontend
