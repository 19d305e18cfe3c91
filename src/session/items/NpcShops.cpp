/*
 * Fills one shared list of wares from game data, in a different way for each kind of NPC shop, and
 * turns a press of the buy button into the request that fits the kind on show. An Open method
 * resets the title, tabs and wares, adds its rows, then opens the menu tab. BuyItem reads the NPC
 * and the mode back from SellQueue, so a purchase depends on the last shop opened. Sale wares go
 * through NpcBuyRefusal and the other kinds through BuySpecial. The server's result codes come
 * back to the four handlers at the end, which only show a line of text.
 */
#include "session/items/NpcShops.h"

#include "base/Math.h"
#include "combat/PkLogic.h"
#include "gamedata/GameData.h"
#include "model/Bag.h"
#include "net/NetConstants.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/items/NpcReply.h"
#include "session/items/NpcShopMessages.h"
#include "session/items/PrivateShop.h"
#include "session/items/SellQueue.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <limits>

namespace qel {
namespace {

// Position is meaning here: the answer code is looked up with this table, so the empty entries
// must stay to keep the gold line at 6 and the bag line at 7.
constexpr std::array<std::string_view, 8> NpcShopFbText{
    "Purchased.", "", "", "", "", "", "You don't have enough gold.", "Your bag is full."};
// Codes 6 and 7 mean the reverse of what they mean in NpcShopFbText (6 is the full bag, 7 is the
// gold), so the two tables cannot be merged.
constexpr std::array<std::string_view, 8> ContributionFbText{"Purchased.",
                                                             "",
                                                             "",
                                                             "",
                                                             "",
                                                             "Not enough contribution points.",
                                                             "Your bag is full.",
                                                             "You don't have enough gold."};
// Codes 4 and 13 share one text, so the player cannot tell them apart from the line shown.
constexpr std::array<std::string_view, 14> ExchangeFbText{"Exchange complete.",
                                                          "",
                                                          "",
                                                          "",
                                                          "Not enough contribution points.",
                                                          "Not enough points.",
                                                          "Your bag is full.",
                                                          "You don't have all the items needed.",
                                                          "",
                                                          "",
                                                          "",
                                                          "Not enough play time.",
                                                          "You don't have enough gold.",
                                                          "Not enough contribution points."};
// Unlike the tables above, 0 is the failure and 1 the success.
constexpr std::array<std::string_view, 9> MixFbText{"The combination failed.",
                                                    "Combination complete!",
                                                    "Combination error.",
                                                    "Those items don't combine.",
                                                    "The item counts don't match the recipe.",
                                                    "You don't have the items.",
                                                    "You don't have enough gold.",
                                                    "Your bag is full.",
                                                    "You're too far from the NPC."};

std::string Greeting(const CrowActor& npc)
{
    return fmt::format("{}: \"Greetings, traveller.\"", NpcReply::NameOf(&npc));
}

// A shop file may leave its title empty; the window then carries the NPC's name.
std::string TitleOr(const std::string& title, const CrowActor& npc)
{
    return title.empty() ? NpcReply::NameOf(&npc) : title;
}

/// count x price, saturating: a sum too large to hold is more than anyone has.
int64_t Times(int64_t count, int64_t price)
{
    int64_t cost = 0;
    // Without the overflow check a huge count could wrap to a small or negative cost and pass the
    // gold test. With the maximum returned, the comparisons in NpcBuyRefusal come out as too
    // expensive or too large for the bag.
    if (__builtin_mul_overflow(count, price, &cost))
        return std::numeric_limits<int64_t>::max();
    return cost;
}

} // namespace

NpcShops::NpcShops(SessionContext& session) : _session(session)
{
    // Each handler's parameter type ties it to one message, so a new kind of answer needs its own
    // message type with its own Type number.
    MessageTable& t = session.Messages;
    t.On(this, &NpcShops::OnNpcShopFb);
    t.On(this, &NpcShops::OnContributionFb);
    t.On(this, &NpcShops::OnExchangeFb);
    t.On(this, &NpcShops::OnMixFb);
}

NpcShops::ShopMode NpcShops::CurrentShopMode() const
{
    // SellQueue keeps the mode as a plain int and the cast does not check it, so whatever writes
    // that field must use a ShopMode number.
    return static_cast<ShopMode>(_session.Get<SellQueue>().CurrentShopMode);
}

// Callers run this after their checks on the game data, so a shop that cannot open leaves the
// previous wares in place, and before adding rows, because the lists are cleared here. BuyItem
// refuses when ShopNpc yields no actor, so a kind that wants to sell must pass one.
void NpcShops::BeginShop(CrowActor* actor, ShopMode mode, std::string title)
{
    SellQueue& sale = _session.Get<SellQueue>();
    sale.ShopNpc = actor;
    sale.CurrentShopMode = static_cast<int>(mode);
    sale.ShopActive = true;
    _session.Mark(View::MenuShop);
    ShopTitle = std::move(title);
    ShopPageNames.clear();
    ShopItems.clear();
}

void NpcShops::OpenShopTab() const
{
    // With no menu attached the shop state is still set; just the tab is not opened.
    if (_session.Menu)
        _session.Menu->Open(MenuTab::Shop);
}

// Does the work of BeginShop by hand because ShopActive may be set only once it is known that
// there is something to show. Also the fallback of OpenNpcShop.
void NpcShops::OpenShop(CrowActor& npc)
{
    SellQueue& sale = _session.Get<SellQueue>();
    sale.ShopNpc = npc;
    sale.CurrentShopMode = static_cast<int>(ShopMode::Sale);
    _session.Mark(View::MenuShop);
    ShopTitle = NpcReply::NameOf(&npc);
    ShopPageNames.clear();
    ShopItems.clear();
    if (npc.Info) {
        // The page is the file's index, and a skipped empty file still uses up its number: with
        // the files "", "b", the wares of "b" get page 1. The purchase request sends this number,
        // so pages must not be renumbered.
        for (int32_t page = 0; page < static_cast<int32_t>(npc.Info->SaleFiles.size()); ++page) {
            const std::string& file = npc.Info->SaleFiles[static_cast<size_t>(page)];
            if (file.empty())
                continue;
            for (const CrowTable::SaleEntry& row : GameData::CrowSale(file)) {
                const ItemInfo* item = GameData::FindItem(row.ItemId & 0xFFFF, row.ItemId >> 16);
                // The price listed for this sale file wins; 0 means it has none, and the item's
                // general price is used. If the item is unknown too, the price stays 0.
                int64_t price = GameData::CrowSalePrice(file, row.ItemId);
                if (price == 0 && item)
                    price = item->BuyPrice;
                // X and Y are the cell from the sale row, not a running index as in the other
                // kinds, because BuyFromNpcMsg names the ware by page and cell and not by item id.
                ShopItems.push_back({.Page = page,
                                     .X = row.X,
                                     .Y = row.Y,
                                     .Item = item,
                                     .ItemId = row.ItemId,
                                     .Count = row.Count,
                                     .Price = price});
            }
        }
    }
    // A merchant opens the tab even with no wares; an NPC that has neither wares nor the merchant
    // flag just greets the player.
    if (!ShopItems.empty() || (npc.Info && npc.Info->IsMerchant())) {
        sale.ShopActive = true;
        OpenShopTab();
        return;
    }
    _session.Say(Greeting(npc));
}

void NpcShops::OpenNpcShop(CrowActor& npc)
{
    // An NPC without table data and one without a shop file both end up with null here and get the
    // plain sale lists instead.
    const auto file = npc.Info ? GameData::NpcShop(npc.Info->ShopFile) : nullptr;
    if (!file) {
        OpenShop(npc);
        return;
    }
    BeginShop(&npc, ShopMode::NpcShop, TitleOr(file->Title, npc));
    // BuySpecial reads this at purchase time. The other kinds leave the old value standing, so it
    // has meaning only while the mode is NpcShop.
    _npcShopType = file->ShopType;
    for (const auto& tab : file->Types)
        ShopPageNames[tab.Number] = tab.Name;
    // The index runs on across all tabs and does not restart for each one, so X is unique in the
    // whole list.
    int32_t index = 0;
    for (const auto& row : file->Items)
        ShopItems.push_back({.Page = row.Tab,
                             .X = index++,
                             .Item = GameData::FindItem(row.ItemId & 0xFFFF, row.ItemId >> 16),
                             .ItemId = row.ItemId,
                             .Count = 1});
    OpenShopTab();
}

void NpcShops::OpenContributionShop(CrowActor& npc)
{
    const auto file = npc.Info ? GameData::NpcShop(npc.Info->ContributionFile) : nullptr;
    if (!file) {
        _session.Say("This shop has nothing for sale.");
        return;
    }
    BeginShop(&npc, ShopMode::Contribution, TitleOr(file->Title, npc));
    for (const auto& tab : file->Types)
        ShopPageNames[tab.Number] = tab.Name;
    int32_t index = 0;
    // An item id packs two 16-bit halves, and FindItem takes the low one first: 0x00020005 becomes
    // FindItem(5, 2). Each ware carries two prices, contribution points and gold.
    for (const auto& row : file->Items)
        ShopItems.push_back({.Page = row.Tab,
                             .X = index++,
                             .Item = GameData::FindItem(row.ItemId & 0xFFFF, row.ItemId >> 16),
                             .ItemId = row.ItemId,
                             .Count = 1,
                             .ContriPrice = row.Value1,
                             .GoldPrice = row.Value2});
    OpenShopTab();
}

void NpcShops::OpenExchange(CrowActor& npc)
{
    const auto file = npc.Info ? GameData::NpcExchange(npc.Info->ExchangeFile) : nullptr;
    if (!file) {
        _session.Say("There's nothing to exchange here.");
        return;
    }
    BeginShop(&npc, ShopMode::Exchange, TitleOr(file->Title, npc));
    int32_t index = 0;
    for (const auto& trade : file->Trades) {
        // The ware shown is what the player receives, and Need lists what is given up. ExchangeId
        // is the trade's own number from the file, which the request sends in place of the item
        // id.
        ShopEntry ware{.X = index++,
                       .Item = GameData::FindItem(trade.ItemId & 0xFFFF, trade.ItemId >> 16),
                       .ItemId = trade.ItemId,
                       .Count = trade.Count,
                       .ExchangeId = trade.Number,
                       .ResultNum = trade.Count};
        for (const auto& need : trade.Needs)
            ware.Need.emplace_back(need.ItemId, need.Count);
        ShopItems.push_back(std::move(ware));
    }
    OpenShopTab();
}

void NpcShops::OpenItemMix(CrowActor& npc)
{
    const auto& recipes = GameData::ItemMixes();
    // Recipes come from one global list, so the NPC does not affect what is offered; it supplies
    // the actor for the distance check and the id in the request.
    if (recipes.empty()) {
        _session.Say("There's nothing to combine here.");
        return;
    }
    BeginShop(&npc, ShopMode::Mix, "Item Combination");
    int32_t index = 0;
    for (const auto& recipe : recipes) {
        ShopEntry ware{.X = index++,
                       .Item = GameData::FindItem(recipe.Result & 0xFFFF, recipe.Result >> 16),
                       .ItemId = recipe.Result,
                       .Count = recipe.ResultNum,
                       .GoldPrice = recipe.Price,
                       .ResultNum = recipe.ResultNum,
                       .MixKey = recipe.Key,
                       .Rate = recipe.Rate};
        for (const auto& material : recipe.Materials)
            ware.Need.emplace_back(material.ItemId, material.Count);
        ShopItems.push_back(std::move(ware));
    }
    OpenShopTab();
}

void NpcShops::OpenCurrencyShop(CrowActor& npc)
{
    const auto file = npc.Info ? GameData::CurrencyShop(npc.Info->CurrencyShopFile) : nullptr;
    // A file with no rows is turned away like a missing one, so this window does not open empty.
    if (!file || file->Items.empty()) {
        _session.Say("This shop has nothing for sale.");
        return;
    }
    BeginShop(&npc, ShopMode::Currency, TitleOr(file->Title, npc));
    int32_t index = 0;
    for (const auto& row : file->Items)
        ShopItems.push_back({.X = index++,
                             .Item = GameData::FindItem(row.ItemId & 0xFFFF, row.ItemId >> 16),
                             .ItemId = row.ItemId,
                             .Count = 1,
                             .GamePoints = row.GamePoints,
                             .WarChips = row.WarChips,
                             .Price = row.Gold});
    OpenShopTab();
}

void NpcShops::BuyItem(const ShopEntry* wareIn, int32_t count)
{
    CrowActor* npc = _session.Get<SellQueue>().ShopNpc.Get();
    if (!wareIn || !npc) {
        _session.Say("Talk to a merchant first.");
        return;
    }
    // The ware may belong to the list that the answer below replaces.
    const ShopEntry ware = *wareIn;
    // Checked again at each purchase because the player can walk off while the window stays open.
    // It stands before the split by mode, so it covers private shops as well.
    if (NpcReply::Distance(_session, npc) > NpcReply::Reach) {
        _session.Say("You've walked away from the merchant.");
        return;
    }
    if (CurrentShopMode() != ShopMode::Sale) {
        BuySpecial(*npc, ware, count);
        return;
    }
    // Only the sale path raises the count to at least 1; BuySpecial gets the number as it came in.
    count = std::max(count, 1);
    if (const auto refusal = NpcBuyRefusal(ware, count)) {
        _session.Say(*refusal);
        return;
    }
    // The count field has 16 bits, so it is capped at 65535; a plain cast would turn 65536 into 0.
    // The refusal check above has already run on the uncapped count.
    _session.Send(BuyFromNpcMsg{.NpcRecord = NpcReply::RecordId(npc),
                                .Page = static_cast<uint32_t>(ware.Page),
                                .NpcGlobalId = npc->GlobId,
                                .X = static_cast<uint16_t>(ware.X),
                                .Y = static_cast<uint16_t>(ware.Y),
                                .Count = static_cast<uint16_t>(std::min(count, 0xFFFF))});
}

// Tests run in a fixed order and the first that fails gives the text: PK level, gold, points, play
// time, then bag space.
std::optional<std::string> NpcShops::NpcBuyRefusal(const ShopEntry& ware, int32_t count) const
{
    const ItemInfo* item = ware.Item;
    // An item missing from the game data has no requirements to test, so the request goes out and
    // the server decides.
    if (!item)
        return std::nullopt;
    const PlayerState& player = _session.State;
    const float rate = PkLogic::ShopBuyRate(player.Bright);
    if (rate <= 0)
        return "Your PK level is too high to buy from NPCs.";
    const int64_t base = Times(count, ware.Price);
    // The rate is a percentage: at 150, 2 wares of 30 cost 60 x 1.5 = 90. At exactly 100 the
    // integer is used as it is, since a float would lose digits on large sums.
    const int64_t cost = rate == 100 ? base : ToInt<int64_t>(rate * 0.01f * static_cast<float>(base));
    if (player.Money < cost)
        return "You don't have enough gold.";
    // A balance of 0 does not count as short: a need of 50 refuses a holder of 20 but lets 0
    // through to the server. Play time below follows the same rule.
    const auto shortOf = [](uint32_t need, uint32_t have) { return need > 0 && have != 0 && have < need; };
    if (shortOf(item->ReqContribution, player.ContributionPoints))
        return "You don't have enough contribution points.";
    if (shortOf(item->ReqActivity, player.ActivityPoints))
        return "You don't have enough activity points.";
    if (item->PlayTimeReq > 0 && player.PlayTimeSeconds != 0 && player.PlayTimeSeconds < item->PlayTimeReq)
        return "You haven't played long enough to buy this.";
    const int free = Bag::FreeBagCellCount(player);
    if (!item->IsPile())
        return free == 0 ? std::optional<std::string>("Your bag is full.") : std::nullopt;
    // Room is the free cells times the pile size plus the gaps in stacks of the same item. With
    // piles of 100, 2 free cells and a stack of 70, that is 230; at 10 pieces per purchase, 23 fit
    // and 24 are refused.
    int64_t room = int64_t{item->PileNum} * free;
    for (const auto& stack : player.Inventory)
        if (stack->Id == ware.ItemId)
            room += std::max(0, item->PileNum - stack->Count);
    if (room < Times(count, item->ApplyNum()))
        return "Your bag is full.";
    return std::nullopt;
}

// Apart from the private shop, these kinds ignore the count: each press sends one request for one
// ware.
void NpcShops::BuySpecial(CrowActor& npc, const ShopEntry& ware, int32_t count)
{
    switch (CurrentShopMode()) {
    case ShopMode::NpcShop:
        if (_npcShopType != 0) {
            _session.Say("This shop's currency isn't supported on mobile yet.");
            return;
        }
        _session.Send(NpcShopPurchaseMsg{.NpcRecord = NpcReply::RecordId(&npc), .ItemId = ware.ItemId});
        return;
    case ShopMode::Contribution:
        _session.Send(ContributionPurchaseMsg{.NpcRecord = NpcReply::RecordId(&npc), .ItemId = ware.ItemId});
        return;
    case ShopMode::Exchange:
        for (const auto& [id, needCount] : ware.Need) {
            if (id == 0)
                continue;
            // A need of 0 or less still asks for one piece, so a listed item must be in the bag at
            // least once.
            const int32_t needed = needCount < 2 ? 1 : needCount;
            if (_session.State.CountOf(id) < needed) {
                const ItemInfo* info = GameData::FindItem(id & 0xFFFF, id >> 16);
                _session.Say(fmt::format("You need {} x{}.", info ? info->Name() : "more items", needed));
                return;
            }
        }
        _session.Send(ItemExchangeMsg{.NpcRecord = NpcReply::RecordId(&npc),
                                      .ExchangeId = static_cast<uint16_t>(ware.ExchangeId)});
        return;
    case ShopMode::Mix:
        MixItems(npc, ware);
        return;
    case ShopMode::Currency:
        _session.Send(CurrencyPurchaseMsg{.NpcRecord = NpcReply::RecordId(&npc), .ItemId = ware.ItemId});
        return;
    case ShopMode::PlayerShop:
        _session.Get<PrivateShop>().BuyFromPlayer(ware, count);
        return;
    // BuyItem handles Sale itself before coming here; the case keeps the switch complete over
    // ShopMode.
    case ShopMode::Sale:
        return;
    }
}

// The request names bag cells and not amounts, so each material must be matched by one whole stack
// of exactly the needed count. Nothing is sent unless every material finds its stack.
void NpcShops::MixItems(CrowActor& npc, const ShopEntry& ware)
{
    const PlayerState& player = _session.State;
    if (player.Money < ware.GoldPrice) {
        _session.Say("You don't have enough gold.");
        return;
    }
    std::vector<std::shared_ptr<InvItem>> picked;
    for (const auto& [id, count] : ware.Need) {
        const auto stack = std::ranges::find_if(player.Inventory, [&](const std::shared_ptr<InvItem>& item) {
            // A stored count of 0 is read as 1. The search through picked compares the stacks
            // themselves, so one stack cannot serve two lines of a recipe.
            return item->Id == id && std::max(item->Count, 1) == count &&
                   std::ranges::find(picked, item) == picked.end();
        });
        if (stack != player.Inventory.end()) {
            picked.push_back(*stack);
            continue;
        }
        const ItemInfo* info = GameData::FindItem(id & 0xFFFF, id >> 16);
        // Tells a wrong stack size from a missing item: with 5 needed and a single stack of 8, the
        // player is told to split it.
        if (player.CountOf(id) > 0)
            _session.Say(fmt::format("You need a stack of exactly {} {} (split your stack on PC).", count,
                                     info ? info->Name() : "items"));
        else
            _session.Say(fmt::format("You need {} x{}.", info ? info->Name() : "an item", count));
        return;
    }
    // Puts the cells in order of item id, then count, whatever the recipe's order: (7, 2), (3, 5),
    // (3, 1) is sent as (3, 1), (3, 5), (7, 2).
    std::ranges::stable_sort(picked, [](const auto& a, const auto& b) {
        return std::pair(a->Id, std::max(a->Count, 1)) < std::pair(b->Id, std::max(b->Count, 1));
    });
    ItemMixMsg mix{.MixKey = ware.MixKey, .NpcGlobalId = npc.GlobId};
    // Cells beyond the picked stacks keep their -1, -1, which marks them as unused.
    for (size_t i = 0; i < ItemMixMsg::Cells && i < picked.size(); ++i)
        mix.From[i] = {.X = static_cast<int16_t>(picked[i]->X), .Y = static_cast<int16_t>(picked[i]->Y)};
    _session.Send(mix);
}

void NpcShops::OnNpcShopFb(const NpcShopPurchaseFbMsg& msg)
{
    // A message too short to hold a code arrives with -1, which is no index of the table, so Line
    // has to cope with codes outside it. Gold and bag are not touched here, even on success.
    _session.Say(NpcReply::Line(msg.Code, NpcShopFbText));
}

void NpcShops::OnContributionFb(const ContributionPurchaseFbMsg& msg)
{
    _session.Say(NpcReply::Line(msg.Code, ContributionFbText));
}

void NpcShops::OnExchangeFb(const ItemExchangeFbMsg& msg)
{
    _session.Say(NpcReply::Line(msg.Code, ExchangeFbText));
}

void NpcShops::OnMixFb(const ItemMixFbMsg& msg)
{
    _session.Say(NpcReply::Line(msg.Code, MixFbText));
}

} // namespace qel
