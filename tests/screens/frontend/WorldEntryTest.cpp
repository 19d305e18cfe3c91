#include "tests/screens/frontend/FrontEndRig.h"
#include "tests/screens/frontend/PracticeData.h"

#include "engine/widgets/Canvas.h"
#include "engine/widgets/ImageWidget.h"
#include "screens/frontend/CreateWizard.h"
#include "screens/frontend/DeleteScreen.h"
#include "screens/frontend/LoadingScreen.h"
#include "screens/frontend/LobbyScene.h"
#include "screens/frontend/ServersScreen.h"
#include "testbed/server/game/JoinBurst.h"

#include "base/Time.h"
#include "view/hud/GameHud.h"
#include "view/kit/VirtualJoystick.h"
#include <fmt/format.h>
#include <tuple>

namespace qel::testing_frontend {
namespace {

class WorldEntering : public FrontEndRig {
public:
    WorldEntering()
    {
        // Brannoch gets no burst until a test gives him one: the server never sends his character.
        testbed::JoinBurst burst;
        burst.Name = "Ayla";
        agent.SetJoinBurst(101, burst);
    }

    std::vector<LiveSession*> Sessions() const { return Scene::Current().FindAll<LiveSession>(Inactive::Include); }

    /// Whether a front end made after the first `made` stands. Counted, not told by its address: the new one
    /// may well be built where the last one was freed.
    bool NewFrontEnd(int made) const { return FrontEnd::Current() && host->FrontEnds() > made; }

    bool InTheWorld()
    {
        const auto sessions = Sessions();
        return sessions.size() == 1 && sessions[0]->IsWorldReady() && !Front().GetCanvas().IsEnabled();
    }

    void Enter(int character = 0)
    {
        Front().Accounts().SelectCharacter(character);
        Front().Entry().OnEnterWorld();
        ASSERT_TRUE(ReachTheWorld()) << TextOf(Front().Characters().Error);
    }

    /// Frames until the character stands in the world. The way in waits out the client's own real-time windows
    /// (the sign-in's pause, the field link's watch, the fade), so frames of a twentieth of a second get there
    /// in a third of the frames of a sixtieth.
    bool ReachTheWorld()
    {
        return FramesUntil([this] { return InTheWorld(); }, 3000, 0.05f);
    }

private:
    PracticePackInUse _pack{data.Path()};
};

TEST_F(WorldEntering, EnterDropTheLinkAndComeBackUnattended)
{
    // Each round builds a whole front end; QEL_ROUNDS makes the run shorter or longer.
    const int Rounds = std::getenv("QEL_ROUNDS") ? std::atoi(std::getenv("QEL_ROUNDS")) : 20;
    Boot();
    LogIn();
    Enter();
    EXPECT_FALSE(Front().Busy);
    Shot("world-entered");
    size_t objects = 0;
    for (int round = 1; round <= Rounds; ++round) {
        SCOPED_TRACE(round);
        const int made = host->FrontEnds();
        field.DropAll();
        ASSERT_TRUE(FramesUntil([&] { return NewFrontEnd(made); }, 600, 0.05f));
        if (round == 1)
            Shot("loading-reconnect");
        ASSERT_TRUE(ReachTheWorld());
        EXPECT_EQ(Sessions()[0]->Context().CharacterName, "Ayla");
        EXPECT_EQ(host->FrontEnds(), round + 1);
        driver.Frames(3);
        // One HUD and one stick, however often the world was entered.
        EXPECT_EQ(Scene::Current().FindAll<GameHud>(Inactive::Include).size(), 1u);
        EXPECT_EQ(Scene::Current().FindAll<VirtualJoystick>(Inactive::Include).size(), 1u);
        // The same scene every round: nothing is left behind by the front ends and sessions that went.
        if (round == 2)
            objects = Scene::Current().ObjectCount();
        else if (round > 2)
            EXPECT_EQ(Scene::Current().ObjectCount(), objects);
    }
}

TEST_F(WorldEntering, ATimeOutThenARetryLeavesExactlyOneSession)
{
    Boot();
    LogIn();
    Front().Accounts().SelectCharacter(1);
    Front().Entry().OnEnterWorld();
    driver.Frames(2);
    Shot("loading-enter");
    ASSERT_TRUE(FramesUntil([this] { return !Front().Busy; }, 3000, 0.1f));
    ASSERT_TRUE(Showing("Characters"));
    EXPECT_EQ(TextOf(Front().Characters().Error), "The server didn't send your character. Please try again.");
    // The late session stays, should the world still come.
    EXPECT_EQ(Sessions().size(), 1u);
    EXPECT_TRUE(Front().Characters().EnterButton->Interactable());

    testbed::JoinBurst burst;
    burst.Name = "Brannoch";
    agent.SetJoinBurst(102, burst);
    Front().Entry().OnEnterWorld();
    ASSERT_TRUE(ReachTheWorld());
    EXPECT_EQ(Sessions().size(), 1u);
    EXPECT_EQ(Sessions()[0]->Context().CharacterName, "Brannoch");
}

TEST_F(WorldEntering, AfterATimedOutEntryTheListStillMakesAndDeletesCharactersAndEnters)
{
    Boot();
    LogIn();
    const auto tap = [this](const SceneObject& widget) {
        driver.Tap(widget);
        driver.Frames(2);
    };
    const auto listed = [this] { return Front().CurrentClient() ? Front().CurrentClient()->Characters.size() : 0; };
    Front().Accounts().SelectCharacter(1);
    tap(Front().Characters().EnterButton->Object());
    ASSERT_TRUE(FramesUntil([this] { return !Front().Busy; }, 3000, 0.1f));
    ASSERT_EQ(TextOf(Front().Characters().Error), "The server didn't send your character. Please try again.");

    tap(Front().Characters().CreateButton->Object());
    ASSERT_TRUE(Showing("Create"));
    CreateWizard& wizard = Front().Create();
    for (const char* step : {"School2", "StepNext", "Class2", "StepNext", "StepNext"})
        tap(driver.Find(step));
    ASSERT_EQ(wizard.Step, CreateWizard::NameStep);
    tap(wizard.Name->Object());
    driver.Type("Sylvie");
    tap(driver.Find("StepNext"));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Showing("Characters")) << TextOf(wizard.Error);
    EXPECT_EQ(agent.CharactersOf("ayla").size(), 3u);
    EXPECT_EQ(listed(), 3u);
    EXPECT_EQ(Front().Lobby().CharacterCount(), 3);
    Shot("characters-made-after-timeout");

    Front().Accounts().SelectCharacter(1);
    tap(Front().Characters().DeleteButton->Object());
    ASSERT_TRUE(Showing("Delete"));
    EXPECT_EQ(TextOf(Front().Delete().Name), "Brannoch");
    tap(Front().Delete().Pin->Object());
    driver.Type("4411");
    tap(Front().Delete().DeleteButton->Object());
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Showing("Characters")) << TextOf(Front().Delete().Error);
    const auto kept = agent.CharactersOf("ayla");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].Name, "Sylvie");
    EXPECT_EQ(listed(), 2u);
    EXPECT_EQ(Front().Lobby().CharacterCount(), 2);
    Shot("characters-deleted-after-timeout");

    // The list is the server's, and the world still opens from it.
    Front().Accounts().SelectCharacter(0);
    tap(Front().Characters().EnterButton->Object());
    ASSERT_TRUE(ReachTheWorld()) << TextOf(Front().Characters().Error);
    EXPECT_EQ(Sessions()[0]->Context().CharacterName, "Ayla");
}

TEST_F(WorldEntering, ReturnToCharacterSelectFillsTheListAndTheServerRows)
{
    login.SetAgents({{.Port = agent.Port(), .Number = 0}, {.Port = agent.Port(), .Number = 1}});
    Boot();
    LogIn();
    Front().Accounts().OnContinue();
    ASSERT_TRUE(Settle());
    Enter();
    const int made = host->FrontEnds();
    host->LeaveWorld(CharSelectResume{.User = "ayla", .Pass = "river-stone-7", .ServerPick = 1});
    ASSERT_TRUE(FramesUntil([&] { return NewFrontEnd(made) && Showing("Characters") && !Front().Busy; }));
    Shot("characters-returned");
    EXPECT_TRUE(Sessions().empty());
    EXPECT_EQ(FrontEnd::LastServerPick, 1);
    EXPECT_EQ(Front().Servers().Rows.size(), 2u);
    EXPECT_EQ(TextOf(Front().Characters().InfoName), "Ayla");
    EXPECT_EQ(TextOf(Front().Characters().ServerLine), "") << "only a login names the server";
    // Back leads to a server list that holds its rows.
    driver.Tap(driver.Find("Back"));
    EXPECT_TRUE(Showing("Servers"));
}

TEST_F(WorldEntering, AResumeThatCannotWorkEndsOnTheLoginScreen)
{
    struct Case {
        ReconnectInfo Record;
        std::string Error;
    };
    const std::vector<Case> cases = {
        {{.User = "ayla", .Pass = "wrong-one", .CharId = 101},
         "Couldn't sign back in: Incorrect username or password."},
        {{.User = "ayla", .Pass = "river-stone-7", .ServerPick = 7, .CharId = 999},
         "Couldn't reconnect: Your character wasn't found on the server."},
    };
    Boot();
    for (const Case& c : cases) {
        const int made = host->FrontEnds();
        host->LeaveWorld(c.Record);
        ASSERT_TRUE(FramesUntil([&] {
            return NewFrontEnd(made) && Front().Ready && !Front().Busy && !FrontEnd::PendingReconnect &&
                   Showing("Login");
        }));
        EXPECT_EQ(TextOf(Front().Login().Error), c.Error);
        EXPECT_EQ(Front().Login().User->Text(), "ayla");
        EXPECT_FALSE(FrontEnd::PendingReconnect);
    }
}

TEST_F(WorldEntering, AResumeTriesTenTimesFourSecondsApartAndCharacterSelectEightTimesThreeApart)
{
    struct Case {
        std::function<void()> Leave;
        int Attempts;
        float Gap;
        std::string_view Error;
    };
    Boot();
    // Every sign-in fails at once: nothing listens where the login server was.
    login.Stop();
    const std::vector<Case> cases = {
        {[&] { host->LeaveWorld(ReconnectInfo{.User = "ayla", .Pass = "river-stone-7", .CharId = 101}); }, 10, 4,
         "Couldn't reconnect: "},
        {[&] { host->LeaveWorld(CharSelectResume{.User = "ayla", .Pass = "river-stone-7"}); }, 8, 3,
         "Couldn't open character select: "},
    };
    for (const Case& c : cases) {
        const int made = host->FrontEnds();
        c.Leave();
        // What the loading screen says, when it first says it, and the bar then.
        std::vector<std::tuple<std::string, float, float>> said;
        ASSERT_TRUE(FramesUntil(
            [&] {
                if (!NewFrontEnd(made))
                    return false;
                // A text with a '/' is taken for an asset's name: it stands on the line under the bar.
                const std::string text = TextOf(Front().Loading().Sub);
                if (text.starts_with("Server not ready") && (said.empty() || std::get<0>(said.back()) != text))
                    said.emplace_back(text, Time::Real(), Front().Loading().Bar.Fill->Layout().AnchorMax().x);
                return Front().Ready && !Front().Busy && Showing("Login");
            },
            6000, 0.1f));
        ASSERT_EQ(said.size(), static_cast<size_t>(c.Attempts - 1));
        for (size_t i = 0; i < said.size(); ++i) {
            EXPECT_TRUE(std::get<0>(said[i]).starts_with(
                fmt::format("Server not ready, trying again ({}/{})", i + 2, c.Attempts)))
                << std::get<0>(said[i]);
            // Each try waits the whole gap after the last one failed (the failing sign-in itself takes a while more).
            if (i > 0)
                EXPECT_GE(std::get<1>(said[i]) - std::get<1>(said[i - 1]), c.Gap - 0.15f) << i;
        }
        EXPECT_TRUE(TextOf(Front().Login().Error).starts_with(c.Error)) << TextOf(Front().Login().Error);
        if (c.Attempts == 10)
            EXPECT_NEAR(std::get<2>(said[0]), 0.085f, 0.001f);
    }
}

TEST_F(WorldEntering, TheLoadingScreenFollowsTheSession)
{
    Boot();
    struct Case {
        std::string_view Text;
        float Fraction;
        std::string Pct, Sub;
    };
    const std::vector<Case> cases = {
        {"Loading world data", 0.72f, "Loading world data — 72%", UiKit::Spaced("LOADING THE MAP", 2)},
        {"campus.wld", 0.72f, "Loading world — 72%", "campus.wld"},
        {"Reading game data", 0.125f, "Reading game data — 12%", UiKit::Spaced("READING GAME DATA", 1)},
        {"Almost there", 0.375f, "Almost there — 38%", UiKit::Spaced("READING GAME DATA", 1)},
    };
    for (const Case& c : cases) {
        Front().Entry().SetLoading(c.Text, c.Fraction);
        EXPECT_EQ(TextOf(Front().Loading().Pct), c.Pct);
        EXPECT_EQ(TextOf(Front().Loading().Sub), c.Sub);
    }
    EXPECT_TRUE(WorldEntry::IsLoadingAssetName("Ground tiles"));
    EXPECT_TRUE(WorldEntry::IsLoadingAssetName("maps/a"));
    EXPECT_TRUE(WorldEntry::IsLoadingAssetName("hill terrain"));
    EXPECT_FALSE(WorldEntry::IsLoadingAssetName(""));
    EXPECT_FALSE(WorldEntry::IsLoadingAssetName("Joining the game server"));
}

} // namespace
} // namespace qel::testing_frontend
