/*
 * Keeps the last presented model and draws the stats tab from it: Present stores the model and
 * asks the menu for a rebuild if this tab is on show, Build lays out what is stored, and the
 * button hands the raise on through RaiseTapped.
 */
#include "screens/menu/StatsScreen.h"

#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/MenuParts.h"
#include "view/kit/UiKit.h"

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
constexpr float ColumnY = 26, ColumnW = 178, RowH = 17;

} // namespace

void StatsScreen::Present(StatsMenuModel model)
{
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Stats)
        _menu.Refresh();
}

void StatsScreen::Build(RectTransform& content)
{
    TextLabel& points =
        UiKit::Label(content, "StatPts", _model.Points, 11, UiKit::TextMain, TextAnchor::MiddleLeft, true);
    UiKit::Place(points.Layout(), TL, 16, 2, 200, 20);

    MenuParts::ActionButton(content, "StatUp", "Upgrade", 200, 1, 96, 22, _model.CanRaise, [this] { RaiseTapped(); });
    if (!_model.CanRaise)
        UiKit::Place(UiKit::Label(content, "StatHint", "No points to spend.", 8, UiKit::TextDim, TextAnchor::MiddleLeft)
                         .Layout(),
                     TL, 304, 4, 180, 16);
    // The columns start 194 apart and are 178 wide, which leaves gaps of 16; the last ends at
    // 673.5, level with the 566 wide lines below that start at 107.5.
    MenuParts::StatColumn(content, "A", 107.5f, ColumnY, ColumnW, RowH, _model.Powers);
    MenuParts::StatColumn(content, "B", 301.5f, ColumnY, ColumnW, RowH, _model.Gauges);
    MenuParts::StatColumn(content, "C", 495.5f, ColumnY, ColumnW, RowH, _model.Resists);

    // The note moves down by one 14 high line, from 168 to 182, when the optional grind line takes
    // its place.
    float noteY = 168;
    if (_model.Grind) {
        UiKit::Place(UiKit::Label(content, "Grind", *_model.Grind, 8, UiKit::Gold).Layout(), TL, 107.5f, 168, 566, 14);
        noteY = 182;
    }
    TextLabel& note = UiKit::Label(content, "Note", _model.Note, 8, UiKit::TextDim);
    UiKit::Place(note.Layout(), TL, 107.5f, noteY, 566, 14);
}

} // namespace qel
