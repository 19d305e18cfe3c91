#pragma once

#include <functional>

namespace qel {

class Engine;

/// The whole program: reads the command line and the deployment, opens the window and runs the game until it is
/// closed. `beforeRun`, when given, sees the engine once it is set up, just before the first frame. Returns the
/// process's exit code; a failure is printed to the standard error.
int RunClient(int argc, char** argv, const std::function<void(Engine&)>& beforeRun = {});

} // namespace qel
