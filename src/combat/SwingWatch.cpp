/*
 * Counts swings at one target since its last answer and judges by that count and the time since
 * the first; a new target starts over.
 */
#include "combat/SwingWatch.h"

#include <algorithm>

namespace qel {

SwingWatch::Verdict SwingWatch::Swing(uint32_t target, bool isMob, float now)
{
    if (_target != target) {
        _target = target;
        _count = 0;
        _firstAt = now;
    } else if (_count == 0) {
        _firstAt = now;
    }
    ++_count;
    // Both limits must be met: ten swings in 4 seconds still keep the monster.
    if (_count >= ClearAfter && now - _firstAt >= ClearSeconds && isMob) {
        Reset();
        return Verdict::Clear;
    }
    return _count == RecheckAfter ? Verdict::ForgetArrival : Verdict::Keep;
}

void SwingWatch::Answered(uint32_t target)
{
    if (_target == target)
        _count = 0;
}

float SwingWatch::NextSwingDelay(std::optional<float> clipSeconds)
{
    return clipSeconds ? std::max(MinSwingSeconds, *clipSeconds) : NoClipSeconds;
}

} // namespace qel
