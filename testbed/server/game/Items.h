#pragma once

#include "testbed/server/game/StandInServer.h"

#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace qel::testbed {

/// The item side of the stand-in field server: a real bag, hand and worn slots, which change only as the
/// client's requests ask, answered with the same bag and put-on messages a field server sends. It can refuse a
/// wear, a drop or a pick-up, answer late, and drop loot on the ground.
///
/// Its message layouts are written here on their own, from the protocol, so that a slip on either side fails.
class ItemDesk {
public:
    struct Item {
        uint32_t Id = 0;
        uint16_t Count = 1;
        /// Record bytes 37 and 38.
        uint8_t DamageGrade = 0;
        uint8_t DefenseGrade = 0;
        bool operator==(const Item&) const = default;
    };
    using Cell = std::pair<uint16_t, uint16_t>;
    /// How a refine of the gear with the stones in the hand ends.
    enum class Refine { Success, Saved, Destroyed, Silent };

    /// Installs its handlers on `server`, which must outlive it.
    explicit ItemDesk(StandInServer& server);

    // Set before the client asks, or between its requests; all guarded.
    void Put(Cell cell, Item item);
    void Wear(int slot, Item item);
    /// Refuse to wear the hand's item in any slot.
    void RefuseWear(bool refuse);
    /// Refuse to drop the hand's item on the ground.
    void RefuseDrop(bool refuse);
    /// Answer a pick-up of that drop with this refusal code instead of handing it over.
    void RefusePickup(uint32_t globalId, int32_t code);
    /// Each answer goes out `seconds` of the servers' time after the request, in order: a slow link. In a test
    /// that time is the client's clock, so a loaded machine stretches the delay for the client and the server alike.
    void Delay(float seconds);
    /// Announces `item` as a ground drop at the next request of `triggerType`, for instance the client's attack
    /// on a monster; the drop's global id is returned.
    uint32_t DropOnNext(int32_t triggerType, Item item, std::array<float, 3> at);
    /// Puts `item` on the ground at `at` now and tells the client; its global id is returned.
    uint32_t DropNow(Peer& peer, Item item, std::array<float, 3> at);
    /// Puts gold on the ground; picking it up adds it to the character's money.
    uint32_t DropGold(Peer& peer, int64_t gold, std::array<float, 3> at);
    /// Takes one of the bag's stack at `cell` when it holds `itemId` (a potion drunk), telling the client; false
    /// when the cell holds something else.
    bool UseOne(Peer& peer, Cell cell, uint32_t itemId);
    /// Takes `gold` from the character and puts `item` in the first free cell of the bag, telling the client of
    /// both; false, with nothing changed, without the gold or a free cell.
    bool Sell(Peer& peer, Item item, int64_t gold);
    /// A completed trade: the stacks at `given` and `goldGiven` leave, `taken` comes into the first free cells and
    /// `goldTaken` is added, telling the client of each; false, with nothing changed, when the gold is short or
    /// the bag has no room for what comes in.
    bool Exchange(Peer& peer, const std::vector<Cell>& given, int64_t goldGiven, const std::vector<Item>& taken,
                  int64_t goldTaken);
    /// Takes `gold` and tells the client the money left; false without enough.
    bool Charge(Peer& peer, int64_t gold);
    /// What the merchant pays for one sold stack.
    void SalePrice(int64_t gold);
    /// What the merchant pays for each piece of these items, ahead of SalePrice.
    void SalePrices(std::map<uint32_t, int64_t> each);
    /// The outcome of every refine from now on; each used refine takes one stone from the hand, and a success
    /// raises the gear's damage grade by one and sends the gear's new record.
    void RefineOutcome(Refine outcome);
    /// Answers every request of `request`'s type with `answer`, after the delay.
    void AnswerWith(int32_t request, Bytes answer);
    /// The region channel's fee: each line on it takes `RegionalChatGold` from the character's gold first, whatever
    /// price the request names; without that much nothing is taken.
    void AnswerRegionalChat();
    static constexpr int64_t RegionalChatGold = 5000;
    void Money(int64_t gold);
    /// From now on a use of a bag item starts its cool-down by item id for that many seconds (0: none).
    void UseCooldown(int64_t seconds);
    /// These items pile in one bag cell, up to that many each. What comes into the bag (bought, looted, traded,
    /// taken from the item bank) joins a pile of its kind that has room for all of it before it takes a free cell.
    void Piles(std::map<uint32_t, uint16_t> most);

    /// Uses up one of the hand's items when it holds `itemId` (a pet eating it): the hand's messages that follow,
    /// or none when the hand holds something else.
    std::optional<std::vector<Bytes>> EatFromHand(uint32_t itemId);

    /// For the other desks of the same server: works on the bag, the hand and the gold under this desk's lock.
    void Edit(const std::function<void(std::map<Cell, Item>& bag, std::optional<Item>& hand, int64_t& money)>& work);
    /// Only within Edit's work, on its bag: puts `item` onto a pile of its kind with room for it, else into the
    /// first free cell, and gives the message that tells the client; nothing, with the bag unchanged, when
    /// neither has room.
    std::optional<Bytes> Stow(std::map<Cell, Item>& bag, Item item) const;

    /// What one character carries, for a server that keeps several characters and seats one at a time.
    struct Holdings {
        std::map<Cell, Item> Bag;
        std::map<int, Item> Worn;
        int64_t Money = 0;
        /// The item ids in the action quick slots, by slot, as the character last left them; none before its first
        /// join (QuickOf).
        std::optional<std::map<int, uint32_t>> Quick;
        bool operator==(const Holdings&) const = default;
    };
    /// The quick slots of `holdings`; for a character that never joined, the first holds `tonic` when the bag has one.
    static std::map<int, uint32_t> QuickOf(const Holdings& holdings, uint32_t tonic);
    Holdings Take() const;
    /// Puts a character's holdings in place of the desk's, with an empty hand and nothing on the ground.
    void Restore(const Holdings& holdings);

    std::map<Cell, Item> Bag() const;
    std::optional<Item> Hand() const;
    std::optional<Item> WornAt(int slot) const;
    /// The item id in an action quick slot 0..5; none when the slot is empty.
    std::optional<uint32_t> QuickAt(int slot) const;
    std::map<uint32_t, Item> Ground() const;

    static Bytes Record(Item item);
    static Bytes Entry(Cell cell, Item item);

private:
    using Reply = std::vector<Bytes>;

    void Answer(Peer& peer, Reply reply) const;
    std::optional<Cell> FreeCell() const;
    Reply Insert(Cell cell, Item item);
    /// The hand's item back into the bag at `cell`: no new item for the client.
    Reply PutBack(Cell cell, Item item);

    Reply ToHold(const wire::Request& request);
    Reply HoldToSlot(const wire::Request& request);
    Reply SlotExHold(const wire::Request& request);
    Reply SlotToHold(const wire::Request& request);
    Reply HoldToInven(const wire::Request& request);
    Reply HoldToField(const wire::Request& request);
    Reply Split(const wire::Request& request);
    Reply Pickup(const wire::Request& request);
    Reply Sale(const wire::Request& request);
    Reply Grind(const wire::Request& request);
    Reply Use(const wire::Request& request);
    Reply ActionQuickSet(const wire::Request& request);
    Reply ActionQuickReset(const wire::Request& request);
    Reply SortBag(const wire::Request& request);

    StandInServer& _server;
    mutable std::mutex _mutex;
    std::map<Cell, Item> _bag;
    std::optional<Item> _hand;
    std::map<int, Item> _worn;
    std::map<int, uint32_t> _quick;
    std::map<uint32_t, Item> _ground;
    std::map<uint32_t, int32_t> _pickupRefusals;
    bool _refuseWear = false;
    bool _refuseDrop = false;
    float _delay = 0;
    Refine _refine = Refine::Success;
    int64_t _salePrice = 0;
    std::map<uint32_t, int64_t> _salePrices;
    std::map<uint32_t, int64_t> _groundGold;
    int64_t _money = 0;
    int64_t _useCooldown = 0;
    std::map<uint32_t, uint16_t> _piles;
    uint32_t _nextGlobalId = 500;
    /// Last, so that the answers are taken back before what they use goes.
    Answering _answers;
};

} // namespace qel::testbed
