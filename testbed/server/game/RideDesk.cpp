#include "testbed/server/game/RideDesk.h"

#include "base/ByteWriter.h"

namespace qel::testbed {
namespace {

// The vehicle family as the field server numbers it.
constexpr int32_t Active = 4429, ActiveFb = 4430, GetData = 4432, GetDataFb = 4433;
constexpr int32_t Done = 1;

} // namespace

RideDesk::RideDesk(StandInServer& field) : _field(field)
{
    _answers.On(_field, GetData, [](Peer& peer, const wire::Request&) {
        // Type, then the fuel at 24, then the result; too short for a booster or colours.
        peer.Send(wire::Message(GetDataFb, [](ByteWriter& w) { w.I32(0).Zeros(12).I32(Fuel).I32(0); }));
    });
    _answers.On(_field, Active, [this](Peer& peer, const wire::Request& request) {
        const bool on = !request.Body.empty() && request.Body[0] != 0;
        {
            std::scoped_lock lock(_mutex);
            _riding = on;
        }
        peer.Send(wire::Message(ActiveFb, [on](ByteWriter& w) { w.I32(Done).U8(on ? 1 : 0); }));
    });
}

bool RideDesk::Riding() const
{
    std::scoped_lock lock(_mutex);
    return _riding;
}

} // namespace qel::testbed
