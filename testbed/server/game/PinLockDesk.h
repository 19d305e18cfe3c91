#pragma once

#include "testbed/server/game/StandInServer.h"

#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace qel::testbed {

/// The personal PIN locks of the stand-in field server: each character may give its worn gear, its bag and its
/// locker a 4-digit PIN each, which it keeps only as a digest. A lock with a PIN is closed at every join and opens
/// with its PIN; five wrong PINs in a row lock it against more tries until the next join. Resetting and changing the
/// PINs take the lock cards, which the character must hold, and so does the recovery card, which gives each lock
/// that has a PIN a new one and shows it.
///
/// Its message layouts are written here on their own, from the protocol, so that a slip on either side fails.
class PinLockDesk {
public:
    /// Lock kinds: worn gear, bag, locker.
    static constexpr int Kinds = 3;
    /// The lock cards the character may hold, by what they do.
    enum class Card { Reset, Change, Recover };

    /// Installs its handlers on `field`, which must outlive it. `seated` tells the joined character (none before a
    /// join), `holds` whether it holds a card.
    PinLockDesk(StandInServer& field, std::function<std::optional<uint32_t>()> seated, std::function<bool(Card)> holds);

    /// Tells the joined character which of its locks are closed, closing again each that has a PIN.
    void Joined(Peer& peer) { peer.Send(Rejoined()); }
    /// Closes again each of the joined character's locks that has a PIN, and gives the message that tells their
    /// states.
    Bytes Rejoined();

    struct Lock {
        /// The PIN's digest (AgentServer::Digest); empty without a PIN.
        std::string Pin;
        bool Closed = false;
        int Wrong = 0;
        bool operator==(const Lock&) const = default;
    };
    using Locks = std::array<Lock, Kinds>;
    /// Every character's locks, by character id, for the records.
    std::map<uint32_t, Locks> Kept() const;
    void Resume(std::map<uint32_t, Locks> kept);

private:
    /// The seated character's locks; none before a join. Under the lock.
    Locks* Seated();

    StandInServer& _field;
    std::function<std::optional<uint32_t>()> _seated;
    std::function<bool(Card)> _holds;
    mutable std::mutex _mutex;
    std::map<uint32_t, Locks> _locks;
    /// Last, so that the answers are taken back before what they use goes.
    Answering _answers;
};

} // namespace qel::testbed
