#include "session/items/PrivateShop.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "gamedata/GameData.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "model/TradeRights.h"
#include "net/NetConstants.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/combat/CombatTopics.h"
#include "session/core/CharacterJoin.h"
#include "session/items/NpcReply.h"
#include "session/items/PinLock.h"
#include "session/items/SellQueue.h"
#include "session/items/Trade.h"
#include "session/social/Pets.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/Prompts.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr uint32_t ItemTypeAlwaysTradeable = 77;
constexpr uint32_t ItemTypeVehicle = 45;
constexpr int64_t VehicleIdOffset = 60;
constexpr size_t TitleWidth = 101;
constexpr size_t BuyerWidth = 33;

constexpr std::array<std::string_view, 5> RegItemText{"That item can't be listed.", "", "Your shop is full.",
                                                      "That item is already listed.", "That item can't be sold."};
constexpr std::array<std::string_view, 7> OpenShopText{
    "The shop couldn't be opened.",    "",
    "Your shop is already open.",      "List at least one item first.",
    "You need a shop permit.",         "Shops can't be opened on this map.",
    "You can't open a shop right now."};
constexpr std::array<std::string_view, 7> BuyFbText{"The purchase failed.",
                                                    "Purchased.",
                                                    "Not that many left.",
                                                    "You don't have enough gold.",
                                                    "That item has already been sold.",
                                                    "Your bag is full.",
                                                    "You can't buy right now."};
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
    Bytes bytes = GameEncoding::Encode(Trim(text));
    if (bytes.size() > limit)
        bytes.resize(limit);
    return bytes;
}

} // namespace

PrivateShop::PrivateShop(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(NetConstants::GctrlPMarketTitleFb, this, &PrivateShop::OnTitleFb);
    t.On(NetConstants::GctrlPMarketRegItemFb, this, &PrivateShop::OnRegItemFb);
    t.On(NetConstants::GctrlPMarketDisItemFb, this, &PrivateShop::OnDisItemFb);
    t.On(NetConstants::GctrlPMarketOpenFb, this, &PrivateShop::OnMyShopOpenFb);
    t.On(NetConstants::GctrlPMarketOpenBrd, this, &PrivateShop::OnOpenBrd);
    t.On(NetConstants::GctrlPMarketCloseBrd, this, &PrivateShop::OnCloseBrd);
    t.On(NetConstants::GctrlPMarketBuyFb, this, &PrivateShop::OnPMarketBuyFb);
    t.On(NetConstants::GctrlPMarketItemInfoBrd, this, &PrivateShop::OnPMarketItem);
    t.On(NetConstants::GctrlPMarketItemUpdateBrd, this, &PrivateShop::OnPMarketUpdate);
    t.On(NetConstants::GctrlCurrencyShopPurchaseFb, this, &PrivateShop::OnCurrencyShopFb);
    session.MapLeft.Connect([this] { OnMapLeft(); });
}

bool PrivateShop::MyShopSettingUp() const
{
    return _session.State.MyShopTitle.has_value() && !_session.State.MyShopOpen;
}

bool PrivateShop::IsTradeable(const InvItem* item)
{
    const ItemInfo* info = item ? item->Info() : nullptr;
    if (!info)
        return false;
    return info->ItemType == ItemTypeAlwaysTradeable || TradeRights::Of(item).Trade;
}

void PrivateShop::StartMyShop(const std::shared_ptr<InvItem>& permit)
{
    PlayerState& state = _session.State;
    if (state.MyShopOpen) {
        if (_session.Menu)
            _session.Menu->Open(MenuTab::MyShop);
        return;
    }
    const CombatState& combat = _session.Combat().State;
    if (combat.Attacking || combat.Chasing || combat.PendingSkill || state.Trading) {
        _session.Say("Stop what you're doing before opening a shop.");
        return;
    }
    if (const MapInfo* map = combat.CurrentMap(); map && !map->OpenPrivateMarket) {
        _session.Say("Shops can't be opened on this map.");
        return;
    }
    if (!permit)
        return;
    _permit = std::pair(permit->X, permit->Y);
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    hud->Ask().ShowInput("Open a Shop", "Shop title", false, NpcReply::Guard(_session, [this](const std::string& text) {
                             _session.Combat().Melee.StopAttack();
                             _session.Combat().Melee.EndChase();
                             PlayerState& player = _session.State;
                             player.MyShop.clear();
                             const Bytes title = Cut(text, TitleBytes);
                             ByteWriter body;
                             body.Raw(title).Zeros(TitleWidth - title.size());
                             _session.SendField(NetConstants::GctrlPMarketTitle, body.Data());
                             player.MyShopTitle = GameEncoding::Decode(title);
                             if (_session.Menu)
                                 _session.Menu->Open(MenuTab::MyShop);
                         }));
}

void PrivateShop::ListInMyShop(const std::shared_ptr<InvItem>& item)
{
    PlayerState& state = _session.State;
    if (!item || !state.MyShopTitle || state.MyShopOpen)
        return;
    if (state.MyShop.size() >= MaxListings) {
        _session.Say("Your shop is full.");
        return;
    }
    if (_session.Pins().PinLocked(PinLock::BagLock))
        return;
    if (!IsTradeable(item.get())) {
        _session.Say("That item can't be sold.");
        return;
    }
    const ItemInfo& info = *item->Info();
    if (_session.Pet().IsMyPetCard(*item)) {
        _session.Say("Put your pet away before selling its card.");
        return;
    }
    if (info.ItemType == ItemTypeVehicle && InvItem::RawU32(item.get(), VehicleIdOffset) != 0) {
        _session.Say("A registered vehicle can't be sold.");
        return;
    }
    const bool pile = info.IsPile();
    if (std::ranges::any_of(state.MyShop, [&](const MyShopItem& listing) {
            return (listing.X == item->X && listing.Y == item->Y) || (pile && listing.ItemId == item->Id);
        })) {
        _session.Say("That item is already listed.");
        return;
    }
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    // The prompt names the count that the request offers: for a piling item every stack of it in the bag.
    const int32_t count = pile ? std::max(state.CountOf(item->Id), 1) : 1;
    std::string title = "Price for " + info.Name();
    if (count >= 2)
        title += fmt::format(" (each, x{})", count);
    hud->Ask().ShowInput(std::move(title), "Gold", true,
                         NpcReply::Guard(_session, [this, x = item->X, y = item->Y, count](const std::string& text) {
                             const auto price = ParseNumber<int64_t>(text);
                             if (!price || *price <= 0) {
                                 _session.Say("Enter a price.");
                                 return;
                             }
                             ByteWriter body;
                             body.U16(static_cast<uint16_t>(x))
                                 .U16(static_cast<uint16_t>(y))
                                 .I64(*price)
                                 .U32(static_cast<uint32_t>(count));
                             _session.SendField(NetConstants::GctrlPMarketRegItem, body.Data());
                         }));
}

void PrivateShop::UnlistFromMyShop(const MyShopItem* listing)
{
    if (!listing || _session.State.MyShopOpen)
        return;
    ByteWriter body;
    body.U32(listing->SalePos);
    _session.SendField(NetConstants::GctrlPMarketDisItem, body.Data());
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
    ByteWriter body;
    body.U16(static_cast<uint16_t>(_permit->first)).U16(static_cast<uint16_t>(_permit->second));
    _session.SendField(NetConstants::GctrlPMarketOpen, body.Data());
    _permit.reset();
}

void PrivateShop::CloseMyShop()
{
    PlayerState& state = _session.State;
    if (state.MyShopOpen)
        _session.SendField(NetConstants::GctrlPMarketClose);
    state.MyShopOpen = false;
    state.MyShopTitle.reset();
    state.MyShop.clear();
    _permit.reset();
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
    const auto known = _marketTitles.find(player.GlobId);
    const std::string title = known != _marketTitles.end() && !known->second.empty()
                                  ? name + ": " + RichText::Escape(known->second)
                                  : name + "'s shop";
    _session.Wares().BeginShop(&player, NpcShops::ShopMode::PlayerShop, title);
    _shopOwner = player.GlobId;
    ByteWriter body;
    body.U32(_shopOwner);
    _session.SendField(NetConstants::GctrlPMarketItemInfo, body.Data());
    if (_session.Menu)
        _session.Menu->Open(MenuTab::Shop);
}

void PrivateShop::BuyFromPlayerAsk(const NpcShops::ShopEntry* ware)
{
    if (!ware)
        return;
    if (ware->Count < 2) {
        _session.Wares().BuyItem(ware, 1);
        return;
    }
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    hud->Ask().ShowInput(fmt::format("Buy how many? (1-{})", ware->Count), "Count", true,
                         NpcReply::Guard(_session, [this, copy = *ware](const std::string& text) {
                             const auto n = ParseNumber<int32_t>(text);
                             if (!n || *n <= 0) {
                                 _session.Say("Enter a number.");
                                 return;
                             }
                             _session.Wares().BuyItem(&copy, std::min(*n, copy.Count));
                         }));
}

void PrivateShop::BuyFromPlayer(const NpcShops::ShopEntry& ware, int32_t count)
{
    if (_session.Pins().PinLocked(PinLock::BagLock))
        return;
    if (ware.Count <= 0) {
        _session.Say("That item has sold out.");
        return;
    }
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
    ByteWriter body;
    body.U32(_shopOwner).U32(ware.SalePos).U32(static_cast<uint32_t>(std::clamp(count, 1, std::max(1, ware.Count))));
    _session.SendField(NetConstants::GctrlPMarketBuy, body.Data());
}

bool PrivateShop::Browsing(uint32_t owner) const
{
    return _session.Wares().CurrentShopMode() == NpcShops::ShopMode::PlayerShop && owner == _shopOwner;
}

void PrivateShop::OnTitleFb(ByteSpan message)
{
    if (message.size() < 9)
        return;
    _session.State.MyShopTitle = ByteReader(message).CStrAt(8, std::min<int64_t>(TitleWidth, message.size() - 8));
    _session.RefreshMenu();
}

void PrivateShop::OnRegItemFb(ByteSpan message)
{
    if (message.size() < 32)
        return;
    const ByteReader r(message);
    const int32_t code = r.I32At(8);
    if (code != 1) {
        const size_t index =
            code >= 0 && static_cast<size_t>(code) < RegItemText.size() ? static_cast<size_t>(code) : 0;
        _session.Say(RegItemText[index].empty() ? RegItemText[0] : RegItemText[index]);
        return;
    }
    MyShopItem listing{.SalePos = r.U32At(28),
                       .X = r.U16At(12),
                       .Y = r.U16At(14),
                       .Num = static_cast<int32_t>(r.U32At(24)),
                       .Price = r.I64At(16)};
    if (const auto item = Bag::BagItemAt(_session.State, listing.X, listing.Y))
        listing.ItemId = item->Id;
    _session.State.MyShop.push_back(listing);
    _session.RefreshMenu();
}

void PrivateShop::OnDisItemFb(ByteSpan message)
{
    if (message.size() < 12)
        return;
    const uint32_t pos = ByteReader(message).U32At(8);
    std::erase_if(_session.State.MyShop, [pos](const MyShopItem& listing) { return listing.SalePos == pos; });
    _session.RefreshMenu();
}

void PrivateShop::OnMyShopOpenFb(ByteSpan message)
{
    const int32_t code = NpcReply::Code(message, 0);
    if (code == 1) {
        _session.State.MyShopOpen = true;
        _session.Say("Your shop is open. Moving closes it.");
    } else {
        const size_t index =
            code >= 0 && static_cast<size_t>(code) < OpenShopText.size() ? static_cast<size_t>(code) : 0;
        _session.Say(OpenShopText[index].empty() ? OpenShopText[0] : OpenShopText[index]);
    }
    _session.RefreshMenu();
}

void PrivateShop::OnOpenBrd(ByteSpan message)
{
    if (message.size() < 12)
        return;
    const ByteReader r(message);
    _marketTitles[r.U32At(8)] = r.CStrAt(12, std::min<int64_t>(TitleWidth, message.size() - 12));
}

void PrivateShop::OnCloseBrd(ByteSpan message)
{
    if (message.size() < 12)
        return;
    const uint32_t owner = ByteReader(message).U32At(8);
    PlayerState& state = _session.State;
    if (owner == _session.Join().GaeaId() && state.MyShopOpen) {
        state.MyShopOpen = false;
        state.MyShopTitle.reset();
        state.MyShop.clear();
        _session.Say("Your shop is closed.");
        _session.RefreshMenu();
    }
    _marketTitles.erase(owner);
    if (Browsing(owner)) {
        _session.Wares().ShopItems.clear();
        _session.Say("That shop has closed.");
        _session.RefreshMenu();
    }
}

void PrivateShop::OnPMarketBuyFb(ByteSpan message)
{
    const ByteReader r(message);
    if (message.size() >= 24 && r.I32At(8) == 1 && r.U32At(12) == _session.Join().GaeaId()) {
        const uint32_t pos = r.U32At(16);
        const auto& shop = _session.State.MyShop;
        const auto listing = std::ranges::find(shop, pos, &MyShopItem::SalePos);
        const ItemInfo* info = listing != shop.end() ? listing->Info() : nullptr;
        // The buyer's name comes from another player: it reaches the chat only escaped.
        const std::string buyer = message.size() < 25
                                      ? std::string("Someone")
                                      : r.CStrAt(24, std::min<int64_t>(BuyerWidth, message.size() - 24));
        _session.Say(
            fmt::format("{} bought {} x {}.", RichText::Escape(buyer), r.U32At(20), info ? info->Name() : "your item"));
        return;
    }
    NpcReply::Fb(_session, message, BuyFbText);
}

void PrivateShop::OnPMarketItem(ByteSpan message)
{
    if (message.size() <= 66)
        return;
    const ByteReader r(message);
    const uint32_t owner = r.U32At(8);
    if (!Browsing(owner))
        return;
    const auto end = static_cast<int64_t>(message.size());
    const uint32_t pos = r.U32At(12);
    const uint32_t id = r.U32At(20);
    auto& wares = _session.Wares().ShopItems;
    std::erase_if(wares, [pos](const NpcShops::ShopEntry& ware) { return ware.SalePos == pos; });
    if (r.U8At(end - 1) == 0) {
        const auto count = static_cast<int32_t>(r.U32At(end - 5));
        wares.push_back({.X = static_cast<int32_t>(pos & 0xFFFF),
                         .Y = static_cast<int32_t>(pos >> 16),
                         .Item = GameData::FindItem(id & 0xFFFF, id >> 16),
                         .ItemId = id,
                         .Count = std::max(count, 1),
                         .SalePos = pos,
                         .Price = r.I64At(end - 13)});
    }
    _session.RefreshMenu();
}

void PrivateShop::OnPMarketUpdate(ByteSpan message)
{
    if (message.size() <= 20)
        return;
    const ByteReader r(message);
    const uint32_t owner = r.U32At(8);
    const uint32_t pos = r.U32At(12);
    const auto count = static_cast<int32_t>(r.U32At(16));
    const bool sold = r.U8At(20) != 0;
    if (owner == _session.Join().GaeaId()) {
        auto& shop = _session.State.MyShop;
        const auto listing = std::ranges::find(shop, pos, &MyShopItem::SalePos);
        if (listing == shop.end())
            return;
        listing->Num = count;
        listing->Sold = sold;
        _session.RefreshMenu();
        return;
    }
    if (!Browsing(owner))
        return;
    auto& wares = _session.Wares().ShopItems;
    const auto ware = std::ranges::find(wares, pos, &NpcShops::ShopEntry::SalePos);
    if (ware == wares.end())
        return;
    if (sold)
        wares.erase(ware);
    else
        ware->Count = count;
    _session.RefreshMenu();
}

void PrivateShop::OnCurrencyShopFb(ByteSpan message)
{
    NpcReply::Fb(_session, message, CurrencyFbText);
}

void PrivateShop::OnMapLeft()
{
    // The shops of the old map are not on the new one; their owners announce them again where they stand.
    _marketTitles.clear();
}

} // namespace qel
