/*
 * Screens requests to wear a bag item or take a worn one off before ItemMoves carries them out.
 * Both paths ask the equipment lock, and a failed check ends the request before a move starts.
 * Wearing then settles on a slot and either fills or swaps it, while taking off first counts the
 * free bag cells.
 */
#include "session/items/Equipping.h"

#include "gamedata/ItemInfo.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "model/WornTable.h"
#include "session/SessionContext.h"
#include "session/items/ItemMoves.h"
#include "session/items/PinLock.h"

namespace qel {
namespace {

constexpr int Wings = static_cast<int>(WornSlot::Wings);
constexpr uint32_t WingSuit = 19;

} // namespace

Equipping::Equipping(SessionContext& session) : _session(session) {}

void Equipping::EquipItem(const std::shared_ptr<InvItem>& item, int preferred)
{
    const ItemInfo* info = item ? item->Info() : nullptr;
    const WornTable& worn = _session.Worn;
    if (!WornTable::IsEquipment(info)) {
        _session.Say("That isn't something you can wear.");
        return;
    }
    if (_session.Get<PinLock>().PinLocked(PinLock::Equipment))
        return;
    if (const auto refusal = WearRefusal(*info, _session.State)) {
        _session.Say(*refusal);
        return;
    }
    if (WornTable::IsAmmo(info) && !worn.RightHandTakesAmmo()) {
        _session.Say("Equip a bow, spear or gun in your right hand first.");
        return;
    }
    // A negative `preferred` leaves the choice to SlotFor, and a named slot is kept only if
    // SlotFits accepts it.
    int slot = preferred;
    // A costume wing dropped on the wings slot belongs on the belt slot, where its suit sends it.
    if (preferred < 0 || (preferred == Wings && info->IsCostumeWing() && info->Suit == WingSuit)) {
        slot = worn.SlotFor(info);
    } else if (!worn.SlotFits(info, preferred)) {
        _session.Say("That doesn't go in that slot.");
        return;
    }
    if (slot < 0) {
        _session.Say("No slot for that item.");
        return;
    }
    const Bag::Cell cell{item->X, item->Y};
    if (worn.Occupied(slot))
        _session.Get<ItemMoves>().SwapIntoSlot(cell, slot);
    else
        _session.Get<ItemMoves>().EquipFromCell(cell, slot);
}

void Equipping::UnequipSlot(int slot)
{
    ItemMoves& moves = _session.Get<ItemMoves>();
    const WornTable& worn = _session.Worn;
    if (_session.Get<PinLock>().PinLocked(PinLock::Equipment) || !worn.Occupied(slot) || moves.UnequipBusy)
        return;
    if (!Bag::FreeBagCell(_session.State)) {
        _session.Say("Your bag is full.");
        return;
    }
    // Weapon and ammo are taken from the same set, main or sub, so the test below looks at the
    // ammo beside the weapon in use.
    const int weapon = static_cast<int>(worn.UseArmSub ? WornSlot::WeaponSub : WornSlot::Weapon);
    const int ammo = static_cast<int>(worn.UseArmSub ? WornSlot::AmmoSub : WornSlot::Ammo);
    // Ammo comes off with the weapon that fires it, so two cells are needed: with ammo worn and
    // one cell free this stops, with two it goes on.
    if (slot == weapon && worn.RightHandTakesAmmo() && worn.Occupied(ammo) &&
        Bag::FreeBagCellCount(_session.State) <= 1) {
        _session.Say("Your bag needs 2 free spaces -- the ammo goes back to the bag too.");
        return;
    }
    _session.StartTask(moves.UnequipCo(slot));
}

} // namespace qel
