#pragma once

#include "base/Task.h"

#include <string>
#include <string_view>

namespace qel {

class FrontEnd;

/// On a normal start, after the version gate: brings the installed data pack up to date, with the progress on
/// the loading screen, two retries of its own and then the player's RETRY; points the data lookup at the pack;
/// probes the login server and, in development builds, runs a pending auto-login.
class PackCheck {
public:
    static constexpr int AutoRetries = 2;
    /// Seconds of real time between automatic retries.
    static constexpr float RetryDelay = 5;

    explicit PackCheck(FrontEnd& frontEnd) : _frontEnd(frontEnd) {}

    Task<> EnsureGameData();

    /// "42%", or "text  -  42%": the loading screen's line for a download report.
    static std::string ProgressLine(float fraction, std::string_view text);

private:
    /// Forgets every index and table read before the pack was there or while it was older.
    static void ForgetData();

    FrontEnd& _frontEnd;
};

} // namespace qel
