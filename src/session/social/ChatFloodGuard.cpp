/*
 * Judges each line against two running counts, _same for repeats and _fast for pace; either one
 * can end in Trip, which starts the halt and clears everything else.
 */
#include "session/social/ChatFloodGuard.h"

namespace qel {

ChatFloodGuard::Verdict ChatFloodGuard::Judge(std::string_view text, float now)
{
    if (now < _until)
        return Verdict::Halted;
    if (_last && *_last == text) {
        ++_same;
        if (_at < 0) {
            _at = now;
        } else if (now - _at <= PaceSeconds) {
            if (++_fast > MaxFast)
                return Trip(now);
            _at = now;
        } else {
            _fast = 0;
            _at = -1;
        }
        return _same >= MaxSame ? Trip(now) : Verdict::Pass;
    }
    _same = 0;
    _last = std::string(text);
    if (_at < 0) {
        _at = now;
        return Verdict::Pass;
    }
    if (now - _at > PaceSeconds) {
        // The line after a pause does not open a new window; the one after it does.
        _fast = 0;
        _at = -1;
        return Verdict::Pass;
    }
    // The first line opens the window and lines two to eight raise _fast to 7, which is past
    // MaxFast, so the eighth trips.
    if (++_fast > MaxFast)
        return Trip(now);
    _at = now;
    return Verdict::Pass;
}

ChatFloodGuard::Verdict ChatFloodGuard::Trip(float now)
{
    _until = now + HaltSeconds;
    _last.reset();
    _same = 0;
    _fast = 0;
    _at = -1;
    return Verdict::Trip;
}

} // namespace qel
