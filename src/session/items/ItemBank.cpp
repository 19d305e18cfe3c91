/*
 * Keeps the item bank, the item shop's catalogue and the point balances in the session's State in
 * step with the server. The public methods send the requests; the handlers registered in the
 * constructor fill State from the replies and mark the menu view for a redraw. A purchase crosses
 * both halves: BuyFromItemShop asks and sends, OnItemShopBought requests the balances and the bank
 * again, and the entries return through AddBankItem. Bank cells are given out on this side in
 * order of arrival, so the list has to be cleared before it is requested again.
 */
#include "session/items/ItemBank.h"

#include "base/Bounded.h"
#include "base/NumberFormat.h"
#include "base/Time.h"
#include "gamedata/ItemInfo.h"
#include "model/Bag.h"
#include "model/ShopCurrency.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/items/ItemBankMessages.h"
#include "session/items/NpcReply.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr float ToastSeconds = 3.2f;

} // namespace

ItemBank::ItemBank(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(this, &ItemBank::OnChargeItem);
    t.On(this, &ItemBank::OnChargedItemFromDb);
    t.On(this, &ItemBank::OnChargedItemGetFb);
    t.On(this, &ItemBank::OnChargedItemDel);
    t.On(this, &ItemBank::OnItemShopOpenBrd);
    t.On(this, &ItemBank::OnItemShopOffer);
    t.On(this, &ItemBank::OnItemShopBought);
    t.On(this, &ItemBank::OnPointsFb);
}

// Takes the first free cell, row by row from the top left: with (0,0) and (1,0) held, the entry
// lands in (2,0). An empty key or one already in the bank is ignored, so a repeated message adds
// no second entry. Once all 6 x 32 = 192 cells are held, nothing is added.
void ItemBank::AddBankItem(std::string_view purKey, uint32_t itemId)
{
    auto& bank = _session.State.ItemBank;
    if (purKey.empty() || std::ranges::any_of(bank, [&](const BankItem& e) { return e.PurKey == purKey; }))
        return;
    for (int32_t y = 0; y < SlotRows; ++y)
        for (int32_t x = 0; x < SlotColumns; ++x)
            if (std::ranges::none_of(bank, [&](const BankItem& e) { return e.X == x && e.Y == y; })) {
                // The entry keeps this cell for as long as it is listed. The take request and the
                // delete message both name it, so entries must not be repacked when one leaves.
                bank.push_back({.PurKey = std::string(purKey), .ItemId = itemId, .X = x, .Y = y});
                return;
            }
}

void ItemBank::RefreshItemBank()
{
    // Cleared before the request goes out: entries left here would hold on to their cells and
    // shift the ones in the reply.
    _session.State.ItemBank.clear();
    const LoginClient* login = _session.Login();
    _session.Send(
        ChargedItemsReqMsg{.CharacterId = login ? static_cast<uint32_t>(std::max(login->JoinCharacterId, 0)) : 0,
                           .UserId = login ? login->UserId : std::string()});
    _session.Mark(View::MenuItemBank);
}

// Sends the request but leaves the entry listed; OnChargedItemDel removes it, and
// OnChargedItemGetFb reports a failure.
void ItemBank::TakeFromBank(const BankItem* entry)
{
    if (!entry)
        return;
    if (!Bag::FreeBagCell(_session.State)) {
        _session.Say("Your bag is full.");
        return;
    }
    _session.Send(ChargedItemGetMsg{.Slot = static_cast<uint32_t>(entry->X) | static_cast<uint32_t>(entry->Y) << 16,
                                    .PurKey = entry->PurKey});
}

void ItemBank::SendItemShopOpen(bool open)
{
    _session.Send(ItemShopOpenMsg{.Open = open});
    _itemShopOpen = open;
}

void ItemBank::RequestPoints() const
{
    _session.Send(RetrievePointsMsg{});
}

void ItemBank::OpenItemShop(bool quiet, bool forceRefresh)
{
    PlayerState& state = _session.State;
    // A catalogue with no offers counts as not loaded even after its end marker, so a later
    // opening asks for it again.
    const bool loaded = state.ItemShopLoaded && !state.ItemShop.empty();
    if (loaded && !forceRefresh) {
        if (!_itemShopOpen)
            SendItemShopOpen(true);
        RequestPoints();
        _session.Mark(View::MenuItemShop);
        return;
    }
    const float now = Time::Game();
    // The stored time starts at -100, so a first call at game time 0 passes (100 is not below 5).
    // A request at 20 s holds back the next until 25 s.
    if (now - _itemShopRequested < RefetchSeconds) {
        if (!quiet)
            _session.Say("Please wait a moment before refreshing the item shop.");
        if (!loaded) {
            if (!_itemShopOpen)
                SendItemShopOpen(true);
            return;
        }
        _session.Mark(View::MenuItemShop);
        return;
    }
    _itemShopRequested = now;
    // The open message is what asks for the rows here, so a shop already open is closed first and
    // then opened anew.
    if (_itemShopOpen)
        SendItemShopOpen(false);
    state.ItemShop.clear();
    state.ItemShopLoaded = false;
    SendItemShopOpen(true);
    RequestPoints();
    _session.Mark(View::MenuItemShop);
}

void ItemBank::CloseItemShop()
{
    if (_itemShopOpen)
        SendItemShopOpen(false);
}

void ItemBank::BuyFromItemShop(const ShopOffer* offer)
{
    // Only an offer in one of the shop's currencies is shown, so only such an offer is bought.
    const ShopCurrency* currency = offer ? ShopCurrency::Of(offer->Currency) : nullptr;
    if (!currency)
        return;
    const ItemInfo* info = offer->Info();
    const std::string body =
        fmt::format("Buy {} for {} {}?\nIt will be delivered to your Item Bank.", info ? info->Name() : "this item",
                    FormatGrouped(offer->Price), currency->Short);
    // The key is copied into the callback because the offer may be gone by the time of the answer:
    // a refresh clears the catalogue.
    _session.Ask().ShowConfirm("Item shop", body, [this, key = offer->PurKey](bool yes) {
        if (yes)
            _session.Send(BuyItemShopMsg{.PurKey = key});
    });
}

void ItemBank::OnChargeItem(const ChargeItemMsg& msg)
{
    AddBankItem(msg.Entry.PurKey, msg.Entry.ItemId);
    _session.Mark(View::MenuItemBank);
}

void ItemBank::OnChargedItemFromDb(const ChargedItemFromDbMsg& msg)
{
    // Code 1 without an entry is a message too short to hold one and is skipped. Any other code
    // ends the list and redraws, which also covers an empty bank.
    if (msg.Code == 1) {
        if (msg.Entry) {
            AddBankItem(msg.Entry->PurKey, msg.Entry->ItemId);
            _session.Mark(View::MenuItemBank);
        }
        return;
    }
    _session.Mark(View::MenuItemBank);
}

void ItemBank::OnItemShopOpenBrd(const ItemShopOpenBrdMsg&) {}

void ItemBank::OnChargedItemGetFb(const ChargedItemGetFbMsg& msg)
{
    if (msg.Code == 1)
        return;
    const bool listed = msg.Code >= 0 && msg.Code < static_cast<int32_t>(ChargedGetText.size());
    _session.Say(ChargedGetText[listed ? static_cast<size_t>(msg.Code) : 0]);
}

void ItemBank::OnChargedItemDel(const ChargedItemDelMsg& msg)
{
    // Compared in the packed form that TakeFromBank sends: X 2, Y 3 gives 2 | 3 << 16 = 196610.
    const uint32_t slot = msg.Slot;
    std::erase_if(_session.State.ItemBank, [slot](const BankItem& e) {
        return (static_cast<uint32_t>(e.X) | static_cast<uint32_t>(e.Y) << 16) == slot;
    });
    _session.Mark(View::MenuItemBank);
}

void ItemBank::OnItemShopOffer(const ItemShopOfferMsg& msg)
{
    PlayerState& state = _session.State;
    if (!msg.Offer) {
        state.ItemShopLoaded = true;
        _session.Mark(View::MenuItemShop);
        return;
    }
    const ItemShopOfferMsg::Row& row = *msg.Offer;
    ShopOffer offer{.PurKey = row.PurKey,
                    .ItemId = row.ItemId,
                    .Price = row.Price,
                    .Stock = row.Stock,
                    .Category = row.Category,
                    .Currency = row.Currency};
    // A row sent again replaces the old one, and is removed first so that it doesn't count twice
    // towards MaxOffers.
    std::erase_if(state.ItemShop, [&](const ShopOffer& o) { return o.PurKey == offer.PurKey; });
    if (!AppendBounded(state.ItemShop, MaxOffers, std::move(offer)))
        return;
    const float now = Time::Game();
    // Rows that arrive within the interval are stored without a redraw; the end marker's own Mark
    // brings the last of them to the screen.
    if (now - _itemShopUiAt >= RowRefreshSeconds) {
        _itemShopUiAt = now;
        _session.Mark(View::MenuItemShop);
    }
}

void ItemBank::OnItemShopBought(const ItemShopBoughtMsg& msg)
{
    const bool done = msg.Done;
    if (!done) {
        _session.Ask().ShowToast("Purchase failed", "The purchase didn't go through.", ToastSeconds, false);
        _session.Say("The purchase didn't go through.");
        return;
    }
    _session.Ask().ShowToast("Purchase successful", "Collect it from your Item Bank.", ToastSeconds, false);
    _session.Say("Purchase complete -- collect it from your Item Bank.");
    RequestPoints();
    RefreshItemBank();
}

void ItemBank::OnPointsFb(const PointsFbMsg& msg)
{
    _session.State.PremiumPoints = msg.Premium;
    _session.State.VotePoints = msg.Vote;
    _session.Mark(View::MenuItemShop);
}

} // namespace qel
