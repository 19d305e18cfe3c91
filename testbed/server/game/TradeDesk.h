#pragma once

#include "testbed/server/game/Items.h"
#include "testbed/server/game/StandInServer.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace qel::testbed {

/// Face-to-face trades with the other players of the practice world, on the stand-in field server. Asked to
/// trade, a partner accepts at once, puts its offer in the first cell of the box a moment later and locks. The
/// player's side is mirrored back as the server broadcasts it; once the player has locked and agrees, the partner
/// agrees too, and the exchange goes through the item desk: the offered bag cells and gold leave, the partner's
/// offer comes in. Anyone not among the partners refuses.
///
/// Its message layouts are written here on their own, from the protocol, so that a slip on either side fails.
class TradeDesk {
public:
    struct Partner {
        uint32_t GaeaId = 0;
        ItemDesk::Item Offer;
    };
    /// Seconds from the acceptance to the partner's offer, and from the offer to its lock.
    static constexpr float OfferSeconds = 0.6f;
    static constexpr float LockSeconds = 0.8f;

    /// Installs its handlers on `field`; the item desk holds the bag and the gold. Both must outlive it.
    /// `playerId` is the joined character's gaea id, which the broadcasts name for the player's side.
    TradeDesk(StandInServer& field, ItemDesk& items, uint32_t playerId, std::vector<Partner> partners);

private:
    struct Open {
        Partner With;
        /// The player's side: bag cell by trade-box cell.
        std::map<ItemDesk::Cell, ItemDesk::Cell> Ours;
        int64_t Gold = 0;
        bool Locked = false;
        int Era = 0;
    };

    void Ask(Peer& peer, const wire::Request& request);
    void Put(Peer& peer, const wire::Request& request);
    void Take(Peer& peer, const wire::Request& request);
    void Gold(Peer& peer, const wire::Request& request);
    void Lock(Peer& peer);
    void Agree(Peer& peer);

    StandInServer& _field;
    ItemDesk& _items;
    uint32_t _playerId;
    std::vector<Partner> _partners;
    std::mutex _mutex;
    std::optional<Open> _open;
    int _era = 0;
    /// Last, so that the answers are taken back before what they use goes.
    Answering _answers;
};

} // namespace qel::testbed
