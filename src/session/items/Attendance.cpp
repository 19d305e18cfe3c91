#include "session/items/Attendance.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Log.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "net/PacketIO.h"
#include "session/SessionContext.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr int64_t DayRecord = 16;
constexpr int64_t DaysFrom = 28;
constexpr int64_t CandidateRecord = 48;
constexpr int64_t CandidatesFrom = 92;
constexpr int64_t NameWidth = 33;

} // namespace

Attendance::Attendance(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(NetConstants::ReqAttendListFb, this, &Attendance::OnAttendList);
    t.On(NetConstants::ReqAttendanceFb, this, &Attendance::OnAttendanceFb);
    t.On(NetConstants::ReqAttendRewardClt, this, &Attendance::OnRewardNotice);
    t.On(NetConstants::GctrlDuzoVoteInfoFb, this, &Attendance::OnDuzoVoteInfo);
    t.On(NetConstants::GctrlDuzoVoteFb, this, &Attendance::OnDuzoVoteFb);
}

void Attendance::SendAgent(int32_t type) const
{
    if (LoginClient* login = _session.Login())
        login->SendAgent(PacketIO::WithHeader(type));
}

void Attendance::RequestAttendance() const
{
    SendAgent(NetConstants::ReqAttendList);
}

std::time_t Attendance::LocalMidnight(std::time_t at)
{
    std::tm local{};
    localtime_r(&at, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

void Attendance::CheckIn()
{
    const PlayerState& state = _session.State;
    if (state.AttendMinutes > 0 && state.AttendLoginTime > 0) {
        const std::time_t now = Now();
        const int64_t start = std::max<int64_t>(LocalMidnight(now), state.AttendLoginTime);
        const int64_t played = (now - start) / 60;
        if (played < state.AttendMinutes) {
            _session.Say(fmt::format("Play {} more minute(s) today to check in.", state.AttendMinutes - played));
            return;
        }
    }
    SendAgent(NetConstants::ReqAttendance);
}

void Attendance::OnAttendList(ByteSpan message)
{
    if (message.size() < static_cast<size_t>(DaysFrom))
        return;
    const ByteReader r(message);
    PlayerState& state = _session.State;
    const int32_t count = r.I32At(8);
    state.AttendCombo = r.I32At(12);
    state.AttendLoginTime = r.I64At(16);
    state.AttendMinutes = r.I32At(24);
    state.AttendDays.clear();
    const auto records = static_cast<int64_t>(std::min<size_t>(std::max(count, 0), MaxDays));
    for (int64_t i = 0; i < records && r.Holds(DaysFrom + i * DayRecord, 8); ++i)
        state.AttendDays.push_back(r.I64At(DaysFrom + i * DayRecord));
    _session.RefreshMenu();
}

void Attendance::OnAttendanceFb(ByteSpan message)
{
    PlayerState& state = _session.State;
    if (message.size() < 12) {
        _session.Say("Check-in failed.");
        _session.RefreshMenu();
        return;
    }
    const ByteReader r(message);
    switch (r.I32At(8)) {
    case 0:
        if (message.size() > 23) {
            state.AttendDays.push_back(r.I64At(12));
            state.AttendCombo = r.I32At(20);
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
    _session.RefreshMenu();
}

void Attendance::OnRewardNotice(ByteSpan message)
{
    if (message.size() <= 11)
        return;
    const uint32_t id = ByteReader(message).U32At(8);
    const ItemInfo* info = GameData::FindItem(id & 0xFFFF, id >> 16);
    _session.Say("Attendance reward: " + (info ? info->Name() : std::string("an item")) + ".");
}

void Attendance::RequestDuzoVote() const
{
    _session.SendField(NetConstants::GctrlDuzoVoteInfoReq);
}

void Attendance::VoteDuzo(const DuzoCandidate* candidate) const
{
    if (!candidate)
        return;
    ByteWriter body;
    body.U32(candidate->ChaNum);
    _session.SendField(NetConstants::GctrlDuzoVoteReq, body.Data());
}

void Attendance::OnDuzoVoteInfo(ByteSpan message)
{
    if (message.size() < static_cast<size_t>(CandidatesFrom))
        return;
    const ByteReader r(message);
    auto info = std::make_shared<DuzoVoteInfo>();
    info->School = r.U16At(8);
    info->SeasonId = r.I32At(12);
    info->Open = r.I32At(16) != 0;
    info->HasVoted = r.I32At(20) != 0;
    info->CanVote = r.I32At(24) != 0;
    info->DuzoChaNum = r.U32At(28);
    info->DuzoName = r.CStrAt(32, NameWidth);
    info->Start = r.I64At(72);
    info->End = r.I64At(80);
    const int32_t count = r.I32At(88);
    const auto records = static_cast<int64_t>(std::min<size_t>(std::max(count, 0), MaxCandidates));
    for (int64_t i = 0; i < records && r.Holds(CandidatesFrom + i * CandidateRecord, CandidateRecord - 1); ++i) {
        const int64_t at = CandidatesFrom + i * CandidateRecord;
        info->Candidates.push_back({.ChaNum = r.U32At(at),
                                    .PkScore = r.U32At(at + 4),
                                    .Votes = r.U32At(at + 8),
                                    .Level = r.U16At(at + 12),
                                    .Name = r.CStrAt(at + 14, NameWidth)});
    }
    Log::Info("[LIVE] DUZO vote: school {} season {} open={} voted={} can={} candidates={} len={}", info->School,
              info->SeasonId, info->Open, info->HasVoted, info->CanVote, info->Candidates.size(), message.size());
    _session.State.DuzoVote = std::move(info);
    _session.RefreshMenu();
}

void Attendance::OnDuzoVoteFb(ByteSpan message)
{
    const int32_t code = message.size() < 10 ? 6 : ByteReader(message).U16At(8);
    _session.Say(DuzoVoteText[code >= 0 && code < 7 ? static_cast<size_t>(code) : 6]);
    if (code == 0)
        RequestDuzoVote();
}

} // namespace qel
