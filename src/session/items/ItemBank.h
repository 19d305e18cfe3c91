#pragma once

#include "base/Bytes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

class SessionContext;
struct ChargeItemMsg;
struct ChargedItemDelMsg;
struct ChargedItemFromDbMsg;
struct ChargedItemGetFbMsg;
struct ItemShopBoughtMsg;
struct ItemShopOfferMsg;
struct ItemShopOpenBrdMsg;
struct PointsFbMsg;
struct BankItem;
struct ShopOffer;

/// The item bank, where items bought with premium points wait until the player takes each into a free bag cell;
/// the item shop's catalogue, fetched while its screen is open; and the two point balances that pay for it.
class ItemBank {
public:
    static constexpr int SlotColumns = 6;
    static constexpr int SlotRows = 32;
    /// A catalogue is not fetched again sooner than this (game seconds).
    static constexpr float RefetchSeconds = 5;
    /// The menu redraws at most this often while catalogue rows stream in.
    static constexpr float RowRefreshSeconds = 0.12f;
    /// Offers that the catalogue keeps: a screen of cells, each built, and the catalogue's own size.
    static constexpr size_t MaxOffers = 500;
    /// The take-from-item-bank result by code; 1 is success, and a code outside the table reads as 0.
    static constexpr std::array<std::string_view, 4> ChargedGetText{
        "Couldn't take the item.", "", "That item is no longer in your item bank.", "Your bag is full."};

    explicit ItemBank(SessionContext& session);

    void RefreshItemBank();
    void TakeFromBank(const BankItem* entry);
    void OpenItemShop(bool quiet, bool forceRefresh);
    void CloseItemShop();
    void BuyFromItemShop(const ShopOffer* offer);
    void SendItemShopOpen(bool open);
    void AddBankItem(std::string_view purKey, uint32_t itemId);
    /// Field 5776, empty: the point balances.
    void RequestPoints() const;

    bool ItemShopOpenSent() const { return _itemShopOpen; }

private:
    void OnChargeItem(const ChargeItemMsg& msg);
    void OnChargedItemFromDb(const ChargedItemFromDbMsg& msg);
    void OnChargedItemGetFb(const ChargedItemGetFbMsg& msg);
    void OnChargedItemDel(const ChargedItemDelMsg& msg);
    void OnItemShopOpenBrd(const ItemShopOpenBrdMsg& msg);
    void OnItemShopOffer(const ItemShopOfferMsg& msg);
    void OnItemShopBought(const ItemShopBoughtMsg& msg);
    void OnPointsFb(const PointsFbMsg& msg);

    SessionContext& _session;
    bool _itemShopOpen = false;
    float _itemShopRequested = -100;
    float _itemShopUiAt = -100;
};

} // namespace qel
