#include "app/CommandLine.h"

#include <fmt/format.h>

namespace qel {

CommandLine CommandLine::Parse(std::span<const std::string_view> arguments)
{
    CommandLine parsed;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view name = arguments[i].substr(0, arguments[i].find('=')); // A value may be a secret.
        if (arguments[i] == "--help")
            parsed.Help = true;
        else if (arguments[i].starts_with(AutoLoginSwitch))
            continue; // The front end's, read by development builds only.
        else if (arguments[i] != "--config")
            throw std::runtime_error(fmt::format("unknown switch {} ({})", name, Usage));
        else if (++i < arguments.size())
            parsed.Config = arguments[i];
        else
            throw std::runtime_error(fmt::format("--config needs a file ({})", Usage));
    }
    return parsed;
}

} // namespace qel
