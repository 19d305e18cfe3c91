#pragma once

#include "net/NetConstants.h"

namespace qel::testing_net {

/// Settings of the practice world that the stand-in servers share; the tunnel host is filled in by tests that
/// run one.
inline NetSettings PracticeSettings()
{
    return {
        .DefaultLoginHost = "127.0.0.1",
        .PlayHost = "tunnel.practice.invalid",
        .DefaultTeaKey = "Amber Kettle Silent Oaks",
        .VersionKey = 0x1F2E3D4C,
        .GarbageData = {"qz7Lm2x", "Pw4nTe", "hR8vKc", "Yb3sJd", "mN5tGq2Xa"},
    };
}

/// Puts the practice settings in force for one test.
struct PracticeNet {
    explicit PracticeNet(NetSettings settings = PracticeSettings()) { NetConstants::Configure(std::move(settings)); }
};

} // namespace qel::testing_net
