/*
 * Draws the PvP event rows and the daily and battle pass rewards from models handed in through
 * Present. Present stores the model and, if its tab is showing, asks the menu for a rebuild; Build
 * then lays out the stored model, or a placeholder while it is not live. Button taps go out as
 * signals, and the new state comes back as another model. The battle pass list builds just the
 * rows around the visible part and adjusts them as it scrolls.
 */
#include "screens/menu/EventScreens.h"

#include "base/Math.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TextLabel.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/MenuParts.h"
#include "view/hud/WarBoard.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
using Action = EventsMenuModel::Action;

TextLabel& Title(RectTransform& parent, std::string name, std::string text, float x)
{
    TextLabel& label = UiKit::Label(parent, std::move(name), std::move(text), 12, UiKit::Gold, TextAnchor::MiddleLeft,
                                    true, UiKit::Serif());
    UiKit::Place(label.Layout(), TL, x, 10, 300, 20);
    return label;
}

} // namespace

// ---- Events

void EventsScreen::Present(EventsMenuModel model)
{
    // Stored even when another tab is showing, because opening this tab later builds from it.
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Events)
        _menu.Refresh();
}

void EventsScreen::Build(RectTransform& content)
{
    if (!_model.Live) {
        MenuParts::BuildEmpty(content, "Events", "Events show here once you're in the world.");
        return;
    }
    Title(content, "Title", "PvP Events", 20);
    for (size_t i = 0; i < _model.Rows.size(); ++i) {
        const EventsMenuModel::Row& e = _model.Rows[i];
        RectTransform& row = UiKit::Panel(content, fmt::format("E{}", i), 4, UiKit::SlotFill,
                                          e.On ? UiKit::GoldLine : UiKit::GoldLineFaint);
        // Six rows of 42 at a pitch of 46 end at 312, inside the 318 of the content area; there is no list to scroll.
        UiKit::Place(row, TL, 16, 40 + 46.f * static_cast<float>(i), 750, 42);
        UiKit::Place(UiKit::Label(row, "N", e.Name, 11, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(), TL, 14,
                     4, 300, 20);
        UiKit::Place(UiKit::Label(row, "S", e.Status, 8.5f, e.On ? UiKit::Gold : UiKit::TextDim).Layout(), TL, 14, 23,
                     450, 16);

        // The callbacks hold their own copy of the name: Present may replace _model while the old
        // buttons are still on screen waiting for the rebuild.
        const std::string name = e.Name;
        // Makes the callback for a team number. Register and Cancel both send team 0 through the
        // same signal and differ here just in their caption.
        const auto toggle = [this, name](int team) { return [this, name, team] { RegisterTapped(name, team); }; };
        switch (e.Act) {
        case Action::Leave:
            MenuParts::ActionButton(row, "L", "Leave map", 650, 8, 84, 28, e.Enabled, [this] { LeaveTapped(); });
            break;
        case Action::Join:
            MenuParts::ActionButton(row, "J", "Join battle", 650, 8, 84, 28, e.Enabled,
                                    [this, name] { JoinTapped(name); });
            break;
        case Action::Cancel:
            MenuParts::ActionButton(row, "R", "Cancel", 650, 8, 84, 28, e.Enabled, toggle(0));
            break;
        case Action::Register:
            MenuParts::ActionButton(row, "R", "Register", 650, 8, 84, 28, e.Enabled, toggle(0));
            break;
        case Action::Teams:
            MenuParts::ActionButton(row, "A", "Join A", 560, 8, 84, 28, e.Enabled, toggle(0));
            MenuParts::ActionButton(row, "B", "Join B", 650, 8, 84, 28, e.Enabled, toggle(1));
            break;
        }
        // The table is copied into the callback for the same reason as the name above.
        if (e.Last)
            MenuParts::ActionButton(row, "T", "Last results", 560, 8, 84, 28, true,
                                    [this, table = *e.Last] { ShowLastTop(_menu, table); });
    }
}

// Hangs the table on the menu's own rectangle rather than on the tab's content. The six widths add
// up to 520.
void EventsScreen::ShowLastTop(GameMenu& menu, const EventsMenuModel::Table& table)
{
    static constexpr float Widths[] = {40, 180, 90, 70, 70, 70};
    WarBoard::BuildWarTable(*menu.Object().Get<RectTransform>(), table.Title, "", table.Heads, Widths, table.Cells, -1);
}

// ---- Rewards

void RewardsScreen::Present(RewardsMenuModel model)
{
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Rewards)
        _menu.Refresh();
}

void RewardsScreen::Build(RectTransform& content)
{
    if (!_model.Live) {
        MenuParts::BuildEmpty(content, "Rewards",
                              "Daily login and battle pass rewards show here once you're in the world.");
        return;
    }
    Title(content, "DT", "Daily Login", 20);
    UiKit::Place(UiKit::Label(content, "DS", _model.Daily, 9, UiKit::TextDim).Layout(), TL, 20, 32, 360, 14);
    for (size_t i = 0; i < _model.Days.size(); ++i) {
        // A week a row.
        const auto d = static_cast<int32_t>(i + 1);
        // Day 10 gives row 1, column 2, so its button sits at x 124, y 82. The seventh column ends
        // at 380, left of the divider at 390.
        const int32_t row = (d - 1) / 7, column = (d - 1) % 7;
        MenuParts::ActionButton(content, fmt::format("Day{}", d), _model.Days[i],
                                20 + 52.f * static_cast<float>(column), 52 + 30.f * static_cast<float>(row), 48, 26,
                                _model.Streak >= d, [this, d] { DayTapped(d); });
    }

    UiKit::Place(UiKit::Image(content, "Mid", nullptr, UiKit::GoldLineFaint).Layout(), TL, 390, 10, 1, 290);

    Title(content, "BT", "Battle Pass", 410);
    UiKit::Place(UiKit::Label(content, "BS", _model.Pass, 9, UiKit::TextDim).Layout(), TL, 410, 32, 360, 14);

    RectTransform* list = nullptr;
    RectTransform& view = UiKit::MakeScroll(content, 410, 52, 360, 250, &list);
    const double levels = _model.Levels;
    // _scrollY outlives the widgets, so a rebuild after a claim comes back to the same place in
    // the list; the callback keeps it up to date.
    _scrollY = MenuParts::KeepOffset(view, *list, static_cast<float>(LevelPitch * levels), _scrollY,
                                     [this](float at) { _scrollY = at; });
    // The list is new and empty, so the old range no longer describes any rows. Without the reset,
    // ShowLevels could find the range unchanged and return with nothing built.
    _first = _end = 0;
    ShowLevels(*list, _scrollY, 250);
    // The 250 here and in the call above must match the height given to MakeScroll, or rows would
    // be missing at the bottom or built for nothing.
    if (auto* scroll = view.Object().Get<ScrollView>())
        scroll->Changed.Connect([this, list](Vec2) { ShowLevels(*list, list->AnchoredPosition().y, 250); });
}

// Turns a scroll offset into a half-open range of levels, drops the rows outside it and adds the
// missing ones. With 100 levels, a view of 250 and an offset of 0 it builds levels 1 to 10; at an
// offset of 95 the range is 3 to 13, so 1 and 2 go, 3 to 10 stay and 11 to 13 are added.
void RewardsScreen::ShowLevels(RectTransform& list, float offset, float viewHeight)
{
    const int64_t levels = _model.Levels;
    // Levels L sit at 30 (L - 1); one spare row either side keeps a fling from showing a gap.
    const int64_t first = std::clamp<int64_t>(FloorToInt<int64_t>(offset / LevelPitch), 0, levels) + 1;
    const int64_t first1 = std::max<int64_t>(1, first - 1);
    const int64_t end = std::min<int64_t>(levels, CeilToInt<int64_t>((offset + viewHeight) / LevelPitch) + 1) + 1;
    // Pulled far past the top, the end can fall below the start; this makes the range empty
    // instead of reversed. No levels at all also gives an empty range.
    const int64_t last = std::max(first1, end);
    // Most small scroll steps end here, as the range changes just when a row boundary is crossed.
    if (first1 == _first && last == _end)
        return;
    // Rows that stay in the window are kept, so that the one under a dragging finger lives on.
    std::vector<SceneObject*> gone;
    // The level is read back from the row's name, "L12" giving 12, so the format used below must
    // stay in step. A name that does not parse gives 0, which is below the range and is removed.
    // Rows are gathered first and destroyed afterwards, so the child list is not changed while it
    // is walked.
    for (SceneObject* child : list.Object().Children()) {
        const std::string_view name = child->Name();
        int64_t level = 0;
        if (name.size() > 1)
            std::from_chars(name.data() + 1, name.data() + name.size(), level);
        if (level < first1 || level >= last)
            gone.push_back(child);
    }
    for (SceneObject* child : gone)
        child->Destroy();
    // The old range tells which rows survived the removal, so it is saved before being
    // overwritten.
    const int64_t keptFirst = _first, keptEnd = _end;
    _first = first1;
    _end = last;
    for (int64_t level = _first; level < _end; ++level) {
        if (level >= keptFirst && level < keptEnd)
            continue;
        // A level missing from Claimed counts as having neither reward claimed.
        const auto found = _model.Claimed.find(static_cast<uint32_t>(level));
        const RewardsMenuModel::Claims claims =
            found != _model.Claimed.end() ? found->second : RewardsMenuModel::Claims{};
        RectTransform& row = UiKit::Panel(list, fmt::format("L{}", level), 4, UiKit::SlotFill, UiKit::GoldLineFaint);
        // Placed by level and not by order of creation, so rows added above kept ones land
        // correctly.
        UiKit::Place(row, TL, 0, LevelPitch * static_cast<float>(level - 1), 350, 26);
        UiKit::Place(
            UiKit::Label(row, "N", fmt::format("Level {}", level), 9.5f, UiKit::TextMain, TextAnchor::MiddleLeft, true)
                .Layout(),
            TL, 10, 0, 100, 26);
        const auto claim = [this, l = static_cast<int32_t>(level)](bool premium) {
            return [this, l, premium] { ClaimTapped(l, premium); };
        };
        MenuParts::ActionButton(row, "Nm", claims.Free ? "Claimed" : "Claim", 150, 2, 90, 22, !claims.Free,
                                claim(false));
        // Needs both an unclaimed reward and the premium pass. Kept rows are not redrawn on
        // scrolling; a changed claim shows through the rebuild that Present asks for.
        MenuParts::ActionButton(row, "Pr", claims.Premium ? "Claimed" : "Premium", 250, 2, 90, 22,
                                !claims.Premium && _model.Premium, claim(true));
    }
}

} // namespace qel
