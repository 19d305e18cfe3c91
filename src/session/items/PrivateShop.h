#pragma once

#include "base/Bytes.h"
#include "model/Bag.h"
#include "session/items/NpcShops.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace qel {

class CrowActor;
class SessionContext;
struct InvItem;
struct CurrencyShopPurchaseFbMsg;
struct MyShopItem;
struct PMarketBuyFbMsg;
struct PMarketCloseBrdMsg;
struct PMarketDisItemFbMsg;
struct PMarketItemInfoBrdMsg;
struct PMarketItemUpdateBrdMsg;
struct PMarketOpenBrdMsg;
struct PMarketOpenFbMsg;
struct PMarketRegItemFbMsg;
struct PMarketTitleFbMsg;

/// Private shops: the own one (a title, listings from the bag, open while the seller stands still) and those of
/// other players on the map, which the shop window browses and buys from. The server announces every shop that
/// opens or closes, sends a browsed shop's wares one message each, broadcasts every change of stock and confirms
/// each step of the seller; a listing exists only once the server has confirmed it.
class PrivateShop {
public:
    static constexpr size_t MaxListings = 24;
    /// Listings that the server confirms, and wares of a browsed shop, that are kept: each names a bag cell, so
    /// no shop holds more than a bag has cells, and the shop screens show no more rows.
    static constexpr size_t MaxShopRows = size_t{Bag::BagColumns} * Bag::BagMaxRows;
    /// Open shops whose titles are kept: more than a map shows.
    static constexpr size_t MaxMarketTitles = 300;
    static constexpr size_t TitleBytes = 100;

    explicit PrivateShop(SessionContext& session);

    // Seller.
    /// From using a shop permit.
    void StartMyShop(const std::shared_ptr<InvItem>& permit);
    /// The inventory's list action while setting up.
    void ListInMyShop(const std::shared_ptr<InvItem>& item);
    void UnlistFromMyShop(const MyShopItem* listing);
    void OpenMyShop();
    void CloseMyShop();
    /// A title is set and the shop is not open yet.
    bool MyShopSettingUp() const;

    /// May the item change hands: type 77 always, else its trade right.
    static bool IsTradeable(const InvItem* item);

    // Buyer.
    /// The player has an open shop on this map.
    bool HasShop(const CrowActor* player) const;
    void OpenPlayerShop(CrowActor& player);
    void BuyFromPlayerAsk(const NpcShops::ShopEntry* ware);
    void BuyFromPlayer(const NpcShops::ShopEntry& ware, int32_t count);

    /// Open shops on the map: owner's character id -> title.
    const std::unordered_map<uint32_t, std::string>& MarketTitles() const { return _marketTitles; }
    uint32_t ShopOwner() const { return _shopOwner; }

private:
    void OnTitleFb(const PMarketTitleFbMsg& msg);
    void OnRegItemFb(const PMarketRegItemFbMsg& msg);
    void OnDisItemFb(const PMarketDisItemFbMsg& msg);
    void OnMyShopOpenFb(const PMarketOpenFbMsg& msg);
    void OnOpenBrd(const PMarketOpenBrdMsg& msg);
    void OnCloseBrd(const PMarketCloseBrdMsg& msg);
    void OnPMarketBuyFb(const PMarketBuyFbMsg& msg);
    void OnPMarketItem(const PMarketItemInfoBrdMsg& msg);
    void OnPMarketUpdate(const PMarketItemUpdateBrdMsg& msg);
    void OnCurrencyShopFb(const CurrencyShopPurchaseFbMsg& msg);
    void OnMapLeft();
    /// The shop window shows this owner's private shop.
    bool Browsing(uint32_t owner) const;

    SessionContext& _session;
    /// The permit's bag cell, from StartMyShop until the shop is asked to open.
    std::optional<std::pair<int32_t, int32_t>> _permit;
    std::unordered_map<uint32_t, std::string> _marketTitles;
    uint32_t _shopOwner = 0;
};

} // namespace qel
