#include "session/SessionContext.h"
#include "session/items/ItemBank.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/ItemBankScreens.h"
#include "ui/menu/MenuBinding.h"

#include <algorithm>

namespace qel {

void MenuBinding::HearItemShop(GameMenu& menu)
{
    auto* shop = dynamic_cast<ItemShopScreen*>(menu.ScreenOf(GameMenu::Tab::ItemShop));
    if (!shop)
        return;
    shop->RefreshTapped.Connect(*this, [this] { _session.Get<ItemBank>().OpenItemShop(false, true); });
    shop->BuyTapped.Connect(*this, [this](const ShopOffer& offer) {
        // The catalogue may have been sent again since the screen was drawn: buy the offer as it stands now.
        const auto& offers = _session.State.ItemShop;
        const auto it = std::ranges::find_if(
            offers, [&](const ShopOffer& o) { return o.PurKey == offer.PurKey && o.ItemId == offer.ItemId; });
        _session.Get<ItemBank>().BuyFromItemShop(it != offers.end() ? &*it : &offer);
    });
}

} // namespace qel
