/*
 * Turns the player's state into the Inventory screen's model. Present asks the view which item it
 * has picked and passes that to Make, which fills the bag, the counts and the quick slots and
 * calls PickOf for that one item. Make and PickOf take the session as a pointer that may be null;
 * each use of it is tested first, and then the model shows the state without live actions.
 */
#include "session/present/InventoryMenuPresenter.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "combat/SkillBar.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "model/TradeRights.h"
#include "model/WornTable.h"
#include "session/SessionContext.h"
#include "session/items/Costumes.h"
#include "session/items/ItemCards.h"
#include "session/items/ItemUse.h"
#include "session/items/Lockers.h"
#include "session/items/PrivateShop.h"
#include "session/items/SellQueue.h"
#include "session/items/SplitDrop.h"
#include "session/present/BagMenu.h"
#include "view/tooltip/ItemText.h"

#include <fmt/format.h>

namespace qel {

namespace {

using Pick = InventoryMenuModel::Pick;

// Fills the pane in two independent steps: the main button by the item's kind, then one offer by
// what is going on in the session. The item must not be null, though its data entry may be.
Pick PickOf(const PlayerState& state, const SessionContext* live, const std::shared_ptr<InvItem>& item)
{
    const ItemInfo* info = item->Info();
    Pick pick{.Item = item,
              // Item names come from the data and the server: never read as markup.
              .Name = RichText::Escape(item->DisplayName()),
              .TypeLine = ItemText::TypeLine(info, item.get()),
              .Detail = ItemText::FormatItemDetail(info, item.get(), live ? &live->State : nullptr),
              .Linkable = live && !item->Raw.empty() && info,
              .Quick = live && ActionQuickQueue::CanActionQuick(info),
              .Drop = live && live->Get<SplitDrop>().CanDrop(item.get()),
              .Split = live && SplitDrop::CanSplitInventory(item.get())};

    // Costumes are tested first, and only with a session. Without one a costume falls through to
    // Equip or Use, and both are dim there.
    if (live && Costumes::IsCostume(info))
        pick.MainAction = Pick::Main::Costume, pick.MainLit = true;
    else if (WornTable::IsEquipment(info))
        pick.MainAction = Pick::Main::Equip, pick.MainLit = live != nullptr;
    else
        pick.MainAction = Pick::Main::Use, pick.MainLit = live && ItemUse::IsUsable(info);

    // The order of the tests decides when several states hold at once: a held card hides an open
    // trade, and a trade hides the shop and the locker.
    const std::shared_ptr<InvItem> card = live ? live->Get<ItemCards>().PendingCard() : nullptr;
    if (card) {
        pick.Offers = Pick::Offer::Card;
        // Compared by pointer, so another stack of the same card is a target and not the held
        // card.
        pick.IsCard = card == item;
    } else if (state.Trading) {
        pick.Offers = Pick::Offer::Trade;
        pick.Tradeable = PrivateShop::IsTradeable(item.get());
        // The trade branch is reached without a session too, so a missing one has to lock it here.
        pick.TradeLocked = state.TradeLocked || !live;
    } else if (!live) {
        // Must stay ahead of the shop and locker tests, which use the session without checking it.
        pick.Offers = Pick::Offer::None;
    } else if (live->Get<PrivateShop>().MyShopSettingUp()) {
        pick.Offers = Pick::Offer::Listing;
        pick.Tradeable = PrivateShop::IsTradeable(item.get());
    } else if (const Lockers& lockers = live->Get<Lockers>(); lockers.CanUseLocker()) {
        pick.Offers = Pick::Offer::Locker;
        pick.ClubLocker = lockers.LockerIsClub;
        pick.Storable = Lockers::CanStoreInLocker(item.get(), lockers.LockerIsClub);
    } else {
        pick.Offers = Pick::Offer::Sale;
        pick.PriceLit = TradeRights::Of(item.get()).ShopSale;
        // A count of 0 is priced as one piece; a stack of 30 is priced as 30.
        pick.Price = pick.PriceLit && info
                         ? fmt::format("Sells for {}g", FormatGrouped(info->SellPriceFor(std::max(1, item->Count))))
                         : "Merchants won't buy this";
    }
    return pick;
}

} // namespace

InventoryMenuModel InventoryMenuPresenter::Make(const PlayerState& state, const SessionContext* live,
                                                const std::shared_ptr<InvItem>& pick)
{
    InventoryMenuModel model{.Bag = BagMenu::Of(state, live),
                             .Live = live != nullptr,
                             .Trading = state.Trading,
                             .SellBusy = live && live->Get<SellQueue>().SellBusy(),
                             .Empty = state.Inventory.empty()};
    const int usable = model.Bag.UsableRows;
    // With 4 items, 10 usable rows and a Bag Line left this reads "4 items · 10/50 rows (+1 Bag
    // Line)". The 50 is fixed text; the suffix needs a session.
    model.Count = live && Bag::BagLinesRemaining(state) >= 1
                      ? fmt::format("{} items · {}/50 rows (+1 Bag Line)", state.Inventory.size(), usable)
                      : fmt::format("{} items · {}/50 rows", state.Inventory.size(), usable);
    // Bounded by both lists: slots the state has no entry for keep their empty default.
    for (size_t s = 0; s < model.QuickSlots.size() && s < state.ActionQuick.size(); ++s) {
        const uint32_t id = state.ActionQuick[s];
        // The empty mark is tested before the id is split, or it would be looked up as an item. An
        // id of 0x00030007 looks up (7, 3).
        const ItemInfo* info = id == PlayerState::EmptySlot ? nullptr : GameData::FindItem(id & 0xFFFF, id >> 16);
        model.QuickSlots[s] = {.Info = info, .Held = info ? state.CountOf(id) : 0};
    }
    // The view may still hold an item that has left the bag; then no pane is made.
    if (pick && model.Bag.Holds(pick))
        model.Picked = PickOf(state, live, pick);
    return model;
}

void InventoryMenuPresenter::Present(MenuPort& menu)
{
    InventoryMenuView* view = menu.ScreenView<InventoryMenuView>();
    if (!view)
        return;
    view->Present(Make(_session.State, &_session, view->Picked()));
}

} // namespace qel
