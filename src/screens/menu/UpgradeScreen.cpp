/*
 * Draws the upgrade tab, with its gear, stone and protection slots, from the last presented model,
 * and passes slot and upgrade taps on as signals. The picks are held twice: in the model, and in a
 * local copy that Choose, GearDestroyed and the Rebind methods change before they have the menu
 * redrawn. Build starts by taking the model's picks over the local ones, and the taps then send
 * the local copy. While the model is busy, the screen refuses to be left.
 */
#include "screens/menu/UpgradeScreen.h"

#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "model/InvItem.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/MenuParts.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
constexpr float SlotY = 72;

} // namespace

// Answers whether the screen may be left; a refusal also raises LeaveRefused, so asking has a side
// effect while the model is busy.
bool UpgradeScreen::MayLeave()
{
    if (!_model.Busy)
        return true;
    LeaveRefused();
    return false;
}

void UpgradeScreen::Present(UpgradeMenuModel model)
{
    // The bag and the worn gear change often; a model they leave as it was costs no rebuild.
    if (model == _model)
        return;
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Upgrade)
        _menu.Refresh();
}

void UpgradeScreen::Redraw()
{
    if (_menu.ShownTab() == GameMenu::Tab::Upgrade)
        _menu.Show(GameMenu::Tab::Upgrade);
    else
        _menu.Refresh();
}

void UpgradeScreen::GearDestroyed()
{
    _picks.Gear = nullptr;
    Redraw();
}

// Writes the remaining charge into the picked necklace; a pick of another type is left as it is.
// The item object is shared, so every holder of it sees the new count.
void UpgradeScreen::ProtectCharge(int left)
{
    if (_picks.Protect && UpgradeMenuModel::TypeOf(_picks.Protect.get()) == UpgradeMenuModel::ItemTypeNecklace) {
        _picks.Protect->Count = left;
        // The raw bytes have to agree with the count, low byte first: 300 becomes 44 at index 32
        // and 1 at index 33. Shorter data has no room for both and is left untouched.
        if (_picks.Protect->Raw.size() >= 34) {
            _picks.Protect->Raw[32] = static_cast<uint8_t>(left & 0xFF);
            _picks.Protect->Raw[33] = static_cast<uint8_t>(left >> 8 & 0xFF);
        }
    }
    using Tab = GameMenu::Tab;
    const Tab shown = _menu.ShownTab();
    if (shown == Tab::Character || shown == Tab::Inventory || shown == Tab::Upgrade)
        _menu.Show(shown);
    else
        _menu.Refresh();
}

// Takes the bag item as the new stone if its type is right; otherwise the old pick stays. The
// redraw happens either way.
void UpgradeScreen::RebindStone(const std::shared_ptr<InvItem>& bagItem)
{
    if (UpgradeMenuModel::TypeOf(bagItem.get()) == UpgradeMenuModel::ItemTypeStone)
        _picks.Stone = bagItem;
    Redraw();
}

void UpgradeScreen::RebindProtect(const std::shared_ptr<InvItem>& bagItem)
{
    if (UpgradeMenuModel::TypeOf(bagItem.get()) == UpgradeMenuModel::ItemTypeNecklace)
        _picks.Protect = bagItem;
    Redraw();
}

// Puts an item into one slot, where a null item empties it, and then shows the upgrade tab
// whichever tab was open. New gear drops the picked stone unless keepStone is set; the protection
// pick is kept.
void UpgradeScreen::Choose(UpgradeSlot slot, std::shared_ptr<InvItem> item, bool keepStone)
{
    switch (slot) {
    case UpgradeSlot::Gear:
        _picks.Gear = std::move(item);
        if (!keepStone)
            _picks.Stone = nullptr;
        break;
    case UpgradeSlot::Stone:
        _picks.Stone = std::move(item);
        break;
    case UpgradeSlot::Protect:
        _picks.Protect = std::move(item);
        break;
    }
    _menu.Show(GameMenu::Tab::Upgrade);
}

void UpgradeScreen::Build(RectTransform& content)
{
    // This overwrites local changes, so a pick made between builds lasts only if the presented
    // model carries it as well.
    _picks = _model.Picks;
    UiKit::Place(UiKit::Label(content, "Title", "Upgrade weapon / armor", 13, UiKit::Gold, TextAnchor::MiddleLeft, true,
                              UiKit::Serif())
                     .Layout(),
                 TL, 16, 8, 400, 22);
    UiKit::Place(UiKit::Label(content, "Hint", _model.Hint, 8, UiKit::TextDim, TextAnchor::UpperLeft).Layout(), TL, 16,
                 32, 750, 28);
    // The model's slots are read by position: gear, stone, protection. Each panel is 150 wide at a
    // step of 180, so the last ends at 550 and leaves 30 before the button.
    BuildSlot(content, UpgradeSlot::Gear, "Gear", _model.Slots[0], 40);
    BuildSlot(content, UpgradeSlot::Stone, "Stone", _model.Slots[1], 220);
    BuildSlot(content, UpgradeSlot::Protect, "Prot", _model.Slots[2], 400);
    UiKit::Place(
        UiKit::Label(content, "Meta", _model.Meta, 8.5f, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(), TL,
        40, 200, 720, 20);
    // The button needs both Live and Active. The picks are read when it is tapped, not when it is
    // built.
    MenuParts::ActionButton(content, "DoUpgrade", _model.Button, 580, 100, 160, 40, _model.Live && _model.Active,
                            [this] { UpgradeTapped(_picks); });
    UiKit::Place(UiKit::Label(content, "Note2", _model.Note, 7.5f, UiKit::TextDim).Layout(), TL, 40, 228, 720, 28);
}

void UpgradeScreen::BuildSlot(RectTransform& content, UpgradeSlot which, std::string key,
                              const UpgradeMenuModel::Slot& model, float x)
{
    RectTransform& slot = UiKit::Panel(content, std::move(key), 8, UiKit::SlotFill, UiKit::GoldLine);
    UiKit::Place(slot, TL, x, SlotY, 150, 120);
    UiKit::Place(UiKit::Label(slot, "Cap", model.Caption, 8, UiKit::TextDim, TextAnchor::MiddleCenter).Layout(), TL, 4,
                 4, 142, 16);
    // The item is tested before its info is read, since an empty slot has none; without a sprite
    // the slot shows the prompt instead.
    if (SpritePtr icon = model.Item ? IconAtlas::ForItem(model.Item->Info()) : nullptr) {
        ImageWidget& image = UiKit::Image(slot, "I", icon, Color::White);
        image.SetPreserveAspect(true);
        UiKit::PlaceCenter(image.Layout(), TL, 75, 48, 44, 44);
    } else {
        UiKit::Place(UiKit::Label(slot, "Empty", "Tap to choose", 8, UiKit::TextDim, TextAnchor::MiddleCenter).Layout(),
                     TL, 8, 36, 134, 40);
    }
    // Both badges can show at once: the quantity spans 98 to 142 on the right, "Equipped" 6 to 78
    // on the left.
    if (model.Quantity) {
        RectTransform& badge = UiKit::Panel(slot, "Qty", 4, Color{0.12f, 0.1f, 0.06f, 0.92f}, UiKit::GoldLineFaint);
        UiKit::Place(badge, TL, 98, 28, 44, 18);
        UiKit::Fill(UiKit::Label(badge, "T", *model.Quantity, 8, UiKit::Gold, TextAnchor::MiddleCenter, true).Layout());
    }
    if (model.Equipped) {
        RectTransform& badge = UiKit::Panel(slot, "Eq", 3, Color{0.12f, 0.22f, 0.14f, 0.95f}, UiKit::GoldLineFaint);
        UiKit::Place(badge, TL, 6, 28, 72, 16);
        UiKit::Fill(
            UiKit::Label(badge, "T", "Equipped", 7, Color{0.65f, 0.9f, 0.65f, 1}, TextAnchor::MiddleCenter, true)
                .Layout());
    }
    UiKit::Place(UiKit::Label(slot, "N", model.Name, 7.5f, UiKit::TextMain, TextAnchor::MiddleCenter, true).Layout(),
                 TL, 4, 88, 142, 28);
    // The caption is copied because the slot model belongs to a model that Present may replace
    // before the tap.
    UiKit::Clickable(slot, [this, which, caption = model.Caption] { SlotTapped(which, caption, _picks); });
}

} // namespace qel
