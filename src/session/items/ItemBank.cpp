#include "session/items/ItemBank.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "base/NumberFormat.h"
#include "base/Time.h"
#include "gamedata/ItemInfo.h"
#include "model/Bag.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/items/NpcReply.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/Prompts.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr int64_t KeyWidth = 31;
constexpr size_t UserIdBytes = 20;
constexpr size_t PurKeyBytes = 30;
constexpr int32_t CurrencyVote = 2;
constexpr float ToastSeconds = 3.2f;

/// The ASCII bytes of `text`, cut to `longest` and NUL-padded to a field one byte wider, so that the field always
/// ends in a NUL.
void Fixed(ByteWriter& w, std::string_view text, size_t longest)
{
    const size_t n = std::min(text.size(), longest);
    w.Raw(text.substr(0, n)).Zeros(longest + 1 - n);
}

} // namespace

ItemBank::ItemBank(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.Own(NetConstants::LobbyChargeItem, [this](ByteSpan message) {
        if (message.size() >= 43)
            OnChargeItem(message, 8);
    });
    t.On(NetConstants::GctrlGetChargedItemFromDbFb, this, &ItemBank::OnChargedItemFromDb);
    t.On(NetConstants::GctrlChargedItemGetFb, this, &ItemBank::OnChargedItemGetFb);
    t.On(NetConstants::GctrlChargedItemDel, this, &ItemBank::OnChargedItemDel);
    t.Own(NetConstants::GctrlItemShopOpenBrd, [](ByteSpan) {});
    t.On(NetConstants::GctrlGetItemShopFromDbFb, this, &ItemBank::OnItemShopOffer);
    t.On(NetConstants::GctrlBuyItemShopItem, this, &ItemBank::OnItemShopBought);
    t.On(NetConstants::RetrievePointsFb, this, &ItemBank::OnPointsFb);
}

void ItemBank::AddBankItem(std::string_view purKey, uint32_t itemId)
{
    auto& bank = _session.State.ItemBank;
    if (purKey.empty() || std::ranges::any_of(bank, [&](const BankItem& e) { return e.PurKey == purKey; }))
        return;
    for (int32_t y = 0; y < SlotRows; ++y)
        for (int32_t x = 0; x < SlotColumns; ++x)
            if (std::ranges::none_of(bank, [&](const BankItem& e) { return e.X == x && e.Y == y; })) {
                bank.push_back({.PurKey = std::string(purKey), .ItemId = itemId, .X = x, .Y = y});
                return;
            }
}

void ItemBank::RefreshItemBank()
{
    _session.State.ItemBank.clear();
    const LoginClient* login = _session.Login();
    ByteWriter body;
    body.U32(login ? static_cast<uint32_t>(std::max(login->JoinCharacterId, 0)) : 0);
    Fixed(body, login ? std::string_view(login->UserId) : std::string_view(), UserIdBytes);
    _session.SendField(NetConstants::GctrlGetChargedItemFromDb, body.Data());
    _session.RefreshMenu();
}

void ItemBank::TakeFromBank(const BankItem* entry)
{
    if (!entry)
        return;
    if (!Bag::FreeBagCell(_session.State)) {
        _session.Say("Your bag is full.");
        return;
    }
    ByteWriter body;
    body.U32(static_cast<uint32_t>(entry->X) | static_cast<uint32_t>(entry->Y) << 16);
    Fixed(body, entry->PurKey, PurKeyBytes);
    _session.SendField(NetConstants::GctrlChargedItemGet, body.Data());
}

void ItemBank::SendItemShopOpen(bool open)
{
    ByteWriter body;
    body.U8(open ? 1 : 0);
    _session.SendField(NetConstants::GctrlItemShopOpen, body.Data());
    _itemShopOpen = open;
}

void ItemBank::RequestPoints() const
{
    _session.SendField(NetConstants::RetrievePoints);
}

void ItemBank::OpenItemShop(bool quiet, bool forceRefresh)
{
    PlayerState& state = _session.State;
    const bool loaded = state.ItemShopLoaded && !state.ItemShop.empty();
    if (loaded && !forceRefresh) {
        if (!_itemShopOpen)
            SendItemShopOpen(true);
        RequestPoints();
        _session.RefreshMenu();
        return;
    }
    const float now = Time::Game();
    if (now - _itemShopRequested < RefetchSeconds) {
        if (!quiet)
            _session.Say("Please wait a moment before refreshing the item shop.");
        if (!loaded) {
            if (!_itemShopOpen)
                SendItemShopOpen(true);
            return;
        }
        _session.RefreshMenu();
        return;
    }
    _itemShopRequested = now;
    if (_itemShopOpen)
        SendItemShopOpen(false);
    state.ItemShop.clear();
    state.ItemShopLoaded = false;
    SendItemShopOpen(true);
    RequestPoints();
    _session.RefreshMenu();
}

void ItemBank::CloseItemShop()
{
    if (_itemShopOpen)
        SendItemShopOpen(false);
}

void ItemBank::BuyFromItemShop(const ShopOffer* offer)
{
    GameHud* hud = _session.Hud.Get();
    if (!offer || !hud)
        return;
    const ItemInfo* info = offer->Info();
    const std::string body =
        fmt::format("Buy {} for {} {}?\nIt will be delivered to your Item Bank.", info ? info->Name() : "this item",
                    FormatGrouped(offer->Price), offer->Currency == CurrencyVote ? "VP" : "EP");
    hud->Ask().ShowConfirm("Item shop", body, NpcReply::Guard(_session, [this, key = offer->PurKey](bool yes) {
                               if (!yes)
                                   return;
                               ByteWriter w;
                               w.Zeros(8);
                               Fixed(w, key, PurKeyBytes);
                               _session.SendField(NetConstants::GctrlBuyItemShop, w.Data());
                           }));
}

void ItemBank::OnChargeItem(ByteSpan message, int64_t keyOffset)
{
    const ByteReader r(message);
    const auto end = static_cast<int64_t>(message.size());
    AddBankItem(r.CStrAt(keyOffset, std::min(KeyWidth, end - keyOffset)), r.U32At(end - 4));
    _session.RefreshMenu();
}

void ItemBank::OnChargedItemFromDb(ByteSpan message)
{
    if (message.size() < 12)
        return;
    if (ByteReader(message).I32At(8) == 1) {
        if (message.size() >= 47)
            OnChargeItem(message, 12);
        return;
    }
    _session.RefreshMenu();
}

void ItemBank::OnChargedItemGetFb(ByteSpan message)
{
    if (message.size() < 12)
        return;
    switch (ByteReader(message).I32At(8)) {
    case 1:
        return;
    case 2:
        _session.Say("That item is no longer in your item bank.");
        return;
    case 3:
        _session.Say("Your bag is full.");
        return;
    default:
        _session.Say("Couldn't take the item.");
        return;
    }
}

void ItemBank::OnChargedItemDel(ByteSpan message)
{
    if (message.size() < 12)
        return;
    const uint32_t slot = ByteReader(message).U32At(8);
    std::erase_if(_session.State.ItemBank, [slot](const BankItem& e) {
        return (static_cast<uint32_t>(e.X) | static_cast<uint32_t>(e.Y) << 16) == slot;
    });
    _session.RefreshMenu();
}

void ItemBank::OnItemShopOffer(ByteSpan message)
{
    if (message.size() < 12)
        return;
    const ByteReader r(message);
    PlayerState& state = _session.State;
    if (r.I32At(8) != 1 || message.size() <= 54) {
        state.ItemShopLoaded = true;
        _session.RefreshMenu();
        return;
    }
    const auto end = static_cast<int64_t>(message.size());
    ShopOffer offer{.PurKey = r.CStrAt(end - KeyWidth, KeyWidth),
                    .ItemId = r.U32At(12),
                    .Price = r.U16At(16),
                    .Stock = r.U16At(18),
                    .Category = r.U16At(20),
                    .Currency = r.U16At(22)};
    std::erase_if(state.ItemShop, [&](const ShopOffer& o) { return o.PurKey == offer.PurKey; });
    state.ItemShop.push_back(std::move(offer));
    const float now = Time::Game();
    if (now - _itemShopUiAt >= RowRefreshSeconds) {
        _itemShopUiAt = now;
        _session.RefreshMenu();
    }
}

void ItemBank::OnItemShopBought(ByteSpan message)
{
    GameHud* hud = _session.Hud.Get();
    const bool done = message.size() > 12 && message[12] != 0;
    if (!done) {
        if (hud)
            hud->ShowToast("Purchase failed", "The purchase didn't go through.", ToastSeconds, false);
        _session.Say("The purchase didn't go through.");
        return;
    }
    if (hud)
        hud->ShowToast("Purchase successful", "Collect it from your Item Bank.", ToastSeconds, false);
    _session.Say("Purchase complete -- collect it from your Item Bank.");
    RequestPoints();
    RefreshItemBank();
}

void ItemBank::OnPointsFb(ByteSpan message)
{
    if (message.size() < 16)
        return;
    const ByteReader r(message);
    _session.State.PremiumPoints = r.U32At(8);
    _session.State.VotePoints = r.U32At(12);
    _session.RefreshMenu();
}

} // namespace qel
