/*
 * Draws three tabs of the game menu: the ranking boards, the records with the codex, and the boss
 * maps. A presenter hands each screen a whole model through Present, which stores it and refreshes
 * the menu if that tab is showing; Build then makes the widgets from the stored model alone. Taps
 * go two ways: a choice the screen keeps itself (board, record kind) changes a member and shows
 * the tab again, while anything the session must do leaves through a signal. Build runs again for
 * every change, so whatever must outlast a redraw lives in a member and not in a widget.
 */
#include "screens/menu/WorldScreens.h"

#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/MenuParts.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

// Anchor for the placed widgets here: x grows to the right and y downwards from the parent's top
// left corner.
constexpr Vec2 TL{0, 1};
const Color ChipText = UiKit::Hex("C9C0AE");
// Marks a registered codex item, both as the outline of its box and as the colour of its caption.
const Color Done = UiKit::Hex("5CCB6E");

/// A chip as the three screens draw them: tan when chosen.
RectTransform& Chip(RectTransform& parent, std::string name, std::string text, bool chosen, float size, float x,
                    float y, float w, float h, std::function<void()> onTap)
{
    RectTransform& chip = UiKit::Panel(parent, std::move(name), 4, chosen ? UiKit::TanFill : UiKit::ChipFill,
                                       chosen ? UiKit::TanLine : UiKit::GoldLineFaint);
    UiKit::Place(chip, TL, x, y, w, h);
    UiKit::Fill(
        UiKit::Label(chip, "T", std::move(text), size, chosen ? UiKit::TextMain : ChipText, TextAnchor::MiddleCenter)
            .Layout());
    // The chosen chip stays clickable too, so a handler must cope with being run for the choice
    // that is already active.
    UiKit::Clickable(chip, std::move(onTap));
    return chip;
}

// Stands in for a list that has nothing to show; the callers return right after it.
void Note(RectTransform& content, std::string name, std::string text, float x, float y)
{
    UiKit::Place(UiKit::Label(content, std::move(name), std::move(text), 10, UiKit::TextDim).Layout(), TL, x, y, 400,
                 20);
}

} // namespace

// ---- Rankings

void RankingsScreen::Present(RankingsMenuModel model)
{
    // Stored even while the menu is closed or on another tab, because the next Build reads it from
    // here.
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Rankings)
        _menu.Refresh();
}

void RankingsScreen::Build(RectTransform& content)
{
    // The boards are tested here as well because the clamp below needs at least one: with none its
    // upper bound would be -1, below its lower bound.
    if (!_model.Live || _model.Boards.empty()) {
        MenuParts::BuildEmpty(content, "Rankings", "Server rankings show here once you're in the world.");
        return;
    }
    // The chosen index outlives the model it was picked from. If board 11 was chosen and the new
    // model has 8 boards, it becomes 7 instead of reading past the end.
    _rankBoard = std::clamp(_rankBoard, 0, static_cast<int>(_model.Boards.size()) - 1);
    for (int j = 0; j < static_cast<int>(_model.Boards.size()); ++j) {
        // Six chips to a row: board 7 gets row 1, column 1, so x 108 and y 34. Two rows end at y
        // 56, just above the headings at 62; a third row would run into them.
        const int row = j / 6, column = j % 6;
        Chip(content, fmt::format("Board{}", j), _model.Boards[static_cast<size_t>(j)].Name, j == _rankBoard, 8.5f,
             16 + 92.f * static_cast<float>(column), 8 + 26.f * static_cast<float>(row), 86, 22, [this, j] {
                 _rankBoard = j;
                 _menu.Show(GameMenu::Tab::Rankings);
             });
    }
    // A non-empty Wait is the caption to show while the server's delay lasts. The button then has
    // no handler, so RefreshTapped cannot be raised from it until a model with an empty Wait
    // arrives.
    if (!_model.Wait.empty())
        MenuParts::ActionButton(content, "Refresh", _model.Wait, 664, 8, 100, 48, false, {});
    else
        MenuParts::ActionButton(content, "Refresh", "Refresh", 664, 8, 100, 48, true, [this] {
            // The signal goes first, so that a model presented in answer to it at once is already
            // stored when the tab is shown again.
            RefreshTapped();
            _menu.Show(GameMenu::Tab::Rankings);
        });

    // Left edges shared by the headings and the cells, indexed by column number: a board may have
    // at most six columns, and a new one needs an entry here.
    constexpr float Columns[] = {20, 56, 250, 380, 460, 540};
    const RankingsMenuModel::Board& board = _model.Boards[static_cast<size_t>(_rankBoard)];
    for (size_t i = 0; i < board.Heads.size(); ++i)
        UiKit::Place(UiKit::Label(content, fmt::format("H{}", i), board.Heads[i], 8.5f, UiKit::TextDim,
                                  TextAnchor::MiddleLeft, true)
                         .Layout(),
                     TL, Columns[i], 62, 200, 16);

    // Rows without a value means the board has not been answered yet, while an empty list below
    // means an answer with nobody in it. The headings are already drawn in both cases.
    if (!board.Rows) {
        Note(content, "Wait", "Loading...", 20, 90);
        return;
    }
    if (board.Rows->empty()) {
        Note(content, "None", "No one is ranked here yet.", 20, 90);
        return;
    }
    for (size_t r = 0; r < board.Rows->size(); ++r) {
        const RankingsMenuModel::Cells& cells = (*board.Rows)[r];
        // The tenth row starts at 82 + 23 * 9 = 289 and ends at 309.
        const float y = 82 + 23.f * static_cast<float>(r);
        // The first three rows are gold and the first two columns bold. Column 1 is narrower so
        // that it ends at 246, before column 2 starts at 250.
        for (size_t c = 0; c < cells.size(); ++c)
            UiKit::Place(UiKit::Label(content, fmt::format("R{}C{}", r, c), cells[c], 9,
                                      r < 3 ? UiKit::Gold : UiKit::TextMain, TextAnchor::MiddleLeft, c <= 1)
                             .Layout(),
                         TL, Columns[c], y, c == 1 ? 190 : 200, 20);
    }
}

// ---- Records

void RecordsScreen::Present(RecordsMenuModel model)
{
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Records)
        _menu.Refresh();
}

void RecordsScreen::Build(RectTransform& content)
{
    if (!_model.Live) {
        MenuParts::BuildEmpty(content, "Records", "Your student record and codex show here once you're in the world.");
        return;
    }
    constexpr std::array<std::string_view, 2> Kinds = {"Student Record", "Codex"};
    // k 1 is the codex, so comparing (k == 1) with the flag marks exactly one of the two chips as
    // chosen.
    for (int k = 0; k < 2; ++k)
        Chip(content, fmt::format("Kind{}", k), std::string(Kinds[static_cast<size_t>(k)]), (k == 1) == _recordsCodex,
             9, 16 + 128.f * k, 8, 120, 24, [this, k] {
                 _recordsCodex = k == 1;
                 // Both the remembered offset and the menu's own scroll are reset, or the other
                 // list would open at the position reached in this one.
                 _scrollY = 0;
                 _menu.ResetVerticalScroll();
                 _menu.Show(GameMenu::Tab::Records);
             });
    const bool codex = _recordsCodex;
    const RecordsMenuModel::List& shown = codex ? _model.Codex : _model.Activity;
    UiKit::Place(UiKit::Label(content, "Count", shown.Count, 9, UiKit::TextDim, TextAnchor::MiddleRight).Layout(), TL,
                 300, 8, 464, 24);
    if (shown.Rows.empty()) {
        Note(content, "None", "Nothing here yet.", 20, 50);
        return;
    }
    RectTransform* list = nullptr;
    RectTransform& view = UiKit::MakeScroll(content, 16, 40, 750, 270, &list);
    float y = 0;
    for (const RecordsMenuModel::Row& entry : shown.Rows) {
        // Copied for the handlers below, which run long after this loop and must not refer to an
        // entry of a model that Present may have replaced.
        const uint32_t id = entry.Id;
        // An unfinished codex entry is 30 taller to hold its item boxes, which span y 38 to 68.
        // The panel is 4 shorter than the step, which leaves the gap between rows; an unfinished
        // entry followed by a finished one gives a list 74 + 44 = 118 high.
        const float m = codex && !entry.Done ? 74 : 44;
        RectTransform& row = UiKit::Panel(*list, fmt::format("R{}", id), 4, UiKit::SlotFill,
                                          entry.Done ? UiKit::GoldLineFaint : UiKit::GoldLine);
        UiKit::Place(row, TL, 0, y, 736, m - 4);
        y += m;
        UiKit::Place(UiKit::Label(row, "T", entry.Title, 10, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(),
                     TL, 10, 3, 500, 18);
        UiKit::Place(UiKit::Label(row, "D", entry.Description, 8, UiKit::TextDim).Layout(), TL, 10, 21, 520, 14);
        if (!entry.Progress.empty())
            UiKit::Place(UiKit::Label(row, "P", entry.Progress, 9, UiKit::Gold, TextAnchor::MiddleRight).Layout(), TL,
                         540, 3, 90, 18);
        if (!entry.Points.empty())
            UiKit::Place(UiKit::Label(row, "RP", entry.Points, 8, UiKit::TextDim, TextAnchor::MiddleRight).Layout(), TL,
                         540, 21, 90, 14);
        // Without a value the record has no title to wear and gets no button. With one, the tap
        // asks for the opposite of the current state: a worn title sends false.
        if (entry.TitleWorn) {
            const bool worn = *entry.TitleWorn;
            MenuParts::ActionButton(row, "Badge", worn ? "Remove title" : "Wear title", 638, 8, 92, 24, true,
                                    [this, worn, id] { TitleTapped(id, !worn); });
        }
        for (const RecordsMenuModel::Need& need : entry.Needs) {
            // The box is placed and reported by the slot number in the model, not by its position
            // in the list. Slot 4 starts at x 594 and ends at 734, the last that fits the 736 wide
            // row.
            const int k = need.Slot;
            const bool registered = need.Registered;
            RectTransform& slot =
                UiKit::Panel(row, fmt::format("I{}", k), 4,
                             registered ? Color{0.12f, 0.22f, 0.12f, 0.9f} : Color{0.10f, 0.09f, 0.07f, 0.9f},
                             registered ? Done : UiKit::GoldLineFaint);
            UiKit::Place(slot, TL, 10 + 146.f * k, 38, 140, 30);
            UiKit::Place(UiKit::Label(slot, "N", need.Name, 7.5f, UiKit::TextMain).Layout(), TL, 6, 0, 128, 15);
            UiKit::Place(UiKit::Label(slot, "S", registered ? "registered" : "tap to register", 7,
                                      registered ? Done : UiKit::Gold)
                             .Layout(),
                         TL, 6, 14, 128, 14);
            // A registered item gets no handler, so it cannot be registered a second time from
            // here.
            if (!registered)
                UiKit::Clickable(slot, [this, id, k] { RegisterTapped(id, k); });
        }
    }
    // y is now the height of all rows. The list is made anew by each Build, so the offset is kept
    // in the member, which the callback updates, and handed back in the next time.
    _scrollY = MenuParts::KeepOffset(view, *list, y, _scrollY, [this](float at) { _scrollY = at; });
}

// ---- Bosses

void BossesScreen::Present(BossesMenuModel model)
{
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Bosses)
        _menu.Refresh();
}

void BossesScreen::Build(RectTransform& content)
{
    // Two separate empty states: not in the world yet, and in the world with game data that lists
    // no boss maps.
    if (!_model.Live) {
        MenuParts::BuildEmpty(content, "Bosses", "Boss timers show here once you're in the world.");
        return;
    }
    if (_model.Maps.empty()) {
        MenuParts::BuildEmpty(content, "Bosses", "No maps are set up for the boss viewer.");
        return;
    }
    UiKit::Place(
        UiKit::Label(content, "T", "Boss maps", 11, UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif()).Layout(),
        TL, 20, 8, 200, 20);
    for (size_t j = 0; j < _model.Maps.size(); ++j) {
        const BossesMenuModel::Map& map = _model.Maps[j];
        // Unlike the other two screens, this one does not remember the choice: which chip is tan
        // comes from the model, so it changes only when the presenter hands over a new one.
        Chip(content, fmt::format("Map{}", j), map.Name, map.Chosen, 9, 20, 34 + 30.f * static_cast<float>(j), 200, 26,
             [this, id = map.Id] {
                 MapTapped(id);
                 _menu.Show(GameMenu::Tab::Bosses);
             });
    }
    UiKit::Place(UiKit::Image(content, "Mid", nullptr, UiKit::GoldLineFaint).Layout(), TL, 240, 8, 1, 300);
    // Tells "no map chosen" from "chosen, but no bosses in the model"; the second shares one text
    // with loading, since the model given here does not separate them.
    if (!_model.Picked) {
        Note(content, "Pick", "Pick a map to see its bosses.", 260, 34);
        return;
    }
    if (_model.Bosses.empty()) {
        Note(content, "Wait", "Loading... (no bosses listed yet)", 260, 34);
        return;
    }
    for (size_t i = 0; i < _model.Bosses.size(); ++i) {
        const BossesMenuModel::Boss& boss = _model.Bosses[i];
        RectTransform& row = UiKit::Panel(content, fmt::format("B{}", i), 4, UiKit::SlotFill, UiKit::GoldLineFaint);
        // Boss rows step by 34 and are 30 high, starting level with the first map chip.
        UiKit::Place(row, TL, 260, 34 + 34.f * static_cast<float>(i), 500, 30);
        UiKit::Place(UiKit::Label(row, "N", boss.Name, 10, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(), TL,
                     10, 0, 280, 30);
        UiKit::Place(UiKit::Label(row, "S", boss.State, 9, UiKit::TextDim, TextAnchor::MiddleRight).Layout(), TL, 290,
                     0, 200, 30);
    }
}

} // namespace qel
