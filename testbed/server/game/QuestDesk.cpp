/*
 * Runs one quest for the field server as three shared values, taken, done and the count of moths,
 * that the message handlers and Kill move forward. Each change is checked and made under the lock,
 * and the answer is sent after the lock is let go. Two requests can finish the quest, the talk and
 * the completion, and both ask for the same state first, so whichever comes first wins. Kept and
 * Resume carry the values over a restart, and Tell then repeats them to a joining client.
 */
#include "testbed/server/game/QuestDesk.h"

#include "base/ByteWriter.h"

#include <algorithm>

namespace qel::testbed {
namespace {

// The quest family as the field server numbers it.
constexpr int32_t Start = 3655, Complete = 3683, CompleteFb = 3682, KillCount = 3672, GiveUp = 3660, Removed = 3661;
constexpr int32_t StepChanged = 3665, NpcTalk = 3670, NpcTalked = 3671;
/// The quest's steps: the moths, then the report to the lamp keeper.
constexpr uint32_t MothStep = 0, ReportStep = 1;
constexpr int32_t Completed = 1;
constexpr int32_t FinishedList = 2454, CurrentList = 2455;
constexpr int32_t Attack = 3153;
constexpr uint32_t QuestRecord = 512;

// Counted from the first byte written here, the id lies at 8, the done flag at 24 and the step,
// unaligned, at 29.
Bytes Record(int32_t list, uint32_t id, bool done, uint32_t step)
{
    return wire::Message(list, [&](ByteWriter& w) {
        w.Zeros(4).U32(QuestRecord).U32(id).Zeros(12).U8(done ? 1 : 0).Zeros(4).U32(step).Zeros(8);
    });
}

} // namespace

QuestDesk::QuestDesk(StandInServer& field, bool countAttacks) : _field(field)
{
    _answers.On(_field, Start, [this](Peer& peer, const wire::Request& request) {
        if (request.U32(8) != QuestId)
            return;
        {
            std::scoped_lock lock(_mutex);
            if (_taken)
                return;
            // Stays set once the quest is done, so a finished quest cannot be started again; only
            // giving up a running one clears it.
            _taken = true;
        }
        peer.Send(Record(CurrentList, QuestId, false, MothStep));
    });
    // A quest given up is gone with what it counted, and may be taken again.
    _answers.On(_field, GiveUp, [this](Peer& peer, const wire::Request& request) {
        {
            std::scoped_lock lock(_mutex);
            if (request.U32(0) != QuestId || !_taken || _done)
                return;
            _taken = false;
            _kills = 0;
        }
        peer.Send(wire::Message(Removed, [](ByteWriter& w) { w.U32(QuestId); }));
    });
    if (countAttacks)
        _answers.On(_field, Attack, [this](Peer& peer, const wire::Request&) { Kill(peer); });
    // The report to the lamp keeper, once the moths are driven off, finishes the quest.
    _answers.On(_field, NpcTalk, [this](Peer& peer, const wire::Request& request) {
        if (request.U32(8) != QuestId)
            return;
        {
            std::scoped_lock lock(_mutex);
            if (!_taken || _done || _kills < Kills)
                return;
            _done = true;
        }
        peer.Send(wire::Message(NpcTalked, [](ByteWriter& w) { w.U32(QuestId).Zeros(4); }));
        peer.Send(wire::Message(CompleteFb, [](ByteWriter& w) { w.U32(QuestId).I32(Completed); }));
        peer.Send(Record(FinishedList, QuestId, true, ReportStep));
    });
    _answers.On(_field, Complete, [this](Peer& peer, const wire::Request& request) {
        const uint32_t id = request.U32(0);
        bool complete = false;
        {
            std::scoped_lock lock(_mutex);
            complete = id == QuestId && _taken && !_done && _kills >= Kills;
            // Keeps what was already done: a repeated request computes `complete` as false and
            // must not reopen the quest. The answer goes out either way, with the id that was
            // asked about.
            _done = _done || complete;
        }
        peer.Send(wire::Message(CompleteFb, [&](ByteWriter& w) { w.U32(id).I32(complete ? Completed : 3); }));
        if (complete)
            peer.Send(Record(FinishedList, QuestId, true, 1));
    });
}

void QuestDesk::Kill(Peer& peer)
{
    uint32_t kills = 0;
    {
        std::scoped_lock lock(_mutex);
        if (!_taken || _done || _kills >= Kills)
            return;
        // The copy taken under the lock is what the messages tell, so just one call sees the count
        // reach Kills and sends the step change. With Kills at 3, the third moth sends the count 3
        // and then the step; a fourth returns above and sends nothing.
        kills = ++_kills;
    }
    peer.Send(wire::Message(KillCount, [&](ByteWriter& w) { w.U32(QuestId).Zeros(5).U32(kills); }));
    if (kills == Kills)
        peer.Send(wire::Message(StepChanged, [](ByteWriter& w) { w.U32(QuestId).U32(ReportStep); }));
}

QuestDesk::Progress QuestDesk::Kept() const
{
    std::scoped_lock lock(_mutex);
    return {.Taken = _taken, .Done = _done, .Kills = _kills};
}

void QuestDesk::Resume(Progress progress)
{
    std::scoped_lock lock(_mutex);
    _taken = progress.Taken;
    _done = progress.Done;
    // A saved count above Kills is cut to it, 5 to 3 for instance, which keeps the range that Kill
    // itself never leaves. Nothing is sent here; Tell does that.
    _kills = std::min(progress.Kills, Kills);
}

void QuestDesk::Tell(Peer& peer) const
{
    // One copy for the whole answer, so the branch chosen and the count sent belong to the same
    // moment.
    const Progress now = Kept();
    if (now.Done) {
        peer.Send(Record(FinishedList, QuestId, true, 1));
    } else if (now.Taken && now.Kills >= Kills) {
        peer.Send(Record(CurrentList, QuestId, false, ReportStep));
    } else if (now.Taken) {
        peer.Send(Record(CurrentList, QuestId, false, MothStep));
        if (now.Kills > 0)
            peer.Send(wire::Message(KillCount, [&](ByteWriter& w) { w.U32(QuestId).Zeros(5).U32(now.Kills); }));
    }
}

uint32_t QuestDesk::KillsSoFar() const
{
    std::scoped_lock lock(_mutex);
    return _kills;
}

} // namespace qel::testbed
