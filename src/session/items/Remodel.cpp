/*
 * Runs the client's half of a remodel through two entry points that share the same fields.
 * OpenRebuild lets the player pick an item and asks for confirmation once the price is known;
 * RequestRandomize already has its gear and commits as soon as the price arrives. A new session
 * sends the open step, then the item's cell, and waits for OnCostMoney, which branches on
 * _randWindow. OnResult reports the outcome and decides whether the session closes. _randCost goes
 * back to -1 whenever a new price is awaited.
 */
#include "session/items/Remodel.h"

#include "base/NumberFormat.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/items/ItemTools.h"
#include "session/items/RemodelMessages.h"

#include <fmt/format.h>

namespace qel {
Remodel::Remodel(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    table.On(this, &Remodel::OnOpenFb);
    table.On(this, &Remodel::OnResult);
    table.On(this, &Remodel::OnCostMoney);
    // Their answers carry nothing the client needs.
    table.On(this, &Remodel::OnMoveItemFb);
    table.On(this, &Remodel::OnInputMoneyFb);
}

void Remodel::SendRebuildResult(int32_t step)
{
    _session.Send(RebuildStepMsg{.Npc = _rebuildNpc, .Step = step});
}

void Remodel::MoveRebuildItem(const std::shared_ptr<InvItem>& item)
{
    if (!item)
        return;
    // The slot is remembered as a cell and an id rather than a pointer, so RebuildItemNow can tell
    // later whether the same item still lies there.
    _rebuildItem = Bag::Cell{item->X, item->Y};
    _rebuildItemId = item->Id;
    _session.Send(
        RebuildMoveItemMsg{.X = static_cast<uint16_t>(_rebuildItem->X), .Y = static_cast<uint16_t>(_rebuildItem->Y)});
}

std::shared_ptr<InvItem> Remodel::RebuildItemNow() const
{
    return _rebuildItem ? Bag::Refind(_session.State, *_rebuildItem, _rebuildItemId) : nullptr;
}

void Remodel::OpenRebuild(uint32_t npcGlobalId)
{
    _randWindow = false;
    _rebuildNpc = npcGlobalId;
    _rebuildActive = true;
    _rebuildItem.reset();
    _randCost = -1;
    SendRebuildResult(StepOpen);
    _session.Get<ItemTools>().PickSuit("Remodel which item?", nullptr, {},
                                       [this](const std::shared_ptr<InvItem>& item) { MoveRebuildItem(item); });
}

void Remodel::RequestRandomize(const std::shared_ptr<InvItem>& card, const std::shared_ptr<InvItem>& gear)
{
    // _randCommit covers the wait for a price and _randBusy the wait for a result, so a press
    // during either is dropped instead of sending a second commit.
    if (!card || !gear || !_session.Field() || _randBusy || _randCommit)
        return;
    _randWindow = true;
    // Must be worked out before the slot is overwritten below; afterwards it would hold for any
    // gear.
    const bool same =
        _rebuildItem && _rebuildItem->X == gear->X && _rebuildItem->Y == gear->Y && _rebuildItemId == gear->Id;
    _rebuildItem = Bag::Cell{gear->X, gear->Y};
    _rebuildItemId = gear->Id;
    if (_rebuildActive) {
        // A known price belongs to the item on the slot. With 500 known, a repeat on that gear
        // pays 500 at once, while other gear resets the price to -1 and waits for a new one.
        if (same && _randCost >= 0) {
            CommitRandomize();
            return;
        }
        _randCommit = true;
        _randCost = -1;
        MoveRebuildItem(gear);
        return;
    }
    // With no session active the card's cell goes out first; OnOpenFb puts the remembered gear on
    // the slot once code 1 comes back.
    _randCommit = true;
    _randCost = -1;
    _session.Send(RemodelOpenMsg{.X = static_cast<uint16_t>(card->X), .Y = static_cast<uint16_t>(card->Y)});
}

void Remodel::SendPrice(int64_t price)
{
    _session.Send(RebuildInputMoneyMsg{.Price = price});
}

void Remodel::CommitRandomize()
{
    if (_randCost < 0)
        return;
    // Falling short drops just the pending commit. Session and price stay, so another press on the
    // same gear comes straight back to this check.
    if (_session.State.Money < _randCost) {
        _session.Say(fmt::format("Randomizing costs {0} gold; you don't have enough.", FormatGrouped(_randCost)));
        _randCommit = false;
        return;
    }
    SendPrice(_randCost);
    SendRebuildResult(StepCommit);
    _randCommit = false;
    _randBusy = true;
}

void Remodel::CloseRebuild()
{
    // Without an active session nothing is sent, so a second call does not repeat the close step.
    if (!_rebuildActive)
        return;
    _rebuildActive = false;
    _rebuildItem.reset();
    _randWindow = _randCommit = _randBusy = false;
    _randCost = -1;
    SendRebuildResult(StepClose);
}

void Remodel::OnMoveItemFb(const RebuildMoveItemMsg&) {}

void Remodel::OnInputMoneyFb(const RebuildInputMoneyMsg&) {}

void Remodel::OnOpenFb(const RemodelOpenFbMsg& msg)
{
    const int32_t code = msg.Code;
    if (code == 1 && _randWindow) {
        _rebuildNpc = 0;
        _rebuildActive = true;
        _randCost = -1;
        SendRebuildResult(StepOpen);
        if (const auto item = RebuildItemNow())
            MoveRebuildItem(item);
        return;
    }
    if (code == 1) {
        OpenRebuild(0);
        return;
    }
    _randCommit = _randBusy = false;
    _session.Say(code == 2 ? "You don't have the randomizer." : "Randomizing isn't available now.");
}

void Remodel::OnCostMoney(const RebuildCostMoneyMsg& msg)
{
    if (!_rebuildActive)
        return;
    const int64_t price = msg.Price;
    // Stored before the branch because CommitRandomize reads the price from _randCost, not from
    // the message.
    _randCost = price;
    if (_randWindow) {
        if (_randCommit)
            CommitRandomize();
        return;
    }
    if (_session.State.Money < price) {
        _session.Say(fmt::format("Remodeling costs {0} gold; you don't have enough.", FormatGrouped(price)));
        CloseRebuild();
        return;
    }
    SendPrice(price);
    const auto item = RebuildItemNow();
    const std::string name = item ? item->DisplayName() : "this item";
    _session.Ask().ShowConfirm(
        "Remodel",
        fmt::format("Remodel {0} for {1} gold? Its random options are rerolled, and it may break.", name,
                    FormatGrouped(price)),
        [this](bool yes) {
            if (yes)
                SendRebuildResult(StepCommit);
            else
                CloseRebuild();
        });
}

void Remodel::OnResult(const RebuildResultMsg& msg)
{
    const int32_t code = msg.Code;
    // Code 1 leaves _randBusy set, so the wait goes on until another code comes.
    if (code == 1)
        return;
    switch (code) {
    case 2:
        _session.Say("Options rerolled.");
        break;
    case 3:
        _session.Say("The item broke while being randomized.");
        break;
    case 4:
        _session.Say("Not enough gold.");
        break;
    case 6:
        _session.Say("That item can't be randomized.");
        break;
    case 7:
        _session.Say("That item can't be randomized any more.");
        break;
    default:
        break;
    }
    _randBusy = false;
    // Codes 3, 6 and 7 close either kind of session. After the others the randomize screen stays
    // open for another roll, while an NPC session closes except on code 4.
    if (code == 3 || code == 6 || code == 7) {
        _rebuildItem.reset();
        CloseRebuild();
    } else if (!_randWindow && code != 4) {
        CloseRebuild();
    }
}

} // namespace qel
