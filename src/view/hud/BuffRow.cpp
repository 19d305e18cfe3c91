/*
 * Fills a fixed strip of cells from two lists and keeps a countdown under each. The widgets are
 * made once, by the first SetBuffs that finds the root, and reused from then on. SetBuffs fills
 * the cells from the left and records one end time per filled cell, so index i means the same
 * entry in the widget arrays and in _endTimes. TickBuffTimes relies on that pairing and rewrites
 * only the time labels.
 */
#include "view/hud/BuffRow.h"

#include "base/Math.h"
#include "base/Time.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/HudLayout.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/UiKit.h"

#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

/// The time labels are rewritten this often, in game seconds.
constexpr float RefreshPeriod = 0.25f;

} // namespace

const std::array<std::string_view, 9> BuffRow::BlowNames{"",       "NUMB", "STUN",   "STONE", "BURN",
                                                         "FROZEN", "MAD",  "POISON", "CURSE"};
const std::array<Color, 9> BuffRow::BlowColors{Color::Clear,         UiKit::Hex("E6D45A"), UiKit::Hex("F1C232"),
                                               UiKit::Hex("9A9A9A"), UiKit::Hex("E5734B"), UiKit::Hex("7FC8F0"),
                                               UiKit::Hex("C45AE0"), UiKit::Hex("5CCB6E"), UiKit::Hex("8E5AE0")};

void BuffRow::Build()
{
    RectTransform& row = UiKit::Place(UiKit::Rect("Buffs", *_root), HudLayout::TL, 6, 128, 378, 26);
    _row = row;
    for (int i = 0; i < Cells; ++i) {
        RectTransform& cell =
            UiKit::Panel(row, fmt::format("Buff{}", i), 3, Color{0.08f, 0.07f, 0.05f, 0.8f}, UiKit::GoldLineFaint);
        UiKit::Place(cell, HudLayout::TL, 21.f * i, 0, 18, 18);
        ImageWidget& icon = UiKit::Image(cell, "Icon", nullptr, Color::White);
        UiKit::Fill(icon.Layout(), 1);
        TextLabel& tag = UiKit::Label(cell, "Tag", "", 5, Color::Black, TextAnchor::MiddleCenter, true);
        UiKit::Fill(tag.Layout());
        // The time label hangs on the row, not on its cell, so SetBuffs has to switch both. It is
        // 22 wide against the cell's 18 and starts 2 further left, which centres it: cell 1 spans
        // 21 to 39, its label 19 to 41.
        TextLabel& time = HudLayout::Shadowed(
            UiKit::Label(row, fmt::format("Time{}", i), "", 6.5f, UiKit::TextMain, TextAnchor::UpperCenter));
        UiKit::Place(time.Layout(), HudLayout::TL, 21.f * i - 2, 18, 22, 8);
        _cells[i] = cell;
        _icons[i] = icon;
        _tags[i] = tag;
        _times[i] = time;
    }
}

void BuffRow::SetBuffs(std::span<const Buff> buffs, std::span<const Blow> blows)
{
    if (!_row) {
        if (!_root)
            return;
        Build();
    }
    _endTimes.clear();
    size_t n = 0;
    for (const Buff& buff : buffs) {
        if (n >= Cells)
            break;
        // Cells are reused, so colour, sprite and tag are set every time: a cell that last held a
        // status effect must not keep its tint or tag under a skill icon.
        SpritePtr sprite = IconAtlas::ForSkill(buff.Info);
        if (ImageWidget* icon = _icons[n].Get()) {
            icon->SetColor(sprite ? Color::White : UiKit::Gold);
            icon->SetSprite(sprite);
        }
        if (TextLabel* tag = _tags[n].Get())
            tag->SetText(sprite ? "" : "BUFF");
        _endTimes.push_back(buff.EndTime);
        ++n;
    }
    for (const Blow& blow : blows) {
        if (n >= Cells)
            break;
        // Kind indexes BlowNames and BlowColors, so a value outside 1..8 is dropped here. It takes
        // neither a cell nor an end time, which keeps the two in step.
        if (blow.Kind <= 0 || blow.Kind >= std::ssize(BlowNames))
            continue;
        if (ImageWidget* icon = _icons[n].Get()) {
            icon->SetSprite(UiKit::Rounded(3));
            icon->SetColor(BlowColors[blow.Kind]);
        }
        if (TextLabel* tag = _tags[n].Get())
            tag->SetText(std::string(BlowNames[blow.Kind]));
        _endTimes.push_back(blow.EndTime);
        ++n;
    }
    for (size_t i = 0; i < Cells; ++i) {
        if (RectTransform* cell = _cells[i].Get())
            cell->Object().SetActive(i < n);
        if (TextLabel* time = _times[i].Get())
            time->Object().SetActive(i < n);
    }
    _row->Object().SetActive(n > 0);
    // Clearing the deadline makes the tick below write the new times at once instead of waiting
    // out the current period.
    _nextRefresh = 0;
    TickBuffTimes();
}

void BuffRow::TickBuffTimes()
{
    const float now = Time::Game();
    if (!_row || now < _nextRefresh)
        return;
    _nextRefresh = now + RefreshPeriod;
    for (size_t i = 0; i < Cells && i < _endTimes.size(); ++i) {
        TextLabel* label = _times[i].Get();
        if (!label)
            continue;
        const float end = _endTimes[i];
        // Both units round up: 61 seconds left reads 2m, 60 reads 1m and 59.2 reads 60s. A time
        // that has run out stays at 0s until the next SetBuffs, since the tick removes no cell.
        const float remaining = end - now;
        if (end >= Lasting)
            label->SetText("");
        else if (remaining >= 60)
            label->SetText(fmt::format("{}m", CeilToInt<int64_t>(remaining / 60)));
        else
            label->SetText(fmt::format("{}s", std::max<int64_t>(0, CeilToInt<int64_t>(remaining))));
    }
}

void BuffRow::SetBuffsVisible(bool visible)
{
    if (RectTransform* row = _row.Get())
        row->Object().SetActive(visible);
}

} // namespace qel
