/*
 * Puts costumes on gear and takes them off again, for pieces in the bag and pieces being worn. A
 * chooser lists the fitting targets, and the picked row runs an action that checks locks, space
 * and item positions again before anything is sent. Bag targets get a three-message exchange at
 * once. Worn targets go through a coroutine that takes the piece off, runs the same exchange on it
 * in the bag and puts it back on. ItemMoves' busy flag keeps two such runs from overlapping.
 */
#include "session/items/Costumes.h"

#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "model/PlayerRecords.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/items/HoldMessages.h"
#include "session/items/ItemCardMessages.h"
#include "session/items/ItemCards.h"
#include "session/items/ItemMoves.h"
#include "session/items/PinLock.h"
#include "view/kit/IconAtlas.h"

#include <array>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr uint32_t CostumeFlag = 1u << 4;
constexpr uint32_t NoCostume = 0xFFFFFFFF;
// Upper bound of the worn-slot scans in both choosers: slots 0 to 19 are offered, and slot 20
// onward is not.
constexpr int HandSlot = 20;

// Breaks the build if the class's own request constant drifts from the network one.
static_assert(Costumes::CostumeRequest == NetConstants::GctrlInvenDisguise);

// Two values mean "no costume", zero and all bits set, so a test against zero alone would report
// costumes that aren't there.
bool HasCostume(uint32_t disguise)
{
    return disguise != 0 && disguise != NoCostume;
}

std::string WithGrade(const std::string& name, int grade)
{
    return grade > 0 ? name + fmt::format(" +{0}", grade) : name;
}

} // namespace

Costumes::Costumes(SessionContext& session) : _session(session) {}

bool Costumes::IsCostume(const ItemInfo* info)
{
    return info && (info->Flags & CostumeFlag) != 0;
}

// The target must be type 0 gear, not a costume itself, of the same suit and still without a
// costume. The class masks need only one bit in common: 0x6 and 0x4 fit, 0x3 and 0x4 do not.
bool Costumes::FitsCostume(const ItemInfo* costume, const ItemInfo* target, uint32_t targetCostume)
{
    return costume && target && target->ItemType == 0 && !IsCostume(target) && costume->Suit == target->Suit &&
           (costume->ReqCharClass & target->ReqCharClass) != 0 && !HasCostume(targetCostume);
}

std::string_view Costumes::SuitName(uint32_t suit)
{
    static constexpr std::array<std::string_view, 9> Names = {
        "headgear", "top", "bottom", "pair of gloves", "pair of shoes", "weapon", "necklace", "bracelet", "ring"};
    // Suits past the table get a general wording: 5 is "weapon", 9 gives "matching piece".
    return suit < Names.size() ? Names[suit] : "matching piece";
}

bool Costumes::Locked(bool worn)
{
    PinLock& pins = _session.Get<PinLock>();
    // Worn gear is subject to both locks because it also passes through the bag; a bag target is
    // held back by the bag lock alone.
    return (worn && pins.PinLocked(PinLock::Equipment)) || pins.PinLocked(PinLock::BagLock);
}

void Costumes::ChooseCostumeTarget(const std::shared_ptr<InvItem>& costume)
{
    const ItemInfo* info = costume ? costume->Info() : nullptr;
    if (!IsCostume(info))
        return;
    // Cell and id are remembered together so the action can later tell whether the same item is
    // still in that place.
    const Bag::Cell cell{costume->X, costume->Y};
    const uint32_t id = costume->Id;
    std::vector<PromptChoice> rows;
    bool anyWornCostume = false;
    for (int slot = 0; slot < HandSlot; ++slot) {
        const WornItem* worn = _session.Worn.At(slot);
        if (!worn)
            continue;
        // Counted before the fit test, which rejects pieces that already have a costume. Otherwise
        // the detergent hint below could not appear for them.
        anyWornCostume = anyWornCostume || HasCostume(worn->Disguise);
        const ItemInfo* piece = ItemInfoOf(worn->Id);
        if (!FitsCostume(info, piece, worn->Disguise))
            continue;
        const std::string label = WithGrade(piece->Name(), worn->Grade);
        rows.push_back({IconAtlas::ForItem(piece), label, "Worn", [this, costume, label, cell, id, slot] {
                            // The row's callback owns a shared pointer to the costume, so its name
                            // can still be read for the question after the bag has changed.
                            ConfirmCostumeBind(*costume, label,
                                               [this, cell, id, slot] { CostumeOnWorn(cell, id, slot); });
                        }});
    }
    for (const auto& item : _session.State.Inventory) {
        // The costume itself lies in the same bag and must not be offered as its own target.
        if (item == costume || !FitsCostume(info, item->Info(), item->Disguise))
            continue;
        const std::string label = item->DisplayName();
        const Bag::Cell target{item->X, item->Y};
        const uint32_t targetId = item->Id;
        rows.push_back(
            {IconAtlas::ForItem(item->Info()), label, "In bag", [this, costume, label, cell, id, target, targetId] {
                 ConfirmCostumeBind(*costume, label, [this, cell, id, target, targetId] {
                     CostumeOnBagItem(cell, id, target, targetId);
                 });
             }});
    }
    const std::string suit(SuitName(info->Suit));
    if (rows.empty()) {
        std::string line = "Nothing here fits " + info->Name() + ": it needs a " + suit +
                           " your class can wear, without a costume already on it.";
        if (anyWornCostume)
            line += " A costume already on a piece can be removed with a detergent.";
        _session.Say(line);
        return;
    }
    if (_session.Menu)
        _session.Menu->Close();
    _session.Ask().ShowIconChoices("Put " + info->Name() + " on (" + suit + ")", std::move(rows));
}

// The question is separate from the action: the callback owns the action and runs it only on yes,
// while no leaves everything untouched.
void Costumes::ConfirmCostumeBind(const InvItem& costume, const std::string& targetLabel, std::function<void()> action)
{
    const std::string name = costume.Info() ? costume.DisplayName() : "costume";
    _session.Ask().ShowConfirm(
        "Bind costume",
        "Put " + name + " on " + targetLabel +
            "? This stamps the costume onto the gear. Remove it later with a cleanser or detergent.",
        [action = std::move(action)](bool yes) {
            if (yes)
                action();
        });
}

// Picks the held item up from its cell, sends the request against the target cell, then puts the
// held item back where it came from. The order matters, since the request acts with whatever is in
// hand at that time.
void Costumes::SendTriple(Bag::Cell held, int32_t request, Bag::Cell target)
{
    const auto x = static_cast<uint16_t>(held.X), y = static_cast<uint16_t>(held.Y);
    if (!_session.Send(ReqInvenToHoldMsg{.X = x, .Y = y}))
        return;
    if (!_session.Send(CellRequestMsg{
            .Type = request, .X = static_cast<uint16_t>(target.X), .Y = static_cast<uint16_t>(target.Y)}))
        return;
    _session.Send(ReqHoldToInvenMsg{.X = x, .Y = y});
}

void Costumes::CostumeOnBagItem(Bag::Cell costume, uint32_t costumeId, Bag::Cell target, uint32_t targetId)
{
    if (Locked(false))
        return;
    // The chooser and the question may have been open for a while, so both items must still be at
    // their cells with the same ids. Otherwise the request could hit a different item.
    if (!Bag::Refind(_session.State, costume, costumeId) || !Bag::Refind(_session.State, target, targetId)) {
        _session.Say(ItemCards::MovedText);
        return;
    }
    SendTriple(costume, NetConstants::GctrlInvenDisguise, target);
}

void Costumes::CostumeOnWorn(Bag::Cell costume, uint32_t costumeId, int slot)
{
    if (Locked(true))
        return;
    // The worn piece is taken off into the bag before it can be stamped, so it needs a cell of its
    // own.
    if (!Bag::FreeBagCell(_session.State)) {
        _session.Say("Your bag needs one free space to put a costume on worn armour.");
        return;
    }
    // Another take-off is still running; a second one would interfere with the same flag and bag
    // cells.
    if (_session.Get<ItemMoves>().UnequipBusy)
        return;
    if (!Bag::Refind(_session.State, costume, costumeId)) {
        _session.Say(ItemCards::MovedText);
        return;
    }
    _session.StartTask(CostumeOnWornCo(costume, costumeId, slot));
}

void Costumes::ChooseDetergentTarget(const std::shared_ptr<InvItem>& detergent)
{
    const ItemInfo* info = detergent ? detergent->Info() : nullptr;
    if (!info)
        return;
    // A splitter returns the removed costume to the bag, and any other detergent is sent as a
    // cleanser. This choice decides both the space needed and the request sent.
    const bool split = info->ItemType == ItemTypeSplitter;
    const Bag::Cell cell{detergent->X, detergent->Y};
    const uint32_t id = detergent->Id;
    const auto costumeName = [](uint32_t disguise) {
        const ItemInfo* costume = ItemInfoOf(disguise);
        return costume ? costume->Name() : std::string("Costume");
    };
    std::vector<PromptChoice> rows;
    for (int slot = 0; slot < HandSlot; ++slot) {
        const WornItem* worn = _session.Worn.At(slot);
        const ItemInfo* piece = worn ? ItemInfoOf(worn->Id) : nullptr;
        // Only the presence of a costume counts here; suit and class play no part in removing one.
        if (!piece || !HasCostume(worn->Disguise))
            continue;
        rows.push_back({IconAtlas::ForItem(piece), WithGrade(piece->Name(), worn->Grade),
                        "Worn · " + costumeName(worn->Disguise),
                        [this, cell, id, slot, split] { DetergentOnWorn(cell, id, slot, split); }});
    }
    for (const auto& item : _session.State.Inventory) {
        if (item == detergent || !item->Info() || !HasCostume(item->Disguise))
            continue;
        const Bag::Cell target{item->X, item->Y};
        const uint32_t targetId = item->Id;
        rows.push_back(
            {IconAtlas::ForItem(item->Info()), item->DisplayName(), "In bag · " + costumeName(item->Disguise),
             [this, cell, id, target, targetId, split] { DetergentOnBagItem(cell, id, target, targetId, split); }});
    }
    if (rows.empty()) {
        _session.Say("None of your worn or bagged gear has a costume to remove with " + info->Name() + ".");
        return;
    }
    if (_session.Menu)
        _session.Menu->Close();
    _session.Ask().ShowIconChoices("Remove costume (" + info->Name() + ")", std::move(rows));
}

void Costumes::DetergentOnBagItem(Bag::Cell detergent, uint32_t detergentId, Bag::Cell target, uint32_t targetId,
                                  bool split)
{
    if (Locked(false))
        return;
    // The target already has its cell, so only a split needs an extra one, for the costume that
    // comes off.
    if (split && !Bag::FreeBagCell(_session.State)) {
        _session.Say("Your bag needs at least 1 free space for the removed costume.");
        return;
    }
    if (!Bag::Refind(_session.State, detergent, detergentId) || !Bag::Refind(_session.State, target, targetId)) {
        _session.Say(ItemCards::MovedText);
        return;
    }
    SendTriple(detergent, split ? NetConstants::GctrlInvenDisjunction : NetConstants::GctrlInvenCleanser, target);
}

void Costumes::DetergentOnWorn(Bag::Cell detergent, uint32_t detergentId, int slot, bool split)
{
    if (Locked(true))
        return;
    // One cell is for the piece taken off, and a split needs a second for the costume. With one
    // free cell a cleanser goes ahead and a splitter is refused.
    const int need = split ? 2 : 1;
    if (Bag::FreeBagCellCount(_session.State) < need) {
        _session.Say(fmt::format("Your bag needs at least {0} free space{1} to remove a costume from worn armour.",
                                 need, split ? "s" : ""));
        return;
    }
    if (_session.Get<ItemMoves>().UnequipBusy)
        return;
    if (!Bag::Refind(_session.State, detergent, detergentId)) {
        _session.Say(ItemCards::MovedText);
        return;
    }
    _session.StartTask(DetergentOnWornCo(detergent, detergentId, slot, split));
}

// Reuses the costume routine, since only the request sent between taking the piece off and putting
// it on differs.
Task<> Costumes::DetergentOnWornCo(Bag::Cell held, uint32_t heldId, int slot, bool split)
{
    co_await CostumeOnWornCo(held, heldId, slot,
                             split ? NetConstants::GctrlInvenDisjunction : NetConstants::GctrlInvenCleanser);
}

Task<> Costumes::CostumeOnWornCo(Bag::Cell held, uint32_t heldId, int slot, int32_t request)
{
    ItemMoves& moves = _session.Get<ItemMoves>();
    // Cleared however the routine ends, also when the session stops it.
    struct Busy {
        bool& Flag;
        explicit Busy(bool& flag) : Flag(flag) { Flag = true; }
        // Runs when the coroutine frame is destroyed, so an early co_return cannot leave later
        // take-offs blocked.
        ~Busy() { Flag = false; }
    } busy(moves.UnequipBusy);
    co_await moves.TakeOffToBagCo(slot);
    // Holds the bag cell where the piece landed. Without one there is nothing to stamp or put back
    // on, so the routine ends.
    const std::optional<Bag::Cell> cell = moves.TakeOffCell();
    if (!cell || !_session.Field())
        co_return;
    // The take-off took a while; the costume or detergent must still be the one that was chosen.
    if (Bag::Refind(_session.State, held, heldId))
        SendTriple(held, request, *cell);
    else
        _session.Say(ItemCards::MovedText);
    // Reached whether or not the request went out, so the player gets the piece back in its slot
    // even when the costume or detergent has moved.
    moves.EquipFromCell(*cell, slot);
}

// False means the card is not an extender and nothing was done; true means ItemCards has taken
// over choosing the target.
bool Costumes::UseCostumeExtender(const std::shared_ptr<InvItem>& card)
{
    const ItemInfo* info = card ? card->Info() : nullptr;
    if (!info || info->ItemType != ItemTypeExtender)
        return false;
    _session.Get<ItemCards>().HoldCard(card, NetConstants::GctrlInvenDisguiseExtend, "extend the time of");
    return true;
}

} // namespace qel
