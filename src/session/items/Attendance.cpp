/*
 * Turns menu actions into requests, and the servers' answers into player state, a line for the
 * player and a redraw. The calendar answer stores the minutes and login time that CheckIn tests
 * later; while either is zero, the local test is skipped and the server alone decides. The
 * election is replaced whole by each answer, and a recorded vote asks for it again.
 */
#include "session/items/Attendance.h"

#include "base/Bounded.h"
#include "base/Log.h"
#include "gamedata/GameData.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/items/AttendanceMessages.h"

#include <algorithm>
#include <fmt/format.h>
#include <memory>

namespace qel {
Attendance::Attendance(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(this, &Attendance::OnAttendList);
    t.On(this, &Attendance::OnAttendanceFb);
    t.On(this, &Attendance::OnRewardNotice);
    t.On(this, &Attendance::OnDuzoVoteInfo);
    t.On(this, &Attendance::OnDuzoVoteFb);
}

void Attendance::RequestAttendance() const
{
    _session.Send(AttendListReqMsg{});
}

std::time_t Attendance::LocalMidnight(std::time_t at)
{
    std::tm local{};
    localtime_r(&at, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    // -1 lets mktime work out whether daylight saving holds at midnight. On a changeover day that
    // can differ from the hour passed in, and keeping the old flag could put the result an hour
    // off.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

void Attendance::CheckIn()
{
    const PlayerState& state = _session.State;
    if (state.AttendMinutes > 0 && state.AttendLoginTime > 0) {
        const std::time_t now = Now();
        // Only time since midnight counts. With a login at 22:00 yesterday, 00:20 now and 30
        // minutes needed, played is 20 and the line asks for 10 more.
        const int64_t start = std::max<int64_t>(LocalMidnight(now), state.AttendLoginTime);
        const int64_t played = (now - start) / 60;
        if (played < state.AttendMinutes) {
            _session.Say(fmt::format("Play {} more minute(s) today to check in.", state.AttendMinutes - played));
            return;
        }
    }
    _session.Send(AttendanceReqMsg{});
}

void Attendance::OnAttendList(const AttendListMsg& msg)
{
    PlayerState& state = _session.State;
    state.AttendCombo = msg.Combo;
    state.AttendLoginTime = msg.LoginTime;
    state.AttendMinutes = msg.Minutes;
    state.AttendDays = msg.Days;
    _session.Mark(View::MenuAttendance);
}

void Attendance::OnAttendanceFb(const AttendanceFbMsg& msg)
{
    PlayerState& state = _session.State;
    // -1 stands for a message too short to hold a code and ends in the default branch, as any
    // unlisted code does.
    switch (msg.HasCode ? msg.Code : -1) {
    case 0:
        if (msg.HasDay) {
            // The calendar shows a month: a day listed already counts once, and no month holds more.
            if (std::ranges::find(state.AttendDays, msg.Day) == state.AttendDays.end())
                AppendBounded(state.AttendDays, MaxDays, msg.Day);
            state.AttendCombo = msg.Combo;
        }
        _session.Say(fmt::format("Checked in! {} day streak.", state.AttendCombo));
        break;
    case 2:
        _session.Say("You've already checked in today.");
        break;
    case 3:
        _session.Say(fmt::format("Play {} minutes today before checking in.", state.AttendMinutes));
        break;
    default:
        _session.Say("Check-in failed.");
        break;
    }
    _session.Mark(View::MenuAttendance);
}

void Attendance::OnRewardNotice(const AttendRewardMsg& msg)
{
    // The id packs two 16-bit halves, the low one passed first: 0x00020005 is looked up as (5, 2).
    const ItemInfo* info = GameData::FindItem(msg.ItemId & 0xFFFF, msg.ItemId >> 16);
    _session.Say("Attendance reward: " + (info ? info->Name() : std::string("an item")) + ".");
}

void Attendance::RequestDuzoVote() const
{
    _session.Send(DuzoVoteInfoReqMsg{});
}

void Attendance::VoteDuzo(const DuzoCandidate* candidate) const
{
    if (!candidate)
        return;
    _session.Send(DuzoVoteReqMsg{.ChaNum = candidate->ChaNum});
}

void Attendance::OnDuzoVoteInfo(const DuzoVoteInfoMsg& msg)
{
    auto info = std::make_shared<DuzoVoteInfo>(msg.Info);
    _session.Notes.Write(
        DuzoVoteInfoMsg::Type, "[LIVE] DUZO vote: school {} season {} open={} voted={} can={} candidates={} len={}",
        info->School, info->SeasonId, info->Open, info->HasVoted, info->CanVote, info->Candidates.size(), msg.Length);
    // The move leaves info empty, so the log line that reads it has to come first.
    _session.State.DuzoVote = std::move(info);
    _session.Mark(View::MenuVote);
}

void Attendance::OnDuzoVoteFb(const DuzoVoteFbMsg& msg)
{
    const int32_t code = msg.Code;
    // Codes 0 to 6 pick their own text; any other, such as 9, gets the last one.
    _session.Say(DuzoVoteText[code >= 0 && code < 7 ? static_cast<size_t>(code) : 6]);
    if (code == 0)
        RequestDuzoVote();
}

} // namespace qel
