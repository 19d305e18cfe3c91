/*
 * Keeps one process-wide set of connection settings and derives from it when and where to tunnel.
 * Configure replaces the set once Check has passed it. Settings, PreferMobileTunnel and TunnelWs
 * read it without a lock, so Configure has to finish before other threads read.
 */
#include "net/NetConstants.h"

#include "base/Text.h"
#include "platform/Device.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>
#include <stdexcept>

namespace qel {

std::optional<NetSettings::Fault> NetSettings::Check() const
{
    if (DefaultTeaKey.empty())
        return Fault{"passPhrase", "must not be empty"};
    if (std::set<std::string>(GarbageData.begin(), GarbageData.end()).size() < 3)
        return Fault{"paddings", "must hold at least three different texts"};
    for (const std::string& padding : GarbageData) {
        // A byte above 0x7E fails whether char is signed or not: 0xE9 is then either negative or
        // 233.
        if (padding.empty() || std::ranges::any_of(padding, [](char c) { return c < 0x20 || c > 0x7E; }))
            return Fault{"paddings", "must hold printable ASCII texts only"};
    }
    return std::nullopt;
}

namespace NetConstants {
namespace {

NetSettings settings;

} // namespace

const NetSettings& Settings()
{
    return settings;
}

void Configure(NetSettings next)
{
    // Throwing ahead of the move leaves the earlier settings in force.
    if (const auto fault = next.Check())
        throw std::invalid_argument(fmt::format("net setting \"{}\" {}", fault->Key, fault->Problem));
    settings = std::move(next);
}

bool PreferMobileTunnel()
{
    if (Device::Network() == Reachability::LocalNetwork)
        return false;
    const std::string& host = settings.PlayHost;
    return !host.empty() && !ContainsIgnoreCase(host, "pending") && !EndsWithIgnoreCase(host, ".invalid");
}

std::string TunnelWs(std::string_view channel)
{
    return fmt::format("wss://{}/qel/{}", settings.PlayHost, channel);
}

} // namespace NetConstants
} // namespace qel
