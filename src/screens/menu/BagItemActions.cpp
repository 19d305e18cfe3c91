/*
 * Sorts a bag item into costume, equipment, usable or merely droppable and builds the matching
 * buttons, each of which calls the session service that does the work. The result goes to the
 * HUD's item window, or to its action list when the window has too few buttons.
 */
#include "screens/menu/BagItemActions.h"

#include "base/RichText.h"
#include "model/InvItem.h"
#include "model/WornTable.h"
#include "session/SessionContext.h"
#include "session/items/Costumes.h"
#include "session/items/Equipping.h"
#include "session/items/ItemUse.h"
#include "session/items/SplitDrop.h"
#include "session/present/WhileAlive.h"
#include "view/hud/GameHud.h"
#include "view/hud/Prompts.h"

namespace qel {

void ShowBagItemActions(SessionContext& session, const std::shared_ptr<InvItem>& item)
{
    GameHud* hud = session.Hud.Get();
    if (!item || !hud)
        return;
    const ItemInfo* info = item->Info();
    const bool droppable = session.Get<SplitDrop>().CanDrop(item.get());
    ItemInfoWindow::Actions actions;
    // Each callback shares ownership of the item, so it stays valid while the window is open even
    // if the bag lets go of it.
    auto drop = WhileAlive(session, [&session, item] { session.Get<SplitDrop>().DropItem(item); });
    auto equip = WhileAlive(session, [&session, item] { session.Get<Equipping>().EquipItem(item, -1); });
    auto bind = WhileAlive(session, [&session, item] { session.Get<Costumes>().ChooseCostumeTarget(item); });
    // Tested before IsEquipment, so a costume that also counts as equipment keeps its binding
    // choice.
    if (Costumes::IsCostume(info)) {
        // The window offers an action and one alternative; a droppable costume has three choices
        // and needs the list.
        if (droppable) {
            hud->Ask().ShowActions(RichText::Escape(item->DisplayName()),
                                   {{"Equip", equip}, {"Bind to gear", bind}, {"Drop", std::move(drop)}});
            return;
        }
        actions.ActionLabel = "Equip";
        actions.OnAction = equip;
        actions.AltLabel = "Bind to gear";
        actions.OnAlt = bind;
    } else if (WornTable::IsEquipment(info)) {
        actions.ActionLabel = "Equip";
        actions.OnAction = equip;
        if (droppable)
            actions.AltLabel = "Drop", actions.OnAlt = drop;
    } else if (ItemUse::IsUsable(info)) {
        actions.ActionLabel = "Use";
        actions.OnAction = WhileAlive(session, [&session, item] { session.Get<ItemUse>().UseItem(item); });
        if (droppable)
            actions.AltLabel = "Drop", actions.OnAlt = drop;
    } else if (droppable) {
        actions.ActionLabel = "Drop";
        actions.OnAction = drop;
    }
    // An item that fits no branch arrives with empty actions and is only described.
    hud->ShowItemInfo(item, std::move(actions), &session.State);
}

} // namespace qel
