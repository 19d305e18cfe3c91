/*
 * Drives a real front end through login, the server list and the character list, against login,
 * agent and field servers on loopback. A test shapes the servers' answers first, starts the front
 * end with Boot, then logs in through LogIn, the account flow or taps on the widgets. Flows move
 * forward as frames run, so a result may be read only after Settle or FramesUntil has seen Busy
 * drop. What a player would see is checked on the labels and buttons, and what reached the server
 * through the agent's LastLogin.
 */
#include "tests/screens/frontend/FrontEndRig.h"

#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Toggle.h"
#include "platform/Preferences.h"
#include "screens/frontend/ServersScreen.h"
#include "view/kit/UiKit.h"

namespace qel::testing_frontend {
namespace {

using LoginFlow = FrontEndRig;

TEST_F(LoginFlow, OneServerGoesStraightToTheCharacterList)
{
    Boot();
    // The blanks around the name matter: the preference checked below must hold the bare "ayla",
    // so the flow has to trim the text before it is stored.
    LogIn("  ayla ");
    ASSERT_TRUE(Showing("Characters"));
    const CharactersScreen& chars = Front().Characters();
    EXPECT_EQ(TextOf(chars.ServerLine), "Server: Tevaron I — Devuro");
    EXPECT_EQ(TextOf(chars.InfoName), "Ayla");
    EXPECT_EQ(TextOf(chars.InfoSub), UiKit::Spaced("LV. 42 · SHAMAN · PHOENIX", 1));
    EXPECT_EQ(TextOf(chars.PagerText), "1 / 2");
    EXPECT_EQ(Preferences::Shared().GetString("qel.login.user"), "ayla");
    EXPECT_EQ(FrontEnd::LastServerPick, 0);

    // The pager wraps, and a level of 0 shows as 1.
    Front().Accounts().SelectCharacter(1);
    // Brannoch's account entry names no School, so SACRED GATE here comes from the field's
    // default, and class index 0 gives BRAWLER.
    EXPECT_EQ(TextOf(chars.InfoSub), UiKit::Spaced("LV. 1 · BRAWLER · SACRED GATE", 1));
}

TEST_F(LoginFlow, APlayerTypesAndTapsIntoTheCharacterList)
{
    Boot();
    // Type has no target of its own; the text goes where the last tap put the focus, so each tap
    // must come before its text.
    driver.Tap(driver.Find("Username"));
    driver.Type("ayla");
    driver.Tap(driver.Find("Password"));
    driver.Type("river-stone-7");
    driver.Tap(driver.Find("LogIn"));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Showing("Characters"));
    EXPECT_EQ(agent.LastLogin()->User, "ayla");
}

TEST_F(LoginFlow, EveryFailureGivesItsTextAndTheButtonBack)
{
    struct Case {
        const char* Name;
        std::function<void(FrontEndRig&)> Arrange;
        std::string Password;
        // Start of the expected message. Empty means the wording is left open and the case only
        // asks that some text is shown.
        std::string Error;
    };
    const std::vector<Case> cases = {
        {"wrong password", [](FrontEndRig&) {}, "not-her-password", "Incorrect username or password."},
        {"full channel", [](FrontEndRig& rig) { rig.agent.ForceLoginResult(AccountFlow::ChannelFull); },
         "river-stone-7", ""},
        {"silent login server", [](FrontEndRig& rig) { rig.login.Silence(true); }, "river-stone-7",
         "Can't reach the login server: "},
    };
    Boot();
    // The cases share one booted front end, so each has to find the login screen usable again
    // after the failure before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Arrange(*this);
        LoginScreen& screen = Front().Login();
        screen.User->SetText("ayla");
        screen.Pass->SetText(c.Password);
        Front().Accounts().OnLogin();
        // One frame starts the flow without letting it finish, which is the moment when Busy and
        // the disabled button can be seen.
        driver.Frames(1);
        EXPECT_TRUE(Front().Busy);
        EXPECT_FALSE(screen.LoginButton->Interactable());
        // Larger steps let a silent server's timeout run out: 3000 frames of 0.05 s cover up to
        // 150 s of clock time.
        ASSERT_TRUE(FramesUntil([this] { return !Front().Busy; }, 3000, 0.05f));
        EXPECT_TRUE(Showing("Login"));
        if (!c.Error.empty())
            EXPECT_TRUE(TextOf(screen.Error).starts_with(c.Error)) << TextOf(screen.Error);
        EXPECT_FALSE(TextOf(screen.Error).empty());
        EXPECT_TRUE(screen.LoginButton->Interactable());
        EXPECT_EQ(TextOf(screen.LoginButtonText), "ENTER");
        // Undoes what Arrange may have set, or the next case would meet this one's failure.
        agent.ForceLoginResult(std::nullopt);
        login.Silence(false);
    }
}

TEST_F(LoginFlow, RememberMeOffForgetsTheUser)
{
    // Stored before Boot, because the name field is filled while the front end starts.
    Preferences::Shared().SetString("qel.login.user", "someone");
    Boot();
    EXPECT_EQ(Front().Login().User->Text(), "someone");
    Front().Login().Remember->SetIsOn(false);
    LogIn();
    ASSERT_TRUE(Showing("Characters"));
    // LogIn typed "ayla" over "someone"; with the toggle off neither the new name nor the old one
    // may stay behind.
    EXPECT_FALSE(Preferences::Shared().Has("qel.login.user"));
}

TEST_F(LoginFlow, AHugeRememberedNameIsCutToWhatTheLoginCanSend)
{
    // A damaged preferences file holds megabytes where a name should be: the field gets what the wire carries.
    Preferences::Shared().SetString("qel.login.user", std::string(4 << 20, 'n') + "é");
    // The stored text is 4 << 20 = 4,194,304 letters and an é; the cut at 20 falls long before the
    // é, so plain letters are expected.
    Boot();
    EXPECT_EQ(Front().Login().User->Text(), std::string(20, 'n'));
}

TEST_F(LoginFlow, SeveralServersOpenTheListAndContinueUsesTheChosenRow)
{
    login.SetAgents({{.Port = agent.Port(), .Number = 0},
                     {.Port = agent.Port(), .Number = 1},
                     {.Port = agent.Port(), .Number = 9},
                     {.Port = agent.Port(), .Number = 3}});
    Boot();
    LogIn();
    ASSERT_TRUE(Showing("Servers"));
    const ServersScreen& servers = Front().Servers();
    // Four servers are listed but three rows are made, in the order of the list: sorted by number,
    // the third would be number 3 and not 9.
    ASSERT_EQ(servers.Rows.size(), 3u);
    const auto name = [&](size_t i) { return servers.Rows[i]->Object().FindChild("Name")->Get<TextLabel>()->Text(); };
    EXPECT_EQ(name(0), "Tevaron I");
    EXPECT_EQ(name(1), "Tevaron II");
    EXPECT_EQ(name(2), "Tevaron X");
    EXPECT_EQ(servers.Rows[0]->Object().FindChild("Fill")->Get<ImageWidget>()->GetColor(), UiKit::TanFill);

    driver.Tap(servers.Rows[2]->Object());
    EXPECT_EQ(Front().SelectedServer, 2);
    Front().Accounts().OnContinue();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Showing("Characters"));
    EXPECT_EQ(FrontEnd::LastServerPick, 2);
    EXPECT_EQ(TextOf(Front().Characters().ServerLine), "Server: Tevaron X — Devuro");
    // The choice is kept as a row index, 2, while the agent is told the server's own number, 9.
    EXPECT_EQ(agent.LastLogin()->Channel, 9);
}

TEST_F(LoginFlow, AShorterFreshListLogsInToTheFirstServerAndSaysSo)
{
    login.SetAgents({{.Port = agent.Port(), .Number = 0}, {.Port = agent.Port(), .Number = 4}});
    Boot();
    LogIn();
    ASSERT_TRUE(Showing("Servers"));
    Front().Accounts().SelectServer(1);
    // Swapped after the rows were built: the screen still offers two servers, but Continue asks
    // again and gets one, so index 1 has no entry and the pick falls back to 0.
    login.SetAgents({{.Port = agent.Port(), .Number = 0}});
    Front().Accounts().OnContinue();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Showing("Characters"));
    EXPECT_EQ(FrontEnd::LastServerPick, 0);
    EXPECT_EQ(TextOf(Front().Characters().ServerLine), "Server: Tevaron I — Devuro");
}

TEST_F(LoginFlow, BackAndTheServerRowsObeyARunningFlow)
{
    login.SetAgents({{.Port = agent.Port(), .Number = 0}, {.Port = agent.Port(), .Number = 1}});
    Boot();
    LogIn();
    ASSERT_TRUE(Showing("Servers"));
    Front().Accounts().OnContinue();
    // Lets the flow begin, so that the taps below arrive while it is busy and must change nothing.
    driver.Frames(1);
    ASSERT_TRUE(Front().Busy);
    driver.Tap(driver.Find("Back"));
    EXPECT_FALSE(Showing("Login"));
    const ServersScreen& servers = Front().Servers();
    driver.Tap(servers.Rows[1]->Object());
    EXPECT_EQ(Front().SelectedServer, 0);
    EXPECT_EQ(servers.Rows[0]->Object().FindChild("Fill")->Get<ImageWidget>()->GetColor(), UiKit::TanFill);
    EXPECT_EQ(servers.Rows[1]->Object().FindChild("Fill")->Get<ImageWidget>()->GetColor(), UiKit::ChipFill);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Showing("Characters"));
}

TEST_F(LoginFlow, TheProbeReportsTheLoginServer)
{
    Boot();
    ASSERT_TRUE(FramesUntil([this] { return TextOf(Front().Login().Status) == "Connected to login server"; }));
    EXPECT_EQ(Front().Login().StatusDot->GetColor(), UiKit::Green);
}

TEST_F(LoginFlow, NamesAndLoadWords)
{
    EXPECT_EQ(AccountFlow::Roman(1), "I");
    EXPECT_EQ(AccountFlow::Roman(10), "X");
    // Numerals stop at ten; a larger number is written in digits.
    EXPECT_EQ(AccountFlow::Roman(11), "11");
    // A capacity of 0 gives a dash, since no share can be worked out from it.
    EXPECT_EQ(AccountFlow::LoadWord(5, 0), "—");
    EXPECT_EQ(AccountFlow::LoadWord(29, 100), "Low");
    EXPECT_EQ(AccountFlow::LoadWord(31, 100), "Medium");
    EXPECT_EQ(AccountFlow::LoadWord(70, 100), "High");
    EXPECT_TRUE(AccountFlow::CredentialRejectsServerSelect(1));
    EXPECT_FALSE(AccountFlow::CredentialRejectsServerSelect(AccountFlow::ChannelFull));
    EXPECT_FALSE(AccountFlow::CredentialRejectsServerSelect(0));
}

} // namespace
} // namespace qel::testing_frontend
