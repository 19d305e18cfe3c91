/*
 * Shows a small score board on the HUD and builds a larger score table over a given parent.
 * SetWarBoard is the board's single entry: it creates the widgets when needed, then rewrites the
 * fixed set of row labels on every call, so old rows leave no trace. Taps on the board and its tab
 * go to whichever callbacks the latest shown update stored. BuildWarTable is separate: it makes a
 * new table on each call, keeps no reference to it in the board, and the table destroys itself
 * when closed.
 */
#include "view/hud/WarBoard.h"

#include "base/RichText.h"
#include "base/Text.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/HudLayout.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

namespace qel {
namespace {

constexpr float TableRowH = 17, TableListH = 218, TableW = 528;

// Escapes rich text markup, so that names and scores from outside are shown as written and cannot
// restyle a label.
std::string Plain(std::string_view text)
{
    return RichText::Escape(text);
}

} // namespace

bool WarBoard::Shown() const
{
    return _board && _board->Object().IsActiveSelf();
}

// Needs _safeRoot, which SetWarBoard checks before calling. It creates all row labels up front and
// empty, so later updates only change text and colour.
void WarBoard::Build()
{
    RectTransform& board =
        UiKit::Panel(*_safeRoot, "WarBoard", 6, Color{0.05f, 0.045f, 0.03f, 0.62f}, UiKit::GoldLineFaint);
    UiKit::Place(board, HudLayout::TL, 8, 114, WarBoardW, 110);
    // The handler looks up the member at the time of the tap, so each update can replace the
    // callback without rebuilding the board.
    UiKit::Clickable(board, [this] {
        if (_warOpen)
            _warOpen();
    }).SetTargetGraphic(nullptr);
    _board = board;

    _title = HudLayout::Shadowed(UiKit::Label(board, "Title", "", 8.5f, UiKit::Gold, TextAnchor::MiddleLeft, true));
    UiKit::Place(_title->Layout(), HudLayout::TL, 7, 3, 112, 13);

    RectTransform& tab = UiKit::Panel(board, "Tab", 4, UiKit::SlotFill, UiKit::GoldLine);
    UiKit::Place(tab, HudLayout::TL, 120, 3, 50, 14);
    // The tab has a click area of its own on top of the board's, with its own callback.
    UiKit::Clickable(tab, [this] {
        if (_warTabTap)
            _warTabTap();
    });
    _tab = tab;
    _tabLabel = UiKit::Label(tab, "T", "", 7, UiKit::TextMain, TextAnchor::MiddleCenter, true);
    UiKit::Fill(_tabLabel->Layout());

    UiKit::Place(UiKit::Image(board, "Rule", nullptr, UiKit::GoldLineFaint).Layout(), HudLayout::TL, 6, 19, 164, 1);
    for (int i = 0; i < WarBoardRows; ++i) {
        const float y = 22 + WarRowH * static_cast<float>(i);
        // Left and right labels of a row share their height and baseline; the columns overlap
        // slightly, from 118 to 123, so a long left text can run close to the score.
        TextLabel& left = HudLayout::Shadowed(
            UiKit::Label(board, fmt::format("L{}", i), "", 7.5f, UiKit::TextMain, TextAnchor::MiddleLeft));
        UiKit::Place(left.Layout(), HudLayout::TL, 7, y, 116, WarRowH);
        TextLabel& right = HudLayout::Shadowed(
            UiKit::Label(board, fmt::format("R{}", i), "", 7.5f, UiKit::TextDim, TextAnchor::MiddleRight));
        UiKit::Place(right.Layout(), HudLayout::TL, 118, y, 51, WarRowH);
        _left[static_cast<size_t>(i)] = left;
        _right[static_cast<size_t>(i)] = right;
    }
    _mine = HudLayout::Shadowed(UiKit::Label(board, "Mine", "", 7.5f, UiKit::Green, TextAnchor::MiddleLeft, true));
    UiKit::Place(_mine->Layout(), HudLayout::TL, 7, 90, 162, 12);
}

void WarBoard::SetWarBoard(std::string_view title, std::string_view tab, const std::optional<std::vector<Row>>& rows,
                           std::string_view mine, std::function<void()> onTab, std::function<void()> onOpen)
{
    // No list at all hides the board, while an empty list shows it with a waiting text. Hiding
    // leaves the texts and callbacks as they were, and does not build a board that was never
    // shown.
    if (!rows) {
        if (RectTransform* board = _board.Get())
            board->Object().SetActive(false);
        return;
    }
    if (!_safeRoot)
        return;
    if (!_board)
        Build();
    if (TextLabel* label = _title.Get())
        label->SetText(Plain(title));
    if (TextLabel* label = _tabLabel.Get())
        label->SetText(Plain(tab));
    // An empty tab name removes the chip, so its callback cannot be tapped.
    if (RectTransform* chip = _tab.Get())
        chip->Object().SetActive(!tab.empty());
    // Runs over the labels rather than the rows: rows beyond the last label are dropped, and
    // labels without a row are cleared.
    for (size_t i = 0; i < _left.size(); ++i) {
        TextLabel* left = _left[i].Get();
        TextLabel* right = _right[i].Get();
        if (!left || !right)
            continue;
        if (i < rows->size()) {
            const Row& row = (*rows)[i];
            left->SetText(Plain(row.Left));
            // Set in both cases because labels are reused; a row highlighted in the last update
            // would otherwise stay green.
            left->SetColor(row.Highlight ? UiKit::Green : UiKit::TextMain);
            right->SetText(Plain(row.Right));
        } else {
            left->SetText("");
            left->SetColor(UiKit::TextMain);
            right->SetText("");
        }
    }
    // Comes after the loop, which has just cleared the first label.
    if (rows->empty())
        if (TextLabel* first = _left[0].Get())
            first->SetText("Waiting for scores…");
    if (TextLabel* label = _mine.Get())
        label->SetText(Plain(mine));
    _warTabTap = std::move(onTab);
    _warOpen = std::move(onOpen);
    _board->Object().SetActive(true);
}

// Draws the table once from the given spans and does not keep them, so new scores need a new
// table. The returned reference is valid only until the table is closed; a caller that keeps it
// longer needs a handle.
RectTransform& WarBoard::BuildWarTable(RectTransform& parent, std::string_view title, std::string_view subtitle,
                                       std::span<const std::string> headers, std::span<const float> widths,
                                       std::span<const std::vector<std::string>> rows, int highlight)
{
    RectTransform& root = UiKit::Fill(UiKit::Rect("WarTable", parent));
    // The closing action holds a handle instead of a reference, so a second press after the table
    // is gone does nothing.
    Handle<RectTransform> self = root;
    const auto close = [self] {
        if (RectTransform* table = self.Get())
            table->Object().Destroy();
    };
    ImageWidget& shade = UiKit::Image(root, "Shade", nullptr, Color::Black.WithAlpha(0.5f), true);
    UiKit::Fill(shade.Layout());
    UiKit::Clickable(shade.Layout(), close);

    RectTransform& box = UiKit::Panel(root, "Box", 10, Color{0.06f, 0.05f, 0.04f, 0.97f}, UiKit::GoldLine);
    UiKit::PlaceCenter(box, {0.5f, 0.5f}, UiKit::Reference.x / 2, UiKit::Reference.y / 2, 560, 330);
    // Takes taps inside the box, which would otherwise reach the shade and close the table.
    UiKit::Clickable(box).SetTargetGraphic(nullptr);

    // Escaping comes last, so that upper-casing and spacing work on the plain title and not on
    // escape sequences.
    TextLabel& head = UiKit::Label(box, "Title", Plain(UiKit::Spaced(ToUpper(title))), 13, UiKit::Gold,
                                   TextAnchor::MiddleCenter, true, UiKit::Serif());
    UiKit::Place(head.Layout(), HudLayout::TL, 16, 8, TableW, 22);
    TextLabel& sub = UiKit::Label(box, "Sub", Plain(subtitle), 9, UiKit::TextDim, TextAnchor::MiddleCenter);
    UiKit::Place(sub.Layout(), HudLayout::TL, 16, 30, TableW, 14);

    // A column needs a width; headers beyond the widths are not drawn.
    const size_t columns = std::min(headers.size(), widths.size());
    // The second column is left-aligned and the others are centred, for headers and cells alike.
    const auto align = [](size_t c) { return c == 1 ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter; };
    // Headers start at 18 and cells at 2 inside a list that itself starts at 16, so both use the
    // same column edges. The widths are taken as given and are not fitted to the table.
    float x = 18;
    for (size_t i = 0; i < columns; ++i) {
        TextLabel& label =
            UiKit::Label(box, fmt::format("H{}", i), Plain(headers[i]), 8.5f, UiKit::GoldDim, align(i), true);
        UiKit::Place(label.Layout(), HudLayout::TL, x, 48, widths[i], 14);
        x += widths[i];
    }
    UiKit::Place(UiKit::Image(box, "Rule", nullptr, UiKit::GoldLineFaint).Layout(), HudLayout::TL, 16, 63, TableW, 1);

    RectTransform* list = nullptr;
    UiKit::MakeScroll(box, 16, 66, TableW, TableListH, &list);
    for (size_t r = 0; r < rows.size(); ++r) {
        // Compared as signed 64-bit values, so a highlight of -1 matches no row.
        const bool mine = static_cast<int64_t>(r) == highlight;
        const float y = TableRowH * static_cast<float>(r);
        // The tint is created before the row's cells so that it lies behind their text.
        if (mine)
            UiKit::Place(UiKit::Image(*list, "Mine", nullptr, {0.36f, 0.8f, 0.43f, 0.16f}).Layout(), HudLayout::TL, 0,
                         y, TableW, TableRowH);
        float cx = 2;
        // A short row leaves its last columns blank, and cells beyond the drawn columns are
        // skipped.
        for (size_t c = 0; c < rows[r].size() && c < columns; ++c) {
            TextLabel& cell = UiKit::Label(*list, fmt::format("C{}_{}", r, c), Plain(rows[r][c]), 8.5f,
                                           mine ? UiKit::Green : UiKit::TextMain, align(c));
            UiKit::Place(cell.Layout(), HudLayout::TL, cx, y, widths[c], TableRowH);
            cx += widths[c];
        }
    }
    if (rows.empty()) {
        TextLabel& empty = UiKit::Label(*list, "Empty", "No scores yet.", 9, UiKit::TextDim, TextAnchor::MiddleCenter);
        UiKit::Place(empty.Layout(), HudLayout::TL, 0, 10, TableW, 16);
    }
    // The content is never shorter than the view. Twelve rows need 204 and keep the 218 of the
    // view; thirteen need 221 and begin to scroll.
    list->SetSizeDelta({list->SizeDelta().x, std::max(TableListH, TableRowH * static_cast<float>(rows.size()))});

    Button& button = UiKit::GoldButton(box, "Close", "CLOSE", 11);
    UiKit::Place(*button.Object().Get<RectTransform>(), HudLayout::TL, 232, 290, 96, 28);
    button.Clicked.Connect(close);
    // Puts the table above whatever the parent already holds.
    root.Object().SetAsLastSibling();
    return root;
}

} // namespace qel
