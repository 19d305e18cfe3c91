/*
 * Lays out the caller's cards in a scrolling grid inside a modal box and runs the function of the
 * one that is tapped. Show moves the cards and the clear function into members, because the click
 * handlers look them up there long after Show has returned. Each handler hides the picker first
 * and then calls a copy of the function, so that a function may open the picker again with other
 * cards.
 */
#include "view/hud/ItemPicker.h"

#include "base/RichText.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/HudLayout.h"
#include "view/hud/ModalStack.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

#include <cmath>

namespace qel {

bool ItemPicker::Shown() const
{
    return _panel && _panel->Object().IsActiveSelf();
}

void ItemPicker::Hide()
{
    if (RectTransform* panel = _panel.Get())
        ModalStack::Close(*panel);
}

void ItemPicker::Show(std::string title, std::string subtitle, std::vector<PickCard> cards,
                      std::function<void()> onClear)
{
    // An empty list closes an open picker but leaves the stored cards and clear function as they
    // were.
    if (cards.empty()) {
        Hide();
        return;
    }
    if (RectTransform* old = _panel.Get())
        old->Object().Destroy();
    _cards = std::move(cards);
    _onClear = std::move(onClear);

    RectTransform& panel = _modals.MakePanel("ItemPicker", {.ShadeAlpha = 0.45f});
    _panel = panel;
    // The box is at most 360 high and otherwise 40 less than the reference height: a reference
    // height of 380 would give 340.
    const float h = std::min(UiKit::Reference.y - 40, 360.f);
    RectTransform& box = ModalStack::Box(panel, 660, h, UiKit::Reference.y / 2 - 209, true);

    TextLabel& head =
        UiKit::Label(box, "Title", std::move(title), 13, UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif());
    UiKit::Place(head.Layout(), HudLayout::TL, 16, 14, 360, 20);
    if (!subtitle.empty())
        UiKit::Place(UiKit::Label(box, "Sub", std::move(subtitle), 8, UiKit::TextDim).Layout(), HudLayout::TL, 16, 33,
                     460, 14);
    if (_onClear) {
        Button& clear = UiKit::GoldButton(box, "Clear", "Clear", 10);
        UiKit::Place(*clear.Object().Get<RectTransform>(), HudLayout::TL, 446, 12, 96, 26);
        clear.Clicked.Connect([this] {
            Hide();
            // The copy keeps the function alive while it runs, even if it calls Show, which
            // assigns _onClear anew.
            if (auto onClear = _onClear)
                onClear();
        });
    }
    Button& close = UiKit::GoldButton(box, "Close", "Close", 10);
    UiKit::Place(*close.Object().Get<RectTransform>(), HudLayout::TL, 552, 12, 96, 26);
    close.Clicked.Connect([this] { Hide(); });

    RectTransform* content = nullptr;
    // Hands back the scrolled content through the last argument. The view starts at 54 and is h -
    // 64 high, which leaves 10 below it.
    UiKit::MakeScroll(box, 12, 54, 636, h - 64, &content);
    // Two cards a row.
    const size_t rows = (_cards.size() + 1) / 2;
    // The content is never lower than the view. With h at 360 the view is 296: 5 cards need 3
    // rows, or 222, and get 296, while 9 cards need 5 rows, or 370, and scroll.
    content->SetSizeDelta({content->SizeDelta().x, std::max(h - 64, RowStep * static_cast<float>(rows))});

    for (size_t i = 0; i < _cards.size(); ++i) {
        const PickCard& card = _cards[i];
        RectTransform& cell =
            card.Selected
                ? UiKit::Panel(*content, fmt::format("Card{}", i), 8, Color{0.2f, 0.17f, 0.08f, 0.92f}, UiKit::Gold)
                : UiKit::Panel(*content, fmt::format("Card{}", i), 8, UiKit::SlotFill, UiKit::GoldLineFaint);
        // Cards fill the grid row by row: card 3 lands in row 1, column 1, at 320, 74. The steps
        // exceed the card size by 8 both ways, which makes the gap.
        const size_t row = i / 2, column = i % 2;
        UiKit::Place(cell, HudLayout::TL, static_cast<float>(column) * ColumnStep, static_cast<float>(row) * RowStep,
                     CardW, CardH);

        RectTransform& frame = UiKit::Panel(cell, "Icon", 8, UiKit::Hex("1B2633"), Color{0.35f, 0.66f, 0.94f, 0.55f});
        UiKit::Place(frame, HudLayout::TL, 8, 9, 48, 48);
        // Info decides first, and the skill is asked only without it. A null sprite leaves the
        // frame empty.
        if (SpritePtr icon = card.Info ? IconAtlas::ForItem(card.Info) : IconAtlas::ForSkill(card.Skill)) {
            ImageWidget& image = UiKit::Image(frame, "Image", std::move(icon), Color::White);
            image.SetPreserveAspect(true);
            UiKit::Fill(image.Layout(), 4);
        }
        const bool badge = !card.Badge.empty();
        TextLabel& name =
            UiKit::Label(cell, "N", RichText::Escape(card.Title), 10.5f, UiKit::TextMain, TextAnchor::MiddleLeft, true);
        // With a badge the title stops at 64 + 194 = 258, just short of the tag at 260.
        UiKit::Place(name.Layout(), HudLayout::TL, 64, 6, badge ? 194 : 238, 18);
        UiKit::Place(UiKit::Label(cell, "K", RichText::Escape(card.Sub), 8, UiKit::TextDim).Layout(), HudLayout::TL, 64,
                     24, 240, 14);
        // Title and Sub are escaped, but this text goes in as the caller wrote it.
        TextLabel& stat = UiKit::Label(cell, "S", card.Stat, 8.5f, UiKit::Hex("C9C0AE"), TextAnchor::UpperLeft);
        stat.SetWrap(true);
        UiKit::Place(stat.Layout(), HudLayout::TL, 64, 39, 240, 24);
        if (badge) {
            RectTransform& tag =
                UiKit::Panel(cell, "Badge", 5, Color{0.12f, 0.10f, 0.06f, 0.92f}, UiKit::GoldLineFaint);
            UiKit::Place(tag, HudLayout::TL, 260, 6, 44, 18);
            UiKit::Fill(UiKit::Label(tag, "T", card.Badge, 9, UiKit::Gold, TextAnchor::MiddleCenter, true).Layout());
        }
        // The handler keeps the index and not the card, which is a reference into _cards and is
        // only good until the list is replaced. The bounds test covers a list that has become
        // shorter, and Pick is copied because it may call Show and so destroy the card it came
        // from.
        UiKit::Clickable(cell, [this, i] {
            Hide();
            if (i < _cards.size())
                if (auto pick = _cards[i].Pick)
                    pick();
        });
    }
    _modals.Open(panel);
}

} // namespace qel
