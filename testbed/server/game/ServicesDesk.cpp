/*
 * Answers the smaller services of two servers: friends and attendance on the agent; points,
 * deposits, the boss and the school election on the field. The handlers of both share the desk's
 * state under one mutex. Calendar, Standing, Cast and Election do not lock for themselves, so
 * their callers must hold it already. Owned and Seat exchange what belongs to one character, while
 * Keep and Resume carry that together with the votes and the voters.
 */
#include "testbed/server/game/ServicesDesk.h"

#include "base/ByteWriter.h"
#include "testbed/server/game/Rankings.h"

#include <algorithm>
#include <chrono>

namespace qel::testbed {
namespace {

enum Type : int32_t {
    FriendList = 3059,
    FriendAdd = 3060,
    FriendAddFb = 3063,
    FriendDel = 3064,
    FriendDelFb = 3065,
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
    Deposit = 6309,
    DepositFb = 6310,
    DepositLimit = 6311,
};
/// A deposit's results: done, the day's limit reached, failed.
constexpr int32_t Deposited = 0, DepositLimitReached = 1, DepositFailed = 2;
// In seconds. Dividing by it and multiplying again cuts a time to the start of its day, which on
// the system clock is midnight UTC: 177800 gives 2, then 172800.
constexpr int64_t Day = 24 * 3600;
constexpr uint16_t VoteRecorded = 0, OtherSchool = 3, AlreadyVoted = 4, NotInTheTen = 5, NotRecorded = 6;
constexpr size_t TheTen = 10;
/// A friend request's results: added, the player is not in the world, failed; a removal's: removed, failed.
constexpr int32_t FriendAdded = 1, FriendOffline = 3, FriendFailed = 0, FriendRemoved = 1;
constexpr size_t NameWidth = 34;

// The callers pass 1 for a friend, -1 for a blocked one and 0 for one just removed.
Bytes Entry(const ServicesDesk::Friend& f, int32_t state)
{
    return wire::Message(FriendInfo, [&](ByteWriter& w) {
        w.Zeros(4).I32(state).CStr(f.Name, NameWidth).At(64).U8(f.Online ? 1 : 0).U8(0);
    });
}

// Takes off spaces only, at both ends. In "  Ann " the first letter is at 2 and the last at 4, so
// three characters are kept; a name of nothing but spaces gives an empty one, which the friend
// request then refuses.
std::string Trimmed(const std::string& name)
{
    const size_t first = name.find_first_not_of(' ');
    const size_t last = name.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
}

int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

ServicesDesk::ServicesDesk(StandInServer& agent, StandInServer& field, std::vector<Friend> friends,
                           std::vector<Candidate> candidates, std::function<std::optional<Voter>()> voter,
                           std::vector<int64_t> days)
    : _friends(std::move(friends)), _candidates(std::move(candidates)), _voter(std::move(voter)), _days(std::move(days))
{
    _answers.On(agent, FriendList, [this](Peer& peer, const wire::Request&) {
        const std::lock_guard lock(_mutex);
        // One message for each friend, so an empty list is answered with nothing.
        for (const Friend& f : _friends)
            peer.Send(Entry(f, f.Blocked ? -1 : 1));
    });
    // A request to a player in the world is taken at once; one to anyone else finds nobody to ask.
    _answers.On(agent, FriendAdd, [this](Peer& peer, const wire::Request& request) {
        const std::string name = Trimmed(request.Text(0, NameWidth));
        const std::lock_guard lock(_mutex);
        int32_t result = FriendOffline;
        // Tested before the world is searched, so a player who is already a friend gives a failure
        // even when present, and no name enters the list twice by this way.
        if (name.empty() || std::ranges::find(_friends, name, &Friend::Name) != _friends.end())
            result = FriendFailed;
        else if (std::ranges::find(InTheWorld, name) != InTheWorld.end())
            result = FriendAdded;
        peer.Send(wire::Message(FriendAddFb, [&](ByteWriter& w) { w.I32(result); }));
        if (result == FriendAdded) {
            _friends.push_back({.Name = name});
            peer.Send(Entry(_friends.back(), 1));
        }
    });
    _answers.On(agent, FriendDel, [this](Peer& peer, const wire::Request& request) {
        const std::string name = request.Text(0, NameWidth);
        const std::lock_guard lock(_mutex);
        const auto found = std::ranges::find(_friends, name, &Friend::Name);
        peer.Send(
            wire::Message(FriendDelFb, [&](ByteWriter& w) { w.I32(found != _friends.end() ? FriendRemoved : 0); }));
        if (found != _friends.end()) {
            // Sent before the erase, which ends the life of the entry that `found` points to.
            peer.Send(Entry(*found, 0));
            _friends.erase(found);
        }
    });
    _answers.On(agent, AttendList, [this](Peer& peer, const wire::Request&) {
        const std::lock_guard lock(_mutex);
        peer.Send(Calendar());
    });
    _answers.On(agent, Attendance, [this](Peer& peer, const wire::Request&) {
        const std::lock_guard lock(_mutex);
        const int64_t today = Now() / Day * Day;
        // Looking at the last day is enough, as days are added in order of time. It is cut to its
        // midnight as well, since the days handed in may hold any time of day.
        const bool already = !_days.empty() && _days.back() / Day * Day == today;
        if (already) {
            peer.Send(wire::Message(AttendanceFb, [](ByteWriter& w) { w.I32(2); }));
            return;
        }
        // Added before the answer is made, so the count told includes today: after two earlier
        // days it says 3.
        _days.push_back(today);
        peer.Send(wire::Message(AttendanceFb,
                                [&](ByteWriter& w) { w.I32(0).I64(today).I32(static_cast<int32_t>(_days.size())); }));
    });
    _answers.On(field, Points, [this](Peer& peer, const wire::Request&) {
        const auto [premium, vote] = Balances->Balance();
        peer.Send(wire::Message(PointsFb, [&](ByteWriter& w) { w.U32(premium).U32(vote); }));
    });
    // Premium points go into the balance up to the day's limit; a deposit past it is refused whole.
    _answers.On(field, Deposit, [this](Peer& peer, const wire::Request& request) {
        // A body too short to hold an amount counts as 0, which ends as a failed deposit.
        const uint32_t amount = request.Body.size() >= 4 ? request.U32(0) : 0;
        int32_t code = DepositFailed;
        uint32_t today = 0;
        {
            const std::lock_guard lock(_mutex);
            // The day's sum starts over at the first request of a new day, whether or not that
            // request succeeds; no timer is needed.
            if (const int64_t day = Now() / Day * Day; day != _depositDay) {
                _depositDay = day;
                _deposited = 0;
            }
            // Compared with what is left of the limit, because adding a huge amount to the sum
            // could wrap round to a small number and pass. With 30 left, 31 is refused and adds
            // nothing.
            if (amount > 0 && amount <= DailyDeposit - _deposited) {
                _deposited += amount;
                Balances->Add(Wallet::PremiumPoints, amount);
                code = Deposited;
            } else if (amount > 0) {
                code = DepositLimitReached;
            }
            today = _deposited;
        }
        peer.Send(wire::Message(DepositFb, [&](ByteWriter& w) { w.I32(code); }));
        // Follows every result, refusals included, so the client learns how much of the day's
        // limit is used. The new balance is sent only when points were added.
        peer.Send(wire::Message(DepositLimit, [&](ByteWriter& w) { w.U32(today).U32(DailyDeposit); }));
        if (code == Deposited) {
            const auto [premium, vote] = Balances->Balance();
            peer.Send(wire::Message(PointsFb, [&](ByteWriter& w) { w.U32(premium).U32(vote); }));
        }
    });
    _answers.On(field, BossDetail, [this](Peer& peer, const wire::Request& request) {
        if (request.U32(4) != BossMap)
            return;
        peer.Send(wire::Message(BossDetailFb, [&](ByteWriter& w) { w.I32(1).F32(0).U32(BossMob); }));
    });
    _answers.On(field, VoteInfo, [this](Peer& peer, const wire::Request&) {
        // Asked before the lock is taken, here and for a vote, so that the callback runs without
        // the desk's mutex held.
        const std::optional<Voter> voter = _voter();
        const std::lock_guard lock(_mutex);
        peer.Send(Election(voter));
    });
    _answers.On(field, Vote, [this](Peer& peer, const wire::Request& request) {
        const std::optional<Voter> voter = _voter();
        const std::lock_guard lock(_mutex);
        const uint16_t code = Cast(voter, request.U32(0));
        peer.Send(wire::Message(VoteFb, [&](ByteWriter& w) { w.U16(code); }));
    });
}

// The caller holds the lock. The number of days is written twice, and each day then takes sixteen
// bytes, its time and eight zeros.
Bytes ServicesDesk::Calendar() const
{
    return wire::Message(AttendListFb, [&](ByteWriter& w) {
        w.I32(static_cast<int32_t>(_days.size())).I32(static_cast<int32_t>(_days.size())).I64(Now() - 600).I32(0);
        for (const int64_t day : _days)
            w.I64(day).Zeros(8);
    });
}

std::vector<ServicesDesk::Candidate> ServicesDesk::PracticeCandidates()
{
    std::vector<Candidate> candidates;
    for (const Rankings::Ranked& player : Rankings::PracticePlayers())
        candidates.push_back({.CharNum = player.CharNum,
                              .Name = player.Name,
                              .School = player.School,
                              .Level = player.Level,
                              .PkScore = player.Kills,
                              .Votes = player.Kills / 3});
    return candidates;
}

// Gives positions in `_candidates`, not copies, so that Cast can look for its choice among them
// and Election can read the entries. The order is by kills, never by votes, and equals keep the
// list's order. The caller holds the lock.
std::vector<size_t> ServicesDesk::Standing(uint16_t school) const
{
    std::vector<size_t> ten;
    for (size_t i = 0; i < _candidates.size(); ++i)
        if (_candidates[i].School == school)
            ten.push_back(i);
    std::ranges::stable_sort(ten, std::greater{}, [this](size_t i) { return _candidates[i].PkScore; });
    if (ten.size() > TheTen)
        ten.resize(TheTen);
    return ten;
}

// The order of the tests decides the answer: someone who has voted hears that first, whomever they
// name now. The caller holds the lock.
uint16_t ServicesDesk::Cast(const std::optional<Voter>& voter, uint32_t charNum)
{
    if (!voter)
        return NotRecorded;
    if (_voted.contains(voter->CharNum))
        return AlreadyVoted;
    const auto chosen = std::ranges::find(_candidates, charNum, &Candidate::CharNum);
    // An unknown number has no school to compare, so it passes this test and is refused below as
    // not among the ten.
    if (chosen != _candidates.end() && chosen->School != voter->School)
        return OtherSchool;
    const std::vector<size_t> ten = Standing(voter->School);
    const auto index = static_cast<size_t>(chosen - _candidates.begin());
    if (chosen == _candidates.end() || std::ranges::find(ten, index) == ten.end())
        return NotInTheTen;
    // Counting the vote and noting the voter go together, after every test, so a refused vote
    // leaves the voter free to try again. The ten do not change, as votes play no part in their
    // order.
    ++chosen->Votes;
    _voted.insert(voter->CharNum);
    return VoteRecorded;
}

Bytes ServicesDesk::Election(const std::optional<Voter>& voter) const
{
    return wire::Message(VoteInfoFb, [&](ByteWriter& w) {
        const int64_t now = Now();
        const uint16_t school = voter ? voter->School : 0;
        const bool voted = voter && _voted.contains(voter->CharNum);
        // The last two values are "has voted" and "may vote": 1 and 0 after a vote, 0 and 1 before
        // it, and 0 and 0 while no character is joined, when the school is told as 0.
        w.U16(school).Zeros(2).I32(3).I32(1).I32(voted ? 1 : 0).I32(voter && !voted ? 1 : 0);
        // The school's leader is its best player killer.
        const std::vector<size_t> ten = Standing(school);
        const Candidate* leader = ten.empty() ? nullptr : &_candidates[ten.front()];
        // The period runs from three days before the request to four days after it, so it moves
        // along with the clock and the election is open whenever it is asked for.
        w.U32(leader ? leader->CharNum : 0).CStr(leader ? leader->Name : "", 33).At(72).I64(now - 3 * Day);
        w.I64(now + 4 * Day).I32(static_cast<int32_t>(ten.size()));
        for (const size_t i : ten) {
            const Candidate& c = _candidates[i];
            const size_t at = w.Size();
            // The numbers and the name fill 47 bytes, and this makes each row 48.
            w.U32(c.CharNum).U32(c.PkScore).U32(c.Votes).U16(c.Level).CStr(c.Name, 33).At(at + 48);
        }
    });
}

// Leaves out the votes and the voters, which stay with the desk when another character is seated.
ServicesDesk::Own ServicesDesk::Owned() const
{
    const std::lock_guard lock(_mutex);
    return {.Friends = _friends, .Days = _days, .DepositDay = _depositDay, .Deposited = _deposited};
}

// Replaces the last character's state whole and sends nothing; the client sees the new lists when
// it next asks for them.
void ServicesDesk::Seat(Own own)
{
    const std::lock_guard lock(_mutex);
    _friends = std::move(own.Friends);
    _days = std::move(own.Days);
    _depositDay = own.DepositDay;
    _deposited = own.Deposited;
}

ServicesDesk::Kept ServicesDesk::Keep() const
{
    const std::lock_guard lock(_mutex);
    std::map<uint32_t, uint32_t> votes;
    // Kept by character number and not by position, so Resume finds each candidate even in a list
    // of another order.
    for (const Candidate& c : _candidates)
        votes[c.CharNum] = c.Votes;
    return {.Friends = _friends,
            .Days = _days,
            .Voted = _voted,
            .Votes = std::move(votes),
            .DepositDay = _depositDay,
            .Deposited = _deposited};
}

void ServicesDesk::Resume(Kept kept)
{
    const std::lock_guard lock(_mutex);
    _friends = std::move(kept.Friends);
    _days = std::move(kept.Days);
    _voted = std::move(kept.Voted);
    // A candidate without a saved count keeps the votes it has, and a saved count whose candidate
    // is not in the list is dropped.
    for (Candidate& c : _candidates)
        if (const auto votes = kept.Votes.find(c.CharNum); votes != kept.Votes.end())
            c.Votes = votes->second;
    _depositDay = kept.DepositDay;
    _deposited = kept.Deposited;
}

} // namespace qel::testbed
