#pragma once

#include "testbed/server/game/StandInServer.h"

#include <mutex>

namespace qel::testbed {

/// The practice world's hover-board on the stand-in field server: it hands out the worn vehicle's data with
/// its fuel, and lets the player get on and off, answering each request with the state asked for.
///
/// Its message layouts are written here on their own, from the protocol, so that a slip on either side fails.
class RideDesk {
public:
    static constexpr int32_t Fuel = 80;

    /// Installs its handlers on `field`, which must outlive it.
    explicit RideDesk(StandInServer& field);

    bool Riding() const;

private:
    StandInServer& _field;
    mutable std::mutex _mutex;
    bool _riding = false;
    /// Last, so that the answers are taken back before what they use goes.
    Answering _answers;
};

} // namespace qel::testbed
