/*
 * Draws the worn gear as a sheet of slot cells beside the paged bag, and turns taps and drags on
 * either into equip and unequip calls on the session. Build lays out everything in one pass from
 * the session's present state, and draws bare cells when there is no session. Each cell is a drop
 * zone of kind "equip" carrying its slot number, which the bag's drop handler reads back. The
 * handlers hold slot numbers or items instead of the session, and ask MenuLive for it again when
 * they run.
 */
#include "ui/menu/CharacterScreen.h"

#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "model/WornTable.h"
#include "session/core/OwnAvatar.h"
#include "session/items/Equipping.h"
#include "ui/hud/GameHud.h"
#include "ui/kit/IconAtlas.h"
#include "ui/kit/ItemDragSource.h"
#include "ui/kit/ItemDropZone.h"
#include "ui/kit/UiKit.h"
#include "ui/menu/BagItemActions.h"
#include "ui/menu/BagPanel.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/MenuLive.h"

#include <fmt/format.h>

namespace qel {

namespace {

// Anchor at the parent's top left corner. Offsets given with it run right and down, so a larger Y
// is a lower cell.
constexpr Vec2 TL{0, 1};
/// The charm that keeps gear from vanishing shows its charges like ammunition shows its rounds.
constexpr uint32_t AntiDisappearType = 43;
// The one layout slot that is not used as it stands: Build swaps it for the left hand slot in use.
constexpr int LeftHand = 6;

} // namespace

// The session may be null here, so each read of it is guarded, while cells, captions and the bag
// are laid out either way.
void CharacterScreen::Build(RectTransform& content)
{
    SessionContext* live = MenuLive::Session();
    UiKit::Place(UiKit::Image(content, "Silhouette", UiKit::Rounded(30), {0.91f, 0.76f, 0.42f, 0.06f}).Layout(), TL,
                 202, 70, 68, 188);
    for (const Slot& entry : Slots) {
        RectTransform& cell =
            UiKit::Panel(content, fmt::format("Equip_{}", entry.Label), 6, UiKit::SlotFill, UiKit::GoldLine);
        UiKit::Place(cell, TL, entry.X, entry.Y, 48, 48);
        // The left hand cell follows the weapon set in use, so the slot can differ from
        // entry.Slot. Icon, grade, count, drop zone and handlers must all use this resolved
        // number. With the raw one, a drop could go to the hand that isn't shown.
        const int slot = entry.Slot == LeftHand && live ? live->Get<OwnAvatar>().ActiveLeftSlot() : entry.Slot;
        const ItemInfo* info = live ? live->Get<OwnAvatar>().WornItemInfo(slot) : nullptr;
        SpritePtr icon = IconAtlas::ForItem(info);
        if (icon) {
            ImageWidget& image = UiKit::Image(cell, "Icon", icon, Color::White);
            image.SetPreserveAspect(true);
            UiKit::Fill(image.Layout(), 4);
        }
        if (live) {
            if (const int grade = live->Get<OwnAvatar>().WornGrade(slot); grade > 0)
                UiKit::Place(
                    UiKit::Label(cell, "Grade", fmt::format("+{}", grade), 8, UiKit::Gold, TextAnchor::UpperLeft, true)
                        .Layout(),
                    TL, 2, 1, 44, 12);
            // The count comes from the worn item itself, not from its ItemInfo, which only decides
            // whether a count is shown. Other gear and a count of zero get no label.
            const std::shared_ptr<InvItem> worn = live->Get<OwnAvatar>().WornInvItem(slot);
            const ItemInfo* wornInfo = worn ? worn->Info() : nullptr;
            if (wornInfo && (wornInfo->ItemType == AntiDisappearType || WornTable::IsAmmo(wornInfo)) && worn->Count > 0)
                UiKit::Fill(UiKit::Label(cell, "Count", std::to_string(worn->Count), 8, UiKit::Hex("F1C232"),
                                         TextAnchor::LowerRight, true)
                                .Layout(),
                            3);
        }
        // The caption is wider than the cell and centred under it: 68 wide starting 10 to the left
        // puts its middle at X + 24, the middle of the 48 wide cell.
        UiKit::Place(UiKit::Label(content, fmt::format("Cap_{}", entry.Label), std::string(entry.Label), 8,
                                  UiKit::Hex("D6D6D6"), TextAnchor::MiddleCenter)
                         .Layout(),
                     TL, entry.X - 10, entry.Y + 49, 68, 12);
        // This has to come before the check for an empty slot, since an empty cell must still
        // accept gear dropped on it.
        ItemDropZone::Mark(cell, "equip", slot);
        if (!info)
            continue;
        ItemDragSource::Bind(
            cell, icon,
            [slot] {
                // The item is fetched again because the slot may have changed since the cell was
                // drawn. A non-null worn implies a non-null session, so the one check below also
                // covers the use of s->State.
                SessionContext* s = MenuLive::Session();
                GameHud* hud = MenuLive::Hud();
                const std::shared_ptr<InvItem> worn = s ? s->Get<OwnAvatar>().WornInvItem(slot) : nullptr;
                if (!hud || !worn)
                    return;
                hud->ShowItemInfo(worn,
                                  {.ActionLabel = "Take off",
                                   .OnAction =
                                       [slot] {
                                           if (SessionContext* now = MenuLive::Session())
                                               now->Get<Equipping>().UnequipSlot(slot);
                                       }},
                                  &s->State);
            },
            [slot](ItemDropZone& zone) {
                // A worn piece comes off only over the bag or one of its cells. Let go over
                // another equip slot, it stays where it is.
                if (zone.Kind != "bag" && zone.Kind != "bag_cell")
                    return;
                if (SessionContext* s = MenuLive::Session())
                    s->Get<Equipping>().UnequipSlot(slot);
            },
            {});
    }
    UiKit::Place(UiKit::Label(content, "DragHint", "Drag gear onto a slot. Drag a worn piece into the bag.", 7.5f,
                              UiKit::TextDim)
                     .Layout(),
                 TL, 8, 292, 453, 18);
    // The same bag panel serves three gestures: a move within the bag, a drop on a worn slot, and
    // a tap that opens the item's actions. In OnDrop, zone.Id is the slot number given to
    // ItemDropZone::Mark above.
    BagPanel::PagedBag(_menu, MenuLive::Bag(_menu.State()), content, 469, 4, 304, 308,
                       {.OnMove = MenuLive::MoveInBag,
                        .OnDrop =
                            [](const std::shared_ptr<InvItem>& item, ItemDropZone& zone) {
                                if (zone.Kind != "equip")
                                    return;
                                if (SessionContext* s = MenuLive::Session())
                                    s->Get<Equipping>().EquipItem(item, zone.Id);
                            },
                        .OnTap =
                            [](const std::shared_ptr<InvItem>& item) {
                                if (SessionContext* s = MenuLive::Session())
                                    ShowBagItemActions(*s, item);
                            },
                        .Stretch = true});
}

} // namespace qel
