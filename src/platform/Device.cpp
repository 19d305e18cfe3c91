/*
 * Works out how the machine is connected and keeps a random identifier for it. Network asks the
 * host's probe if one is set, and otherwise reads the kernel's interface folder.
 */
#include "platform/Device.h"

#include "platform/Preferences.h"

#include <fmt/format.h>
#include <fstream>
#include <random>

namespace qel::Device {
namespace {

constexpr std::string_view IdentifierKey = "qel.device.id";

std::function<Reachability()> networkProbe;

bool IsModem(std::string_view name)
{
    return name.starts_with("ww") || name.starts_with("rmnet") || name.starts_with("ccmni");
}

} // namespace

Reachability Network()
{
    return networkProbe ? networkProbe() : NetworkOf("/sys/class/net");
}

void SetNetworkProbe(std::function<Reachability()> probe)
{
    networkProbe = std::move(probe);
}

Reachability NetworkOf(const Path& interfaces)
{
    Reachability best = Reachability::NotReachable;
    std::error_code ignored;
    // A folder that cannot be opened gives an empty loop, and so NotReachable.
    for (const auto& interface : std::filesystem::directory_iterator(interfaces, ignored)) {
        const std::string name = interface.path().filename();
        int carrier = 0;
        // A carrier file that cannot be opened or read leaves 0, which counts as no link.
        std::ifstream(interface.path() / "carrier") >> carrier;
        // The maximum relies on the order of Reachability's values: with wwan0 and eth0 both up,
        // LocalNetwork wins.
        if (name != "lo" && carrier == 1)
            best = std::max(best, IsModem(name) ? Reachability::MobileData : Reachability::LocalNetwork);
    }
    return best;
}

std::string RandomIdentifier()
{
    std::random_device source;
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", source(), source(), source(), source());
}

std::string Identifier()
{
    Preferences& preferences = Preferences::Shared();
    // An empty value counts as missing, so it is replaced too.
    if (preferences.GetString(IdentifierKey).empty()) {
        preferences.SetString(IdentifierKey, RandomIdentifier());
        preferences.Save();
    }
    return preferences.GetString(IdentifierKey);
}

} // namespace qel::Device
