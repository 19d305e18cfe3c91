/*
 * Builds the item panel from scratch on each Show and keeps the item, the caller's actions and the
 * chosen quantity in members for the button handlers to read later. Show works out the stack and
 * whether a stepper or a second button fits, lays out the widgets and opens the panel on the modal
 * stack. Minus and Plus change the quantity and call Repaint, which rewrites the quantity and
 * price labels. The action buttons hide the window first and then run the caller's function.
 */
#include "view/hud/ItemInfoWindow.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "view/hud/HudLayout.h"
#include "view/hud/ModalStack.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/UiKit.h"
#include "view/tooltip/ItemText.h"

#include <fmt/format.h>

namespace qel {

namespace {

// The icon frame of item windows and cards.
RectTransform& IconFrame(RectTransform& parent, std::string name, float x, float y, float size)
{
    RectTransform& frame =
        UiKit::Panel(parent, std::move(name), 8, UiKit::Hex("1B2633"), Color{0.35f, 0.66f, 0.94f, 0.55f});
    UiKit::Place(frame, HudLayout::TL, x, y, size, size);
    return frame;
}

} // namespace

bool ItemInfoWindow::Shown() const
{
    return _panel && _panel->Object().IsActiveSelf();
}

void ItemInfoWindow::Hide()
{
    if (RectTransform* panel = _panel.Get())
        ModalStack::Close(*panel);
}

void ItemInfoWindow::Show(std::shared_ptr<const InvItem> item, Actions actions, const PlayerState* player)
{
    // Returns before anything is touched, so a window that is already open keeps its item and
    // actions.
    if (!item)
        return;
    if (RectTransform* old = _panel.Get())
        old->Object().Destroy();
    _item = std::move(item);
    _actions = std::move(actions);
    const ItemInfo* info = _item->Info();
    // The upper bound is at least 1: a MostCount of 99 wins over a Count of 1, while a MostCount
    // of 0 with a Count of 0 gives 1.
    _stack = std::max(1, _actions.MostCount > 0 ? _actions.MostCount : _item->Count);
    // The stepper starts at the whole stack. Without it nothing changes this value, so an OnCount
    // action on a single item is called with 1.
    _quantity = _stack;
    const bool stepper = _actions.OnCount && _stack > 1;
    // The second button needs both a label and a function, and gives way to the stepper.
    const bool alt = !stepper && !_actions.AltLabel.empty() && _actions.OnAlt;

    RectTransform& panel = _modals.MakePanel("ItemInfo", {.ShadeAlpha = 0.35f});
    _panel = panel;
    // The stepper takes a row of its own: the text then ends at 76 + 150 = 226, the stepper spans
    // 232 to 260 and the buttons start at 312. Without it the text ends at 276 and the buttons
    // start at 282, so the box can be 40 lower.
    RectTransform& box = ModalStack::Box(panel, 360, stepper ? 360 : 320, 20, false);
    if (SceneObject* fill = box.Object().FindChild("Fill"))
        fill->Get<ImageWidget>()->SetColor({0.06f, 0.05f, 0.04f, 0.96f});

    RectTransform& big = IconFrame(box, "Big", 16, 16, 52);
    if (SpritePtr icon = info ? IconAtlas::ForItem(info) : nullptr) {
        ImageWidget& image = UiKit::Image(big, "Icon", std::move(icon), Color::White);
        image.SetPreserveAspect(true);
        UiKit::Fill(image.Layout(), 6);
    }
    // The name is escaped so that markup characters in it show as plain text.
    TextLabel& name = UiKit::Label(box, "Name", RichText::Escape(_item->DisplayName()), 13, UiKit::Gold,
                                   TextAnchor::MiddleLeft, true, UiKit::Serif());
    UiKit::Place(name.Layout(), HudLayout::TL, 78, 20, 266, 20);
    TextLabel& type = UiKit::Label(box, "Type", ItemText::TypeLine(info, _item.get()), 8.5f, UiKit::TextDim);
    UiKit::Place(type.Layout(), HudLayout::TL, 78, 42, 266, 14);
    UiKit::DetailText(box, 16, 76, 328, stepper ? 150 : 200, ItemText::FormatItemDetail(info, _item.get(), player),
                      8.5f);

    // Both handles are cleared because only the stepper branch sets them again; Repaint skips a
    // label whose handle is empty.
    _qty = {};
    _price = {};
    float row = 282;
    if (stepper) {
        UiKit::Place(*UiKit::GoldButton(box, "Minus", "-", 12).Object().Get<RectTransform>(), HudLayout::TL, 16, 232,
                     40, 28);
        TextLabel& qty = UiKit::Label(box, "Qty", "", 14, UiKit::Gold, TextAnchor::MiddleCenter, true);
        UiKit::Place(qty.Layout(), HudLayout::TL, 64, 232, 70, 28);
        _qty = qty;
        UiKit::Place(*UiKit::GoldButton(box, "Plus", "+", 12).Object().Get<RectTransform>(), HudLayout::TL, 140, 232,
                     40, 28);
        // An item without info has no sell price to work out, so it gets the stepper but no price
        // label.
        if (info) {
            TextLabel& price = UiKit::Label(box, "SellPrice", "", 9, UiKit::Gold, TextAnchor::MiddleLeft, true);
            UiKit::Place(price.Layout(), HudLayout::TL, 184, 234, 160, 24);
            _price = price;
        }
        // Both handlers clamp, so the quantity stays within 1 and _stack however often the buttons
        // are pressed.
        box.Object().FindChild("Minus")->Get<Button>()->Clicked.Connect([this] {
            _quantity = std::max(1, _quantity - 1);
            Repaint();
        });
        box.Object().FindChild("Plus")->Get<Button>()->Clicked.Connect([this] {
            _quantity = std::min(_stack, _quantity + 1);
            Repaint();
        });
        row = 312;
        // Fills the quantity and price labels, which were created empty.
        Repaint();
    }

    // A label alone is not enough: without OnCount or OnAction the button is left out.
    if (!_actions.ActionLabel.empty() && (_actions.OnCount || _actions.OnAction)) {
        Button& act = UiKit::GoldButton(box, "Act", _actions.ActionLabel, 10);
        // The width depends on the neighbours: with a second button it ends at 16 + 112 = 128,
        // just before that one starts at 134. Otherwise only CLOSE at 260 limits it.
        UiKit::Place(*act.Object().Get<RectTransform>(), HudLayout::TL, 16, row,
                     stepper ? 168.f
                     : alt   ? 112.f
                             : 140.f,
                     26);
        act.Clicked.Connect([this] { Act(); });
    }
    if (alt) {
        Button& other = UiKit::GoldButton(box, "AltAct", _actions.AltLabel, 9.5f);
        UiKit::Place(*other.Object().Get<RectTransform>(), HudLayout::TL, 134, row, 118, 26);
        other.Clicked.Connect([this] {
            Hide();
            // Copied before the call, since the function may show another item here and so replace
            // _actions while it is still running.
            if (auto onAlt = _actions.OnAlt)
                onAlt();
        });
    }
    Button& close = UiKit::GoldButton(box, "Close", "CLOSE", 10);
    UiKit::Place(*close.Object().Get<RectTransform>(), HudLayout::TL, 260, row, 84, 26);
    close.Clicked.Connect([this] { Hide(); });

    _modals.Open(panel);
    // The order is set on the canvas of the modal root, not on this panel.
    if (Canvas* canvas = _modals.Root().Object().Get<Canvas>())
        canvas->SetSortingOrder(CanvasOrder);
}

void ItemInfoWindow::Act()
{
    // OnCount takes precedence, and OnAction runs only when there is none. Hiding leaves _quantity
    // alone, so the chosen number is still there for the call.
    Hide();
    // Copies, since the callback may open this window again.
    if (auto onCount = _actions.OnCount)
        onCount(_quantity);
    else if (auto onAction = _actions.OnAction)
        onAction();
}

void ItemInfoWindow::Repaint()
{
    if (TextLabel* qty = _qty.Get())
        qty->SetText(std::to_string(_quantity));
    TextLabel* price = _price.Get();
    const ItemInfo* info = _item ? _item->Info() : nullptr;
    if (!price || !info)
        return;
    // The wording follows the start of the action label: with a quantity of 5, a label beginning
    // with "Buy" gives "Buy 5", and any other label gives "Sell 5" with the gold that SellPriceFor
    // returns for all five.
    if (_actions.ActionLabel.starts_with("Buy"))
        price->SetText(fmt::format("Buy {}", _quantity));
    else
        price->SetText(fmt::format("Sell {}  ·  {} gold", _quantity, FormatGrouped(info->SellPriceFor(_quantity))));
}

} // namespace qel
