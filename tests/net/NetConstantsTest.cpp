#include "net/NetConstants.h"
#include "platform/Device.h"
#include "tests/net/NetTestSettings.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing_net::PracticeSettings;

TEST(NetConstants, RefusesSettingsThatCannotWork)
{
    struct Case {
        std::function<void(NetSettings&)> Spoil;
        std::string Key;
    };
    const std::vector<Case> cases = {
        {[](NetSettings& s) { s.DefaultTeaKey.clear(); }, "passPhrase"},
        {[](NetSettings& s) {
             s.GarbageData = {"ab", "cd", "ab", "cd", "ab"};
         },
         "paddings"},
        {[](NetSettings& s) {
             s.GarbageData = {"ab", "cd"};
         },
         "paddings"},
        {[](NetSettings& s) {
             s.GarbageData = {"ab", "cd", "\xC3\xA9t\xC3\xA9"};
         },
         "paddings"},
    };
    for (const Case& c : cases) {
        NetSettings settings = PracticeSettings();
        c.Spoil(settings);
        ASSERT_TRUE(settings.Check());
        EXPECT_EQ(settings.Check()->Key, c.Key);
        EXPECT_THROW(NetConstants::Configure(settings), std::invalid_argument);
    }
    EXPECT_FALSE(PracticeSettings().Check());
}

TEST(NetConstants, PrefersTheTunnelOnlyOffTheLocalNetworkWithARealHost)
{
    Reachability network = Reachability::MobileData;
    Device::SetNetworkProbe([&] { return network; });
    struct Case {
        std::string Host;
        Reachability Network;
        bool Prefers;
    };
    for (const Case& c : std::vector<Case>{{"play.example.org", Reachability::MobileData, true},
                                           {"play.example.org", Reachability::NotReachable, true},
                                           {"play.example.org", Reachability::LocalNetwork, false},
                                           {"tunnel.practice.INVALID", Reachability::MobileData, false},
                                           {"Pending-Setup.example.org", Reachability::MobileData, false},
                                           {"", Reachability::MobileData, false}}) {
        NetSettings settings = PracticeSettings();
        settings.PlayHost = c.Host;
        NetConstants::Configure(settings);
        network = c.Network;
        EXPECT_EQ(NetConstants::PreferMobileTunnel(), c.Prefers) << c.Host;
    }
    Device::SetNetworkProbe({});

    NetSettings settings = PracticeSettings();
    settings.PlayHost = "h.example:8443";
    NetConstants::Configure(settings);
    EXPECT_EQ(NetConstants::TunnelWs("agent"), "wss://h.example:8443/qel/agent");
}

TEST(NetConstants, NamesTheWireValues)
{
    EXPECT_EQ(NetConstants::GctrlAttack, 3153);
    EXPECT_EQ(NetConstants::Chat, 3109);
    EXPECT_EQ(NetConstants::GctrlGoto, 3151);
    EXPECT_EQ(NetConstants::GctrlDrawLotsSpinFb, 6352);
    EXPECT_EQ(NetConstants::JoinFieldIdentity, 2476);
}

} // namespace
} // namespace qel
