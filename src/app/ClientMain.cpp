#include "app/ClientMain.h"

#include "app/BootstrapDriver.h"
#include "app/CommandLine.h"
#include "app/Deployment.h"
#include "app/EngineSettings.h"
#include "engine/Engine.h"
#include "engine/widgets/EventSystem.h"
#include "screens/frontend/FrontEnd.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace qel {

int RunClient(int argc, char** argv, const std::function<void(Engine&)>& beforeRun)
try {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto commandLine = CommandLine::Parse(arguments);
    if (commandLine.Help) {
        fmt::print("{}\n", CommandLine::Usage);
        return EXIT_SUCCESS;
    }
    const auto deployment = Deployment::Load(commandLine.Config);
    deployment.Apply();
    ConnectSettingsToEngine();
    FrontEnd::Arguments.assign(argv + 1, argv + argc);
    std::signal(SIGPIPE, SIG_IGN); // A peer that hangs up is an error code, not the end of the app.

    // A phone shows the app over its whole screen; a desktop window does the same over its display.
    Engine engine({.FillScreen = true});
    // Taps reach the screens of every scene, so the one event system outlives reloads.
    EventSystem::EnsureExists().Object().SurviveReloads();
    BootstrapDriver::AutoWire(engine.GetScene(), deployment.Driver);
    if (beforeRun)
        beforeRun(engine);
    engine.Run();
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    fmt::print(stderr, "qel: {}\n", error.what());
    return EXIT_FAILURE;
}

} // namespace qel
