/*
 * Checks a stored random identifier, a network verdict worked out from a folder of interfaces, and
 * jobs whose result or exception comes back through Await. The network cases use a temporary
 * folder with one subfolder per interface, so the machine's real network plays no part.
 */
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "platform/Workers.h"

#include "testbed/support/Await.h"
#include "testbed/support/TempFolder.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

TEST(Device, TheIdentifierIsRandomAndMadeOnce)
{
    const testbed::FreshDevice device;
    const std::string first = Device::Identifier();
    EXPECT_THAT(first, testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(Device::Identifier(), first);
    EXPECT_EQ(Preferences(Folders::Persistent() / "preferences.json").GetString("qel.device.id"), first);

    const testbed::FreshDevice another;
    EXPECT_NE(Device::Identifier(), first);
}

TEST(Device, ReachabilityFollowsTheInterfacesThatHaveACarrier)
{
    const testbed::TempFolder interfaces;
    EXPECT_EQ(Device::NetworkOf(interfaces.Path()), Reachability::NotReachable);
    // Loopback has a carrier but does not count, and eth0 counts but has none, so the answer stays
    // NotReachable.
    interfaces.Write("lo/carrier", "1\n");
    interfaces.Write("eth0/carrier", "0\n");
    EXPECT_EQ(Device::NetworkOf(interfaces.Path()), Reachability::NotReachable);
    interfaces.Write("rmnet0/carrier", "1\n");
    EXPECT_EQ(Device::NetworkOf(interfaces.Path()), Reachability::MobileData);
    // With rmnet0 and wlan0 both up, the local network wins over mobile data.
    interfaces.Write("wlan0/carrier", "1\n");
    EXPECT_EQ(Device::NetworkOf(interfaces.Path()), Reachability::LocalNetwork);
    EXPECT_EQ(Device::NetworkOf(interfaces / "absent"), Reachability::NotReachable);
}

TEST(Workers, RunGivesTheJobsResultOrItsException)
{
    EXPECT_EQ(testbed::Await(Workers::Run([] { return 6 * 7; })), 42);
    EXPECT_THROW(testbed::Await(Workers::Run([]() -> int { throw std::runtime_error("job failed"); })),
                 std::runtime_error);
    // The job writes through a reference to this local, so Await must not return before the job
    // has run.
    int sideEffect = 0;
    testbed::Await(Workers::Run([&sideEffect] { sideEffect = 1; }));
    EXPECT_EQ(sideEffect, 1);
}

} // namespace
} // namespace qel
