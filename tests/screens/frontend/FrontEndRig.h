#pragma once

#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "net/NetConstants.h"
#include "platform/Device.h"
#include "screens/frontend/AccountFlow.h"
#include "screens/frontend/CharactersScreen.h"
#include "screens/frontend/FrontEnd.h"
#include "screens/frontend/FrontEndHost.h"
#include "screens/frontend/LoginScreen.h"
#include "screens/frontend/WorldEntry.h"
#include "session/LiveSession.h"
#include "testbed/driver/Driver.h"
#include "testbed/server/game/AgentServer.h"
#include "testbed/server/game/FieldServer.h"
#include "testbed/server/game/LoginServer.h"
#include "testbed/server/http/RegistrationEndpoint.h"
#include "testbed/support/TempFolder.h"
#include "tests/net/NetTestSettings.h"
#include "tests/support/ServersAnswer.h"
#include "view/hud/GameHud.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace qel::testing_frontend {

inline testbed::wire::Secrets Secrets()
{
    const NetSettings settings = testing_net::PracticeSettings();
    return {settings.DefaultTeaKey, settings.GarbageData, settings.VersionKey};
}

/// A fresh device with the client's window, and the practice servers on loopback: login, agent, field and the
/// registration service. The front end starts when a test calls Boot.
class FrontEndRig : public testing::Test {
public:
    static std::vector<testbed::AgentServer::Account> Accounts()
    {
        return {{.User = "ayla",
                 .Password = "river-stone-7",
                 .Pin = "4411",
                 .Characters = {{.Id = 101, .Name = "Ayla", .ClassIndex = 3, .School = 2, .Level = 42},
                                {.Id = 102, .Name = "Brannoch", .ClassIndex = 0, .Level = 0}}}};
    }

    FrontEndRig()
    {
        Device::SetNetworkProbe([] { return Reachability::LocalNetwork; });
        field.Start();
        agent.SetField({.Port = field.Port()});
        agent.Start();
        login.SetAgents({{.Port = agent.Port(), .Number = 0}});
        login.Start();
        NetSettings net = testing_net::PracticeSettings();
        net.DefaultLoginPort = login.Port();
        NetConstants::Configure(net);
        settings = {
            .Host = "127.0.0.1", .Port = login.Port(), .RegisterUrl = registration.Url(), .DevDataFolder = data.Path()};
        FrontEnd::PendingReconnect.reset();
        FrontEnd::PendingCharSelect.reset();
        FrontEnd::LastServerPick = 0;
    }

    ~FrontEndRig() override
    {
        driver.GetEngine().GetScene().Clear();
        Device::SetNetworkProbe({});
    }

    /// Starts the front end and runs until the login screen may be used.
    void Boot()
    {
        host = &FrontEndHost::Start(settings);
        ASSERT_TRUE(FramesUntil([this] { return Front().Ready; }));
    }

    FrontEnd& Front() const
    {
        FrontEnd* current = FrontEnd::Current();
        if (!current)
            throw std::runtime_error("no front end");
        return *current;
    }

    /// Frames until `done`, letting the servers answer before each; false after `frames`.
    template <class Done>
    bool FramesUntil(Done done, int frames = 3000, float seconds = testbed::ManualClock::FrameSeconds)
    {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            test::LetServersAnswer();
            driver.Frames(1, seconds);
        }
        return done();
    }

    /// Frames until `done` while downloads and inflating run on real threads, which a loaded machine slows
    /// however many frames pass; false once `limit` of real time has gone by.
    template <class Done>
    bool FramesUntilReal(Done done, std::chrono::seconds limit = std::chrono::seconds(120))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return done();
            test::LetServersAnswer();
            driver.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1)); // the threads get the processor
        }
        return true;
    }

    /// Until no flow is running.
    bool Settle(int frames = 3000)
    {
        driver.Frames(2);
        return FramesUntil([this] { return !Front().Busy; }, frames);
    }

    void LogIn(std::string_view user = "ayla", std::string_view password = "river-stone-7")
    {
        LoginScreen& screen = Front().Login();
        screen.User->SetText(user);
        screen.Pass->SetText(password);
        Front().Accounts().OnLogin();
        ASSERT_TRUE(Settle());
    }

    /// Closes the news book that an entry into the world opens, as a player taps its CLOSE; false when none opens.
    bool CloseNews()
    {
        const auto news = [] {
            GameHud* hud = GameHud::Instance();
            return hud ? hud->Object().FindDescendant("News") : nullptr;
        };
        if (!FramesUntil([&] { return news() != nullptr; }, 120))
            return false;
        driver.Tap(*news()->FindDescendant("Ok"));
        return FramesUntil([&] { return news() == nullptr; }, 60);
    }

    bool Showing(std::string_view screen) const
    {
        const FrontEnd* current = FrontEnd::Current();
        const SceneObject* found = current ? current->Safe().Object().FindChild(screen) : nullptr;
        return found && found->IsActive();
    }

    std::string TextOf(const TextLabel* label) const { return label ? label->Text() : ""; }

    /// Writes what the window shows to QEL_SHOTS/`name`.png, when the variable names a folder.
    void Shot(std::string_view name)
    {
        driver.Frames(2);
        if (const char* folder = std::getenv("QEL_SHOTS")) {
            std::filesystem::create_directories(folder);
            driver.Screenshot(std::filesystem::path(folder) / (std::string(name) + ".png"));
        }
    }

    testbed::FreshDevice device;
    testbed::TempFolder data;
    testbed::Driver driver{{.Width = 959, .Height = 438}};
    testbed::FieldServer field{Secrets()};
    testbed::AgentServer agent{Secrets(), Accounts()};
    testbed::LoginServer login{Secrets(), {}};
    testbed::RegistrationEndpoint registration;
    FrontEndSettings settings;
    FrontEndHost* host = nullptr;
};

} // namespace qel::testing_frontend
