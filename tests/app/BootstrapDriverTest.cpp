/*
 * Checks that the start-up driver exists once per scene, that the front end it starts can make a
 * session's game menu, and that its development login logs its results. Each test hands a scene to
 * AutoWire and then runs the frames by hand, since nothing here updates the scene by itself. The
 * login test also drives the practice servers and waits for an expected log line.
 */
#include "app/BootstrapDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "screens/frontend/FrontEnd.h"
#include "screens/frontend/FrontEndHost.h"
#include "session/LiveSession.h"
#include "session/MenuPort.h"
#include "testbed/support/LogCapture.h"
#include "tests/net/PracticeWorld.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using testing_net::PracticeWorld;

// Runs up to 3000 frames of 0.05 s, which is 150 s of game time, and stops as soon as done()
// holds. Running out of frames is no failure here, so the caller has to check the outcome itself.
void Frames(Scene& scene, PracticeWorld& world, const std::function<bool()>& done)
{
    for (int i = 0; i < 3000 && !done(); ++i) {
        test::LetServersAnswer();
        world.clock.NextFrame(0.05f);
        scene.Update();
        scene.EndFrame();
    }
}

TEST(BootstrapDriver, OneDriverThatOutlivesReloads)
{
    testbed::ManualClock clock;
    Scene scene;
    BootstrapDriver& driver = BootstrapDriver::AutoWire(scene, {});
    // A second call gives the driver that is already there, even when its settings differ.
    EXPECT_EQ(&BootstrapDriver::AutoWire(scene, {.LiveWorld = false}), &driver);
    scene.Update();
    scene.Reload();
    scene.EndFrame();
    EXPECT_EQ(scene.FindAll<BootstrapDriver>().size(), 1u);
    ASSERT_TRUE(scene.Find("BootstrapDriver"));
    // The normal start makes no client of its own: it starts the front end, one on every load of the scene.
    EXPECT_FALSE(driver.Login());
    EXPECT_EQ(scene.FindAll<FrontEndHost>().size(), 1u);
    EXPECT_EQ(scene.FindAll<FrontEnd>().size(), 1u);
}

TEST(BootstrapDriver, TheSessionsHostMakesTheGameMenu)
{
    testbed::ManualClock clock;
    Scene scene;
    BootstrapDriver::AutoWire(scene, {});
    scene.Update();
    const auto hosts = scene.FindAll<FrontEndHost>();
    ASSERT_EQ(hosts.size(), 1u);
    LiveSession& session = SceneObject::Create("Session").Add<LiveSession>(SessionLinks{}, "Ayla", *hosts[0]);
    MenuPort* menu = hosts[0]->MakeMenu(session.Context());
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->IsOpen());
    menu->Open(MenuTab::Settings);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_EQ(menu->CurrentTab(), MenuTab::Settings);
    EXPECT_TRUE(scene.Find("GameMenuCanvas"));
}

TEST(BootstrapDriver, TheDevelopmentLoginReportsItsResults)
{
    struct Case {
        int32_t Character;
        std::string_view LoginLine, FieldLine;
    };
    for (const Case c : {Case{-1, "[LOGIN] DONE result=0 chars=2 fieldReady=False error=none", ""},
                         Case{101, "[LOGIN] DONE result=0 chars=2 fieldReady=True error=none",
                              "[FIELD] DONE joined=True error=none"}}) {
        PracticeWorld world;
        Scene scene;
        testbed::LogCapture log;
        const DriverSettings settings{.LoadCharacter = false,
                                      .LoadMap = false,
                                      .RunLogin = true,
                                      .LoginHost = "127.0.0.1",
                                      .LoginPort = world.login.Port(),
                                      .UserId = "ayla",
                                      .Password = "river-stone-7",
                                      .JoinCharacterId = c.Character,
                                      .LiveWorld = false};
        const BootstrapDriver& driver = BootstrapDriver::AutoWire(scene, settings);
        // The field line comes after the login line, so a case that has one must wait for it;
        // stopping at the login line would end the frames before the join.
        const std::string_view last = c.FieldLine.empty() ? c.LoginLine : c.FieldLine;
        Frames(scene, world, [&] { return log.Has(last); });
        EXPECT_TRUE(log.Has(c.LoginLine)) << c.Character;
        EXPECT_TRUE(log.Has(last)) << c.Character;
        // Character -1 asks for no join, so the login ends with fieldReady=False and no field is
        // made; 101 goes on to join.
        EXPECT_EQ(driver.Field() != nullptr, c.Character >= 0);
    }
}

} // namespace
} // namespace qel
