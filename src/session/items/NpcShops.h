#pragma once

#include "base/Bytes.h"
#include "session/items/NpcShopMessages.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class CrowActor;
class SessionContext;
struct ItemInfo;

/// The shop window's wares and the six kinds of NPC shop that fill it: an NPC's sale lists, an NPC shop file
/// with tabs, a contribution shop, an item exchange, the item combination list and a currency shop. A private
/// shop reuses the window (PrivateShop). Each kind makes its own checks before its purchase request; the server
/// decides the rest and answers with a result table. Which NPC's shop is shown, and whether it is, lives with the
/// sale (SellQueue), which needs the same facts.
class NpcShops {
public:
    enum class ShopMode : int32_t {
        Sale = 0,
        NpcShop = 1,
        Contribution = 2,
        Exchange = 3,
        Mix = 4,
        Currency = 5,
        PlayerShop = 6
    };

    /// One ware of the window; a field that a kind does not fill stays 0 or empty.
    struct ShopEntry {
        /// Sale file 0..2 (Sale) or tab number (NpcShop, Contribution).
        int32_t Page = 0;
        /// Cell in the sale grid (Sale); X is the running index in the other kinds, Y the seller's row in a
        /// private shop.
        int32_t X = 0;
        int32_t Y = 0;
        const ItemInfo* Item = nullptr;
        /// The result item in Exchange and Mix.
        uint32_t ItemId = 0;
        int32_t Count = 0;
        uint32_t ContriPrice = 0;
        /// The fee in Mix.
        uint32_t GoldPrice = 0;
        int32_t ExchangeId = 0;
        int32_t ResultNum = 1;
        uint32_t MixKey = 0;
        uint32_t Rate = 0;
        uint32_t SalePos = 0;
        uint32_t GamePoints = 0;
        uint32_t WarChips = 0;
        int64_t Price = 0;
        std::vector<std::pair<uint32_t, int32_t>> Need;
    };

    explicit NpcShops(SessionContext& session);

    std::string ShopTitle;
    std::map<int32_t, std::string> ShopPageNames;
    std::vector<ShopEntry> ShopItems;

    ShopMode CurrentShopMode() const;
    /// Starts the window for any kind: the actor, the mode, shown, the title; no pages and no wares yet.
    void BeginShop(CrowActor* actor, ShopMode mode, std::string title);

    void OpenShop(CrowActor& npc);
    void OpenNpcShop(CrowActor& npc);
    void OpenContributionShop(CrowActor& npc);
    void OpenExchange(CrowActor& npc);
    void OpenItemMix(CrowActor& npc);
    void OpenCurrencyShop(CrowActor& npc);

    /// The Shop tab's buy button; `ware` is copied before anything is sent.
    void BuyItem(const ShopEntry* ware, int32_t count);
    void BuySpecial(CrowActor& npc, const ShopEntry& ware, int32_t count);
    /// Why a sale-mode ware cannot be bought in that number, or none.
    std::optional<std::string> NpcBuyRefusal(const ShopEntry& ware, int32_t count) const;
    void MixItems(CrowActor& npc, const ShopEntry& ware);

private:
    void OpenShopTab() const;
    void OnNpcShopFb(const NpcShopPurchaseFbMsg& msg);
    void OnContributionFb(const ContributionPurchaseFbMsg& msg);
    void OnExchangeFb(const ItemExchangeFbMsg& msg);
    void OnMixFb(const ItemMixFbMsg& msg);

    SessionContext& _session;
    /// The NPC shop file's SHOP_OPTION: 0 is gold, anything else a currency this client cannot pay.
    int32_t _npcShopType = 0;
};

} // namespace qel
