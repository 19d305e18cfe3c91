#pragma once

#include <cstdint>
#include <optional>

namespace qel {

/// Counts swings that the server leaves unanswered, to notice a monster that is no longer there: after a few
/// the approach re-checks its reach, and after many over some seconds the monster is cleared locally.
class SwingWatch {
public:
    static constexpr int RecheckAfter = 5;
    static constexpr int ClearAfter = 10;
    static constexpr float ClearSeconds = 5;
    /// However short the clip, swings come no faster than this.
    static constexpr float MinSwingSeconds = 0.15f;
    /// The pause after a swing with no clip to play.
    static constexpr float NoClipSeconds = 1;

    enum class Verdict { Keep, ForgetArrival, Clear };

    /// Counts one swing at the target (its registry id) at game time `now`. `isMob`: only monsters are cleared.
    Verdict Swing(uint32_t target, bool isMob, float now);
    /// The server answered a swing at that target.
    void Answered(uint32_t target);
    void Reset() { *this = {}; }
    int Unanswered() const { return _count; }

    /// The pause until the next swing: the running clip's length, floored, or NoClipSeconds without a clip.
    static float NextSwingDelay(std::optional<float> clipSeconds);

private:
    std::optional<uint32_t> _target;
    int _count = 0;
    float _firstAt = 0;
};

} // namespace qel
