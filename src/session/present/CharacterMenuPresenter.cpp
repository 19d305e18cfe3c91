/*
 * Builds the Character screen's model: the bag, then one cell for each equip slot of the inspect
 * window, in that window's order, filled from the own avatar's worn gear.
 */
#include "session/present/CharacterMenuPresenter.h"

#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "model/WornTable.h"
#include "session/SessionContext.h"
#include "session/core/OwnAvatar.h"
#include "session/present/BagMenu.h"
#include "session/present/CharacterMenuView.h"
#include "view/hud/InspectWindow.h"

namespace qel {

namespace {

/// The charm that keeps gear from vanishing shows its charges like ammunition shows its rounds.
constexpr uint32_t AntiDisappearType = 43;
constexpr int LeftHand = 6;

} // namespace

void CharacterMenuPresenter::Present(MenuPort& menu)
{
    CharacterMenuView* view = menu.ScreenView<CharacterMenuView>();
    if (!view)
        return;
    const OwnAvatar& avatar = _session.Get<OwnAvatar>();
    CharacterMenuModel model{.Bag = BagMenu::Of(_session.State, &_session)};
    for (const InspectWindow::EquipSlot& entry : InspectWindow::EquipSlots) {
        // The left-hand entry is swapped for the slot in use before anything is read, so the
        // cell's slot, info, grade and count all speak of the same slot.
        const int slot = entry.Slot == LeftHand ? avatar.ActiveLeftSlot() : entry.Slot;
        CharacterMenuModel::Worn cell{.Slot = slot, .Info = avatar.WornItemInfo(slot), .Grade = avatar.WornGrade(slot)};
        const std::shared_ptr<InvItem> worn = avatar.WornInvItem(slot);
        const ItemInfo* wornInfo = worn ? worn->Info() : nullptr;
        // Other gear keeps Count at 0, which draws no number, and so does a charm or ammunition
        // with nothing left.
        if (wornInfo && (wornInfo->ItemType == AntiDisappearType || WornTable::IsAmmo(wornInfo)) && worn->Count > 0)
            cell.Count = worn->Count;
        model.Cells.push_back(cell);
    }
    view->Present(std::move(model));
}

} // namespace qel
