/*
 * Answers gate-out requests on the field server from a route table and keeps track of the current
 * map. AnswerGates returns that map as a shared atomic, which its handler reads on each request
 * and writes on each move, so a value set by the caller counts from the next request.
 * PracticeGateRoutes supplies a table that links two maps both ways.
 */
#include "testbed/server/game/GateAnswers.h"

#include "base/ByteWriter.h"
#include "testbed/pack/maps/PracticeLevels.h"
#include "testbed/pack/maps/PracticeMaps.h"

#include <algorithm>
#include <memory>

namespace qel::testbed {
namespace {

constexpr int32_t GateOutRequest = 3139;
constexpr int32_t GateOutAnswer = 3141;

} // namespace

std::shared_ptr<std::atomic<uint16_t>> AnswerGates(StandInServer& field, uint16_t startMid,
                                                   std::vector<GateRoute> routes,
                                                   std::function<void(Peer&, uint16_t mid, Vec3 at)> arrived)
{
    auto on = std::make_shared<std::atomic<uint16_t>>(startMid);
    field.On(GateOutRequest,
             [on, routes = std::move(routes), arrived = std::move(arrived)](Peer& peer, const wire::Request& ask) {
                 const uint32_t gate = ask.U32(0);
                 const uint32_t exit = ask.U32(4);
                 // The current map is part of the match, so a gate works only from its own map; of
                 // duplicate routes the first wins.
                 const auto route = std::ranges::find_if(
                     routes, [&](const GateRoute& r) { return r.FromMid == *on && r.Gate == gate && r.Exit == exit; });
                 if (route == routes.end()) {
                     peer.Send(wire::Message(GateOutAnswer, [](ByteWriter& w) { w.I32(1); }));
                     return;
                 }
                 *on = route->Mid;
                 peer.Send(wire::Message(GateOutAnswer, [&](ByteWriter& w) {
                     w.I32(0).U16(route->Mid).U16(route->Sid).V3(route->Arrive);
                 }));
                 if (arrived)
                     arrived(peer, route->Mid, route->Arrive);
             });
    return on;
}

std::vector<GateRoute> PracticeGateRoutes()
{
    namespace L = PracticeLevels;
    constexpr auto Campus = static_cast<uint16_t>(PracticeMaps::CampusMapId);
    constexpr auto Field = static_cast<uint16_t>(PracticeMaps::FieldMapId);
    // Exit and Sid keep their default 0, so these gates match only requests for exit 0.
    return {{.FromMid = Campus, .Gate = L::CampusNorth, .Mid = Field, .Arrive = L::FieldArrival},
            {.FromMid = Field, .Gate = L::FieldSouth, .Mid = Campus, .Arrive = L::CampusArrival}};
}

} // namespace qel::testbed
