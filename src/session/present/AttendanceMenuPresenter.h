#pragma once

#include "session/View.h"
#include "session/present/AttendanceMenuView.h"
#include "session/present/MenuPresenter.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace qel {

class SessionContext;

/// The Attendance tab's model: the month of the attendance clock's today, with the check-ins that fall in it.
class AttendanceMenuPresenter : public MenuPresenter {
public:
    explicit AttendanceMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Attendance; }
    View Marked() const override { return View::MenuAttendance; }
    void Present(MenuPort& menu) override;

    /// Day numbers of the check-ins that fall in the local month of `now`, ascending; times that are no date
    /// are left out.
    static std::vector<int> DaysInMonth(const std::vector<int64_t>& checkIns, std::time_t now);

private:
    SessionContext& _session;
};

/// The DUZO Vote tab's model: the election as the server last told it.
class VoteMenuPresenter : public MenuPresenter {
public:
    explicit VoteMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Vote; }
    View Marked() const override { return View::MenuVote; }
    void Present(MenuPort& menu) override;

    /// "2026-03-01 - 2026-03-31" in local dates; "" when neither time is set.
    static std::string Period(int64_t start, int64_t end);

private:
    SessionContext& _session;
};

} // namespace qel
