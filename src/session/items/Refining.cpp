/*
 * Checks whether a refine stone suits a piece of gear, then runs the refine as a coroutine that
 * moves items through the hand, sends the request and tidies up. RequestGrindUpgrade validates and
 * starts GrindUpgradeFlow, while StartCardRefine takes a shorter path with the stone already held.
 * The server's answer arrives separately in OnGrindingFb, which sets a flag that the long flow
 * polls and schedules the return of the stones. Both sides share the pending-return flag, so
 * whichever gets there first does the put-back. The hand must be empty before the necklace is
 * restored, because taking a necklace off goes through the hand too.
 */
#include "session/items/Refining.h"

#include "base/Color.h"
#include "base/Time.h"
#include "gamedata/GameData.h"
#include "gamedata/GameRules.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "session/AskPort.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/items/BagSync.h"
#include "session/items/Equipping.h"
#include "session/items/ItemMoves.h"
#include "session/items/SellMessages.h"
#include "session/items/WornSync.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

/// A hold that landed waits this long for its answer before the put-back goes on.
constexpr float FlushSeconds = 0.05f;
/// The card refine leaves the stone in the hand this long after its request.
constexpr float CardHoldSeconds = 0.04f;

constexpr Color SuccessColor{0.53f, 0.81f, 0.98f, 1};
constexpr Color FailureColor{0.75f, 0.75f, 0.78f, 1};

// TryValidateGrindStone uses this to keep out items of type 0 that belong to no suit.
bool HasSuit(const ItemInfo& info)
{
    return info.Suit != ItemInfo::None;
}

} // namespace

Refining::Refining(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &Refining::OnGrindingFb);
}

// The stone's GrindType picks which of the gear's grades counts, so one item can be at +5 for one
// stone and +0 for another. Validation, the stone count and the result line all take the grade
// from here and so agree. A null stone, or one without item info, counts as type -1 and falls
// through to the choice by gear.
int32_t Refining::GrindGradeForStone(const InvItem* gear, const InvItem* stone)
{
    if (!gear)
        return 0;
    const ItemInfo* stoneInfo = stone ? stone->Info() : nullptr;
    const int32_t type = stoneInfo ? stoneInfo->GrindType : -1;
    // Types 3 to 7 read one byte each from the raw record: type 3 reads the byte at
    // RecordGradeBase + 3. A record too short to hold that byte gives grade 0 instead of a read
    // past its end.
    if (type >= 3 && type <= 7) {
        const auto at = static_cast<size_t>(InvItem::RecordGradeBase + type);
        return at < gear->Raw.size() ? gear->Raw[at] : 0;
    }
    if (type == 1)
        return gear->DamageGrade;
    if (type == 2)
        return gear->DefenseGrade;
    // Other stone types follow the gear: armor that needs the cloth stone uses its defense grade,
    // the rest its general grade.
    const ItemInfo* gearInfo = gear->Info();
    return gearInfo && gearInfo->NeedsClothGrindStone() ? gear->DefenseGrade : gear->Grade();
}

// The checks run in order and the first refusal is returned. The null check comes first, so a
// caller that gets no refusal may dereference both items, as RequestGrindUpgrade does.
std::optional<std::string> Refining::TryValidateGrindStone(const InvItem* gear, const InvItem* stone)
{
    const ItemInfo* g = gear ? gear->Info() : nullptr;
    const ItemInfo* s = stone ? stone->Info() : nullptr;
    if (!g || !s)
        return "Choose gear and a refine stone (armor: Protection Potion).";
    if (s->ItemType != ItemTypeStone)
        return "That isn't a refine stone.";
    if (g->ItemType != 0 || !HasSuit(*g))
        return "Only weapons and armor can be upgraded here.";
    // Both conditions must hold for a refusal: gear with ReModelNum 0 still passes once its grade
    // is above 0.
    if (g->ReModelNum == 0 && gear->Grade() <= 0)
        return "That item can't be upgraded.";
    const bool armour = g->NeedsClothGrindStone();
    // A negative GrindClass fits both kinds of gear. Otherwise 1 goes with armor and 0 with
    // everything else.
    if (s->GrindClass >= 0 && s->GrindClass != (armour ? 1 : 0))
        return armour ? "Armor needs Protection Potion / armor refine — Burr is for weapons."
                      : "Weapons/gauntlets need Burr / weapon grindstone — Protection Potion is for armor only.";
    const int32_t grade = GrindGradeForStone(gear, stone);
    const int32_t max = GameRules::Current().GradeMax;
    if (grade >= max)
        return fmt::format("Already at +{0} (max +{1}).", grade, max);
    const int32_t level = s->EffectiveGrindLevel();
    // The higher threshold is tested first so that the message names the right stone. At grade 9 a
    // level 0 stone is told about the +8 limit, not the +4 one. A level 1 stone passes at grade 7
    // and is refused at 8; a level 0 stone passes at grade 3 and is refused at 4.
    if (grade >= 8 && level < 2)
        return fmt::format("From +{0} you need a Luxury / top-tier refine (this stone is too low).", 8);
    if (grade >= 4 && level < 1)
        return armour ? fmt::format("Basic Protection Potion only upgrades up to +{0}. From +{1} use Fine/Luxury "
                                    "Protection Potion.",
                                    4, 4)
                      : fmt::format("Basic Burr only upgrades up to +{0}. From +{1} use Fine Burr / Luxury.", 4, 4);
    return std::nullopt;
}

// Settles which item is the stone and which the necklace, refuses what cannot work, and only then
// starts the flow. Nothing has been moved or sent when it returns early.
void Refining::RequestGrindUpgrade(const std::shared_ptr<InvItem>& gear, const std::shared_ptr<InvItem>& stoneIn,
                                   const std::shared_ptr<InvItem>& protectIn)
{
    // The flow keeps its progress in members, so a second one started now would overwrite the
    // first one's necklace and put-back data.
    if (IsGrindBusy()) {
        _session.Say("Upgrade already in progress — wait for it to finish.");
        return;
    }
    std::shared_ptr<InvItem> stone = stoneIn;
    std::shared_ptr<InvItem> protect = protectIn;
    // A stone put where the necklace goes is the stone, and the refine goes without a necklace.
    if (protect && protect->Info() && protect->Info()->ItemType == ItemTypeStone) {
        stone = protect;
        protect = nullptr;
    }
    if (const auto refusal = TryValidateGrindStone(gear.get(), stone.get())) {
        _session.Say(*refusal);
        return;
    }
    const int32_t grade = GrindGradeForStone(gear.get(), stone.get());
    const int32_t need = GameRules::Current().StonesNeededForGrade(grade);
    const int32_t have = std::max(1, stone->Count);
    if (have < need) {
        _session.Say(fmt::format("Need {0} refine stone(s) for +{1} → +{2} (you have {3}).", need, grade, grade + 1,
                                 stone->Count));
        return;
    }
    // Both values must be set before the task starts: the flow checks the stack against the count
    // again, and OnGrindingFb derives the new grade from the old one.
    _grindNeedCount = need;
    _grindGradeBefore = grade;
    std::optional<Bag::Cell> protectCell;
    uint32_t protectId = NoItem;
    // A protect item that is neither a stone nor a necklace is ignored, and the refine goes ahead
    // without protection.
    if (protect && protect->Info() && protect->Info()->ItemType == ItemTypeNecklace) {
        protectCell = Bag::Cell{protect->X, protect->Y};
        protectId = protect->Id;
    }
    _grindUpgradeCo = _session.StartTask(
        GrindUpgradeFlow({gear->X, gear->Y}, gear->Id, {stone->X, stone->Y}, stone->Id, protectCell, protectId));
}

// An empty slot may show as no entry, id 0 or NoItem. All three come back as NoItem, so callers
// need a single comparison.
uint32_t Refining::WornNecklaceId() const
{
    const WornItem* worn = _session.Worn.At(NecklaceSlot);
    return worn && worn->Id != 0 && worn->Id != NoItem ? worn->Id : NoItem;
}

// Runs in fixed order: wear the necklace, empty the hand, pick up the stones, send the request,
// wait for the answer, return the stones, restore the necklace. Items are looked up again after
// waits because the bag may have changed meanwhile. An early exit must undo the steps already
// taken and finish with EndGrindBusy.
Task<> Refining::GrindUpgradeFlow(Bag::Cell gearCell, uint32_t gearId, Bag::Cell stoneCell, uint32_t stoneId,
                                  std::optional<Bag::Cell> protectCell, uint32_t protectId)
{
    if (!_session.Field()) {
        _session.Say("Not connected to the field server.");
        co_await EndGrindBusy();
        co_return;
    }
    const PlayerState& state = _session.State;
    _grindGotFb = false;
    _grindTempNeck = false;
    _grindNeckRestoreId = NoItem;
    _grindNeckRestoreBag = {-1, -1};
    _session.Say("Upgrading…");
    _session.RefreshMenu();

    if (protectCell) {
        // The necklace is sought by cell and id first. Failing that, whatever now lies in the cell
        // is accepted, provided it is a necklace.
        std::shared_ptr<InvItem> neck = Bag::Refind(state, *protectCell, protectId);
        if (!neck)
            neck = Bag::BagItemAt(state, protectCell->X, protectCell->Y);
        if (!neck || !neck->Info() || neck->Info()->ItemType != ItemTypeNecklace) {
            _session.Say("Protection Necklace not found in bag — put it in Anti-destroy again.");
            co_await EndGrindBusy();
            co_return;
        }
        // Read before EquipItem, since the new necklace then takes the slot and the old id could
        // no longer be learned from it.
        const uint32_t prevId = WornNecklaceId();
        const Bag::Cell at{neck->X, neck->Y};
        const uint32_t neckId = neck->Id;
        _session.Get<Equipping>().EquipItem(neck);
        co_await NextFrame();
        // Only the necklace in its slot protects: a refused wear leaves the cell too, on its way back to the bag.
        const bool worn =
            co_await WaitUntil([this, neckId] { return WornNecklaceId() == neckId; }, ItemMoves::HoldGuardSeconds);
        if (!worn) {
            _session.Say("Couldn't use the Anti-destroy necklace. Try again.");
            co_await EndGrindBusy();
            co_return;
        }
        // Set only once the necklace is seen in its slot, so RestoreTempNeckIfNeeded does nothing
        // on paths where none was put on. The cell it came from is kept as the place to look for
        // the previous necklace.
        _grindTempNeck = true;
        _grindNeckRestoreId = prevId;
        _grindNeckRestoreBag = at;
    }

    // The hand is emptied whether or not the client heard of what it holds: the stones cannot be picked up into
    // a full hand, and an empty one makes the server refuse the put without harm.
    if (const auto free = Bag::FreeBagCell(state)) {
        _session.Get<ItemMoves>().HoldToInven(*free);
        co_await NextFrame();
        co_await NextFrame();
    }

    const std::shared_ptr<InvItem> stone = Bag::Refind(state, stoneCell, stoneId);
    if (!stone) {
        _session.Say("Couldn't find the refine stone in your bag.");
        co_await RestoreTempNeckIfNeeded();
        co_await EndGrindBusy();
        co_return;
    }
    // The count was checked at the request, but the stack may have shrunk during the waits since
    // then.
    if (stone->Count < std::max(1, _grindNeedCount)) {
        _session.Say(fmt::format("Need {0} refine stone(s) — you only have {1}.", _grindNeedCount, stone->Count));
        co_await RestoreTempNeckIfNeeded();
        co_await EndGrindBusy();
        co_return;
    }
    // The return cell is noted before the pick-up, so an answer or a failure after it already
    // knows where the stones belong.
    BeginGrindHoldReturn(stoneCell);
    _session.Get<ItemMoves>().InvenToHold(stoneCell);
    co_await NextFrame();
    // The pick-up counts as done when the stone can no longer be found in its cell under its id.
    const bool held = co_await WaitUntil(
        [&state, stoneCell, stoneId] { return !Bag::Refind(state, stoneCell, stoneId); }, StoneHoldSeconds);
    if (!held) {
        // With the flag cleared, the flush below only stops a waiting return task and puts nothing
        // back. If something is in the hand after all, EndGrindBusy returns it.
        _grindHoldReturnPending = false;
        _session.Say("Couldn't hold the refine stone. Close other windows and try again.");
        co_await FlushGrindHoldBeforeNeckRestore();
        co_await RestoreTempNeckIfNeeded();
        co_await EndGrindBusy();
        co_return;
    }
    if (!Bag::Refind(state, gearCell, gearId)) {
        _session.Say("Couldn't find the gear in your bag after holding the stone.");
        co_await FlushGrindHoldBeforeNeckRestore();
        co_await RestoreTempNeckIfNeeded();
        co_await EndGrindBusy();
        co_return;
    }
    // The request names only the gear's cell. The stone is not part of it, which is why it has to
    // be in the hand by now.
    _session.Send(GrindingMsg{.X = static_cast<uint16_t>(gearCell.X), .Y = static_cast<uint16_t>(gearCell.Y)});
    const float t0 = Time::Real();
    const bool answered = co_await WaitUntil([this] { return _grindGotFb; }, ResultSeconds);
    if (!answered) {
        // No answer came within ResultSeconds. The empty notice makes AnnounceGrind show the title
        // instead.
        AnnounceGrind("Upgrade didn't apply", "Stone returned. Check armor vs weapon stone, or try again.", false, "",
                      false);
        if (_grindHoldReturnPending)
            ReturnGrindHoldToBag();
    }
    // Keeps the stone in the hand for at least CardHoldSeconds after the request. An answer after
    // 0.02 s leaves about 0.02 s to wait; after a timeout the remainder is negative and nothing is
    // waited.
    if (const float wait = t0 + CardHoldSeconds - Time::Real(); wait > 0.01f)
        co_await WaitRealSeconds(wait);
    co_await FlushGrindHoldBeforeNeckRestore();
    const float rebindUntil = Time::Real() + StoneRebindSeconds;
    // The menu gets the stone back only if it reappears in its old cell with the same id. If the
    // stack was used up or went to another cell, the loop ends after StoneRebindSeconds and the
    // menu's slot is left alone.
    while (Time::Real() < rebindUntil) {
        if (const auto back = Bag::Refind(state, stoneCell, stoneId)) {
            if (_session.Menu)
                _session.Menu->RebindUpgradeStone(back);
            break;
        }
        co_await NextFrame();
    }
    co_await RestoreTempNeckIfNeeded();
    co_await EndGrindBusy();
}

// Makes no checks of its own and takes for granted that the stone is held. The task goes into the
// same handle as the long flow, so IsGrindBusy covers card refines as well.
void Refining::StartCardRefine(Bag::Cell stoneCell, const InvItem& gear, const InvItem& stone)
{
    BeginGrindHoldReturn(stoneCell);
    // The result line says the grade the gear reaches, so the card path needs the grade before too.
    _grindGradeBefore = GrindGradeForStone(&gear, &stone);
    _grindGotFb = false;
    _grindUpgradeCo = _session.StartTask(ApplyGrindCardAfterHold({gear.X, gear.Y}));
}

// Unlike the long flow, this one does not wait for the answer. It returns the stone once the hold
// time is over, and OnGrindingFb announces the result whenever it comes.
Task<> Refining::ApplyGrindCardAfterHold(Bag::Cell gearCell)
{
    co_await NextFrame();
    co_await NextFrame();
    _session.Send(GrindingMsg{.X = static_cast<uint16_t>(gearCell.X), .Y = static_cast<uint16_t>(gearCell.Y)});
    const float t0 = Time::Real();
    while (Time::Real() - t0 < CardHoldSeconds)
        co_await NextFrame();
    // The flag is already clear if an answer came quickly and its delayed task has put the stone
    // back.
    if (_grindHoldReturnPending)
        ReturnGrindHoldToBag();
    co_await EndGrindBusy();
}

void Refining::BeginGrindHoldReturn(Bag::Cell stoneCell)
{
    _grindHoldReturnPending = true;
    _grindHoldReturn = stoneCell;
}

// The delayed task, the flush and the flows may all get here for one refine. The flag is cleared
// before the put, so only the first call moves anything and later ones return true at once.
bool Refining::ReturnGrindHoldToBag()
{
    if (!_grindHoldReturnPending)
        return true;
    _grindHoldReturnPending = false;
    Bag::Cell target = _grindHoldReturn;
    _grindHoldReturn = {-1, -1};
    const PlayerState& state = _session.State;
    // The noted cell may have been filled while the stones were held, and X is -1 when no cell is
    // noted. In either case the first free cell offered is used.
    if (target.X < 0 || Bag::BagItemAt(state, target.X, target.Y)) {
        const auto free = Bag::FreeBagCell(state);
        if (!free) {
            _session.Say("Bag full — refine leftovers are still held; free a cell and try again.");
            return false;
        }
        target = *free;
    }
    _session.Get<ItemMoves>().HoldToInven(target);
    return true;
}

// Started by OnGrindingFb, this lets three frames pass before the put-back. If the flow reaches
// its flush sooner, it stops this task and does the job itself.
Task<> Refining::ReturnGrindHoldToBagDelayed()
{
    co_await NextFrame();
    co_await NextFrame();
    co_await NextFrame();
    _session.Get<BagSync>().SilenceNextInsert();
    ReturnGrindHoldToBag();
}

Task<> Refining::FlushGrindHoldBeforeNeckRestore()
{
    // Stopped first, because a task left running would still call SilenceNextInsert with no
    // put-back to follow.
    _grindHoldReturnCo.Stop();
    if (!_grindHoldReturnPending)
        co_return;
    _session.Get<BagSync>().SilenceNextInsert();
    ReturnGrindHoldToBag();
    // A fixed pause rather than a check: the put-back gets a moment to go through before the
    // necklace needs the hand.
    co_await WaitRealSeconds(FlushSeconds);
}

// Looks at the item type only, not the id, so whichever necklace lies in the cell ends the wait.
Task<bool> Refining::WaitBagAntiDisappear(Bag::Cell cell)
{
    const PlayerState& state = _session.State;
    co_return co_await WaitUntil(
        [&state, cell] {
            const auto item = Bag::BagItemAt(state, cell.X, cell.Y);
            return item && item->Info() && item->Info()->ItemType == ItemTypeNecklace;
        },
        NecklaceBackSeconds);
}

// After a wait that ran out there is nothing to bind, so the menu is only redrawn.
void Refining::RebindProtectAt(Bag::Cell cell, bool arrived)
{
    if (!_session.Menu)
        return;
    if (arrived)
        _session.Menu->RebindUpgradeProtect(Bag::BagItemAt(_session.State, cell.X, cell.Y));
    else
        _session.Menu->Refresh();
}

// The necklace passes through the hand, so the hand must be empty and the cell free when this is
// called. Both moves are requested back to back, and only the arrival in the bag is waited for.
Task<> Refining::TakeNecklaceOffTo(Bag::Cell cell)
{
    _session.Get<ItemMoves>().SlotToHold(NecklaceSlot);
    _session.Get<ItemMoves>().HoldToInven(cell);
    RebindProtectAt(cell, co_await WaitBagAntiDisappear(cell));
}

// Undoes the temporary wear. If a necklace was worn before, it is put back on from the cell the
// protecting one came from; otherwise the protecting one is taken off. The flag is cleared first,
// so the undo runs once per refine.
Task<> Refining::RestoreTempNeckIfNeeded()
{
    if (!_grindTempNeck)
        co_return;
    _grindTempNeck = false;
    const PlayerState& state = _session.State;
    const Bag::Cell home = _grindNeckRestoreBag;
    if (_grindNeckRestoreId != NoItem) {
        if (const auto previous = Bag::Refind(state, home, _grindNeckRestoreId)) {
            _session.Get<Equipping>().EquipItem(previous);
            RebindProtectAt(home, co_await WaitBagAntiDisappear(home));
            co_return;
        }
        // The previous necklace is no longer in the expected cell, so the protecting one is at
        // least taken off, if it is still worn and the bag has room.
        _session.Say("Couldn't restore previous necklace — unequipping Anti-destroy protect.");
        const auto free = Bag::FreeBagCell(state);
        if (_session.Worn.Occupied(NecklaceSlot) && free)
            co_await TakeNecklaceOffTo(*free);
        else
            _session.RefreshMenu();
        co_return;
    }
    // The slot is already empty, so nothing is left to take off.
    if (!_session.Worn.Occupied(NecklaceSlot)) {
        _session.RefreshMenu();
        co_return;
    }
    Bag::Cell target = home;
    if (target.X < 0 || Bag::BagItemAt(state, target.X, target.Y)) {
        const auto free = Bag::FreeBagCell(state);
        if (!free) {
            _session.Say("Bag full — Protection Necklace stays equipped for now.");
            _session.RefreshMenu();
            co_return;
        }
        target = *free;
    }
    co_await TakeNecklaceOffTo(target);
}

// Last step of both flows, including their early exits. Without a field connection the hand cannot
// be put back, so only the menu is refreshed.
Task<> Refining::EndGrindBusy()
{
    // Whatever path the refine took, nothing it picked up may stay in the hand.
    if (_session.Get<WornSync>().HoldActive() && _session.Field())
        co_await _session.Get<ItemMoves>().ReturnHoldCo();
    _session.RefreshMenu();
}

// Turns the server's answer into one announcement. The order of the branches matters: success
// wins, and protection 2 is tested before destruction and reset, so a protected item is reported
// as saved even if another flag is set.
void Refining::OnGrindingFb(const GrindingFbMsg& msg)
{
    const bool reset = msg.Reset;
    const bool destroyed = msg.Destroyed;
    const int32_t protection = msg.Protection;
    const int32_t result = msg.Result;
    // Ends the long flow's wait for the result.
    _grindGotFb = true;
    if (result == 1) {
        // The new grade is worked out, not read from the gear, whose record may not be updated
        // yet: a grade of 5 before the refine is announced as +6.
        AnnounceGrind("Upgrade successful!", fmt::format("Upgraded to +{0}.", _grindGradeBefore + 1), true,
                      "Upgrade successful!", true);
    } else if (protection == 2) {
        ApplyProtectNecklaceCharge();
        constexpr std::string_view Saved = "Protected necklace protect to disappear this item.";
        AnnounceGrind("Upgrade failed!", Saved, false, "Upgrade failed!", false);
        _session.Say(Saved);
    } else if (destroyed) {
        AnnounceGrind("Upgrade failed!", "The item was destroyed.", false, "The item was destroyed.", false);
        if (_session.Menu)
            _session.Menu->NotifyGrindGearDestroyed();
    } else if (reset) {
        AnnounceGrind("Upgrade failed!", "The level and stats of the item reverted to 0.", false,
                      "Upgrade failed! The level and stats of the item reverted to 0.", false);
    } else {
        AnnounceGrind("Upgrade failed!", "No grade change.", false, "Upgrade failed!", false);
    }
    // Leftover stones may still be in the hand. A return task that is already waiting is replaced,
    // so at most one is running.
    if (_grindHoldReturnPending) {
        _grindHoldReturnCo.Stop();
        _grindHoldReturnCo = _session.StartTask(ReturnGrindHoldToBagDelayed());
    }
    if (!destroyed)
        _session.RefreshMenu();
}

// Shows one result in three places: the chat line, a colored notice and a toast, which stays
// longer for a failure (3.6 against 2.8). An empty body leaves just the title in chat, and an
// empty notice falls back to the title.
void Refining::AnnounceGrind(std::string_view title, std::string_view body, bool success, std::string_view notice,
                             bool celebrate)
{
    _session.Say(body.empty() ? std::string(title) : fmt::format("{} — {}", title, body));
    _session.Ask().ShowNotice(notice.empty() ? title : notice, success ? SuccessColor : FailureColor);
    _session.Ask().ShowToast(title, body, success ? 2.8f : 3.6f, celebrate);
}

// Counts the used charge down on the client's own copy of the worn item and passes the new number
// to the menu.
void Refining::ApplyProtectNecklaceCharge()
{
    const std::optional<uint16_t> charges = _session.Worn.CountAt(NecklaceSlot);
    // At 0 the subtraction would give -1, which the cast to 16 bits would turn into 65535 charges.
    if (!charges || *charges == 0)
        return;
    _session.Worn.SetCount(NecklaceSlot, static_cast<uint16_t>(*charges - 1));
    if (_session.Menu)
        _session.Menu->NotifyProtectCharge(*charges - 1);
}

} // namespace qel
