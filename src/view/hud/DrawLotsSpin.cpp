/*
 * Turns a list of winning slots into hand movement that the caller drives one frame at a time.
 * MakePlan cleans the input, Begin or Skip takes the plan, and Update moves the angle and reports
 * through its Step what the caller should react to. Angle, plan and index persist between calls,
 * so a new sequence starts from wherever the hand last rested.
 */
#include "view/hud/DrawLotsSpin.h"

#include "base/Math.h"

#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr float SlotAngle = Pi / 4;
constexpr float Turn = 2 * Pi;

} // namespace

std::vector<DrawLotsSpin::Draw> DrawLotsSpin::MakePlan(std::span<const int> slots, std::span<const std::string> names)
{
    // The plan is as long as `slots`; surplus names are ignored.
    std::vector<Draw> plan;
    plan.reserve(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        // The remainder of a negative number is negative in C++, hence the second step: -1 gives
        // -1, then 7; 10 gives 2, then 10, then 2.
        const int slot = ((slots[i] % Slots) + Slots) % Slots;
        plan.push_back({slot, i < names.size() && !names[i].empty() ? names[i] : std::string("a prize")});
    }
    return plan;
}

// Drops the part turn already made, then adds whole turns and the slot's angle. From slot 7 (7π/4)
// to slot 0 alone, that gives 8π, only 6.25π of travel and under the 7π minimum, so one more turn
// makes it 10π.
float DrawLotsSpin::Target(float angle, int slot, bool several)
{
    const float extra = several ? 2 * Turn : 4 * Turn;
    const float least = several ? Turn : 3.5f * Turn;
    const float within = Clamp(angle - std::floor(angle / Turn) * Turn, 0.f, Turn);
    float target = angle - within + extra + static_cast<float>(slot) * SlotAngle;
    if (target <= angle + least)
        target += Turn;
    return target;
}

int DrawLotsSpin::SlotAt(float angle)
{
    const int s = RoundToInt<int>(angle / SlotAngle);
    return ((s % Slots) + Slots) % Slots;
}

void DrawLotsSpin::Begin(std::vector<Draw> plan)
{
    if (plan.empty())
        return;
    _plan = std::move(plan);
    _index = 0;
    _pause = 0;
    _spinning = true;
    StartLotsSpin();
}

void DrawLotsSpin::Skip(std::vector<Draw> plan)
{
    if (plan.empty())
        return;
    _plan = std::move(plan);
    _index = _plan.size() - 1;
    _pause = 0;
    _spinning = false;
    _win = _plan.back().Slot;
    _won = _plan.size() == 1 ? _plan.back().Name : fmt::format("{}× prizes", _plan.size());
    _angle = static_cast<float>(_win) * SlotAngle;
}

void DrawLotsSpin::StartLotsSpin()
{
    const Draw& draw = _plan[_index];
    _win = draw.Slot;
    _won = draw.Name;
    _elapsed = 0;
    _from = _angle;
    _duration = Several() ? SeveralDuration : OneDuration;
    _to = Target(_angle, _win, Several());
}

DrawLotsSpin::Step DrawLotsSpin::Update(float seconds)
{
    if (!_spinning)
        return Step::Idle;
    if (_pause > 0) {
        _pause -= seconds;
        if (_pause > 0)
            return Step::Idle;
        _pause = 0;
        // Time left over from the pause is not carried into the new spin.
        ++_index;
        StartLotsSpin();
        return Step::Started;
    }
    _elapsed += seconds;
    const float p = _duration > 0 ? Clamp01(_elapsed / _duration) : 1;
    const float rest = 1 - p;
    // Halfway through the time the hand has already covered 1 - 0.5⁴ = 93.75% of the way.
    const float eased = 1 - rest * rest * rest * rest;
    _angle = _from + eased * (_to - _from);
    if (p < 1)
        return Step::Turned;
    // Land within the first turn, so that the next spin starts from there.
    _angle = static_cast<float>(_win) * SlotAngle;
    if (_index + 1 < _plan.size()) {
        _pause = Pause;
        return Step::Landed;
    }
    _spinning = false;
    return Step::Finished;
}

} // namespace qel
