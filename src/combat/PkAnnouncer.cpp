/*
 * Turns PK events into banner, toast and line texts. Titles come from PkLogic, and where there is
 * none the wording falls back to the bare count. Names are escaped before they are joined to other
 * text, while the titles are constants and go in as they are.
 */
#include "combat/PkAnnouncer.h"

#include "base/RichText.h"
#include "combat/PkLogic.h"

#include <fmt/format.h>

namespace qel {
namespace {

/// The announcer's "none" title counts as no title.
std::optional<std::string_view> RealStreakTitle(uint32_t counter)
{
    const auto title = PkLogic::StreakTitle(counter);
    return title && *title != "none" ? title : std::nullopt;
}

} // namespace

PkAnnouncer::Announcement PkAnnouncer::Combo(int32_t kind, uint32_t count)
{
    Announcement out;
    const auto title = PkLogic::ComboTitle(kind);
    if (!title) {
        // An unknown kind with a count of 0 or 1 leaves all three parts empty, so there is nothing
        // to show.
        if (count > 1)
            out.Banner = fmt::format("{} PK combo!", count);
        return out;
    }
    out.Banner = std::string(*title);
    // Kind 1 with count 2 gives the title "DOUBLE KILL" and the body "2 combo".
    out.Toast = Toast{std::string(*title), count > 1 ? fmt::format("{} combo", count) : "PK combo", true};
    return out;
}

PkAnnouncer::Announcement PkAnnouncer::Streak(std::string_view name, uint32_t counter)
{
    Announcement out;
    const std::string who = RichText::Escape(name);
    const auto title = RealStreakTitle(counter);
    if (!title) {
        // Without a title only the system line is set, with no banner or toast.
        out.Line = fmt::format("{} is on a {} PK streak!", who, counter);
        return out;
    }
    out.Banner = who + " — " + std::string(*title) + "!";
    out.Toast = Toast{std::string(*title), who + " is on a streak!", true};
    return out;
}

PkAnnouncer::Announcement PkAnnouncer::StreakEnded(std::string_view victim, std::string_view killer, uint32_t counter)
{
    const std::string theVictim = RichText::Escape(victim), theKiller = RichText::Escape(killer);
    const auto title = RealStreakTitle(counter);
    // A counter of 5 reads "ended X's KILLING SPREE!"; a counter of 0 has no title and reads "0 PK
    // streak".
    const std::string body = title ? theKiller + " ended " + theVictim + "'s " + std::string(*title) + "!"
                                   : fmt::format("{} ended {}'s {} PK streak!", theKiller, theVictim, counter);
    return {.Banner = body, .Toast = Toast{"Streak ended!", body, false}};
}

std::string PkAnnouncer::KillLine(std::string_view victim, uint32_t kills)
{
    // Emptiness is tested on the raw name, before escaping.
    return victim.empty() ? fmt::format("PK kills: {}", kills)
                          : fmt::format("PK kill vs {} (total {}).", RichText::Escape(victim), kills);
}

std::string PkAnnouncer::DeathLine(std::string_view killer, uint32_t deaths)
{
    return killer.empty() ? fmt::format("PK deaths: {}", deaths)
                          : fmt::format("Killed by {} (deaths {}).", RichText::Escape(killer), deaths);
}

} // namespace qel
