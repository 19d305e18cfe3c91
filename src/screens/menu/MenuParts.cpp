/*
 * Builds the shared pieces of the menu's pages out of UiKit widgets and places them from the
 * parent's top-left corner. It keeps no state between calls, so what must survive a rebuild, such
 * as a scroll offset or a selection, is the caller's to hold. A grid goes through ItemGrid, which
 * makes the scroll view, fills its list inside BuildCells and then sizes the list to its rows.
 * KeepOffset can put a rebuilt list back to where the player had scrolled it.
 */
#include "screens/menu/MenuParts.h"

#include "base/NumberFormat.h"
#include "combat/Progression.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TextLabel.h"
#include "model/ClassNames.h"
#include "model/PlayerState.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
const Color LabelText = UiKit::Hex("C9C0AE");

} // namespace

// Either way the caller gets the placed rectangle, under the same name. When disabled, `onClick`
// is dropped unconnected, so enabling the button takes a rebuild.
RectTransform& MenuParts::ActionButton(RectTransform& parent, std::string name, std::string text, float x, float y,
                                       float w, float h, bool enabled, std::function<void()> onClick)
{
    if (enabled) {
        Button& button = UiKit::GoldButton(parent, std::move(name), std::move(text), 10);
        // An empty function is not connected, as calling it on a tap would throw.
        if (onClick)
            button.Clicked.Connect(std::move(onClick));
        return UiKit::Place(*button.Object().Get<RectTransform>(), TL, x, y, w, h);
    }
    RectTransform& panel =
        UiKit::Panel(parent, std::move(name), 4, Color{0.13f, 0.13f, 0.14f, 0.85f}, Color{0.35f, 0.35f, 0.37f, 0.6f});
    UiKit::Place(panel, TL, x, y, w, h);
    UiKit::Fill(
        UiKit::Label(panel, "Label", std::move(text), 9.5f, {0.5f, 0.5f, 0.52f, 1}, TextAnchor::MiddleCenter, true)
            .Layout());
    return panel;
}

void MenuParts::StatColumn(RectTransform& parent, std::string_view id, float x, float y, float w, float rowH,
                           std::span<const StatRow> rows)
{
    // Two units stay free for the underline, but the text never gets less than 14: a pitch of 20
    // gives 18, one of 12 gives 14 and reaches into the next row.
    const float h = std::max(14.f, rowH - 2);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& [label, value] = rows[i];
        const float top = y + static_cast<float>(i) * rowH;
        UiKit::Place(
            UiKit::Label(parent, fmt::format("SK{}{}", id, i), label, 8.5f, LabelText, TextAnchor::MiddleLeft, true)
                .Layout(),
            TL, x, top, 78, h);
        // The value starts where the label's 78 units end and stops 2 short of the column's edge:
        // with w = 200 it is 120 wide, so `w` has to be above 80.
        UiKit::Place(UiKit::Label(parent, fmt::format("SV{}{}", id, i), value, label == "Gold" ? 8.5f : 9.5f,
                                  UiKit::Gold, TextAnchor::MiddleRight, true)
                         .Layout(),
                     TL, x + 78, top, w - 80, h);
        UiKit::Place(UiKit::Image(parent, fmt::format("SL{}{}", id, i), nullptr, UiKit::GoldLineFaint).Layout(), TL, x,
                     top + rowH - 1, w, 1);
    }
}

std::string MenuParts::FormatRichGold(int64_t amount)
{
    return FormatLargeAmount(amount);
}

void MenuParts::BuildEmpty(RectTransform& content, std::string title, std::string message)
{
    UiKit::Place(
        UiKit::Label(content, "Title", std::move(title), 12, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(),
        TL, 20, 14, 400, 20);
    TextLabel& msg = UiKit::Label(content, "Msg", std::move(message), 10, UiKit::TextDim, TextAnchor::MiddleCenter);
    msg.SetWrap(true);
    UiKit::Place(msg.Layout(), TL, 60, 120, 660, 40);
}

float MenuParts::KeepOffset(RectTransform& view, RectTransform& list, float height, float offset,
                            std::function<void(float)> scrolled)
{
    list.SetSizeDelta({list.SizeDelta().x, height});
    // A list shorter than its view gets a room of 0, since std::clamp needs an upper bound that is
    // not below the lower one. With height 500 in a view of 300 the room is 200, and a kept offset
    // of 350 becomes 200.
    const float room = std::max(0.f, height - view.Size().y);
    offset = std::clamp(offset, 0.f, room);
    list.SetAnchoredPosition({list.AnchoredPosition().x, offset});
    // Connected after the position is set, so the placing above does not reach `scrolled`. The
    // handler reads the place from `list`, held by reference, so the list must live as long as the
    // connection.
    if (auto* scroll = view.Object().Get<ScrollView>(); scroll && scrolled)
        scroll->Changed.Connect([scrolled = std::move(scrolled), &list](Vec2) { scrolled(list.AnchoredPosition().y); });
    return offset;
}

std::string_view MenuParts::ClassName(const PlayerState& state)
{
    const auto& names = CharClassNames;
    const int32_t index = state.ClassIndex;
    return index >= 0 && index < static_cast<int32_t>(names.size()) ? names[static_cast<size_t>(index)]
                                                                    : std::string_view{};
}

std::string_view MenuParts::SchoolName(const PlayerState& state)
{
    return Progression::SchoolName(state.School);
}

// The public overload's Pick callbacks refer to the caller's items, so those must stay where they
// are until the cells are gone.
RectTransform& MenuParts::ItemGrid(RectTransform& content, size_t count, float y, float h,
                                   const std::function<Cell(size_t)>& cellOf)
{
    RectTransform* list = nullptr;
    RectTransform& view = UiKit::MakeScroll(content, 16, y, 480, h, &list);
    BuildCells(*list, [&] {
        for (size_t i = 0; i < count; ++i) {
            Cell cell = cellOf(i);
            RectTransform& panel =
                UiKit::Panel(*list, fmt::format("Item{}", i), 8, cell.Selected ? UiKit::TanFill : UiKit::SlotFill,
                             cell.Selected ? UiKit::TanLine : UiKit::GoldLineFaint);
            // Cells fill row by row: item 8 lands in row 1, column 2, at (156, 78). The pitch
            // leaves 8 units between cells, and six columns end at 460 of the view's 480.
            const size_t row = i / GridColumns, column = i % GridColumns;
            UiKit::Place(panel, TL, static_cast<float>(column) * GridPitch, static_cast<float>(row) * GridPitch,
                         GridCell, GridCell);
            if (SpritePtr icon = IconAtlas::ForItem(cell.Info)) {
                ImageWidget& image = UiKit::Image(panel, "Icon", std::move(icon), Color::White);
                image.SetPreserveAspect(true);
                // 35 is the middle of a 70-unit cell and has to follow GridCell.
                UiKit::PlaceCenter(image.Layout(), TL, 35, 35, 36, 36);
            } else {
                UiKit::Fill(UiKit::Label(panel, "Icon", "?", 14, UiKit::TextDim, TextAnchor::MiddleCenter).Layout());
            }
            if (cell.Count > 1)
                UiKit::Fill(UiKit::Label(panel, "Count", std::to_string(cell.Count), 8, UiKit::TextMain,
                                         TextAnchor::LowerRight, true)
                                .Layout(),
                            5);
            UiKit::Clickable(panel, std::move(cell.Pick));
        }
    });
    // Rounds up to whole rows: 7 items take 2 rows and 156 units, no items take 0.
    const size_t rows = (count + GridColumns - 1) / GridColumns;
    list->SetSizeDelta({list->SizeDelta().x, static_cast<float>(rows) * GridPitch});
    return view;
}

void MenuParts::BuildCells(RectTransform& list, const std::function<void()>& build)
{
    SceneObject* place = list.Object().Parent();
    Canvas* canvas = place ? place->GetInParents<Canvas>(Inactive::Include) : nullptr;
    // Without a canvas above there is no shorter path to use, so the cells are built where the
    // list hangs.
    if (!canvas) {
        build();
        return;
    }
    // The list is its place's last child (a scroll view holds only its list), so it goes back where it was.
    list.Object().SetParent(&canvas->Object());
    try {
        build();
    } catch (...) {
        // A build that throws must not leave the half-filled list under the canvas, outside its
        // page; the error still reaches the caller.
        list.Object().SetParent(place);
        throw;
    }
    list.Object().SetParent(place);
}

} // namespace qel
