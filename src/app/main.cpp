#include "app/BootstrapDriver.h"
#include "app/CommandLine.h"
#include "app/Deployment.h"
#include "app/EngineSettings.h"
#include "engine/Engine.h"
#include "engine/widgets/EventSystem.h"
#include "ui/frontend/FrontEnd.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
try {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto commandLine = qel::CommandLine::Parse(arguments);
    if (commandLine.Help) {
        fmt::print("{}\n", qel::CommandLine::Usage);
        return EXIT_SUCCESS;
    }
    const auto deployment = qel::Deployment::Load(commandLine.Config);
    deployment.Apply();
    qel::ConnectSettingsToEngine();
    qel::FrontEnd::Arguments.assign(argv + 1, argv + argc);
    std::signal(SIGPIPE, SIG_IGN); // A peer that hangs up is an error code, not the end of the app.

    // A phone shows the app over its whole screen; a desktop window does the same over its display.
    qel::Engine engine({.FillScreen = true});
    // Taps reach the screens of every scene, so the one event system outlives reloads.
    qel::EventSystem::EnsureExists().Object().SurviveReloads();
    qel::BootstrapDriver::AutoWire(engine.GetScene(), deployment.Driver);
    engine.Run();
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    fmt::print(stderr, "qel: {}\n", error.what());
    return EXIT_FAILURE;
}
