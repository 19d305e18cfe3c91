#pragma once

#include "model/MenuTab.h"
#include "session/MenuPort.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

/// What the Attendance tab shows, every text made: this month's calendar with the check-ins, the streak and
/// whether the player may check in now.
struct AttendanceMenuModel {
    struct Day {
        /// "12", or "12 ✓" once checked in.
        std::string Label;
        bool Done = false;
        bool Today = false;
    };

    /// "March 2026 attendance".
    std::string Title;
    /// The streak, the month's count and the minutes a day asks for; rich text.
    std::string Combo;
    /// The month's days from the 1st, and the weekday (0 Sunday) the 1st falls on.
    std::vector<Day> Days;
    int FirstWeekday = 0;
    /// "Check In", or "Checked in today".
    std::string CheckIn = "Check In";
    bool CanCheckIn = false;
};

/// The Attendance screen, as its presenter hands it the model; Check In leaves as a signal.
class AttendanceMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Attendance;

    virtual void Present(AttendanceMenuModel model) = 0;
};

/// What the DUZO Vote tab shows, every text made: the school's election and its candidates.
struct VoteMenuModel {
    struct Candidate {
        /// The server's number for the candidate, which a vote names.
        uint32_t ChaNum = 0;
        /// "2. name", safe for a rich label.
        std::string Name;
        /// "Lv 40 · PK 1,200 · 3 vote(s)".
        std::string Stats;
        /// The current duzo.
        bool Duzo = false;
    };

    /// Whether the server told the election; without it `Waiting` says why there is nothing.
    bool Known = false;
    std::string Waiting = "The election is shown while you are in the world.";
    /// School, season, the player's standing and the period; rich text.
    std::string Info;
    /// "Current DUZO: name", rich text.
    std::string Duzo;
    std::vector<Candidate> Candidates;
    /// Whether the Vote buttons are live: voting is open, the player may vote and has not.
    bool Votable = false;
};

/// The DUZO Vote screen, as its presenter hands it the model; a vote leaves as a signal.
class VoteMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Vote;

    virtual void Present(VoteMenuModel model) = 0;
};

} // namespace qel
