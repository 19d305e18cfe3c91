#include "testbed/server/game/ServicesDesk.h"

#include "base/ByteWriter.h"

#include <chrono>

namespace qel::testbed {
namespace {

enum Type : int32_t {
    FriendList = 3059,
    FriendInfo = 3066,
    AttendList = 4513,
    AttendListFb = 4514,
    Attendance = 4515,
    AttendanceFb = 4516,
    Points = 5776,
    PointsFb = 5777,
    VoteInfo = 6339,
    VoteInfoFb = 6340,
    Vote = 6341,
    VoteFb = 6342,
    BossDetail = 5742,
    BossDetailFb = 5743,
};
constexpr int64_t Day = 24 * 3600;
constexpr uint16_t VoteRecorded = 0, AlreadyVoted = 4;

int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

ServicesDesk::ServicesDesk(StandInServer& agent, StandInServer& field, std::vector<Friend> friends,
                           std::vector<Candidate> candidates, std::vector<int64_t> days)
    : _friends(std::move(friends)), _candidates(std::move(candidates)), _days(std::move(days))
{
    agent.On(FriendList, [this](Peer& peer, const wire::Request&) {
        const std::lock_guard lock(_mutex);
        for (const Friend& f : _friends) {
            peer.Send(wire::Message(FriendInfo, [&](ByteWriter& w) {
                w.Zeros(4).I32(f.Blocked ? -1 : 1).CStr(f.Name, 34).At(64).U8(f.Online ? 1 : 0).U8(0);
            }));
        }
    });
    agent.On(AttendList, [this](Peer& peer, const wire::Request&) {
        const std::lock_guard lock(_mutex);
        peer.Send(Calendar());
    });
    agent.On(Attendance, [this](Peer& peer, const wire::Request&) {
        const std::lock_guard lock(_mutex);
        const int64_t today = Now() / Day * Day;
        const bool already = !_days.empty() && _days.back() / Day * Day == today;
        if (already) {
            peer.Send(wire::Message(AttendanceFb, [](ByteWriter& w) { w.I32(2); }));
            return;
        }
        _days.push_back(today);
        peer.Send(wire::Message(AttendanceFb,
                                [&](ByteWriter& w) { w.I32(0).I64(today).I32(static_cast<int32_t>(_days.size())); }));
    });
    field.On(Points, [this](Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(PointsFb, [&](ByteWriter& w) { w.U32(PremiumPoints).U32(VotePoints); }));
    });
    field.On(BossDetail, [this](Peer& peer, const wire::Request& request) {
        if (request.U32(4) != BossMap)
            return;
        peer.Send(wire::Message(BossDetailFb, [&](ByteWriter& w) { w.I32(1).F32(0).U32(BossMob); }));
    });
    field.On(VoteInfo, [this](Peer& peer, const wire::Request&) {
        const std::lock_guard lock(_mutex);
        peer.Send(Election());
    });
    field.On(Vote, [this](Peer& peer, const wire::Request& request) {
        const std::lock_guard lock(_mutex);
        uint16_t code = AlreadyVoted;
        if (!_voted) {
            for (Candidate& candidate : _candidates) {
                if (candidate.CharNum == request.U32(0)) {
                    ++candidate.Votes;
                    _voted = true;
                    code = VoteRecorded;
                }
            }
        }
        peer.Send(wire::Message(VoteFb, [&](ByteWriter& w) { w.U16(code); }));
    });
}

Bytes ServicesDesk::Calendar() const
{
    return wire::Message(AttendListFb, [&](ByteWriter& w) {
        w.I32(static_cast<int32_t>(_days.size())).I32(static_cast<int32_t>(_days.size())).I64(Now() - 600).I32(0);
        for (const int64_t day : _days)
            w.I64(day).Zeros(8);
    });
}

Bytes ServicesDesk::Election() const
{
    return wire::Message(VoteInfoFb, [&](ByteWriter& w) {
        const int64_t now = Now();
        w.U16(0).Zeros(2).I32(3).I32(1).I32(_voted ? 1 : 0).I32(_voted ? 0 : 1);
        const Candidate* leader = _candidates.empty() ? nullptr : &_candidates.front();
        w.U32(leader ? leader->CharNum : 0).CStr(leader ? leader->Name : "", 33).At(72).I64(now - 3 * Day);
        w.I64(now + 4 * Day).I32(static_cast<int32_t>(_candidates.size()));
        for (const Candidate& c : _candidates) {
            const size_t at = w.Size();
            w.U32(c.CharNum).U32(c.PkScore).U32(c.Votes).U16(c.Level).CStr(c.Name, 33).At(at + 48);
        }
    });
}

} // namespace qel::testbed
