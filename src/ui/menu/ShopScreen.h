#pragma once

#include "session/items/NpcShops.h"
#include "ui/menu/MenuScreen.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class CrowActor;
class GameMenu;
class SessionContext;

/// The shop the session has open: an NPC merchant's desk (buy from the store, sell from the bag one by one or
/// as a batch), or the generic view of wares with a detail pane and the buy buttons of the shop's kind.
class ShopScreen : public MenuScreen {
public:
    using Ware = NpcShops::ShopEntry;
    using Mode = NpcShops::ShopMode;

    explicit ShopScreen(GameMenu& menu) : _menu(menu) {}
    void Build(RectTransform& content) override;
    bool ChipVisible() const override;

    /// The price line of a ware in the generic view; empty for a kind that shows none.
    static std::string PriceLine(Mode mode, const Ware& ware);
    /// The label of the generic view's first button.
    static std::string BuyLabel(Mode mode, const Ware& ware);
    /// A price tag of the store's grid: "999", "1k", "1.5k".
    static std::string PriceTag(int64_t price);

private:
    void BuildGeneric(RectTransform& content, SessionContext& live, const CrowActor& npc);
    void BuildMerchantDesk(RectTransform& content, SessionContext& live, const CrowActor& npc);
    void BuildStore(RectTransform& content, SessionContext& live, const std::vector<int32_t>& pages);
    void BuildSellSide(RectTransform& content, SessionContext& live);
    void BuildDetail(RectTransform& content, SessionContext& live, Mode mode, const Ware& ware);
    /// Corrects the shown page to one of `pages`; false when there are none.
    bool FixPage(const std::vector<int32_t>& pages);

    GameMenu& _menu;
    int32_t _shopPage = 0;
    std::optional<Ware> _selectedShop;
    /// The shown page's wares in grid order, as the last build drew them.
    std::vector<Ware> _shown;
};

} // namespace qel
