/*
 * Turns taps on the item shop, upgrade, market, player shop and merchant screens into calls on the
 * session's item topics. Each Hear method looks its screen up by tab, does nothing if it is not
 * there, and connects handlers that fetch the topic at the moment of the tap. A screen may have
 * been drawn from data that has since changed, so wares, offers, hits and listings are looked up
 * again before use. Steps that need a question or a count go through the session's confirm box or
 * the HUD's item window, and the work goes on in their callbacks.
 */
#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "gamedata/GameRules.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/ItemBankScreens.h"
#include "screens/menu/MarketScreens.h"
#include "screens/menu/MenuBinding.h"
#include "screens/menu/ShopScreen.h"
#include "screens/menu/UpgradeScreen.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/items/ItemBank.h"
#include "session/items/Lockers.h"
#include "session/items/MarketSearch.h"
#include "session/items/NpcShops.h"
#include "session/items/PrivateShop.h"
#include "session/items/Refining.h"
#include "session/items/SellQueue.h"
#include "session/items/WalkPoint.h"
#include "session/present/UpgradeMenuPresenter.h"
#include "session/present/WhileAlive.h"
#include "view/hud/GameHud.h"
#include "view/hud/ItemPicker.h"
#include "view/kit/ItemDropZone.h"
#include "view/tooltip/ItemText.h"
#include "view/tooltip/ItemTooltip.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

namespace {

using Upgrade = UpgradeMenuModel;
const std::string_view Highlight = "#E8C26A";
/// "Normal", "High", "Top" by a stone's grind level.
constexpr const char* GrindLevelNames[] = {"Normal", "High", "Top"};
/// The most of a piled ware that one purchase takes.
constexpr int MostWaresBought = 99;

// Goes by type and grind class alone; whether the stone can raise this very gear is left to
// Refining::TryValidateGrindStone, which the callers ask as well.
bool StoneMatchesGear(const InvItem* stone, const InvItem* gear)
{
    if (Upgrade::TypeOf(stone) != Upgrade::ItemTypeStone)
        return false;
    const ItemInfo* gearInfo = gear ? gear->Info() : nullptr;
    const int32_t grindClass = stone->Info()->GrindClass;
    // With no gear to compare, or a stone whose class is negative, there is nothing to rule the
    // stone out, so it matches.
    if (!gearInfo || grindClass < 0)
        return true;
    // Class 1 goes with gear that needs the cloth grind stone and class 0 with other gear. A stone
    // of class 2 would match neither once the gear is known.
    return grindClass == (gearInfo->NeedsClothGrindStone() ? 1 : 0);
}

/// Whether the stone refines the gear, or any gear when there is none.
bool StoneServes(const InvItem* stone, const InvItem* gear)
{
    // TryValidateGrindStone gives back something only when it refuses, hence the negation. The
    // gear test in front keeps it from being called while the gear slot is empty.
    return StoneMatchesGear(stone, gear) && (!gear || !Refining::TryValidateGrindStone(gear, stone));
}

// Decides which bag items the picker lists for a slot. The chosen gear narrows the stones only;
// gear and necklaces are judged by themselves.
bool Accepts(UpgradeSlot slot, const InvItem& item, const InvItem* gear)
{
    switch (slot) {
    case UpgradeSlot::Gear: {
        const ItemInfo* info = item.Info();
        // The item type alone is not enough: an item of the gear type that has no suit is left
        // out.
        return info && info->ItemType == Upgrade::ItemTypeGear && info->Suit != ItemInfo::None;
    }
    case UpgradeSlot::Stone:
        return StoneServes(&item, gear);
    case UpgradeSlot::Protect:
        return Upgrade::TypeOf(&item) == Upgrade::ItemTypeNecklace;
    }
    // Reached only by a slot value outside the three cases; such a slot takes nothing.
    return false;
}

// The name test catches stones whose class is not 1. The answer serves the card's wording only,
// while the fit to a gear is decided from the grind class in StoneMatchesGear.
bool IsArmorRefinePotion(const InvItem& item)
{
    const ItemInfo* info = item.Info();
    return info && info->ItemType == Upgrade::ItemTypeStone &&
           (info->GrindClass == 1 || ContainsIgnoreCase(info->Name(), "Protection Potion"));
}

// Builds one picker card in three ways: gear shows its grade and the cost of the next one, a stone
// with gear chosen shows needed against owned, and the rest show the first line of their
// description. The first two return early, so the description is read only for the last.
PickCard UpgradeCard(UpgradeSlot slot, const std::shared_ptr<InvItem>& item, const InvItem* gear)
{
    const ItemInfo* info = item->Info();
    const GameRules& rules = GameRules::Current();
    PickCard card;
    card.Info = info;
    card.Title = info ? info->Name() : item->DisplayName();
    if (slot == UpgradeSlot::Gear) {
        // No stone is passed here, as the card describes the gear by itself; grade 0 gets no
        // badge.
        const int grade = Refining::GrindGradeForStone(item.get(), nullptr);
        if (grade > 0)
            card.Badge = fmt::format("+{}", grade);
        card.Sub = ItemText::TypeLine(info, item.get());
        if (info && info->ReqLevelDw > 0)
            card.Sub += fmt::format(" · Lv.{}", info->ReqLevelDw);
        // A gear at grade 4, below GradeMax, reads "Next +5" with the count from
        // StonesNeededForGrade(4): the rule is asked with the present grade, not the one aimed at.
        const std::string next = grade < rules.GradeMax
                                     ? fmt::format("Next +{0}: <color={2}>{1}</color> stone(s)", grade + 1,
                                                   rules.StonesNeededForGrade(grade), Highlight)
                                     : fmt::format("<color={}>Max grade</color>", Highlight);
        const std::string stats = ItemTooltip::CardStats(info, item.get());
        card.Stat = stats.empty() ? next : stats + "\n" + next;
        return card;
    }
    // A count of 0 still stands for one item, so the badge starts at "x1".
    card.Badge = fmt::format("x{}", std::max(1, item->Count));
    if (info && info->ItemType == Upgrade::ItemTypeStone) {
        // The range test guards the index into the three names. A level of -1 or 3 leaves the
        // prefix out, and the line starts with the refine kind.
        if (info->GrindLevel >= 0 && info->GrindLevel <= 2)
            card.Sub = std::string(GrindLevelNames[info->GrindLevel]) + " · ";
        // The order matters: class 1 and the potion name are tested first, then every other class
        // but 0, negative ones included, gets the neutral "Refine stone", and 0 is left as the
        // weapon kind.
        card.Sub += info->GrindClass == 1 || IsArmorRefinePotion(*item) ? "Armor refine"
                    : info->GrindClass != 0                             ? "Refine stone"
                                                                        : "Weapon refine";
    } else {
        card.Sub = "Anti-destroy";
    }
    if (slot == UpgradeSlot::Stone && gear) {
        // The grade is asked for this gear and stone together, so it may differ from card to card
        // in the same picker.
        const int grade = Refining::GrindGradeForStone(gear, item.get());
        const int needed = rules.StonesNeededForGrade(grade);
        const int have = std::max(1, item->Count);
        // At grade 3 with 2 needed and 1 owned the line reads "+3 → +4: needs 2 · you have 1", the
        // owned count in the first colour; with 2 owned it takes the second. The arguments are
        // placed by index because the highlight comes last.
        card.Stat = grade < rules.GradeMax
                        ? fmt::format("+{0} → +{1}: needs <color={5}>{2}</color> · you have <color={3}>{4}</color>",
                                      grade, grade + 1, needed, have < needed ? "#E07070" : "#9BBB7A", have, Highlight)
                        : "Gear is at max grade";
        return card;
    }
    std::string text = info ? ItemText::Clean(info->Description()) : std::string();
    // Keeps the first line to fit the card. A text that begins with a line break is kept whole,
    // since cutting at 0 would leave nothing.
    if (const size_t cut = text.find('\n'); cut != std::string::npos && cut > 0)
        text.resize(cut);
    // The placeholder text tells the player nothing, so the card stays without a stat line.
    card.Stat = text == "No description." ? std::string() : text;
    return card;
}

/// The shop's ware that `key` names, while the shop still offers it.
const NpcShops::ShopEntry* WareOf(SessionContext& session, const ShopMenuModel::WareKey& key)
{
    // The wares may have changed since the screen was drawn: only a ware still offered is bought.
    const auto& wares = session.Get<NpcShops>().ShopItems;
    // Page, cell and item id must all agree, so a cell that now holds another item does not pass
    // for the ware that was tapped.
    const auto it = std::ranges::find_if(wares, [&](const NpcShops::ShopEntry& w) {
        return w.Page == key.Page && w.X == key.X && w.Y == key.Y && w.ItemId == key.ItemId;
    });
    // The pointer leads into the shop's own list, so it is to be used at once and not kept for a
    // later callback; callers keep the key instead.
    return it != wares.end() ? &*it : nullptr;
}

// The look-up happens when this is called, which may be long after the item window was opened. A
// ware that is gone by then is dropped without a message.
void BuyWare(SessionContext& session, const ShopMenuModel::WareKey& key, int32_t count)
{
    if (const NpcShops::ShopEntry* ware = WareOf(session, key))
        session.Get<NpcShops>().BuyItem(ware, count);
}

/// Asks, then sells that many of the bag item to the merchant at once.
void SellNow(SessionContext& session, const std::shared_ptr<InvItem>& item, int32_t count)
{
    if (!session.Hud)
        return;
    const ItemInfo* info = item->Info();
    const int64_t price = info ? info->SellPriceFor(count) : 0;
    // The wording follows the size of the pile, not the count: selling 1 out of 10 still reads
    // "Sell 1× …", while a lone item is named without a number.
    const std::string body =
        item->Count > 1 ? fmt::format("Sell {}× {} for {} gold?", count, item->DisplayName(), FormatGrouped(price))
                        : fmt::format("Sell {} for {} gold?", item->DisplayName(), FormatGrouped(price));
    // The body is escaped so that an item name with markup characters shows as plain text. The
    // callback holds the shared item and the count, so a yes sells just what the question named.
    session.Ask().ShowConfirm("Sell", RichText::Escape(body), WhileAlive(session, [&session, item, count](bool yes) {
                                  if (yes)
                                      session.Get<SellQueue>().SellDirect(item, count);
                              }));
}

/// A bag item dropped on the store ("store": sold now) or on the sell list ("selllist": queued).
void DropForSale(SessionContext& session, const std::shared_ptr<InvItem>& item, const std::string& zone)
{
    SellQueue& sale = session.Get<SellQueue>();
    if (sale.SellBusy())
        return;
    const bool store = zone == "store";
    if (!store && zone != "selllist")
        return;
    // Dropping a queued item on the list again changes nothing. The same item dropped on the store
    // goes on, as the zone was told apart first.
    if (!store && sale.IsQueuedForSell(*item))
        return;
    // The refusal is told before any window opens, so the player is not asked for a count of
    // something that cannot be sold.
    if (std::optional<std::string> why = sale.SellRefusal(item.get())) {
        session.Say(*why);
        return;
    }
    GameHud* hud = session.Hud.Get();
    if (store) {
        // A pile first asks for a count in the item window, then SellNow asks for the
        // confirmation. A single item skips the first step, and a pile without a HUD does nothing.
        if (item->Count > 1 && hud)
            hud->ShowItemInfo(item,
                              {.ActionLabel = "Sell now",
                               .OnCount = WhileAlive(session, [&session, item](int n) { SellNow(session, item, n); })},
                              &session.State);
        else if (item->Count <= 1)
            SellNow(session, item, 1);
        return;
    }
    // A single item joins the list with no window, as there is no count to choose and the sale
    // itself comes later.
    if (item->Count < 2)
        sale.SellQueueAdd(item, 1);
    else if (hud)
        hud->ShowItemInfo(item,
                          {.ActionLabel = "Add to sell list",
                           .OnCount = WhileAlive(
                               session, [&session, item](int n) { session.Get<SellQueue>().SellQueueAdd(item, n); })},
                          &session.State);
}

} // namespace

void MenuBinding::HearItemShop(GameMenu& menu)
{
    auto* shop = dynamic_cast<ItemShopScreen*>(menu.ScreenOf(GameMenu::Tab::ItemShop));
    if (!shop)
        return;
    shop->RefreshTapped.Connect(*this, [this] { _session.Get<ItemBank>().OpenItemShop(false, true); });
    shop->BuyTapped.Connect(*this, [this](const ShopOffer& offer) {
        // The catalogue may have been sent again since the screen was drawn: buy the offer as it stands now.
        const auto& offers = _session.State.ItemShop;
        // Both the purchase key and the item id must match, so an entry whose key now carries
        // another item is not taken for the tapped one.
        const auto it = std::ranges::find_if(
            offers, [&](const ShopOffer& o) { return o.PurKey == offer.PurKey && o.ItemId == offer.ItemId; });
        // When the catalogue no longer has the offer, the tapped one is sent as it was drawn.
        _session.Get<ItemBank>().BuyFromItemShop(it != offers.end() ? &*it : &offer);
    });
}

void MenuBinding::HearUpgrade(GameMenu& menu)
{
    auto* upgrade = dynamic_cast<UpgradeScreen*>(menu.ScreenOf(GameMenu::Tab::Upgrade));
    if (!upgrade)
        return;
    upgrade->LeaveRefused.Connect(*this, [this] { _session.Say(Upgrade::BusyLine); });
    upgrade->SlotTapped.Connect(
        *this, [this, upgrade](UpgradeSlot slot, const std::string& caption, const UpgradePicks& picks) {
            AskUpgradePick(*upgrade, slot, caption, picks);
        });
    upgrade->UpgradeTapped.Connect(*this, [this](const UpgradePicks& picks) {
        Refining& refining = _session.Get<Refining>();
        GameHud* hud = _session.Hud.Get();
        // Gear and stone are required, the necklace is not, so an empty protect slot goes on to
        // the question.
        if (refining.IsGrindBusy() || !picks.Gear || !picks.Stone || !hud)
            return;
        // The necklace goes as chosen at the tap; an equipped one the session uses by itself.
        _session.Ask().ShowConfirm("Confirm upgrade", UpgradeMenuPresenter::ConfirmText(_session, picks),
                                   WhileAlive(_session, [this, picks](bool yes) {
                                       // Checked a second time because another upgrade may have
                                       // begun while the question was open. The picks were copied
                                       // into the callback, so a yes upgrades the items the
                                       // question described, whatever the slots hold by then.
                                       if (!yes || _session.Get<Refining>().IsGrindBusy())
                                           return;
                                       _session.Get<Refining>().RequestGrindUpgrade(picks.Gear, picks.Stone,
                                                                                    picks.Protect);
                                       _session.Mark(View::MenuUpgrade);
                                   }));
    });
}

void MenuBinding::AskUpgradePick(UpgradeScreen& screen, UpgradeSlot slot, const std::string& caption,
                                 const UpgradePicks& picks)
{
    // Told here, before any card is built, because a pick made during a running upgrade would
    // change the slots under it.
    if (_session.Get<Refining>().IsGrindBusy()) {
        _session.Say(Upgrade::BusyLine);
        return;
    }
    const bool prot = slot == UpgradeSlot::Protect;
    // Asked for the protect slot alone; it stays null for the others, so the tests against it
    // below have no effect there.
    const std::shared_ptr<InvItem> equipped = prot ? UpgradeMenuPresenter::EquippedNecklace(_session) : nullptr;
    const std::shared_ptr<InvItem>& current = slot == UpgradeSlot::Gear    ? picks.Gear
                                              : slot == UpgradeSlot::Stone ? picks.Stone
                                                                           : picks.Protect;
    const InvItem* gear = picks.Gear.get();
    // A new gear keeps the stone only while the stone refines it; taking the gear out takes the stone too.
    const auto choose = [&screen, slot, stone = picks.Stone](std::shared_ptr<InvItem> item) {
        // Only a change of gear can drop the stone. A class 1 stone stays when the new gear needs
        // the cloth stone and the validation has no objection; new gear of the other kind sends it
        // out.
        const bool keepStone =
            slot != UpgradeSlot::Gear || !stone ||
            (StoneMatchesGear(stone.get(), item.get()) && !Refining::TryValidateGrindStone(item.get(), stone.get()));
        screen.Choose(slot, std::move(item), keepStone);
    };
    std::vector<PickCard> cards;
    // Items without info are passed over before Accepts. For the stone slot the gear already
    // picked filters the list, so changing the gear changes what is offered next time.
    for (const auto& item : _session.State.Inventory) {
        if (!item->Info() || !Accepts(slot, *item, gear))
            continue;
        PickCard card = UpgradeCard(slot, item, gear);
        // The pick is recognised by its bag cell. The equipped necklace is ruled out first, since
        // its position could equal that of a bag item and mark the wrong card.
        card.Selected = current && current != equipped && current->X == item->X && current->Y == item->Y;
        card.Pick = [choose, item] { choose(item); };
        cards.push_back(std::move(card));
    }
    // An equipped necklace explains an empty protect list better than the plain line, so it gets
    // its own message. No picker opens in either case.
    if (cards.empty()) {
        _session.Say(prot && equipped ? "Using the Protection Necklace you have equipped. Unequip it to pick a bag "
                                        "stack instead."
                                      : "No matching items in your bag.");
        return;
    }
    std::string subtitle;
    if (slot == UpgradeSlot::Gear)
        subtitle = "Pick the weapon or armor to upgrade";
    else if (slot == UpgradeSlot::Stone)
        subtitle = !gear                     ? "Pick a refine stone"
                   : Upgrade::IsArmour(gear) ? "Armor refine stones (Protection Potion / Luxury)"
                                             : "Weapon refine stones (Burr)";
    else
        subtitle = equipped ? "Bag stack overrides equipped for this try only (returned after). Clear to use "
                              "equipped again."
                            : "Pick a Protection Necklace from the bag (used for the try only — not left equipped)";
    // Stays empty while the slot is empty, so the picker gets a clear action only when there is
    // something to take out.
    std::function<void()> clear;
    // Clearing runs through the same choice with no item, so the rule about keeping the stone
    // applies to it too.
    if (current)
        clear = [choose] { choose(nullptr); };
    if (GameHud* hud = _session.Hud.Get())
        hud->ShowItemPicker(caption, std::move(subtitle), std::move(cards), std::move(clear));
}

void MenuBinding::HearMarket(GameMenu& menu)
{
    auto* market = dynamic_cast<MarketScreen*>(menu.ScreenOf(GameMenu::Tab::Market));
    if (!market)
        return;
    market->SearchTapped.Connect(*this,
                                 [this](const std::string& name) { _session.Get<MarketSearch>().SearchMarket(name); });
    market->PageTapped.Connect(*this, [this](int32_t page) { _session.Get<MarketSearch>().SearchMarketPage(page); });
    market->WalkTapped.Connect(*this, [this](size_t row, uint32_t itemId) {
        // Another page may have come since the screen was drawn: walk only to the hit the row still shows.
        const auto& hits = _session.Get<MarketSearch>().SearchResults;
        // The row must still exist and carry the tapped item id: row 7 of a page that now has 5
        // hits, or one showing another item, starts no walk.
        if (row < hits.size() && hits[row].ItemId == itemId)
            _session.Get<WalkPoint>().WalkToShop(&hits[row]);
    });
}

void MenuBinding::HearMyShop(GameMenu& menu)
{
    auto* shop = dynamic_cast<MyShopScreen*>(menu.ScreenOf(GameMenu::Tab::MyShop));
    if (!shop)
        return;
    shop->RemoveTapped.Connect(*this, [this](uint32_t salePos) {
        const auto& listings = _session.State.MyShop;
        // Listings are found by sale position, the value the screen hands over; a tap on a listing
        // that has already gone does nothing.
        const auto it = std::ranges::find(listings, salePos, &MyShopItem::SalePos);
        if (it != listings.end())
            _session.Get<PrivateShop>().UnlistFromMyShop(&*it);
    });
    shop->OpenTapped.Connect(*this, [this] { _session.Get<PrivateShop>().OpenMyShop(); });
    shop->CloseTapped.Connect(*this, [this] { _session.Get<PrivateShop>().CloseMyShop(); });
}

void MenuBinding::HearShop(GameMenu& menu)
{
    auto* shop = dynamic_cast<ShopScreen*>(menu.ScreenOf(GameMenu::Tab::Shop));
    if (!shop)
        return;
    using Item = ShopScreen::Item;
    shop->BuyTapped.Connect(*this,
                            [this](const ShopScreen::Key& key, int32_t count) { BuyWare(_session, key, count); });
    // Only the ware is settled here; no count comes with this tap, so the private shop topic is
    // left to ask for it.
    shop->BuyManyTapped.Connect(*this, [this](const ShopScreen::Key& key) {
        if (const NpcShops::ShopEntry* ware = WareOf(_session, key))
            _session.Get<PrivateShop>().BuyFromPlayerAsk(ware);
    });
    shop->WareTapped.Connect(*this, [this](const ShopMenuModel::Ware& ware) {
        GameHud* hud = _session.Hud.Get();
        if (!hud)
            return;
        // The window wants a bag item, and a ware is not one, so a fresh item with just the id and
        // count is made for it.
        auto shown = std::make_shared<InvItem>();
        shown->Id = ware.Key.ItemId;
        // A piled ware is sold one by one, up to 99 at a time: the window's stepper reaches 99, while the item it
        // shows is one, so that its card never tells of more than a pile holds.
        shown->Count = ware.Pile ? 1 : std::max(1, ware.Count);
        ItemInfoWindow::Actions actions{.ActionLabel = "Buy", .MostCount = ware.Pile ? MostWaresBought : 0};
        // The key is copied and not the ware, so BuyWare finds the ware anew when the player
        // answers.
        const auto buy = WhileAlive(_session, [this, key = ware.Key](int32_t count) { BuyWare(_session, key, count); });
        // A pile reports the chosen count, while any other ware is bought as one unit: a ware of
        // 50 that is not piled shows 50 on its card and is bought with a count of 1.
        if (ware.Pile)
            actions.OnCount = [buy](int n) { buy(n); };
        else
            actions.OnAction = [buy] { buy(1); };
        hud->ShowItemInfo(shown, std::move(actions), &_session.State);
    });
    shop->BagDropped.Connect(*this,
                             [this](const Item& item, const std::string& zone) { DropForSale(_session, item, zone); });
    shop->BagItemTapped.Connect(*this, [this](const Item& item) {
        GameHud* hud = _session.Hud.Get();
        if (!hud)
            return;
        const auto toggle = WhileAlive(_session, [this, item] { _session.Get<SellQueue>().SellQueueToggle(item); });
        const auto add =
            WhileAlive(_session, [this, item](int32_t n) { _session.Get<SellQueue>().SellQueueAdd(item, n); });
        // Decided when the window opens, so its one label tells what the tap will do. A queued
        // item can be taken off but not added again from here.
        if (_session.Get<SellQueue>().IsQueuedForSell(*item))
            hud->ShowItemInfo(item, {.ActionLabel = "Remove from sell list", .OnAction = [toggle] { toggle(); }},
                              &_session.State);
        else
            hud->ShowItemInfo(
                item,
                {.ActionLabel = "Add to sell list", .OnAction = [add] { add(1); }, .OnCount = [add](int n) { add(n); }},
                &_session.State);
    });
    shop->MovedInBag.Connect(*this, [this](const Item& item, int column, int row) {
        _session.Get<Lockers>().MoveBagItem(item, column, row);
    });
    // An item in the sale list is already queued, so the toggle takes it out.
    shop->SaleTapped.Connect(*this, [this](const Item& item) { _session.Get<SellQueue>().SellQueueToggle(item); });
    shop->SellAllTapped.Connect(*this, [this] { _session.Get<SellQueue>().SellQueueConfirm(); });
    shop->ClearTapped.Connect(*this, [this] { _session.Get<SellQueue>().SellQueueClear(); });
}

} // namespace qel
