#include "session/core/MovementSync.h"

#include "base/Time.h"
#include "gamedata/GameData.h"
#include "session/SessionContext.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

float FlatDistance(Vec3 a, Vec3 b)
{
    return std::hypot(b.x - a.x, b.z - a.z);
}

} // namespace

MovementSync::MovementSync(SessionContext& session) : _session(session) {}

float MovementSync::WalkSpeed()
{
    return GameData::Rules().WalkVelo;
}

float MovementSync::RunSpeed()
{
    return GameData::Rules().RunVelo;
}

void MovementSync::SendGotoTracked(Vec3 from, Vec3 to)
{
    FieldClient* field = _session.Field();
    if (!field)
        return;
    const uint32_t state = RunFlag();
    field->SendGoto(from, to, state);
    if (!_srvKnown) {
        _srvPos = from;
        _srvKnown = true;
    }
    _srvGoal = to;
    _srvSpeed = state == 1 ? RunSpeed() : WalkSpeed();
}

void MovementSync::ResetServerPos(std::optional<Vec3> avatar)
{
    _srvKnown = avatar.has_value();
    if (avatar)
        _srvPos = _srvGoal = *avatar;
}

void MovementSync::UpdateServerPos()
{
    if (!_srvKnown)
        return;
    const float step = Time::Delta() * std::max(0.f, _srvSpeed * MoveScale);
    const float distance = FlatDistance(_srvPos, _srvGoal);
    if (distance <= step) {
        _srvPos = _srvGoal;
        return;
    }
    _srvPos.x += (_srvGoal.x - _srvPos.x) / distance * step;
    _srvPos.z += (_srvGoal.z - _srvPos.z) / distance * step;
}

float MovementSync::ServerDistTo(Vec3 point, std::optional<Vec3> avatar) const
{
    if (_srvKnown)
        return FlatDistance(point, _srvPos);
    return avatar ? FlatDistance(point, *avatar) : 0;
}

} // namespace qel
