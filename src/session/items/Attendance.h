#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string_view>

namespace qel {

class SessionContext;
struct AttendanceFbMsg;
struct AttendListMsg;
struct AttendRewardMsg;
struct DuzoCandidate;
struct DuzoVoteFbMsg;
struct DuzoVoteInfoMsg;

/// Two small account features of the menu: the daily attendance calendar with its check-in (kept by the agent
/// server) and the election of the school's duzo (kept by the field server).
class Attendance {
public:
    static constexpr size_t MaxDays = 31;
    static constexpr size_t MaxCandidates = 10;
    static constexpr std::array<std::string_view, 7> DuzoVoteText{
        "Your DUZO vote was recorded.",         "Voting is not open.",
        "Only level 70 and above can vote.",    "You can only vote in your own school.",
        "You already voted this season.",       "That character is not in the top 10 PK of your school.",
        "Your DUZO vote could not be recorded."};

    explicit Attendance(SessionContext& session);

    void RequestAttendance() const;
    void CheckIn();
    void RequestDuzoVote() const;
    void VoteDuzo(const DuzoCandidate* candidate) const;

    /// The device's clock, unix seconds; tests set their own.
    std::function<std::time_t()> Now = [] { return std::time(nullptr); };
    /// The start of the local day that holds the time, unix seconds.
    static std::time_t LocalMidnight(std::time_t at);

private:
    void OnAttendList(const AttendListMsg& msg);
    void OnAttendanceFb(const AttendanceFbMsg& msg);
    void OnRewardNotice(const AttendRewardMsg& msg);
    void OnDuzoVoteInfo(const DuzoVoteInfoMsg& msg);
    void OnDuzoVoteFb(const DuzoVoteFbMsg& msg);

    SessionContext& _session;
};

} // namespace qel
