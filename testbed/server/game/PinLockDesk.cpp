#include "testbed/server/game/PinLockDesk.h"

#include "base/ByteWriter.h"

#include <algorithm>
#include <cctype>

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

bool FourDigits(const std::string& pin)
{
    return pin.size() == 4 &&
           std::ranges::all_of(pin, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool KnownKind(int32_t kind)
{
    return kind >= 0 && kind < PinLockDesk::Kinds;
}

} // namespace

PinLockDesk::PinLockDesk(StandInServer& field, std::function<std::optional<uint32_t>()> seated,
                         std::function<bool(Card)> holds)
    : _field(field), _seated(std::move(seated)), _holds(std::move(holds))
{
    // Asked to open a closed lock: its PIN is asked for, or one is made first when it has none.
    _field.On(Request, [this](Peer& peer, const wire::Request& request) {
        const int32_t kind = request.I32(0);
        int32_t code = 0;
        {
            const std::lock_guard lock(_mutex);
            if (Locks* locks = Seated(); locks && KnownKind(kind)) {
                const Lock& asked = (*locks)[static_cast<size_t>(kind)];
                code = asked.Pin.empty() ? 4 : asked.Wrong >= MostWrong ? 3 : 5;
            }
        }
        peer.Send(wire::Message(RequestFb, [&](ByteWriter& w) { w.I32(kind).I32(code); }));
    });
    _field.On(Input, [this](Peer& peer, const wire::Request& request) {
        const int32_t kind = request.I32(0);
        const std::string pin = request.Text(4, PinField);
        int32_t code = 0;
        bool closed = false;
        {
            const std::lock_guard lock(_mutex);
            if (Locks* locks = Seated(); locks && KnownKind(kind)) {
                Lock& typed = (*locks)[static_cast<size_t>(kind)];
                if (typed.Wrong >= MostWrong) {
                    code = 8;
                } else if (!typed.Pin.empty() && pin == typed.Pin) {
                    code = 9;
                    typed.Closed = false;
                    typed.Wrong = 0;
                } else {
                    code = ++typed.Wrong >= MostWrong ? 8 : 7;
                }
                closed = typed.Closed;
            }
        }
        peer.Send(wire::Message(InputFb, [&](ByteWriter& w) { w.I32(kind).I32(code).U8(closed ? 1 : 0); }));
    });
    _field.On(Create, [this](Peer& peer, const wire::Request& request) {
        const int32_t kind = request.I32(0);
        const std::string first = request.Text(4, PinField), second = request.Text(4 + PinField, PinField);
        int32_t code = 0;
        {
            const std::lock_guard lock(_mutex);
            if (Locks* locks = Seated(); locks && KnownKind(kind)) {
                Lock& made = (*locks)[static_cast<size_t>(kind)];
                if (!made.Pin.empty())
                    code = 3;
                else if (!FourDigits(first))
                    code = 4;
                else if (first != second)
                    code = 6;
                else {
                    code = 9;
                    made = {.Pin = first, .Closed = true};
                }
            }
        }
        peer.Send(wire::Message(CreateFb, [&](ByteWriter& w) { w.I32(kind).I32(code); }));
    });
    _field.On(Reset, [this](Peer& peer, const wire::Request& request) {
        const int32_t kind = request.I32(0);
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
                    code = 5;
                    (*locks)[static_cast<size_t>(kind)] = {};
                }
            }
            if (locks)
                now = *locks;
        }
        peer.Send(wire::Message(ResetFb, [&](ByteWriter& w) {
            w.I32(kind).I32(code);
            for (const Lock& each : now)
                w.U8(each.Closed ? 1 : 0);
        }));
    });
    _field.On(Change, [this](Peer& peer, const wire::Request& request) {
        const int32_t kind = request.I32(0);
        const std::string current = request.Text(4, PinField), next = request.Text(4 + PinField, PinField),
                          again = request.Text(4 + 2 * PinField, PinField);
        const bool card = _holds(Card::Change);
        int32_t code = 0;
        {
            const std::lock_guard lock(_mutex);
            if (Locks* locks = Seated(); locks && KnownKind(kind)) {
                Lock& changed = (*locks)[static_cast<size_t>(kind)];
                if (!card)
                    code = 3;
                else if (changed.Pin.empty() || current != changed.Pin)
                    code = 8;
                else if (!FourDigits(next))
                    code = 4;
                else if (next != again)
                    code = 7;
                else {
                    code = 9;
                    changed.Pin = next;
                }
            }
        }
        peer.Send(wire::Message(ChangeFb, [&](ByteWriter& w) { w.I32(kind).I32(code); }));
    });
    _field.On(Recover, [this](Peer& peer, const wire::Request& request) {
        const bool card = _holds(Card::Recover);
        int32_t code = 0;
        Locks now{};
        {
            const std::lock_guard lock(_mutex);
            if (Locks* locks = Seated()) {
                code = card ? 5 : 4;
                now = *locks;
            }
        }
        peer.Send(wire::Message(RecoverFb, [&](ByteWriter& w) {
            w.I32(request.I32(0)).I32(code);
            for (const Lock& each : now) {
                const std::string shown = code == 5 ? each.Pin.substr(0, PinField - 1) : std::string();
                w.Raw(shown).Zeros(PinField - shown.size());
            }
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
                each.Closed = !each.Pin.empty();
                each.Wrong = 0;
            }
            now = *locks;
        }
    }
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

void PinLockDesk::Resume(std::map<uint32_t, Locks> kept)
{
    const std::lock_guard lock(_mutex);
    _locks = std::move(kept);
}

PinLockDesk::Locks* PinLockDesk::Seated()
{
    const std::optional<uint32_t> id = _seated();
    return id ? &_locks[*id] : nullptr;
}

} // namespace qel::testbed
