#pragma once

#include "platform/Folders.h"

#include <span>
#include <string_view>

namespace qel {

struct CommandLine {
    static constexpr std::string_view Usage = "usage: qel [--config FILE]";
    /// Left to the front end: "-qelAutoLogin=user:password" logs in unattended in development builds.
    static constexpr std::string_view AutoLoginSwitch = "-qelAutoLogin=";

    Path Config = Folders::Assets() / "deployment.json";
    bool Help = false;

    /// `arguments` leaves out the program's name. Throws std::runtime_error with one line that names the problem.
    static CommandLine Parse(std::span<const std::string_view> arguments);
};

} // namespace qel
