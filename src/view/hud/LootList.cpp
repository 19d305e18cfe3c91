/*
 * Shows the loot within reach of the caller's list as a small scrolling box and reports taps by
 * key. BuildLootList makes the hidden box once, and each Set then shows, fills and sizes it for
 * the entries it is given. Rows are pooled: Grow adds what is missing, and Set hides the surplus
 * instead of destroying it. A row knows only its index, which OnLootRowTap turns into a key
 * through the list that the last filling Set stored.
 */
#include "view/hud/LootList.h"

#include "base/RichText.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/Mask.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/HudLayout.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

namespace qel {

void LootList::BuildLootList(RectTransform& parent)
{
    // A second call does nothing, so the box and its handlers exist only once.
    if (_box)
        return;
    // Below the quick box and the quest card, left of MENU and MORE and above the skill ring and the ride button: in
    // the corner itself it would cover the menus' captions or the ring's top slot.
    RectTransform& box = UiKit::Panel(parent, "LootBox", 6, Color{0.04f, 0.04f, 0.035f, 0.82f}, UiKit::GoldLine);
    // Header, LootVisible whole rows and 3 units of margin at the bottom; further rows are reached
    // by scrolling.
    UiKit::Place(box, HudLayout::TR, 690, 152, LootW, LootHeadH + LootRowH * LootVisible + 3);
    _box = box;

    TextLabel& title =
        HudLayout::Shadowed(UiKit::Label(box, "Title", "LOOT", 8, UiKit::Gold, TextAnchor::MiddleLeft, true));
    UiKit::Place(title.Layout(), HudLayout::TL, 8, 2, 70, 16);
    _title = title;

    RectTransform& chip = UiKit::Panel(box, "TakeAll", 4, UiKit::TanFill, UiKit::TanLine);
    UiKit::Place(chip, HudLayout::TL, 88, 3, 56, 14);
    UiKit::Fill(UiKit::Label(chip, "T", "TAKE ALL", 6.5f, Color::White, TextAnchor::MiddleCenter, true).Layout());
    UiKit::Clickable(chip, [this] {
        if (_takeAll)
            _takeAll();
    });

    RectTransform& view = UiKit::Rect("View", box);
    UiKit::Place(view, HudLayout::TL, 3, LootHeadH, 144, LootRowH * LootVisible);
    view.Object().Add<ImageWidget>().SetColor({0, 0, 0, 0.003f});
    view.Object().Add<RectMask>();
    RectTransform& list = UiKit::Rect("List", view);
    // The list is stretched across the view and hangs from its top edge, so it grows downwards as
    // its height is set, and a size of 0 in x means the full width of the view.
    list.SetAnchors({0, 1}, {1, 1});
    list.SetPivot({0.5f, 1});
    list.SetAnchoredPosition({});
    list.SetSizeDelta({0, 0});
    auto& scroll = view.Object().Add<ScrollView>();
    scroll.SetContent(&list);
    // Scrolls vertically only, since the rows are as wide as the view.
    scroll.SetAxes(false, true);
    scroll.SetInertia(false);
    scroll.SetWheelSensitivity(18);
    _list = list;

    // Stays hidden until Set brings at least one entry.
    box.Object().SetActive(false);
}

bool LootList::Shown() const
{
    return _box && _box->Object().IsActiveSelf();
}

// Needs the list from BuildLootList, which Set makes sure of by testing _box first. Rows are only
// ever added, so the number a row gets here stays its index in _rows.
void LootList::Grow(size_t count)
{
    while (_rows.size() < count) {
        const int k = static_cast<int>(_rows.size());
        RectTransform& row = UiKit::Rect(fmt::format("Row{}", k), *_list);
        ImageWidget& bg = UiKit::Image(row, "Bg", UiKit::Rounded(4), {0.12f, 0.11f, 0.09f, 0.75f}, true);
        UiKit::Fill(bg.Layout(), 1);
        ImageWidget& slot = UiKit::Image(row, "Slot", UiKit::Rounded(3), {0, 0, 0, 0.45f});
        UiKit::Place(slot.Layout(), HudLayout::TL, 4, 3, 22, 22);
        ImageWidget& icon = UiKit::Image(row, "Icon", nullptr, Color::White);
        icon.SetPreserveAspect(true);
        UiKit::Place(icon.Layout(), HudLayout::TL, 5, 4, 20, 20);
        TextLabel& name =
            HudLayout::Shadowed(UiKit::Label(row, "Name", "", 8, UiKit::TextMain, TextAnchor::MiddleLeft));
        name.SetWrap(true);
        name.SetTruncate(true);
        UiKit::Place(name.Layout(), HudLayout::TL, 31, 0, 108, LootRowH);
        // The handler captures the index and not an entry, because the same row shows different
        // entries over time.
        UiKit::Clickable(row, [this, k] { OnLootRowTap(k); });
        _rows.push_back({row, icon, name});
    }
}

void LootList::Set(const std::vector<Entry>& rows)
{
    if (!_box)
        return;
    const size_t n = rows.size();
    _box->Object().SetActive(n > 0);
    // An empty list only hides the box; the rows and keys stay as they are until the next entries
    // arrive.
    if (n == 0)
        return;
    Grow(n);
    // The keys are gathered afresh on each filling, since a tap passes on nothing but its row
    // index.
    _keys.clear();
    for (size_t k = 0; k < _rows.size(); ++k) {
        Row& row = _rows[k];
        if (!row.Root)
            continue;
        // With 5 pooled rows and 3 entries, rows 3 and 4 are switched off here and skipped below.
        row.Root->Object().SetActive(k < n);
        if (k >= n)
            continue;
        const Entry& entry = rows[k];
        _keys.push_back(entry.Key);
        row.Root->SetAnchors({0, 1}, {1, 1});
        row.Root->SetPivot({0.5f, 1});
        row.Root->SetSizeDelta({0, LootRowH});
        // Positions run downwards from the top edge, hence the minus: row 2 sits two row heights
        // below it.
        row.Root->SetAnchoredPosition({0, -LootRowH * static_cast<float>(k)});
        row.Icon->SetSprite(entry.Icon);
        // Set both ways each time, because a reused row may have had its image switched off by an
        // earlier entry without an icon.
        row.Icon->SetEnabled(entry.Icon != nullptr);
        row.Name->SetText(RichText::Escape(entry.Name));
        row.Name->SetColor(entry.Money ? UiKit::Gold : UiKit::TextMain);
    }
    // The list is as high as all its rows together, which gives the scroll view its range.
    _list->SetSizeDelta({0, LootRowH * static_cast<float>(n)});
    // The count appears only when there are more entries than fit, so exactly LootVisible entries
    // still read "LOOT".
    _title->SetText(n <= static_cast<size_t>(LootVisible) ? std::string("LOOT") : fmt::format("LOOT · {}", n));
}

void LootList::OnLootRowTap(int index)
{
    // Drops a tap whose index has no key, and any tap while no callback is set.
    if (index < 0 || static_cast<size_t>(index) >= _keys.size() || !_picked)
        return;
    _picked(_keys[static_cast<size_t>(index)]);
}

} // namespace qel
