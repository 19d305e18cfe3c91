/*
 * Draws the menu's shop tab and turns its taps and drags into purchases and sales. Build picks a
 * notice, the merchant desk or the generic ware view from the session's shop mode, its wares and
 * the NPC. Every build reads wares, sell queue and player state anew; between builds the screen
 * keeps just the shown page, the picked ware and the list its grid refers to. Handlers run after
 * the build has returned, so they capture copies or shared pointers and ask MenuLive for the
 * session again. Sales go through SellQueue and purchases through NpcShops, except that asking for
 * several from a player's shop goes to PrivateShop.
 */
#include "ui/menu/ShopScreen.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "model/PlayerState.h"
#include "session/items/PrivateShop.h"
#include "session/items/SellQueue.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/Prompts.h"
#include "ui/kit/IconAtlas.h"
#include "ui/kit/ItemDragSource.h"
#include "ui/kit/ItemDropZone.h"
#include "ui/kit/UiKit.h"
#include "ui/menu/BagPanel.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/MenuLive.h"
#include "ui/menu/MenuParts.h"
#include "ui/tooltip/ItemText.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>

namespace qel {

namespace {

// The anchor each Place call here passes: x counts from the left edge of the parent and y
// downwards from its top.
constexpr Vec2 TL{0, 1};
const Color SideFill{0.05f, 0.045f, 0.04f, 0.72f};
const Color FullFill{0.18f, 0.17f, 0.16f, 0.96f}, FullLine{0.64f, 0.6f, 0.46f, 0.85f};
const Color EmptyFill{1, 1, 1, 0.05f}, EmptyLine{0.72f, 0.72f, 0.74f, 0.18f};
const Color RowFill{0.14f, 0.11f, 0.1f, 0.9f};
const Color ChipText = UiKit::Hex("C9C0AE");
// BuildStore's numbers hang on these two: its scroll content is 400 high for 8 rows of 50, and its
// cell keys are x + 100 * y, which stay unique only while there are fewer than 100 columns.
constexpr int StoreColumns = 6, StoreRows = 8;

std::string IdName(uint32_t itemId)
{
    // The low 16 bits and the rest are shown apart, the same split BuildDetail uses for
    // GameData::FindItem: 0x00030005 gives "Item 5/3".
    return fmt::format("Item {}/{}", itemId & 0xFFFF, itemId >> 16);
}

// Compares place and item rather than address, since the shown list is refilled on each generic
// build. Price and count are left out, so a pick survives a change in either, while a slot that
// now holds another item no longer matches.
bool SameWare(const ShopScreen::Ware& a, const ShopScreen::Ware& b)
{
    return a.Page == b.Page && a.X == b.X && a.Y == b.Y && a.ItemId == b.ItemId;
}

std::string PageName(const NpcShops& wares, int32_t page)
{
    // The stored name is escaped because it ends up in a rich text label. Without one, pages are
    // numbered from 1, so page 0 reads "Page 1"; the widening to 64 bits keeps the + 1 from
    // overflowing at the largest int32_t.
    const auto it = wares.ShopPageNames.find(page);
    return it != wares.ShopPageNames.end() ? RichText::Escape(it->second)
                                           : fmt::format("Page {}", static_cast<int64_t>(page) + 1);
}

// The distinct page numbers in ascending order, so wares on pages 2, 0, 2 give {0, 2}. FixPage's
// binary search relies on that order.
std::vector<int32_t> PagesOf(const std::vector<ShopScreen::Ware>& wares)
{
    std::vector<int32_t> pages;
    pages.reserve(wares.size());
    for (const auto& ware : wares)
        pages.push_back(ware.Page);
    std::ranges::sort(pages);
    // unique drops only neighbouring equals, so the sort has to come first.
    pages.erase(std::ranges::unique(pages).begin(), pages.end());
    return pages;
}

// Does nothing without a session. Callers pass the copy their handler captured, so the pointer
// given to BuyItem does not depend on the shop's list still holding that ware.
void Buy(const ShopScreen::Ware& ware, int32_t count)
{
    if (SessionContext* s = MenuLive::Session())
        s->Get<NpcShops>().BuyItem(&ware, count);
}

int64_t SaleValue(const InvItem& item)
{
    // Prices the whole stack, with a count below 1 taken as 1. An item with no info, or one that
    // is not for sale, is worth 0. The sell list uses this for its rows and its total alike, so
    // the two add up.
    const ItemInfo* info = item.Info();
    return info && info->IsSale() ? info->SellPriceFor(std::max(1, item.Count)) : 0;
}

void SellNow(const std::shared_ptr<InvItem>& item, int32_t count)
{
    // The sale needs the player's yes, so without a HUD to ask on, nothing is sold.
    GameHud* hud = MenuLive::Hud();
    if (!hud)
        return;
    const ItemInfo* info = item->Info();
    const int64_t price = info ? info->SellPriceFor(count) : 0;
    // The wording follows the size of the stack, not the count being sold: 1 out of a pile of 5
    // still reads "Sell 1× ...", while a lone item shows no number.
    const std::string body =
        item->Count > 1 ? fmt::format("Sell {}× {} for {} gold?", count, item->DisplayName(), FormatGrouped(price))
                        : fmt::format("Sell {} for {} gold?", item->DisplayName(), FormatGrouped(price));
    // The body is escaped once as a whole, names included. The callback's shared pointer keeps the
    // item alive until the answer comes, and the session is looked up at that moment because it
    // may have ended meanwhile.
    hud->Ask().ShowConfirm("Sell", RichText::Escape(body), [item, count](bool yes) {
        if (SessionContext* s = MenuLive::Session(); yes && s)
            s->Get<SellQueue>().SellDirect(item, count);
    });
}

// Takes a bag item dropped on a zone of the merchant desk. The zone kinds are the strings
// BuildStore and BuildSellSide mark their panels with: "store" sells at once after a confirmation,
// "selllist" adds to the batch, and other kinds are ignored.
void DropBagItem(const std::shared_ptr<InvItem>& item, ItemDropZone& zone)
{
    SessionContext* s = MenuLive::Session();
    // Drops are ignored while a sale is under way, before anything is asked or queued.
    if (!s || s->Get<SellQueue>().SellBusy())
        return;
    SellQueue& sale = s->Get<SellQueue>();
    const bool store = zone.Kind == "store";
    if (!store && zone.Kind != "selllist")
        return;
    // Dropping a queued item on the list again changes nothing. The store still accepts it, as
    // selling at once is a different request.
    if (!store && sale.IsQueuedForSell(*item))
        return;
    // An empty result means the item may be sold; otherwise the text is the reason and is shown to
    // the player. It is checked before any window opens, so no count is asked for an item that
    // would be refused.
    if (std::optional<std::string> why = sale.SellRefusal(item.get())) {
        MenuLive::Say(*why);
        return;
    }
    GameHud* hud = MenuLive::Hud();
    if (store) {
        // A pile first asks how many, and SellNow then confirms that number. The second condition
        // is spelled out so that a pile with no HUD does nothing, instead of falling through to
        // the sale of one.
        if (item->Count > 1 && hud)
            hud->ShowItemInfo(item, {.ActionLabel = "Sell now", .OnCount = [item](int n) { SellNow(item, n); }},
                              &s->State);
        else if (item->Count <= 1)
            SellNow(item, 1);
        return;
    }
    // A single item needs no count, so it is queued even without a HUD.
    if (item->Count < 2)
        sale.SellQueueAdd(item, 1);
    else if (hud)
        hud->ShowItemInfo(item,
                          {.ActionLabel = "Add to sell list",
                           .OnCount =
                               [item](int n) {
                                   if (SessionContext* now = MenuLive::Session())
                                       now->Get<SellQueue>().SellQueueAdd(item, n);
                               }},
                          &s->State);
}

// Opens the item window with an action that depends on whether the item is queued at the time of
// the tap. The action itself runs later, hence the second session lookup inside each handler.
void TapBagItem(const std::shared_ptr<InvItem>& item)
{
    SessionContext* s = MenuLive::Session();
    GameHud* hud = MenuLive::Hud();
    if (!s || !hud)
        return;
    // A queued item offers removal, with no count to choose. Any other item offers to be added:
    // the plain action queues one, the count handler queues the chosen number.
    if (s->Get<SellQueue>().IsQueuedForSell(*item))
        hud->ShowItemInfo(item,
                          {.ActionLabel = "Remove from sell list",
                           .OnAction =
                               [item] {
                                   if (SessionContext* now = MenuLive::Session())
                                       now->Get<SellQueue>().SellQueueToggle(item);
                               }},
                          &s->State);
    else
        hud->ShowItemInfo(item,
                          {.ActionLabel = "Add to sell list",
                           .OnAction =
                               [item] {
                                   if (SessionContext* now = MenuLive::Session())
                                       now->Get<SellQueue>().SellQueueAdd(item, 1);
                               },
                           .OnCount =
                               [item](int n) {
                                   if (SessionContext* now = MenuLive::Session())
                                       now->Get<SellQueue>().SellQueueAdd(item, n);
                               }},
                          &s->State);
}

// The title goes into the label as it is, so it must arrive escaped; both callers get it from
// TitleOf, which escapes shop and NPC names.
void Header(RectTransform& content, std::string title, float x, float w)
{
    UiKit::Place(UiKit::Label(content, "ShopTitle", std::move(title), 12, UiKit::Gold, TextAnchor::MiddleLeft, true,
                              UiKit::Serif())
                     .Layout(),
                 TL, x, 6, w, 22);
}

std::string TitleOf(const NpcShops& wares, const CrowActor& npc, std::string_view fallback)
{
    // The shop's own title wins, then the NPC's name, then the fallback, which is returned
    // unescaped because callers pass plain literals.
    if (!wares.ShopTitle.empty())
        return RichText::Escape(wares.ShopTitle);
    return npc.Info ? RichText::Escape(npc.Info->Name()) : std::string(fallback);
}

} // namespace

bool ShopScreen::ChipVisible() const
{
    const SessionContext* s = MenuLive::Session();
    // All three must hold: a session, an active shop and an NPC that the reference still resolves
    // to.
    return s && s->Get<SellQueue>().ShopActive && s->Get<SellQueue>().ShopNpc.Get();
}

// Rounds to one decimal, so the tag can differ from the exact price: 1999 becomes "2k". There is
// no unit above the thousand, and 1234567 reads "1234.6k".
std::string ShopScreen::PriceTag(int64_t price)
{
    if (price < 1000)
        return std::to_string(price);
    std::string tag = fmt::format("{:.1f}", static_cast<double>(price) / 1000);
    // Whole thousands lose their decimal: 3000 is formatted as "3.0" and ends as "3k".
    if (tag.ends_with(".0"))
        tag.resize(tag.size() - 2);
    return tag + "k";
}

std::string ShopScreen::PriceLine(Mode mode, const Ware& ware)
{
    switch (mode) {
    // Gold is named only when it is part of the cost: 200 contribution and 50 gold give "200
    // contribution + 50 gold", and with no gold the second half disappears.
    case Mode::Contribution: {
        std::string line = fmt::format("{} contribution", FormatGrouped(ware.ContriPrice));
        if (ware.GoldPrice != 0)
            line += fmt::format(" + {} gold", FormatGrouped(ware.GoldPrice));
        return line;
    }
    case Mode::Mix:
        return fmt::format("{} gold · {}% success", FormatGrouped(ware.GoldPrice), ware.Rate);
    case Mode::Currency: {
        // Only the currencies actually charged are listed, so 500 gold and 3 war chips give "500
        // gold + 3 war chips". A ware that costs nothing in all three reads "Free".
        std::vector<std::string> parts;
        if (ware.Price > 0)
            parts.push_back(fmt::format("{} gold", FormatGrouped(ware.Price)));
        if (ware.GamePoints != 0)
            parts.push_back(fmt::format("{} game points", FormatGrouped(ware.GamePoints)));
        if (ware.WarChips != 0)
            parts.push_back(fmt::format("{} war chips", FormatGrouped(ware.WarChips)));
        return parts.empty() ? "Free" : fmt::format("{}", fmt::join(parts, " + "));
    }
    case Mode::PlayerShop:
        return fmt::format("{} gold each · {} for sale", FormatGrouped(ware.Price), ware.Count);
    // Exchange lands here as well; BuildDetail draws no price line for an empty string.
    default:
        return {};
    }
}

std::string ShopScreen::BuyLabel(Mode mode, const Ware& ware)
{
    // Adds the yield only when one go produces more than one item: a ResultNum of 5 gives "Combine
    // (x5)", 1 gives plain "Combine".
    const auto made = [&](std::string_view word) {
        return ware.ResultNum > 1 ? fmt::format("{} (x{})", word, ware.ResultNum) : std::string(word);
    };
    switch (mode) {
    case Mode::Exchange:
        return made("Exchange");
    case Mode::Mix:
        return made("Combine");
    case Mode::PlayerShop:
        return "Buy 1";
    default:
        return "Buy";
    }
}

bool ShopScreen::FixPage(const std::vector<int32_t>& pages)
{
    if (pages.empty())
        return false;
    // `pages` must be sorted for this search. A page that still exists is kept, otherwise the
    // lowest one is taken: page 3 with {0, 2} becomes 0. For an empty list the early return leaves
    // the page as it was.
    if (!std::ranges::binary_search(pages, _shopPage))
        _shopPage = pages.front();
    return true;
}

void ShopScreen::Build(RectTransform& content)
{
    SessionContext* live = MenuLive::Session();
    // A missing session and an NPC that no longer resolves are treated alike and end in the same
    // notice.
    const CrowActor* npc = live ? live->Get<SellQueue>().ShopNpc.Get() : nullptr;
    if (!npc) {
        MenuParts::BuildEmpty(content, "Shop",
                              "Walk up to a merchant and tap them twice (or select them and press ATK), then choose "
                              "Trade to buy their wares or sell from your bag.");
        return;
    }
    const NpcShops& wares = live->Get<NpcShops>();
    const Mode mode = wares.CurrentShopMode();
    // Comes before the general check for no wares below, so that an empty player shop keeps its
    // own title and the hint to refresh.
    if (mode == Mode::PlayerShop && wares.ShopItems.empty()) {
        MenuParts::BuildEmpty(content, RichText::Escape(wares.ShopTitle),
                              "Nothing on sale here (or the list is still arriving). Tap the seller twice again to "
                              "refresh.");
        return;
    }
    // A merchant with nothing in store still gets the desk, because the player can sell from the
    // bag there.
    if (mode == Mode::Sale && (!wares.ShopItems.empty() || (npc->Info && npc->Info->IsMerchant()))) {
        BuildMerchantDesk(content, *live, *npc);
        return;
    }
    // What passes this check is not a Sale and has at least one ware, and BuildGeneric counts on
    // both.
    if (mode == Mode::Sale || wares.ShopItems.empty()) {
        MenuParts::BuildEmpty(content, "Shop",
                              "Walk up to a merchant and tap them twice (or select them and press ATK), then choose "
                              "Trade to buy their wares or sell from your bag.");
        return;
    }
    BuildGeneric(content, *live, *npc);
}

void ShopScreen::BuildGeneric(RectTransform& content, SessionContext& live, const CrowActor& npc)
{
    const NpcShops& wares = live.Get<NpcShops>();
    const Mode mode = wares.CurrentShopMode();
    Header(content, TitleOf(wares, npc, ""), 16, 240);
    const std::vector<int32_t> pages = PagesOf(wares.ShopItems);
    // Settles _shopPage before the chips and the filter below read it. The result can be ignored,
    // since Build comes here only with wares, hence with at least one page.
    FixPage(pages);
    if (pages.size() >= 2)
        for (size_t k = 0; k < pages.size(); ++k) {
            const int32_t page = pages[k];
            const bool shown = page == _shopPage;
            RectTransform& chip =
                UiKit::Panel(content, fmt::format("Page{}", k), 11, shown ? UiKit::TanFill : UiKit::ChipFill,
                             shown ? UiKit::TanLine : UiKit::GoldLineFaint);
            UiKit::Place(chip, TL, 260 + 78 * static_cast<float>(k), 10, 70, 22);
            UiKit::Fill(UiKit::Label(chip, "Label", PageName(wares, page), 8.5f, shown ? UiKit::TextMain : ChipText,
                                     TextAnchor::MiddleCenter)
                            .Layout());
            UiKit::Clickable(chip, [this, page] {
                // Dropping the pick lets the new page start on its first ware. The page must be
                // set before Show, because the build that follows reads it.
                _selectedShop.reset();
                _shopPage = page;
                _menu.ResetVerticalScroll();
                _menu.Show(GameMenu::Tab::Shop);
            });
        }
    // Kept until the next build: the grid's cells refer to them.
    std::vector<Ware>& shown = _shown;
    // Refilling the member invalidates pointers into the previous list, so from here on only
    // pointers taken after the sort may be used.
    shown.clear();
    for (const Ware& ware : wares.ShopItems)
        if (ware.Page == _shopPage)
            shown.push_back(ware);
    // Reading order: by row, then by column. Wares that share a cell keep the order the shop
    // listed them in.
    std::ranges::stable_sort(shown, [](const Ware& a, const Ware& b) {
        return std::pair{a.Y, a.X} < std::pair{b.Y, b.X};
    });
    // Points into `shown`, which must not change again during this build. The earlier pick is
    // looked up by SameWare; if it is gone, the first ware takes its place.
    const Ware* selected = nullptr;
    if (_selectedShop)
        if (const auto it = std::ranges::find_if(shown, [&](const Ware& w) { return SameWare(w, *_selectedShop); });
            it != shown.end())
            selected = &*it;
    if (!selected && !shown.empty())
        selected = &shown.front();
    // Stores the ware as it is now, not as it was when picked, so the remembered copy carries
    // current prices and counts.
    _selectedShop = selected ? std::optional<Ware>(*selected) : std::nullopt;
    MenuParts::ItemGrid<Ware>(content,
                              {.Items = shown,
                               .Info = [](const Ware& w) { return w.Item; },
                               .Count = [](const Ware&) { return 1; },
                               .Selected = selected,
                               .Pick =
                                   [this](const Ware& w) {
                                       // Copied before Show, as `w` may refer to an element of
                                       // _shown, which the next build clears.
                                       _selectedShop = w;
                                       _menu.Show(GameMenu::Tab::Shop);
                                   }},
                              40, 266);
    UiKit::Place(UiKit::Image(content, "Divider", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 508, 0, 1,
                 318);
    if (selected)
        BuildDetail(content, live, mode, *selected);
    UiKit::Place(UiKit::Label(content, "Gold",
                              fmt::format("Gold <color=#E8C26A>{}</color>", FormatGrouped(live.State.Money)), 8.5f,
                              UiKit::TextDim, TextAnchor::MiddleRight, true)
                     .Layout(),
                 TL, 524, 300, 245, 16);
}

void ShopScreen::BuildDetail(RectTransform& content, SessionContext& live, Mode mode, const Ware& ware)
{
    RectTransform& box = UiKit::Panel(content, "IconBox", 8, UiKit::Hex("1B2633"), Color{0.35f, 0.66f, 0.94f, 0.55f});
    UiKit::Place(box, TL, 524, 16, 56, 56);
    if (SpritePtr icon = IconAtlas::ForItem(ware.Item)) {
        ImageWidget& image = UiKit::Image(box, "Icon", icon, Color::White);
        image.SetPreserveAspect(true);
        UiKit::Fill(image.Layout(), 6);
    }
    UiKit::Place(UiKit::Label(content, "Name", RichText::Escape(ware.Item ? ware.Item->Name() : IdName(ware.ItemId)),
                              13, UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif())
                     .Layout(),
                 TL, 524, 76, 245, 22);
    // These two kinds list their ingredients from y 180 on, so the item text shrinks from 128 to
    // 70 and ends at 172 instead of 230.
    const bool needs = mode == Mode::Exchange || mode == Mode::Mix;
    UiKit::DetailText(content, 524, 102, 245, needs ? 70 : 128,
                      ware.Item ? ItemText::FormatItemDetail(ware.Item, nullptr, &live.State) : std::string(), 8.5f);
    const std::string price = PriceLine(mode, ware);
    // Mix puts its price above the ingredients, at 164. The usual place at 240 would collide with
    // the fourth ingredient row, which spans 235 to 248.
    if (mode == Mode::Mix)
        UiKit::Place(UiKit::Label(content, "Price", price, 8.5f, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(),
                     TL, 524, 164, 245, 14);
    else if (!price.empty())
        UiKit::Place(UiKit::Label(content, "Price", price, 9, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(), TL,
                     524, 240, 245, 18);
    if (needs) {
        UiKit::Place(
            UiKit::Label(content, "Requires", "Requires:", 8.5f, UiKit::TextDim, TextAnchor::MiddleLeft, true).Layout(),
            TL, 524, 180, 245, 14);
        // Counts the rows drawn, not the entries visited, so skipped entries with id 0 leave no
        // gaps.
        int line = 0;
        for (const auto& [id, count] : ware.Need) {
            if (id == 0)
                continue;
            const ItemInfo* info = GameData::FindItem(id & 0xFFFF, id >> 16);
            // A count of 0 or 1 both mean one piece. The number owned follows in brackets, red
            // when it is below the need and green otherwise.
            const int32_t need = count < 2 ? 1 : count;
            const int32_t have = live.State.CountOf(id);
            UiKit::Place(UiKit::Label(content, fmt::format("Need{}", line),
                                      fmt::format("{} x{} <color={}>({})</color>",
                                                  RichText::Escape(info ? info->Name() : IdName(id)), need,
                                                  have < need ? "#E5534B" : "#5CCB6E", have),
                                      8.5f, UiKit::TextMain)
                             .Layout(),
                         TL, 524, 196 + 13 * static_cast<float>(line), 245, 13);
            ++line;
        }
    }
    // The buttons' handlers outlive this call, and `ware` refers into _shown, which the next build
    // refills; they therefore hold their own copy.
    const Ware copy = ware;
    if (mode == Mode::PlayerShop) {
        // Enabled only when the player's gold covers one piece. The price is compared at build
        // time, so the state holds until the tab is built again.
        MenuParts::ActionButton(content, "Buy", "Buy 1", 524, 262, 116, 34, live.State.Money >= ware.Price,
                                [copy] { Buy(copy, 1); });
        // Asking for a number makes sense only from two pieces up. The return that follows keeps
        // the common button from being drawn over these two.
        if (ware.Count >= 2)
            MenuParts::ActionButton(content, "BuyMany", "Buy...", 648, 262, 116, 34, true, [copy] {
                if (SessionContext* s = MenuLive::Session())
                    s->Get<PrivateShop>().BuyFromPlayerAsk(&copy);
            });
        return;
    }
    MenuParts::ActionButton(content, "Buy", BuyLabel(mode, ware), 524, 262, 240, 34, true, [copy] { Buy(copy, 1); });
}

// Three columns with gaps of 8: the store from 10 to 324, the bag from 332 to 596 and the sell
// list from 604 to 771. The bag panel is given DropBagItem and TapBagItem, which is how its items
// reach the sell queue.
void ShopScreen::BuildMerchantDesk(RectTransform& content, SessionContext& live, const CrowActor& npc)
{
    const NpcShops& wares = live.Get<NpcShops>();
    Header(content, TitleOf(wares, npc, "Store"), 10, 500);
    UiKit::Place(UiKit::Label(content, "Gold",
                              fmt::format("Gold  <color=#E8C26A>{}</color>", FormatGrouped(live.State.Money)), 9,
                              UiKit::TextDim, TextAnchor::MiddleRight, true)
                     .Layout(),
                 TL, 520, 4, 251, 18);
    UiKit::Place(UiKit::Label(content, "Hint",
                              "Tap to inspect · Drag bag → store to sell now · Drag bag → sell list to batch · Store → "
                              "bag to buy.",
                              7.5f, UiKit::TextDim)
                     .Layout(),
                 TL, 10, 22, 761, 14);
    BuildStore(content, live, PagesOf(wares.ShopItems));
    BagPanel::PagedBag(_menu, MenuLive::Bag(_menu.State()), content, 332, 36, 264, 274,
                       {.OnMove = MenuLive::MoveInBag, .OnDrop = DropBagItem, .OnTap = TapBagItem, .MarkQueued = true});
    BuildSellSide(content, live);
}

void ShopScreen::BuildStore(RectTransform& content, SessionContext& live, const std::vector<int32_t>& pages)
{
    const NpcShops& wares = live.Get<NpcShops>();
    RectTransform& side = UiKit::Panel(content, "StoreSide", 6, SideFill, UiKit::GoldLineFaint);
    UiKit::Place(side, TL, 10, 36, 314, 274);
    ItemDropZone::Mark(side, "store", -1);
    UiKit::Place(UiKit::Label(side, "Title", "Store", 9.5f, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(), TL, 8,
                 3, 80, 18);
    // False only when the shop has no wares at all, as the pages are derived from them; the grid
    // is then drawn with empty cells.
    const bool paged = FixPage(pages);
    if (pages.size() >= 2) {
        const auto n = static_cast<float>(pages.size());
        // Chips share 250 units with gaps of 4, each at most 54 wide, and the strip ends at 308.
        // Three pages hit the cap: 54 wide, starting at 138. Six pages get (250 - 20) / 6, about
        // 38.3 each, starting at 58.
        const float w = std::min(54.f, (250 - 4 * (n - 1)) / n);
        const float left = 308 - (4 * (n - 1) + w * n);
        for (size_t k = 0; k < pages.size(); ++k) {
            const int32_t page = pages[k];
            const bool shown = page == _shopPage;
            RectTransform& chip =
                UiKit::Panel(side, fmt::format("Page{}", k), 6, shown ? UiKit::TanFill : UiKit::ChipFill,
                             shown ? UiKit::TanLine : UiKit::GoldLineFaint);
            UiKit::Place(chip, TL, left + static_cast<float>(k) * (w + 4), 3, w, 18);
            UiKit::Fill(UiKit::Label(chip, "Label", PageName(wares, page), 7.5f, shown ? UiKit::Gold : ChipText,
                                     TextAnchor::MiddleCenter)
                            .Layout());
            UiKit::Clickable(chip, [this, page] {
                _menu.ResetVerticalScroll();
                _shopPage = page;
                _menu.Show(GameMenu::Tab::Shop);
            });
        }
    }
    UiKit::Place(UiKit::Image(side, "Rule", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 6, 24, 302, 1);
    // Wares by cell, keyed x + 100 * y: column 3 in row 2 is 203. Wares outside the grid are not
    // drawn, and of two in the same cell the later one wins. The pointers lead into the shop's own
    // list and are used only during this build.
    std::map<int, const Ware*> cells;
    for (const Ware& ware : wares.ShopItems)
        if ((!paged || ware.Page == _shopPage) && ware.X >= 0 && ware.X < StoreColumns && ware.Y >= 0 &&
            ware.Y < StoreRows)
            cells[ware.X + 100 * ware.Y] = &ware;
    RectTransform* list = nullptr;
    UiKit::MakeScroll(side, 7, 27, 300, 243, &list);
    // Eight rows of 50 are taller than the 243 of the view, so the content height is set
    // explicitly to let the list scroll to the last row.
    list->SetSizeDelta({list->SizeDelta().x, 400});
    for (int y = 0; y < StoreRows; ++y)
        for (int x = 0; x < StoreColumns; ++x) {
            const auto found = cells.find(x + 100 * y);
            const Ware* ware = found == cells.end() ? nullptr : found->second;
            RectTransform& cell = UiKit::Panel(*list, fmt::format("Ware{}", x + 100 * y), 4,
                                               ware ? FullFill : EmptyFill, ware ? FullLine : EmptyLine);
            UiKit::Place(cell, TL, 50.f * static_cast<float>(x), 50.f * static_cast<float>(y), 47, 47);
            // Empty cells are drawn to keep the grid complete but get no icon, tag or handlers.
            if (!ware)
                continue;
            SpritePtr icon = IconAtlas::ForItem(ware->Item);
            if (icon) {
                ImageWidget& image = UiKit::Image(cell, "Icon", icon, Color::White);
                image.SetPreserveAspect(true);
                UiKit::Fill(image.Layout(), 4);
            }
            if (ware->Price > 0) {
                UiKit::Place(UiKit::Image(cell, "TagBack", UiKit::Rounded(0), Color{0, 0, 0, 0.65f}).Layout(), TL, 2,
                             34, 43, 11);
                UiKit::Place(
                    UiKit::Label(cell, "Tag", PriceTag(ware->Price), 7.5f, UiKit::Gold, TextAnchor::LowerRight, true)
                        .Layout(),
                    TL, 2, 33, 42, 12);
            }
            // The item window takes an inventory item, so one is made up from the ware for
            // display. It never enters the bag, and the handler's shared pointer keeps it alive.
            auto shown = std::make_shared<InvItem>();
            shown->Id = ware->ItemId;
            const bool pile = ware->Item && ware->Item->IsPile();
            // Piles show 99 regardless of the ware's own count; other wares show theirs, with 0
            // raised to 1.
            shown->Count = pile ? 99 : std::max(1, ware->Count);
            const Ware copy = *ware;
            ItemDragSource::Bind(
                cell, icon,
                [shown, copy, pile] {
                    SessionContext* s = MenuLive::Session();
                    GameHud* hud = MenuLive::Hud();
                    if (!s || !hud)
                        return;
                    ItemInfoWindow::Actions actions{.ActionLabel = "Buy"};
                    // A pile lets the player choose the amount, anything else is bought one at a
                    // time.
                    if (pile)
                        actions.OnCount = [copy](int n) { Buy(copy, n); };
                    else
                        actions.OnAction = [copy] { Buy(copy, 1); };
                    hud->ShowItemInfo(shown, std::move(actions), &s->State);
                },
                [copy](ItemDropZone& zone) {
                    // The bag panel and its single cells are separate zones, and both count as the
                    // bag. A drag buys exactly one, even of a pile; the amount can be chosen only
                    // through the item window.
                    if (zone.Kind == "bag" || zone.Kind == "bag_cell")
                        Buy(copy, 1);
                },
                {});
        }
}

void ShopScreen::BuildSellSide(RectTransform& content, SessionContext& live)
{
    const SellQueue& sale = live.Get<SellQueue>();
    RectTransform& side = UiKit::Panel(content, "SellSide", 6, SideFill, UiKit::GoldLineFaint);
    UiKit::Place(side, TL, 604, 36, 167, 274);
    ItemDropZone::Mark(side, "selllist", -1);
    UiKit::Place(UiKit::Label(side, "Title", "Sell List", 9.5f, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(), TL,
                 8, 3, 80, 18);
    std::vector<std::shared_ptr<InvItem>> queued;
    int64_t total = 0;
    // The rows come from walking the inventory and asking the queue about each item, so they
    // follow bag order. Items without info are left out here, which is what allows the row code
    // below to use Info() unchecked.
    for (const auto& item : live.State.Inventory)
        if (item && item->Info() && sale.IsQueuedForSell(*item)) {
            queued.push_back(item);
            total += SaleValue(*item);
        }
    UiKit::Place(UiKit::Label(side, "SellCount",
                              queued.empty() ? std::string("Empty")
                                             : fmt::format("{} item{}", queued.size(), queued.size() == 1 ? "" : "s"),
                              8, UiKit::TextDim, TextAnchor::MiddleRight)
                     .Layout(),
                 TL, 80, 3, 79, 18);
    UiKit::Place(UiKit::Image(side, "Rule", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 6, 24, 155, 1);
    if (queued.empty()) {
        TextLabel& hint =
            UiKit::Label(side, "Hint", "Drag bag items here to batch sell, or onto the store to sell now.", 8,
                         UiKit::TextDim, TextAnchor::MiddleCenter);
        hint.SetWrap(true);
        UiKit::Place(hint.Layout(), TL, 10, 27, 147, 154);
    } else {
        RectTransform* list = nullptr;
        UiKit::MakeScroll(side, 6, 27, 155, 154, &list);
        // Each row takes 28, of which 26 is drawn. Six rows need 168 and already exceed the view's
        // 154, so the list scrolls from there on.
        list->SetSizeDelta({list->SizeDelta().x, 28.f * static_cast<float>(queued.size())});
        for (size_t j = 0; j < queued.size(); ++j) {
            const std::shared_ptr<InvItem>& item = queued[j];
            RectTransform& row = UiKit::Panel(*list, fmt::format("Sell{}", j), 4, RowFill, UiKit::GoldLineFaint);
            UiKit::Place(row, TL, 0, 28.f * static_cast<float>(j), 153, 26);
            if (SpritePtr icon = IconAtlas::ForItem(item->Info())) {
                ImageWidget& image = UiKit::Image(row, "Icon", icon, Color::White);
                image.SetPreserveAspect(true);
                UiKit::Place(image.Layout(), TL, 3, 3, 20, 20);
            }
            std::string name = RichText::Escape(item->Info()->Name());
            if (item->Count >= 2)
                name += fmt::format(" x{}", item->Count);
            UiKit::Place(UiKit::Label(row, "Name", std::move(name), 7.5f, UiKit::TextMain).Layout(), TL, 26, 1, 108,
                         13);
            UiKit::Place(UiKit::Label(row, "Price", fmt::format("{}g", FormatGrouped(SaleValue(*item))), 7, UiKit::Gold)
                             .Layout(),
                         TL, 26, 13, 108, 12);
            UiKit::Place(
                UiKit::Label(row, "Out", "×", 10, UiKit::Hex("E5534B"), TextAnchor::MiddleCenter, true).Layout(), TL,
                135, 0, 16, 26);
            // The whole row removes the item; the "×" is only a label. Capturing `item` by value
            // copies the shared pointer, so the handler does not depend on the local `queued`
            // vector.
            UiKit::Clickable(row, [item] {
                if (SessionContext* s = MenuLive::Session())
                    s->Get<SellQueue>().SellQueueToggle(item);
            });
        }
    }
    UiKit::Place(UiKit::Image(side, "Rule2", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 6, 185, 155, 1);
    UiKit::Place(UiKit::Label(side, "TotalL", "Total", 8, UiKit::TextDim).Layout(), TL, 8, 189, 60, 16);
    UiKit::Place(UiKit::Label(side, "Total", fmt::format("{} g", FormatGrouped(total)), 9, UiKit::Gold,
                              TextAnchor::MiddleRight, true)
                     .Layout(),
                 TL, 60, 189, 99, 16);
    // A sale under way disables both buttons, so the batch cannot be confirmed twice or cleared
    // from here meanwhile. Selling also needs CanSell, whereas clearing needs only something in
    // the list.
    const bool busy = sale.SellBusy();
    MenuParts::ActionButton(side, "SellAll", "Sell all listed", 8, 210, 151, 28,
                            !queued.empty() && sale.CanSell() && !busy, [] {
                                if (SessionContext* s = MenuLive::Session())
                                    s->Get<SellQueue>().SellQueueConfirm();
                            });
    MenuParts::ActionButton(side, "Clear", "Clear", 8, 242, 151, 24, !queued.empty() && !busy, [] {
        if (SessionContext* s = MenuLive::Session())
            s->Get<SellQueue>().SellQueueClear();
    });
}

} // namespace qel
