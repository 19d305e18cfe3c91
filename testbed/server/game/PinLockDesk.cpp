/*
 * Keeps a set of PIN locks for each character and answers the requests that make, open, reset,
 * change and recover them. Each handler reads its fields, finds the seated character's locks under
 * the mutex, settles on a result code and replies once the mutex is free. A code of 0 goes back
 * when nobody is seated or the lock kind is out of range. Rejoined closes the locks again at a
 * join, and Kept and Resume carry them to and from the records.
 */
#include "testbed/server/game/PinLockDesk.h"

#include "base/ByteWriter.h"
#include "testbed/server/game/AgentServer.h"

#include <algorithm>
#include <cctype>
#include <openssl/rand.h>
#include <stdexcept>

namespace qel::testbed {
namespace {

// The protocol's numbers, written out here on their own.
enum Type : int32_t {
    States = 2559,
    Request = 4944,
    RequestFb = 4945,
    Create = 4946,
    CreateFb = 4947,
    Input = 4948,
    InputFb = 4949,
    Reset = 4950,
    ResetFb = 4951,
    Change = 4952,
    ChangeFb = 4953,
    Recover = 4954,
    RecoverFb = 4955,
};
/// A PIN on the wire: four characters in a field of five.
constexpr size_t PinField = 5;
/// Wrong PINs in a row after which a lock takes no more tries until the next join.
constexpr int MostWrong = 5;

// The cast matters: isdigit is undefined for a negative char, which a byte from the wire can be.
bool FourDigits(const std::string& pin)
{
    return pin.size() == 4 &&
           std::ranges::all_of(pin, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Must pass before a kind from the wire is cast to size_t and used as an index; -1 would otherwise
// become a huge one.
bool KnownKind(int32_t kind)
{
    return kind >= 0 && kind < PinLockDesk::Kinds;
}

/// Whether `typed` is the PIN whose digest the lock keeps.
bool Opens(const PinLockDesk::Lock& lock, const std::string& typed)
{
    // A lock without a PIN is opened by nothing, not even an empty entry, and Matches is not
    // asked.
    return !lock.Pin.empty() && AgentServer::Matches(lock.Pin, true, typed);
}

/// A new PIN of four random digits.
std::string FreshPin()
{
    std::array<unsigned char, 4> bytes{};
    // RAND_bytes gives 1 on success only; on anything else no PIN is made from the zeroed buffer.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no random bytes for a PIN");
    std::string pin;
    // Each byte gives one digit, so 137 becomes '7', and leading zeros stay because the PIN is
    // text.
    for (const unsigned char b : bytes)
        pin += static_cast<char>('0' + b % 10);
    return pin;
}

} // namespace

PinLockDesk::PinLockDesk(StandInServer& field, std::function<std::optional<uint32_t>()> seated,
                         std::function<bool(Card)> holds)
    : _field(field), _seated(std::move(seated)), _holds(std::move(holds))
{
    // Asked to open a closed lock: its PIN is asked for, or one is made first when it has none.
    _answers.On(_field, Request, [this](Peer& peer, const wire::Request& request) {
        const int32_t kind = request.I32(0);
        int32_t code = 0;
        {
            const std::lock_guard lock(_mutex);
            if (Locks* locks = Seated(); locks && KnownKind(kind)) {
                const Lock& asked = (*locks)[static_cast<size_t>(kind)];
                // 4 means there is no PIN yet, 3 that five wrong tries have used the lock up, 5
                // that the PIN may be typed.
                code = asked.Pin.empty() ? 4 : asked.Wrong >= MostWrong ? 3 : 5;
            }
        }
        peer.Send(wire::Message(RequestFb, [&](ByteWriter& w) { w.I32(kind).I32(code); }));
    });
    _answers.On(_field, Input, [this](Peer& peer, const wire::Request& request) {
        const int32_t kind = request.I32(0);
        const std::string pin = request.Text(4, PinField);
        int32_t code = 0;
        bool closed = false;
        {
            const std::lock_guard lock(_mutex);
            if (Locks* locks = Seated(); locks && KnownKind(kind)) {
                Lock& typed = (*locks)[static_cast<size_t>(kind)];
                // Tested before the PIN, so after five wrong tries even the right one gets 8 until
                // Rejoined clears the count.
                if (typed.Wrong >= MostWrong) {
                    code = 8;
                } else if (Opens(typed, pin)) {
                    code = 9;
                    typed.Closed = false;
                    // Clearing the count here is what makes it count wrong PINs in a row.
                    typed.Wrong = 0;
                } else {
                    // The count rises before the test: the first four wrong PINs answer 7, the
                    // fifth answers 8.
                    code = ++typed.Wrong >= MostWrong ? 8 : 7;
                }
                closed = typed.Closed;
            }
        }
        peer.Send(wire::Message(InputFb, [&](ByteWriter& w) { w.I32(kind).I32(code).U8(closed ? 1 : 0); }));
    });
    _answers.On(_field, Create, [this](Peer& peer, const wire::Request& request) {
        const int32_t kind = request.I32(0);
        // The kind takes bytes 0 to 3, so the first PIN starts at 4 and its repeat at 9.
        const std::string first = request.Text(4, PinField), second = request.Text(4 + PinField, PinField);
        int32_t code = 0;
        {
            const std::lock_guard lock(_mutex);
            if (Locks* locks = Seated(); locks && KnownKind(kind)) {
                Lock& made = (*locks)[static_cast<size_t>(kind)];
                // An existing PIN is refused first, so this request can never replace one; that is
                // left to the change and reset cards.
                if (!made.Pin.empty())
                    code = 3;
                else if (!FourDigits(first))
                    code = 4;
                else if (first != second)
                    code = 6;
                else {
                    code = 9;
                    // The whole lock is replaced, so it is closed at once and its count of wrong
                    // tries starts at 0.
                    made = {.Pin = AgentServer::Digest(first), .Closed = true};
                }
            }
        }
        peer.Send(wire::Message(CreateFb, [&](ByteWriter& w) { w.I32(kind).I32(code); }));
    });
    _answers.On(_field, Reset, [this](Peer& peer, const wire::Request& request) {
        const int32_t kind = request.I32(0);
        // The card is asked about before the mutex is taken, so `holds` does not run under this
        // desk's lock.
        const bool card = _holds(Card::Reset);
        int32_t code = 0;
        Locks now{};
        {
            const std::lock_guard lock(_mutex);
            Locks* locks = Seated();
            if (locks && KnownKind(kind)) {
                if (!card) {
                    code = 4;
                } else {
                    // An empty lock has no PIN, is open and has no wrong tries. The old PIN is not
                    // asked for; the card is enough.
                    code = 5;
                    (*locks)[static_cast<size_t>(kind)] = {};
                }
            }
            // The answer tells the state of all three locks, so they are copied even when the
            // reset was refused.
            if (locks)
                now = *locks;
        }
        peer.Send(wire::Message(ResetFb, [&](ByteWriter& w) {
            w.I32(kind).I32(code);
            for (const Lock& each : now)
                w.U8(each.Closed ? 1 : 0);
        }));
    });
    _answers.On(_field, Change, [this](Peer& peer, const wire::Request& request) {
        const int32_t kind = request.I32(0);
        // Three PIN fields follow the kind, at bytes 4, 9 and 14.
        const std::string current = request.Text(4, PinField), next = request.Text(4 + PinField, PinField),
                          again = request.Text(4 + 2 * PinField, PinField);
        const bool card = _holds(Card::Change);
        int32_t code = 0;
        {
            const std::lock_guard lock(_mutex);
            if (Locks* locks = Seated(); locks && KnownKind(kind)) {
                Lock& changed = (*locks)[static_cast<size_t>(kind)];
                // The first failing test gives the code: no card, wrong current PIN, new PIN not
                // four digits, then a repeat that differs.
                if (!card)
                    code = 3;
                else if (!Opens(changed, current))
                    code = 8;
                else if (!FourDigits(next))
                    code = 4;
                else if (next != again)
                    code = 7;
                else {
                    code = 9;
                    // Only the digest changes; the lock stays open or closed as it was.
                    changed.Pin = AgentServer::Digest(next);
                }
            }
        }
        peer.Send(wire::Message(ChangeFb, [&](ByteWriter& w) { w.I32(kind).I32(code); }));
    });
    // The PINs are kept only as digests, so the recovery card cannot show them as they were: it gives each lock
    // that has a PIN a new one, which it shows once and which opens the lock from then on.
    _answers.On(_field, Recover, [this](Peer& peer, const wire::Request& request) {
        const bool card = _holds(Card::Recover);
        int32_t code = 0;
        std::array<std::string, Kinds> shown{};
        {
            const std::lock_guard lock(_mutex);
            if (Locks* locks = Seated()) {
                code = card ? 5 : 4;
                // Without the card the loop does not run, and the three PINs go out blank.
                for (size_t kind = 0; card && kind < Kinds; ++kind) {
                    Lock& each = (*locks)[kind];
                    if (each.Pin.empty())
                        continue;
                    // The digits live only in `shown` until the reply is built; the lock gets
                    // their digest.
                    shown[kind] = FreshPin();
                    each.Pin = AgentServer::Digest(shown[kind]);
                    // A lock that had used up its tries takes them again, but stays closed until
                    // the new PIN is typed.
                    each.Wrong = 0;
                }
            }
        }
        peer.Send(wire::Message(RecoverFb, [&](ByteWriter& w) {
            w.I32(request.I32(0)).I32(code);
            // Each PIN fills five bytes: four digits and one zero, or five zeros for a lock
            // without a PIN.
            for (const std::string& pin : shown)
                w.Raw(pin).Zeros(PinField - pin.size());
        }));
    });
}

Bytes PinLockDesk::Rejoined()
{
    Locks now{};
    {
        const std::lock_guard lock(_mutex);
        if (Locks* locks = Seated()) {
            for (Lock& each : *locks) {
                // Closed follows from having a PIN alone, which is why the records need to keep no
                // more than the digests.
                each.Closed = !each.Pin.empty();
                each.Wrong = 0;
            }
            now = *locks;
        }
    }
    // Each lock takes eight bytes, its state and seven zeros, so 24 in all; before a join all
    // three are told as open.
    return wire::Message(States, [&](ByteWriter& w) {
        for (const Lock& each : now)
            w.U8(each.Closed ? 1 : 0).Zeros(7);
    });
}

std::map<uint32_t, PinLockDesk::Locks> PinLockDesk::Kept() const
{
    const std::lock_guard lock(_mutex);
    return _locks;
}

// Replaces the locks of all characters, so any pointer from Seated() taken earlier would dangle.
void PinLockDesk::Resume(std::map<uint32_t, Locks> kept)
{
    const std::lock_guard lock(_mutex);
    _locks = std::move(kept);
}

PinLockDesk::Locks* PinLockDesk::Seated()
{
    // Runs under the mutex, so `seated` must not call back into this desk: the mutex is not
    // recursive.
    const std::optional<uint32_t> id = _seated();
    // The index adds three empty locks for a character seen for the first time. Use the pointer
    // only while the mutex is held.
    return id ? &_locks[*id] : nullptr;
}

} // namespace qel::testbed
