/*
 * Runs both sides of player shops: the player's own shop and browsing or buying in someone else's.
 * The own shop goes from StartMyShop (title) through ListInMyShop (goods) to OpenMyShop, with its
 * state in PlayerState; a listing appears or disappears only when the server confirms it. For
 * other shops, broadcasts fill _marketTitles, OpenPlayerShop sets _shopOwner and requests the
 * goods, and the item messages fill the list in NpcShops that BuyFromPlayer buys from. Handlers
 * that change what the menu shows mark the inventory view and then refresh the menu.
 */
#include "session/items/PrivateShop.h"

#include "base/Bounded.h"
#include "base/GameEncoding.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "gamedata/GameData.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "model/TradeRights.h"
#include "session/AskPort.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/combat/MeleeLoop.h"
#include "session/core/CharacterJoin.h"
#include "session/items/NpcReply.h"
#include "session/items/PinLock.h"
#include "session/items/PrivateShopMessages.h"
#include "session/items/SellQueue.h"
#include "session/items/Trade.h"
#include "session/social/Pets.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace qel {
namespace {

// Items of this type can be listed whatever TradeRights says about them.
constexpr uint32_t ItemTypeAlwaysTradeable = 77;
constexpr uint32_t ItemTypeVehicle = 45;

// The position is the reply code, so entries must not be reordered. An empty entry has no text of
// its own and falls back to entry 0; code 1 is success and is handled before the lookup.
constexpr std::array<std::string_view, 5> RegItemText{"That item can't be listed.", "", "Your shop is full.",
                                                      "That item is already listed.", "That item can't be sold."};
constexpr std::array<std::string_view, 7> OpenShopText{
    "The shop couldn't be opened.",    "",
    "Your shop is already open.",      "List at least one item first.",
    "You need a shop permit.",         "Shops can't be opened on this map.",
    "You can't open a shop right now."};
// Entry 1 is what the buyer reads after a purchase; a seller's notice with the same code is worded
// separately in OnPMarketBuyFb.
constexpr std::array<std::string_view, 7> BuyFbText{"The purchase failed.",
                                                    "Purchased.",
                                                    "Not that many left.",
                                                    "You don't have enough gold.",
                                                    "That item has already been sold.",
                                                    "Your bag is full.",
                                                    "You can't buy right now."};
// Empty entries keep the later texts at their codes: 5 is too little gold, while success is 12
// here, not 1.
constexpr std::array<std::string_view, 13> CurrencyFbText{"The purchase failed.",
                                                          "",
                                                          "",
                                                          "",
                                                          "",
                                                          "You don't have enough gold.",
                                                          "Not enough game points.",
                                                          "Not enough war chips.",
                                                          "Your bag is full.",
                                                          "The purchase failed.",
                                                          "The purchase failed.",
                                                          "Please wait a moment.",
                                                          "Purchased."};

/// The code page 1252 bytes of the trimmed text, cut to `limit` bytes.
Bytes Cut(std::string_view text, size_t limit)
{
    // Trimming comes first so that outer spaces don't use up the limit. Code page 1252 has one
    // byte per character, so the cut cannot split one.
    Bytes bytes = GameEncoding::Encode(Trim(text));
    if (bytes.size() > limit)
        bytes.resize(limit);
    return bytes;
}

} // namespace

PrivateShop::PrivateShop(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(this, &PrivateShop::OnTitleFb);
    t.On(this, &PrivateShop::OnRegItemFb);
    t.On(this, &PrivateShop::OnDisItemFb);
    t.On(this, &PrivateShop::OnMyShopOpenFb);
    t.On(this, &PrivateShop::OnOpenBrd);
    t.On(this, &PrivateShop::OnCloseBrd);
    t.On(this, &PrivateShop::OnPMarketBuyFb);
    t.On(this, &PrivateShop::OnPMarketItem);
    t.On(this, &PrivateShop::OnPMarketUpdate);
    t.On(this, &PrivateShop::OnCurrencyShopFb);
    session.MapLeft.Connect([this] { OnMapLeft(); });
}

// The title marks the stage: no title means no shop, a title without MyShopOpen means goods can
// still be listed or removed, and with MyShopOpen the list is fixed.
bool PrivateShop::MyShopSettingUp() const
{
    return _session.State.MyShopTitle.has_value() && !_session.State.MyShopOpen;
}

bool PrivateShop::IsTradeable(const InvItem* item)
{
    // A null item, or one without item data, is not tradeable. ListInMyShop relies on this when it
    // dereferences Info() after the check.
    const ItemInfo* info = item ? item->Info() : nullptr;
    if (!info)
        return false;
    return info->ItemType == ItemTypeAlwaysTradeable || TradeRights::Of(item).Trade;
}

void PrivateShop::StartMyShop(const std::shared_ptr<InvItem>& permit)
{
    PlayerState& state = _session.State;
    // An open shop must not be set up again, which would clear its listings; using the permit then
    // just shows it.
    if (state.MyShopOpen) {
        if (_session.Menu)
            _session.Menu->Open(MenuTab::MyShop);
        return;
    }
    const CombatState& combat = _session.Get<CombatState>();
    if (combat.Attacking || combat.Chasing || combat.PendingSkill || state.Trading) {
        _session.Say("Stop what you're doing before opening a shop.");
        return;
    }
    // If the current map is unknown the check is passed over, and the refusal is left to the reply
    // code in OnMyShopOpenFb.
    if (const MapInfo* map = combat.CurrentMap(); map && !map->OpenPrivateMarket) {
        _session.Say("Shops can't be opened on this map.");
        return;
    }
    if (!permit)
        return;
    // Only the bag position is kept, because that is what OpenMyShop has to send later.
    _permit = std::pair(permit->X, permit->Y);
    _session.Ask().ShowInput("Open a Shop", "Shop title", false, [this](const std::string& text) {
        // Combat was ruled out before the prompt, but it may have started while the title was
        // being typed.
        _session.Get<MeleeLoop>().StopAttack();
        _session.Get<MeleeLoop>().EndChase();
        PlayerState& player = _session.State;
        player.MyShop.clear();
        const Bytes title = Cut(text, TitleBytes);
        _session.Send(PMarketTitleMsg{.Title = title});
        // Set without waiting for the reply so that listing can begin at once. Decoding the bytes
        // just sent shows the title as cut, not as typed; OnTitleFb then puts the server's version
        // in its place.
        player.MyShopTitle = GameEncoding::Decode(title);
        if (_session.Menu)
            _session.Menu->Open(MenuTab::MyShop);
    });
}

void PrivateShop::ListInMyShop(const std::shared_ptr<InvItem>& item)
{
    PlayerState& state = _session.State;
    // Goods can be added only between choosing the title and opening the shop.
    if (!item || !state.MyShopTitle || state.MyShopOpen)
        return;
    if (state.MyShop.size() >= MaxListings) {
        _session.Say("Your shop is full.");
        return;
    }
    // A closed bag lock ends the attempt here; PinLocked has already put up the offer to unlock.
    if (_session.Get<PinLock>().PinLocked(PinLock::BagLock))
        return;
    if (!IsTradeable(item.get())) {
        _session.Say("That item can't be sold.");
        return;
    }
    const ItemInfo& info = *item->Info();
    if (_session.Get<Pets>().IsMyPetCard(*item)) {
        _session.Say("Put your pet away before selling its card.");
        return;
    }
    // The type alone does not bar a vehicle: it is refused only when its record holds a nonzero
    // vehicle id.
    if (info.ItemType == ItemTypeVehicle && InvItem::RawU32(item.get(), InvItem::RecordVehicleDbId) != 0) {
        _session.Say("A registered vehicle can't be sold.");
        return;
    }
    const bool pile = info.IsPile();
    // For a piling item one listing covers all its stacks, so a second stack is refused by item id
    // even though its position differs. Other items are compared by position alone, so two equal
    // swords can both be listed.
    if (std::ranges::any_of(state.MyShop, [&](const MyShopItem& listing) {
            return (listing.X == item->X && listing.Y == item->Y) || (pile && listing.ItemId == item->Id);
        })) {
        _session.Say("That item is already listed.");
        return;
    }
    // The prompt names the count that the request offers: for a piling item every stack of it in the bag.
    const int32_t count = pile ? std::max(state.CountOf(item->Id), 1) : 1;
    std::string title = "Price for " + info.Name();
    // Stacks of 30 and 20 give "(each, x50)", which tells the player that the price is per piece
    // and not for the lot.
    if (count >= 2)
        title += fmt::format(" (each, x{})", count);
    // Position and count are copied, not the item, so the request offers the count shown in the
    // title even if the bag changes while the prompt is open.
    _session.Ask().ShowInput(std::move(title), "Gold", true,
                             [this, x = item->X, y = item->Y, count](const std::string& text) {
                                 const auto price = ParseNumber<int64_t>(text);
                                 // Text that is not a number, zero and negative prices all end
                                 // here, and nothing is sent.
                                 if (!price || *price <= 0) {
                                     _session.Say("Enter a price.");
                                     return;
                                 }
                                 _session.Send(PMarketRegItemMsg{.X = static_cast<uint16_t>(x),
                                                                 .Y = static_cast<uint16_t>(y),
                                                                 .Price = *price,
                                                                 .Count = static_cast<uint32_t>(count)});
                             });
}

void PrivateShop::UnlistFromMyShop(const MyShopItem* listing)
{
    if (!listing || _session.State.MyShopOpen)
        return;
    // The row stays until OnDisItemFb confirms the removal.
    _session.Send(PMarketDisItemMsg{.SalePos = listing->SalePos});
}

void PrivateShop::OpenMyShop()
{
    const PlayerState& state = _session.State;
    if (!state.MyShopTitle || state.MyShopOpen)
        return;
    if (state.MyShop.empty()) {
        _session.Say("List at least one item first.");
        return;
    }
    if (!_permit) {
        _session.Say("Use your shop permit again.");
        return;
    }
    _session.Send(PMarketOpenMsg{.PermitX = static_cast<uint16_t>(_permit->first),
                                 .PermitY = static_cast<uint16_t>(_permit->second)});
    // One use of the permit covers one opening request. After a refusal, or on a second press
    // before the reply, the player is told to use the permit again.
    _permit.reset();
}

void PrivateShop::CloseMyShop()
{
    PlayerState& state = _session.State;
    // Also cancels a shop that is still being set up; the server is told only if it was open.
    if (state.MyShopOpen)
        _session.Send(PMarketCloseMsg{});
    // Cleared without waiting for an answer. A close broadcast for this shop that arrives later
    // finds MyShopOpen false and adds no second notice.
    state.MyShopOpen = false;
    state.MyShopTitle.reset();
    state.MyShop.clear();
    _permit.reset();
    _session.Mark(View::MenuInventory);
    _session.RefreshMenu();
}

bool PrivateShop::HasShop(const CrowActor* player) const
{
    return player && _marketTitles.contains(player->GlobId);
}

void PrivateShop::OpenPlayerShop(CrowActor& player)
{
    // Both the name and the title are another player's words: the window shows them escaped.
    const std::string name = RichText::Escape(NpcReply::NameOf(&player));
    // A player whose title is unknown or empty still gets a heading, made from the name alone.
    const auto known = _marketTitles.find(player.GlobId);
    const std::string title = known != _marketTitles.end() && !known->second.empty()
                                  ? name + ": " + RichText::Escape(known->second)
                                  : name + "'s shop";
    _session.Get<NpcShops>().BeginShop(&player, NpcShops::ShopMode::PlayerShop, title);
    // Has to be set before the reply comes in, because Browsing drops goods whose owner doesn't
    // match it.
    _shopOwner = player.GlobId;
    _session.Send(PMarketItemInfoMsg{.Owner = _shopOwner});
    if (_session.Menu)
        _session.Menu->Open(MenuTab::Shop);
}

void PrivateShop::BuyFromPlayerAsk(const NpcShops::ShopEntry* ware)
{
    if (!ware)
        return;
    // With one piece left there is nothing to ask, so it is bought directly.
    if (ware->Count < 2) {
        _session.Get<NpcShops>().BuyItem(ware, 1);
        return;
    }
    // The entry is copied because item messages can erase or move entries in the list while the
    // prompt is open, which would leave the pointer dangling.
    _session.Ask().ShowInput(fmt::format("Buy how many? (1-{})", ware->Count), "Count", true,
                             [this, copy = *ware](const std::string& text) {
                                 const auto n = ParseNumber<int32_t>(text);
                                 if (!n || *n <= 0) {
                                     _session.Say("Enter a number.");
                                     return;
                                 }
                                 // Asking for too many buys what there was: with 12 on offer, 50
                                 // becomes 12.
                                 _session.Get<NpcShops>().BuyItem(&copy, std::min(*n, copy.Count));
                             });
}

void PrivateShop::BuyFromPlayer(const NpcShops::ShopEntry& ware, int32_t count)
{
    if (_session.Get<PinLock>().PinLocked(PinLock::BagLock))
        return;
    // OnPMarketUpdate can bring a listed entry down to zero, so an entry on show may have nothing
    // left.
    if (ware.Count <= 0) {
        _session.Say("That item has sold out.");
        return;
    }
    // Items that don't pile are bought one at a time, whatever count was passed.
    if (ware.Item && !ware.Item->IsPile())
        count = 1;
    int64_t cost = 0;
    if (ware.Count < count) {
        _session.Say("They don't have that many.");
        return;
    }
    // A price times a count that does not fit is more gold than anyone holds.
    if (__builtin_mul_overflow(ware.Price, static_cast<int64_t>(count), &cost) || _session.State.Money < cost) {
        _session.Say("You don't have enough gold.");
        return;
    }
    // The count is already at most ware.Count here, so the clamp only lifts values below 1 to 1.
    _session.Send(PMarketBuyMsg{.Owner = _shopOwner,
                                .SalePos = ware.SalePos,
                                .Count = static_cast<uint32_t>(std::clamp(count, 1, std::max(1, ware.Count)))});
}

// Both tests are needed: _shopOwner keeps its value after the window has moved on to another kind
// of shop.
bool PrivateShop::Browsing(uint32_t owner) const
{
    return _session.Get<NpcShops>().CurrentShopMode() == NpcShops::ShopMode::PlayerShop && owner == _shopOwner;
}

void PrivateShop::OnTitleFb(const PMarketTitleFbMsg& msg)
{
    _session.State.MyShopTitle = msg.Title;
    _session.Mark(View::MenuInventory);
    _session.RefreshMenu();
}

void PrivateShop::OnRegItemFb(const PMarketRegItemFbMsg& msg)
{
    if (msg.Code != 1) {
        // Codes outside the table, such as -1 or 9, use entry 0.
        const size_t index =
            msg.Code >= 0 && static_cast<size_t>(msg.Code) < RegItemText.size() ? static_cast<size_t>(msg.Code) : 0;
        _session.Say(RegItemText[index].empty() ? RegItemText[0] : RegItemText[index]);
        return;
    }
    MyShopItem listing{
        .SalePos = msg.SalePos, .X = msg.X, .Y = msg.Y, .Num = static_cast<int32_t>(msg.Count), .Price = msg.Price};
    // The reply gives only a position. The item id is looked up in the bag so that ListInMyShop
    // can recognise further stacks of a piling item.
    if (const auto item = Bag::BagItemAt(_session.State, listing.X, listing.Y))
        listing.ItemId = item->Id;
    // A confirmation that comes again replaces its listing.
    auto& shop = _session.State.MyShop;
    std::erase_if(shop, [&](const MyShopItem& held) { return held.SalePos == listing.SalePos; });
    AppendBounded(shop, MaxShopRows, listing);
    _session.Mark(View::MenuInventory);
    _session.RefreshMenu();
}

void PrivateShop::OnDisItemFb(const PMarketDisItemFbMsg& msg)
{
    std::erase_if(_session.State.MyShop,
                  [pos = msg.SalePos](const MyShopItem& listing) { return listing.SalePos == pos; });
    _session.Mark(View::MenuInventory);
    _session.RefreshMenu();
}

void PrivateShop::OnMyShopOpenFb(const PMarketOpenFbMsg& msg)
{
    const int32_t code = msg.Code;
    if (code == 1) {
        // Only this reply makes the shop count as open; any other code leaves the title and
        // listings in place.
        _session.State.MyShopOpen = true;
        _session.Say("Your shop is open. Moving closes it.");
    } else {
        const size_t index =
            code >= 0 && static_cast<size_t>(code) < OpenShopText.size() ? static_cast<size_t>(code) : 0;
        _session.Say(OpenShopText[index].empty() ? OpenShopText[0] : OpenShopText[index]);
    }
    _session.Mark(View::MenuInventory);
    _session.RefreshMenu();
}

void PrivateShop::OnOpenBrd(const PMarketOpenBrdMsg& msg)
{
    // HasShop and OpenPlayerShop read these titles. The limit keeps a stream of broadcasts from
    // growing the map without end.
    PutBounded(_marketTitles, MaxMarketTitles, msg.Owner, msg.Title);
}

void PrivateShop::OnCloseBrd(const PMarketCloseBrdMsg& msg)
{
    const uint32_t owner = msg.Owner;
    PlayerState& state = _session.State;
    // Reached when the shop ends without CloseMyShop having run, so the same state is cleared here
    // and the player is told.
    if (owner == _session.Get<CharacterJoin>().GaeaId() && state.MyShopOpen) {
        state.MyShopOpen = false;
        state.MyShopTitle.reset();
        state.MyShop.clear();
        _session.Say("Your shop is closed.");
        _session.Mark(View::MenuInventory);
        _session.RefreshMenu();
    }
    _marketTitles.erase(owner);
    // Emptying the goods leaves nothing to buy from a shop that is gone, while the window itself
    // stays.
    if (Browsing(owner)) {
        _session.Get<NpcShops>().ShopItems.clear();
        _session.Say("That shop has closed.");
        _session.Mark(View::MenuInventory);
        _session.RefreshMenu();
    }
}

void PrivateShop::OnPMarketBuyFb(const PMarketBuyFbMsg& msg)
{
    // The same message serves both sides. With sale details that name this player as seller it is
    // news of a sale; otherwise it answers the player's own purchase.
    if (msg.Sold && msg.Code == 1 && msg.Sold->Seller == _session.Get<CharacterJoin>().GaeaId()) {
        const auto& shop = _session.State.MyShop;
        // The listing is used only for the item's name, with "your item" if it is not found. Its
        // remaining count is changed by OnPMarketUpdate.
        const auto listing = std::ranges::find(shop, msg.Sold->SalePos, &MyShopItem::SalePos);
        const ItemInfo* info = listing != shop.end() ? listing->Info() : nullptr;
        // The buyer's name comes from another player: it reaches the chat only escaped.
        const std::string buyer = msg.Sold->Buyer.value_or("Someone");
        _session.Say(fmt::format("{} bought {} x {}.", RichText::Escape(buyer), msg.Sold->Count,
                                 info ? info->Name() : "your item"));
        return;
    }
    _session.Say(NpcReply::Line(msg.Code, BuyFbText));
}

void PrivateShop::OnPMarketItem(const PMarketItemInfoBrdMsg& msg)
{
    if (!Browsing(msg.Owner))
        return;
    const uint32_t pos = msg.SalePos;
    const uint32_t id = msg.ItemId;
    auto& wares = _session.Get<NpcShops>().ShopItems;
    // The old entry goes first, so a repeated message replaces it instead of doubling it, and a
    // full list still has room for the replacement.
    std::erase_if(wares, [pos](const NpcShops::ShopEntry& ware) { return ware.SalePos == pos; });
    // The sale position packs the row above the column: 131075 is 2 * 65536 + 3, so X is 3 and Y
    // is 2. The item id is split the same way for the lookup.
    if (!msg.Removed && wares.size() < MaxShopRows)
        wares.push_back({.X = static_cast<int32_t>(pos & 0xFFFF),
                         .Y = static_cast<int32_t>(pos >> 16),
                         .Item = GameData::FindItem(id & 0xFFFF, id >> 16),
                         .ItemId = id,
                         .Count = std::max(static_cast<int32_t>(msg.Count), 1),
                         .SalePos = pos,
                         .Price = msg.Price});
    _session.Mark(View::MenuInventory);
    _session.RefreshMenu();
}

void PrivateShop::OnPMarketUpdate(const PMarketItemUpdateBrdMsg& msg)
{
    const uint32_t pos = msg.SalePos;
    const auto count = static_cast<int32_t>(msg.Count);
    // For the own shop a sold listing stays in the list and is flagged, whereas a browsed shop
    // drops the entry.
    if (msg.Owner == _session.Get<CharacterJoin>().GaeaId()) {
        auto& shop = _session.State.MyShop;
        const auto listing = std::ranges::find(shop, pos, &MyShopItem::SalePos);
        if (listing == shop.end())
            return;
        listing->Num = count;
        listing->Sold = msg.Sold;
        _session.Mark(View::MenuInventory);
        _session.RefreshMenu();
        return;
    }
    if (!Browsing(msg.Owner))
        return;
    auto& wares = _session.Get<NpcShops>().ShopItems;
    const auto ware = std::ranges::find(wares, pos, &NpcShops::ShopEntry::SalePos);
    if (ware == wares.end())
        return;
    if (msg.Sold)
        wares.erase(ware);
    else
        ware->Count = count;
    _session.Mark(View::MenuInventory);
    _session.RefreshMenu();
}

void PrivateShop::OnCurrencyShopFb(const CurrencyShopPurchaseFbMsg& msg)
{
    _session.Say(NpcReply::Line(msg.Code, CurrencyFbText));
}

// Until new announcements arrive, HasShop answers false for everyone.
void PrivateShop::OnMapLeft()
{
    // The shops of the old map are not on the new one; their owners announce them again where they stand.
    _marketTitles.clear();
}

} // namespace qel
