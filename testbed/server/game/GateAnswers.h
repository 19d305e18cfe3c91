#pragma once

#include "base/Math.h"
#include "testbed/server/game/StandInServer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qel::testbed {

/// One way out of a map: leaving map `FromMid` by exit `Exit` of gate `Gate` puts the character on map (`Mid`,
/// `Sid`) at `Arrive`.
struct GateRoute {
    uint16_t FromMid = 0;
    uint32_t Gate = 0;
    uint32_t Exit = 0;
    uint16_t Mid = 0;
    uint16_t Sid = 0;
    Vec3 Arrive{};
};

/// Makes `field` answer gate-out requests as the real field server does: a known route moves the character
/// (result 0 with the new map and position), and it is on that map from then on; an unknown gate is refused with
/// result 1. The character starts on map `startMid`. `arrived`, when given, runs after each move with the new map
/// and the point of arrival, as the server then shows what stands on the new map. Returns the map the character is
/// on, for a join to put back.
std::shared_ptr<std::atomic<uint16_t>> AnswerGates(StandInServer& field, uint16_t startMid,
                                                   std::vector<GateRoute> routes,
                                                   std::function<void(Peer&, uint16_t mid, Vec3 at)> arrived = {});

/// Through the practice campus's north gate to the field, and back through the field's south gate.
std::vector<GateRoute> PracticeGateRoutes();

} // namespace qel::testbed
