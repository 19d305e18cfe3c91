#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

/// The words of PK kills, deaths, combos and streaks. Player names arrive from the server and are escaped
/// before they join the rich text of a banner or line.
class PkAnnouncer {
public:
    /// How long the announcer's toasts stay, seconds.
    static constexpr float ToastSeconds = 3.5f;

    struct Toast {
        std::string Title;
        std::string Body;
        bool Confetti = false;
    };
    /// What to show: a yellow banner, a toast, or a system line; any may be missing.
    struct Announcement {
        std::optional<std::string> Banner;
        std::optional<Toast> Toast;
        std::optional<std::string> Line;
    };

    static Announcement Combo(int32_t kind, uint32_t count);
    static Announcement Streak(std::string_view name, uint32_t counter);
    static Announcement StreakEnded(std::string_view victim, std::string_view killer, uint32_t counter);
    /// The kill and death lines; an empty name gives the plain total.
    static std::string KillLine(std::string_view victim, uint32_t kills);
    static std::string DeathLine(std::string_view killer, uint32_t deaths);
};

} // namespace qel
