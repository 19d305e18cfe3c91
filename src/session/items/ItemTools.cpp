/*
 * Runs the cards and tools that need a choice, a second item or a confirmation, from the first
 * prompt to the line that tells the server's answer. UseToolCard picks the route by item kind;
 * most routes ask the player, find the remembered items again by cell and id, and only then send.
 * The constructor registers the handlers for the answers. The trash can also keeps state between
 * messages: _garbageCard and _garbageCardId name the card to leave out of the list, and
 * _garbageUseCard tells the server how the can was opened.
 */
#include "session/items/ItemTools.h"

#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "model/PlayerRecords.h"
#include "model/TradeRights.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/items/CardResults.h"
#include "session/items/Costumes.h"
#include "session/items/ItemCardMessages.h"
#include "session/items/ItemCards.h"
#include "session/items/ItemToolMessages.h"
#include "view/kit/IconAtlas.h"

#include <algorithm>
#include <ctime>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <utility>

namespace qel {
namespace {

namespace N = NetConstants;
using Reasons = std::vector<std::string_view>;

uint16_t U16(int32_t value)
{
    return static_cast<uint16_t>(value);
}

// The Suit value for which a transfer also compares Attack, so that a weapon only goes onto a
// weapon with the same Attack.
constexpr uint32_t WeaponSuit = 5;
/// The types of ToolResults, in its order.
using ToolTypes = std::integer_sequence<int32_t, N::GctrlGarbageResultFb, N::GctrlCardContributionFb,
                                        N::GctrlNpcRecallFb, N::GctrlInvenItemTransferFb,
                                        N::GctrlInvenItemRandomOptionRebuildFb, N::GctrlInvenReqOpenItemBoxSpecificFb,
                                        N::GctrlCardRebornAFb, N::GctrlReqBattlePassLevelUpCardFb>;

/// A tool's answer decoded by the result line: its success code and texts.
struct ToolResult {
    int32_t Type;
    // Differs from tool to tool: 1 for the trash can, 5 for the battle pass, 6 for a rebuild, 7
    // for a box, 11 for a transfer.
    int32_t Ok;
    std::string_view Success;
    // The position in the list matters. Where the success code falls inside the list, an empty
    // text holds its place, as at position 6 of the rebuild row, so that the later texts don't
    // shift.
    Reasons Why;
};

const std::vector<ToolResult>& ToolResults()
{
    // Built on the first call and shared afterwards. Line searches it by type, so a type without a
    // row here gets no text.
    static const std::vector<ToolResult> results = {
        {N::GctrlGarbageResultFb,
         1,
         "Item destroyed.",
         {"failed", "", "nothing to destroy", "that item can't be destroyed"}},
        {N::GctrlCardContributionFb,
         1,
         "Contribution points added.",
         {"failed", "", "closed", "you don't have the card", "invalid card", "wrong kind of card"}},
        {N::GctrlNpcRecallFb,
         1,
         "The NPC has been called.",
         {"failed", "", "you don't have the card", "the NPC can't be called", "there's no room here"}},
        {N::GctrlInvenItemTransferFb,
         11,
         "Transfer done.",
         {"failed", "you don't have the card", "invalid item", "only equipment can be transferred",
          "time-limited items can't be transferred", "costumes can't be transferred", "the items go in different slots",
          "the weapons are different kinds", "not enough gold", "remove the costume first",
          "that item can't be transferred"}},
        {N::GctrlInvenItemRandomOptionRebuildFb,
         6,
         "Options rebuilt.",
         {"failed", "you don't have the card", "invalid item", "only equipment can be rebuilt",
          "that item has no random options", "the item was destroyed", "", "too many options kept",
          "wait a moment before rebuilding again", "a rebuild is already running", "it has reached its rebuild limit"}},
        {N::GctrlInvenReqOpenItemBoxSpecificFb,
         7,
         "Box opened.",
         {"failed", "invalid item", "invalid box", "the box is empty", "invalid choice", "that isn't in the box",
          "your bag is full"}},
        {N::GctrlCardRebornAFb,
         1,
         "Reborn!",
         {"failed", "", "closed", "you don't have the card", "invalid card", "wrong kind of card", "not enough gold",
          "your level is too low"}},
        {N::GctrlReqBattlePassLevelUpCardFb,
         5,
         "Battle pass level up!",
         {"invalid card", "that isn't a battle pass card", "premium is needed", "the battle pass is maxed"}},
    };
    return results;
}

// Falls back to "Card" when the item has no info or its name is empty, so a prompt never has a
// blank title.
std::string CardTitle(const InvItem& card)
{
    const ItemInfo* info = card.Info();
    return info && !info->Name().empty() ? info->Name() : "Card";
}

bool IsCostumeInfo(const ItemInfo& info)
{
    return Costumes::IsCostume(&info);
}

} // namespace

ItemTools::ItemTools(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    // The lambda is called on the spot only to unpack ToolTypes: it registers one OnLine handler
    // for each listed type. A new tool with a plain result line needs its type in that list and a
    // row in ToolResults.
    [&]<int32_t... Types>(std::integer_sequence<int32_t, Types...>) {
        (table.On(this, &ItemTools::OnLine<Types>), ...);
    }(ToolTypes{});
    // These four answers carry more than a code, or lead to a further step, and so have handlers
    // of their own.
    table.On(this, &ItemTools::OnStorageCardFb);
    table.On(this, &ItemTools::OnGarbageOpenFb);
    table.On(this, &ItemTools::OnRebornBFb);
    table.On(this, &ItemTools::OnExchangeCardFb);
}

void ItemTools::Line(int32_t type, std::optional<int32_t> code) const
{
    const auto& results = ToolResults();
    // A type that is not in the table is passed over without a word to the player.
    const auto result = std::ranges::find(results, type, &ToolResult::Type);
    if (result != results.end())
        CardResults::CardResultLine(_session, code, result->Ok, result->Success, result->Why);
}

const std::set<uint32_t>& ItemTools::ToolCards()
{
    // This set is the gate for UseToolCard. A kind added here without a case in its switch ends in
    // the default branch and is offered as a contribution card.
    static const std::set<uint32_t> cards = {18, 44, 50, 56, 81, 86, 87, 92, 93, 95, 98, 99, 100};
    return cards;
}

// Returns true once the card is taken on, even if the player later declines or the item has moved.
// False means that the card is null, has no info or is of a kind not handled here.
bool ItemTools::UseToolCard(const std::shared_ptr<InvItem>& card)
{
    const ItemInfo* info = card ? card->Info() : nullptr;
    if (!info || !ToolCards().contains(info->ItemType))
        return false;
    switch (info->ItemType) {
    case 18: {
        const Bag::Cell cell{card->X, card->Y};
        const uint32_t id = card->Id;
        std::vector<PromptAction> rows;
        // The lockers are shown as 2 to 4 but sent as 1 to 3: choosing "Locker 3" sends 2. The
        // cell and id are captured instead of the pointer, because the bag can change while the
        // list is open.
        for (uint16_t locker = 2; locker <= 4; ++locker)
            rows.push_back({fmt::format("Locker {0}", locker), [this, cell, id, locker] {
                                if (const auto now = Bag::Refind(_session.State, cell, id))
                                    SendStorageCard(*now, static_cast<uint16_t>(locker - 1));
                                else
                                    _session.Say(ItemCards::MovedText);
                            }});
        _session.Ask().ShowActions("Rent which locker?", std::move(rows));
        return true;
    }
    case 44:
        // Without a menu nothing opens, yet the card still counts as handled.
        if (_session.Menu)
            _session.Menu->OpenRandomize(card);
        return true;
    case ItemTypeTrashCard:
        // Remembered before the request goes out, because ShowGarbagePicker runs only when the
        // answer arrives and must then leave this very card out of its list.
        _garbageCard = Bag::Cell{card->X, card->Y};
        _garbageCardId = card->Id;
        SendPos(*card, N::GctrlInvenGarbageOpen);
        return true;
    case 56:
        ConfirmPos(*card, "Call the NPC this card summons?", N::GctrlNpcRecall);
        return true;
    case 81:
        PickTransferOld(*card);
        return true;
    case 86:
        PickRebuildTarget(*card);
        return true;
    case 87:
        ShowBoxSpecific(*card);
        return true;
    case 92:
        ConfirmPos(*card, "Use this reborn card? Your level resets and you gain a reborn.", N::GctrlCardRebornA);
        return true;
    case 93:
        ConfirmPos(*card, "Use this reborn card?", N::GctrlCardRebornB);
        return true;
    case 95:
        ConfirmPos(*card, "Turn this card into exchange points?", N::GctrlReqExchangeItemCard);
        return true;
    case 98:
        ConfirmPos(*card, "Unlock the premium battle pass?", N::GctrlReqBattlePassPremiumCard);
        return true;
    case 99:
        ConfirmPos(*card, "Raise your battle pass level?", N::GctrlReqBattlePassLevelUpCard);
        return true;
    default:
        // Takes the kinds that pass the ToolCards check but have no case above.
        ConfirmPos(*card, "Add this card's contribution points?", N::GctrlCardContribution);
        return true;
    }
}

void ItemTools::AskThen(std::string title, std::string body, const std::vector<const InvItem*>& items,
                        std::function<void(const std::vector<std::shared_ptr<InvItem>>&)> then)
{
    // Cells and ids are copied out now, so the pointers in `items` need to be valid only during
    // this call. None of them may be null.
    std::vector<std::pair<Bag::Cell, uint32_t>> keys;
    keys.reserve(items.size());
    for (const InvItem* item : items)
        keys.push_back({{item->X, item->Y}, item->Id});
    // The prompt answers later and the callback holds `this`, so this object must still exist
    // then.
    _session.Ask().ShowConfirm(std::move(title), std::move(body),
                               [this, keys = std::move(keys), then = std::move(then)](bool yes) {
                                   if (!yes)
                                       return;
                                   std::vector<std::shared_ptr<InvItem>> now;
                                   for (const auto& [cell, id] : keys) {
                                       // Items are found again in the order they were passed, so
                                       // `then` can rely on positions: now[0] is the first item
                                       // given. If one of them is gone, the whole action is
                                       // dropped and nothing is sent.
                                       now.push_back(Bag::Refind(_session.State, cell, id));
                                       if (!now.back()) {
                                           _session.Say(ItemCards::MovedText);
                                           return;
                                       }
                                   }
                                   then(now);
                               });
}

// The shared route for cards whose request is only their own cell: one question, then SendPos with
// the card as found after the Yes.
void ItemTools::ConfirmPos(const InvItem& card, const std::string& question, int32_t request)
{
    AskThen(CardTitle(card), question, {&card}, [this, request](const auto& now) { SendPos(*now[0], request); });
}

void ItemTools::SendPos(const InvItem& card, int32_t request)
{
    // The message type is a value set at run time here, which lets one struct serve all the
    // requests that carry just a cell.
    _session.Send(
        CellRequestMsg{.Type = request, .X = static_cast<uint16_t>(card.X), .Y = static_cast<uint16_t>(card.Y)});
}

void ItemTools::PickSuit(const std::string& title, const InvItem* excluded,
                         const std::function<bool(const ItemInfo&)>& filter,
                         const std::function<void(const std::shared_ptr<InvItem>&)>& then)
{
    std::vector<PromptAction> rows;
    for (const auto& item : _session.State.Inventory) {
        const ItemInfo* info = item->Info();
        // Only items of type 0 that have info are offered. `excluded` is compared by pointer and
        // may be null; an empty `filter` accepts everything that is left.
        if (!info || info->ItemType != 0 || item.get() == excluded || (filter && !filter(*info)))
            continue;
        const Bag::Cell cell{item->X, item->Y};
        const uint32_t id = item->Id;
        // `then` is captured by copy, since the reference passed in may be gone by the time the
        // player picks a row.
        rows.push_back({item->DisplayName(), [this, cell, id, then] {
                            if (const auto now = Bag::Refind(_session.State, cell, id))
                                then(now);
                            else
                                _session.Say(ItemCards::MovedText);
                        }});
    }
    // Checked before the prompt is shown, so the player gets a reason instead of an empty list.
    if (rows.empty()) {
        _session.Say("You have nothing in your bag that can be used for that.");
        return;
    }
    _session.Ask().ShowActions(title, std::move(rows));
}

// Three prompts in a row: source, target, confirmation. The card is carried along as cell and id
// and looked up again before the last one.
void ItemTools::PickTransferOld(const InvItem& card)
{
    const Bag::Cell cardCell{card.X, card.Y};
    const uint32_t cardId = card.Id;
    PickSuit(
        "Transfer stats FROM which item?", nullptr, [](const ItemInfo& info) { return !IsCostumeInfo(info); },
        [this, cardCell, cardId](const std::shared_ptr<InvItem>& from) {
            const ItemInfo* fromInfo = from->Info();
            // Copied by value for the filter of the second list. With suit 5 and attack 2 only
            // items with both values are offered; with suit 3, any attack will do. The source
            // itself is left out through `from.get()`.
            const uint32_t suit = fromInfo->Suit, attack = fromInfo->Attack;
            PickSuit(
                "...onto which item?", from.get(),
                [suit, attack](const ItemInfo& info) {
                    return !IsCostumeInfo(info) && info.Suit == suit && (suit != WeaponSuit || info.Attack == attack);
                },
                [this, cardCell, cardId, from](const std::shared_ptr<InvItem>& to) {
                    const auto card = Bag::Refind(_session.State, cardCell, cardId);
                    if (!card) {
                        _session.Say(ItemCards::MovedText);
                        return;
                    }
                    // The order sets the indexes used below: now[1] is the source and now[2] the
                    // target. The card, now[0], is only checked for presence, as the request has
                    // no field for it.
                    AskThen("Item transfer",
                            "Move the upgrades and options of " + from->DisplayName() + " onto " + to->DisplayName() +
                                "?",
                            {card.get(), from.get(), to.get()}, [this](const auto& now) {
                                _session.Send(InvenItemTransferMsg{.FromX = U16(now[1]->X),
                                                                   .FromY = U16(now[1]->Y),
                                                                   .ToX = U16(now[2]->X),
                                                                   .ToY = U16(now[2]->Y)});
                            });
                });
        });
}

void ItemTools::PickRebuildTarget(const InvItem& card)
{
    const Bag::Cell cardCell{card.X, card.Y};
    const uint32_t cardId = card.Id;
    // No filter is given, so costumes are listed too; an item that can't be rebuilt is left to the
    // server to refuse.
    PickSuit("Rebuild the options of which item?", nullptr, {},
             [this, cardCell, cardId](const std::shared_ptr<InvItem>& target) {
                 const auto cardNow = Bag::Refind(_session.State, cardCell, cardId);
                 if (!cardNow) {
                     _session.Say(ItemCards::MovedText);
                     return;
                 }
                 const auto& bag = _session.State.Inventory;
                 // Takes the first stamp in bag order; further stamps are not offered.
                 const auto stamp = std::ranges::find_if(
                     bag, [](const auto& item) { return item->Info() && item->Info()->ItemType == ItemTypeStamp; });
                 if (stamp == bag.end()) {
                     // With no stamp nothing can be kept, so there is no second list and the
                     // request goes out as soon as the target is picked.
                     SendRebuild(*cardNow, *target, nullptr, 0);
                     return;
                 }
                 const Bag::Cell targetCell{target->X, target->Y}, stampCell{(*stamp)->X, (*stamp)->Y};
                 const uint32_t targetId = target->Id, stampId = (*stamp)->Id;
                 // Each entry finds all three again, for the list may stay open while the bag changes.
                 const auto send = [this, cardCell, cardId, targetCell, targetId, stampCell, stampId](bool useStamp,
                                                                                                      uint32_t keep) {
                     const PlayerState& state = _session.State;
                     const auto c = Bag::Refind(state, cardCell, cardId);
                     const auto t = Bag::Refind(state, targetCell, targetId);
                     // The stamp is looked up only when it will be used, so "Rebuild all options"
                     // still works if the stamp has left its cell.
                     const auto s = useStamp ? Bag::Refind(state, stampCell, stampId) : nullptr;
                     if (!c || !t || (useStamp && !s)) {
                         _session.Say(ItemCards::MovedText);
                         return;
                     }
                     SendRebuild(*c, *t, s.get(), keep);
                 };
                 std::vector<PromptAction> rows;
                 rows.push_back({"Rebuild all options", [send] { send(false, 0); }});
                 const std::string stampName = (*stamp)->DisplayName();
                 // Each row keeps a single option, passed as one bit: option 3 gives 1u << 2,
                 // which is 4, and SendRebuild turns that into Keep[2].
                 for (uint32_t n = 1; n <= 4; ++n)
                     rows.push_back({fmt::format("Keep option {0} (uses {1})", n, stampName),
                                     [send, n] { send(true, 1u << (n - 1)); }});
                 _session.Ask().ShowActions("Rebuild " + target->DisplayName(), std::move(rows));
             });
}

// The card parameter has no name because the message does not carry the card; callers have already
// made sure that it is still in the bag.
void ItemTools::SendRebuild(const InvItem&, const InvItem& target, const InvItem* stamp, uint32_t keep)
{
    InvenItemRandomOptionRebuildMsg request{.X = U16(target.X), .Y = U16(target.Y)};
    // Without a stamp the cell stays at NoStamp and `keep` is ignored, so no option is flagged
    // unless a stamp is named to pay for it.
    if (stamp) {
        request.StampX = U16(stamp->X);
        request.StampY = U16(stamp->Y);
        // Reads one bit for each option, lowest first: keep = 4 sets only the third flag.
        for (size_t n = 0; n < request.Keep.size(); ++n)
            request.Keep[n] = (keep >> n & 1) != 0;
    }
    _session.Send(request);
}

void ItemTools::ShowBoxSpecific(const InvItem& box)
{
    const ItemInfo* info = box.Info();
    if (!info)
        return;
    if (info->BoxItems.empty()) {
        _session.Say("This box is empty.");
        return;
    }
    const Bag::Cell cell{box.X, box.Y};
    const uint32_t boxId = box.Id;
    const std::string boxName = CardTitle(box);
    std::vector<PromptChoice> rows;
    for (size_t i = 0; i < info->BoxItems.size(); ++i) {
        const ItemInfo::BoxEntry entry = info->BoxItems[i];
        const ItemInfo* item = ItemInfoOf(entry.ItemId);
        // Entries whose item is unknown are not shown, so a row's number can differ from its place
        // in the box.
        if (!item)
            continue;
        const std::string name = item->Name();
        // The index is the place in BoxItems, not in the rows shown. If the second of three
        // entries is skipped, the two rows still send 0 and 2.
        const auto index = static_cast<int32_t>(i);
        rows.push_back(
            {IconAtlas::ForItem(item), name, entry.Count <= 1 ? "Take this" : fmt::format("x{}", entry.Count),
             [this, cell, boxId, boxName, name, index, entry] {
                 const auto now = Bag::Refind(_session.State, cell, boxId);
                 if (!now) {
                     _session.Say(ItemCards::MovedText);
                     return;
                 }
                 // The box is checked twice: on the pick, before the question is asked, and again
                 // by AskThen after the Yes, since it may move while either prompt is open.
                 AskThen(boxName, "Take " + name + "? The box opens and the rest is gone.", {now.get()},
                         [this, index, entry](const auto& again) { SendBoxSpecific(*again[0], index, entry.ItemId); });
             }});
    }
    _session.Ask().ShowIconChoices("Choose one item", std::move(rows));
}

void ItemTools::SendBoxSpecific(const InvItem& box, int32_t index, uint32_t itemId)
{
    // The level is clamped before it is narrowed to 16 bits: 70000 is sent as 65535, where a bare
    // cast would wrap it to 4464, and a negative level is sent as 0.
    _session.Send(InvenReqOpenItemBoxSpecificMsg{.X = U16(box.X),
                                                 .Y = U16(box.Y),
                                                 .BoxId = box.Id,
                                                 .ItemId = itemId,
                                                 .Index = index,
                                                 .Level = U16(std::clamp(_session.State.Level, 0, 0xFFFF))});
}

void ItemTools::SendStorageCard(const InvItem& card, uint16_t locker)
{
    _session.Send(InvenStorageCardMsg{.X = U16(card.X), .Y = U16(card.Y), .Locker = locker});
}

void ItemTools::OnStorageCardFb(const StorageCardFbMsg& msg)
{
    const int32_t code = msg.Code;
    if (code == 1) {
        std::string until;
        // The end date is added only when the answer has one above zero, and is shown in the
        // player's local time.
        if (msg.Expiry && *msg.Expiry > 0)
            until = fmt::format(" until {:%Y-%m-%d %H:%M}", fmt::localtime(static_cast<std::time_t>(*msg.Expiry)));
        // Page + 1 matches the names in the rent list: a card sent with locker 1 was offered as
        // "Locker 2".
        _session.Say(fmt::format("Locker {0} rented{1}.", msg.Page + 1, until));
    } else {
        _session.Say(code == 2   ? "You don't have the card."
                     : code == 3 ? "That locker can't be rented."
                                 : "The locker couldn't be rented.");
    }
}

void ItemTools::OpenInventoryTrash()
{
    // Clears what an earlier trash card left behind. Otherwise the list could leave out an item
    // for that card's sake, and the request would claim that the can was opened by a card.
    _garbageCard.reset();
    _garbageUseCard = false;
    _session.Ask().ShowConfirm("Trash can", "Destroy items that allow Trash Can? This cannot be undone.",
                               [this](bool yes) {
                                   if (yes)
                                       ShowGarbagePicker();
                               });
}

void ItemTools::OnGarbageOpenFb(const GarbageOpenFbMsg& msg)
{
    const int32_t code = msg.Code;
    if (code == 1) {
        // Set only once the server accepts the card, and before the list is shown, because
        // SendGarbage reads it later for ByCard.
        _garbageUseCard = true;
        ShowGarbagePicker();
    } else {
        _session.Say(code == 2 ? "You don't have the card." : "The item destroyer can't be used now.");
    }
}

void ItemTools::ShowGarbagePicker()
{
    std::vector<PromptAction> rows;
    for (const auto& item : _session.State.Inventory) {
        // Cell and id must both match, so another item that now lies in the card's old cell is
        // still listed. With _garbageCard empty, as after OpenInventoryTrash, nothing is left out
        // here.
        const bool isCard =
            _garbageCard && item->X == _garbageCard->X && item->Y == _garbageCard->Y && item->Id == _garbageCardId;
        if (isCard || !item->Info() || !TradeRights::Of(item.get()).TrashCan)
            continue;
        const std::string name = item->DisplayName();
        const Bag::Cell cell{item->X, item->Y};
        const uint32_t id = item->Id;
        // The count is shown from 2 upwards. It only informs the player: the request names a cell
        // and carries no amount.
        rows.push_back({item->Count >= 2 ? fmt::format("{} x{}", name, item->Count) : name, [this, cell, id, name] {
                            const auto now = Bag::Refind(_session.State, cell, id);
                            if (!now) {
                                _session.Say(ItemCards::MovedText);
                                return;
                            }
                            // A second lookup follows the Yes, and SendGarbage then checks the
                            // trash right once more, so the list itself is never taken as
                            // permission.
                            AskThen("Destroy item", "Destroy " + name + " for good?", {now.get()},
                                    [this](const auto& again) { SendGarbage(*again[0]); });
                        }});
    }
    if (rows.empty()) {
        _session.Say("Nothing to destroy.");
        return;
    }
    _session.Ask().ShowActions("Destroy which item?", std::move(rows));
}

void ItemTools::SendGarbage(const InvItem& item)
{
    // The rights are read again now: the item may have lost its trash right since it was listed.
    if (!TradeRights::Of(&item).TrashCan) {
        _session.Say("That item can't go in the trash can.");
        return;
    }
    _session.Send(GarbageResultMsg{.X = U16(item.X), .Y = U16(item.Y), .ByCard = _garbageUseCard});
}

void ItemTools::OnRebornBFb(const RebornBFbMsg& msg)
{
    // Any code other than 0 counts as success here, and Count is shown with it.
    if (msg.Code != 0)
        _session.Say(fmt::format("Reborn! ({0})", msg.Count));
    else
        _session.Say("The reborn card couldn't be used.");
}

void ItemTools::OnExchangeCardFb(const ExchangeCardFbMsg& msg)
{
    // Success is code 2 for this card; any other code gets the same general refusal.
    if (msg.Code == 2)
        _session.Say(fmt::format("Exchange points: {0}", msg.Count));
    else
        _session.Say("The card couldn't be used.");
}

} // namespace qel
