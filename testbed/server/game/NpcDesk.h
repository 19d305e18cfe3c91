#pragma once

#include "testbed/server/game/Items.h"
#include "testbed/server/game/StandInServer.h"
#include "testbed/server/game/Wallet.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qel::testbed {

/// The NPC side of the stand-in field server, on top of the item desk's bag, hand and gold: a merchant's sale
/// grid, the player's and the club's lockers, a bus stop that takes a ticket, a private shop to browse and buy
/// from, the own shop's listings (each confirmed, and each taken out again on request), the market search a page of
/// ten hits at a time, the item bank and the item shop.
///
/// Its message layouts are written here on their own, from the protocol, so that a slip on either side fails.
class NpcDesk {
public:
    using Cell = ItemDesk::Cell;
    using Item = ItemDesk::Item;
    struct Ware {
        uint32_t SalePos = 0;
        Item What;
        int64_t Price = 0;
    };
    struct Hit {
        std::string Shop;
        std::array<float, 3> At{};
        uint32_t ItemId = 0;
        int64_t Price = 0;
    };
    /// An item-shop offer, or an entry of the item bank (whose price and stock mean nothing). An offer's stock
    /// falls with each purchase, which it refuses once none is left; none has no stock figure and no end.
    struct Offer {
        std::string Key;
        uint32_t ItemId = 0;
        uint16_t Price = 0;
        std::optional<uint16_t> Stock = 9;
        /// Wallet::VotePoints or Wallet::PremiumPoints.
        uint16_t Currency = Wallet::PremiumPoints;
        bool operator==(const Offer&) const = default;
    };

    /// Installs its handlers on `server`; both must outlive it.
    NpcDesk(StandInServer& server, ItemDesk& items);

    // Set before the client asks; all guarded.
    /// What the merchant sells at a cell of one of its sale pages, for this much gold each.
    void Sell(uint32_t page, Cell cell, Item item, int64_t price);
    void Store(uint32_t page, Cell cell, Item item, bool club = false);
    void LockerMoney(int64_t gold);
    /// The item id that the bus takes as a ticket.
    void BusTicket(uint32_t itemId);
    /// A private shop of another player that a browser sees.
    void SellerShop(uint32_t ownerId, std::vector<Ware> wares);
    void SearchHits(std::vector<Hit> hits);
    void Catalogue(std::vector<Offer> offers);
    /// The balances that item-shop purchases take from; until this is called, a wallet of the desk's own.
    void PayWith(std::shared_ptr<Wallet> wallet);
    std::vector<Offer> CatalogueNow() const;
    void Bank(std::vector<Offer> entries);

    /// What waits in the item bank now.
    std::vector<Offer> BankEntries() const;
    std::map<Cell, Item> Locker(uint32_t page, bool club = false) const;
    int64_t LockerGold() const;
    std::vector<Ware> SellerWares() const;
    /// What the own shop lists now, by sale position.
    std::map<uint32_t, Ware> OwnListings() const;
    /// Hits on one page of the market search.
    static constexpr size_t HitsPerPage = 10;

    using Pages = std::map<uint32_t, std::map<Cell, Item>>;
    /// What the desk keeps for the players between runs of the servers: both lockers and the locker's gold, the
    /// item shop's stock and what waits in the item bank.
    struct Kept {
        Pages Locker, Club;
        int64_t LockerMoney = 0;
        std::vector<Offer> Catalogue, Bank;
        uint32_t Purchases = 0;
        bool operator==(const Kept&) const = default;
    };
    Kept Keep() const;
    void Resume(Kept kept);
    /// What of the desk is the seated character's own: its locker, the locker's gold and its item bank; the
    /// servers put another's in its place when another character joins.
    struct Own {
        Pages Locker;
        int64_t LockerMoney = 0;
        std::vector<Offer> Bank;
        bool operator==(const Own&) const = default;
    };
    Own Owned() const;
    void Seat(Own own);

private:
    using Reply = std::vector<Bytes>;

    void Route(int32_t type, Reply (NpcDesk::*method)(const wire::Request&));
    Reply Buy(const wire::Request& request);
    Reply SendStorage(const wire::Request& request);
    Reply PickFromStorage(const wire::Request& request, bool club);
    Reply StoragePut(const wire::Request& request, bool club, bool swap);
    Reply BagExHold(const wire::Request& request);
    Reply Gold(const wire::Request& request, bool deposit);
    Reply ClubStorage(const wire::Request& request);
    Reply Bus(const wire::Request& request);
    Reply ShopTitle(const wire::Request& request);
    Reply ShopRegister(const wire::Request& request);
    Reply ShopUnlist(const wire::Request& request);
    Reply ShopOpen(const wire::Request& request);
    Reply ShopClose(const wire::Request& request);
    Reply ShopBrowse(const wire::Request& request);
    Reply ShopBuy(const wire::Request& request);
    Reply Search(const wire::Request& request);
    Reply SearchPage(const wire::Request& request);
    /// One page of the hits; under the lock.
    Bytes HitsPage(uint32_t page) const;
    static Bytes OfferRow(const Offer& offer);
    Reply ItemShop(const wire::Request& request);
    Reply SellFromItemShop(const wire::Request& request);
    Reply BankList(const wire::Request& request);
    Reply BankTake(const wire::Request& request);

    StandInServer& _server;
    ItemDesk& _items;
    mutable std::mutex _mutex;
    std::map<std::pair<uint32_t, Cell>, std::pair<Item, int64_t>> _sale;
    Pages _locker;
    Pages _club;
    int64_t _lockerMoney = 0;
    uint32_t _ticket = 0;
    uint32_t _seller = 0;
    std::vector<Ware> _sellerWares;
    std::vector<Hit> _hits;
    std::map<uint32_t, Ware> _listed;
    std::vector<Offer> _catalogue;
    std::vector<Offer> _bank;
    std::shared_ptr<Wallet> _wallet = std::make_shared<Wallet>(1200, 85);
    /// Numbers each purchase's key in the item bank, so that two of one offer are two entries.
    uint32_t _purchases = 0;
    uint32_t _ownerId = 0;
    /// Last, so that the answers are taken back before what they use goes.
    Answering _answers;
};

} // namespace qel::testbed
