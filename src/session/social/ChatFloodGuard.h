#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qel {

/// Keeps a player from flooding the public channels. A run of lines each sent within PaceSeconds of the one
/// before trips the halt on the eighth, and the ninth identical line in a row trips it at any pace; a halt
/// refuses every guarded line for HaltSeconds. Times are unscaled seconds.
class ChatFloodGuard {
public:
    static constexpr float PaceSeconds = 2.0f;
    static constexpr float HaltSeconds = 30;
    /// More fast lines than this trip the halt.
    static constexpr int MaxFast = 6;
    /// This many repeats of the last line trip the halt.
    static constexpr int MaxSame = 8;

    enum class Verdict {
        Pass,
        /// The line trips the halt: refused, and the player is told.
        Trip,
        /// A halt is running: refused without a word.
        Halted,
    };

    /// Judges one guarded line sent at `now`.
    Verdict Judge(std::string_view text, float now);

private:
    Verdict Trip(float now);

    std::optional<std::string> _last;
    int _same = 0;
    int _fast = 0;
    /// When the pace window began; negative while none is open.
    float _at = -1;
    float _until = 0;
};

} // namespace qel
