/*
 * Draws one page of the bag as a grid of cells inside a side panel, with chips to change the page,
 * and connects taps and drags to the caller's callbacks. On request PagedBag also leaves a Drawn
 * snapshot that holds the labels it made. A later snapshot from Drawn::Of can then be passed to
 * UpdateTo, which rewrites just the numbers when the layout is the same and otherwise refuses, so
 * that the caller knows a redraw is needed.
 */
#include "screens/menu/BagPanel.h"

#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/MenuParts.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/ItemDragSource.h"
#include "view/kit/ItemDropZone.h"
#include "view/kit/UiKit.h"

#include <cmath>
#include <fmt/format.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
const Color Count = UiKit::Hex("F1C232");

std::string GradeText(int grade)
{
    return fmt::format("+{}", grade);
}

} // namespace

// Returns whether the cell can hold anything. A closed one gets a dot and no drop zone, so items
// can't be dropped on it as a cell.
bool BagPanel::MarkCell(RectTransform& cell, bool open, int column, int row)
{
    if (!open) {
        UiKit::Fill(UiKit::Label(cell, "L", "·", 10, UiKit::TextDim, TextAnchor::MiddleCenter).Layout());
        return false;
    }
    ItemDropZone::MarkDrop(cell, "bag_cell", CellKey(column, row));
    return true;
}

// Compares what decides which widgets a cell has, not the numbers in them. Going from +3 to +4
// keeps the layout; going from 0 to +1 doesn't, because the grade label doesn't exist yet.
bool BagPanel::DrawnCell::SameLayout(const DrawnCell& other) const
{
    return Item == other.Item && Info == other.Info && Queued == other.Queued && (Grade > 0) == (other.Grade > 0) &&
           (Count > 1) == (other.Count > 1);
}

BagPanel::Drawn BagPanel::Drawn::Of(const BagMenuModel& bag, int page)
{
    Drawn drawn{.Page = page, .UsableRows = bag.UsableRows};
    for (const auto& [key, cell] : bag.Cells) {
        // Keys hold the row times 100 plus the column, so 1203 is row 12, column 3. This only
        // works while columns stay below 100.
        const int row = key / 100;
        if (!cell.Item || row / PageRows != page || row >= bag.UsableRows)
            continue;
        drawn.Cells[key] = {.Item = cell.Item,
                            .Info = cell.Item->Info(),
                            .Queued = cell.Queued,
                            .Grade = cell.Item->Grade(),
                            .Count = cell.Item->Count};
    }
    return drawn;
}

// Works in two passes: the first only checks, the second writes. A false result therefore leaves
// the labels and the snapshot as they were.
bool BagPanel::Drawn::UpdateTo(const Drawn& next)
{
    if (next.Page != Page || next.UsableRows != UsableRows || next.Cells.size() != Cells.size())
        return false;
    // Equal sizes, tested above, together with finding each new key among the old ones prove that
    // both snapshots fill the same cells.
    for (const auto& [key, cell] : next.Cells) {
        const auto shown = Cells.find(key);
        if (shown == Cells.end() || !shown->second.SameLayout(cell))
            return false;
        // The second pass writes through these labels without testing them, so a number that needs
        // a label which isn't there has to be refused here.
        if ((cell.Grade > 0 && !shown->second.GradeLabel) || (cell.Count > 1 && !shown->second.CountLabel))
            return false;
    }
    for (const auto& [key, cell] : next.Cells) {
        DrawnCell& shown = Cells[key];
        if (shown.Grade != cell.Grade && cell.Grade > 0)
            shown.GradeLabel->SetText(GradeText(cell.Grade));
        if (shown.Count != cell.Count && cell.Count > 1)
            shown.CountLabel->SetText(std::to_string(cell.Count));
        // The snapshot takes over the new numbers, so that the next update compares with what is
        // now on screen.
        shown.Grade = cell.Grade;
        shown.Count = cell.Count;
    }
    return true;
}

void BagPanel::PagedBag(GameMenu& menu, const BagMenuModel& bag, RectTransform& content, float x, float y, float w,
                        float h, const Options& options)
{
    const int usable = bag.UsableRows;
    // A reference into the menu: the page survives a redraw, and a value out of range is corrected
    // there as well.
    int& page = menu.BagPage();
    if (page < 0 || page >= Pages)
        page = 0;

    RectTransform& side = UiKit::Panel(content, "BagSide", 6, MenuParts::SideFill, UiKit::GoldLineFaint);
    UiKit::Place(side, TL, x, y, w, h);
    // The panel as a whole accepts drops too, with -1 in place of a cell key. Such a drop reaches
    // OnDrop, not OnMove.
    ItemDropZone::MarkDrop(side, "bag", -1);
    UiKit::Place(UiKit::Label(side, "BagTitle", "Inventory", 9.5f, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(),
                 TL, 8, 3, 76, 18);
    for (int j = 0; j < Pages; ++j) {
        const bool current = j == page;
        // A page is open when its first row is usable, even if later rows on it are closed. Closed
        // pages are dimmed, but their chips still respond.
        const bool open = PageRows * j < usable;
        RectTransform& chip =
            UiKit::Panel(side, fmt::format("CBag{}", j), 6, current ? UiKit::TanFill : UiKit::ChipFill,
                         current ? UiKit::TanLine
                         : open  ? UiKit::GoldLineFaint
                                 : Color{0.25f, 0.25f, 0.28f, 0.7f});
        // Chips keep to the right edge but never start left of 84, where the title ends (8 + 76).
        // At a width of 300 the first stands at 166 and the next at 192.
        UiKit::Place(chip, TL, std::max(84.f, w - 134) + 26.f * j, 3, 24, 18);
        UiKit::Fill(UiKit::Label(chip, "L", std::to_string(j + 1), 8,
                                 current ? UiKit::Gold
                                 : open  ? UiKit::Hex("C9C0AE")
                                         : UiKit::TextDim,
                                 TextAnchor::MiddleCenter)
                        .Layout());
        UiKit::Clickable(chip, [&menu, j] {
            menu.BagPage() = j;
            menu.ResetVerticalScroll();
            menu.Show(menu.ShownTab());
        });
    }
    UiKit::Place(UiKit::Image(side, "BagRule", nullptr, UiKit::GoldLineFaint).Layout(), TL, 6, 24, w - 12, 1);

    // Taken before the cells are built, because each cell below looks up its entry to leave its
    // labels there.
    if (options.Kept)
        *options.Kept = Drawn::Of(bag, page);
    // The width without its margin is split into five, with 28 as the least. At 300 that gives
    // 57.2, which is cut to 50 unless Stretch is set; the scroll area then starts at (300 - 250) /
    // 2 = 25.
    float pitch = std::max(28.f, (w - 14) / 5);
    if (!options.Stretch)
        pitch = std::min(pitch, 50.f);
    RectTransform* list = nullptr;
    UiKit::MakeScroll(side, std::floor((w - 5 * pitch) / 2), 27, 5 * pitch, std::max(40.f, h - 31), &list);
    list->SetSizeDelta({list->SizeDelta().x, PageRows * pitch});
    MenuParts::BuildCells(*list, [&] {
        for (int r = 0; r < PageRows; ++r) {
            const int row = page * PageRows + r;
            for (int c = 0; c < Bag::BagColumns; ++c) {
                const bool open = row < usable;
                const BagMenuModel::Cell* found = open ? bag.At(c, row) : nullptr;
                const std::shared_ptr<InvItem> item = found ? found->Item : nullptr;
                // A non-null item implies that found is set, so the order of this test protects
                // the access to Queued.
                const bool marked = item && options.MarkQueued && found->Queued;
                Color fill{0.03f, 0.03f, 0.035f, 0.9f}, line{0.2f, 0.2f, 0.22f, 0.5f};
                if (marked)
                    fill = {0.28f, 0.12f, 0.1f, 0.95f}, line = {0.85f, 0.45f, 0.35f, 0.95f};
                else if (item)
                    fill = UiKit::TanFill, line = UiKit::TanLine;
                else if (open)
                    fill = MenuParts::EmptyFill, line = MenuParts::EmptyLine;
                RectTransform& cell = UiKit::Panel(*list, fmt::format("B{}_{}", c, row), 4, fill, line);
                UiKit::Place(cell, TL, pitch * c, pitch * r, pitch - 3, pitch - 3);
                // MarkCell must stand first: it also has to run for empty cells, which would
                // otherwise not become drop targets.
                if (!MarkCell(cell, open, c, row) || !item)
                    continue;
                SpritePtr icon = IconAtlas::ForItem(item->Info());
                if (icon) {
                    ImageWidget& image = UiKit::Image(cell, "Icon", icon, Color::White);
                    image.SetPreserveAspect(true);
                    UiKit::Fill(image.Layout(), 4);
                }
                // Stays null when no snapshot was asked for. The pointer remains valid because
                // nothing is added to the snapshot's cells during the build.
                DrawnCell* kept = nullptr;
                if (options.Kept)
                    if (const auto drawn = options.Kept->Cells.find(CellKey(c, row));
                        drawn != options.Kept->Cells.end())
                        kept = &drawn->second;
                if (item->Grade() > 0) {
                    TextLabel& grade = UiKit::Label(cell, "Grade", GradeText(item->Grade()), 8, UiKit::Gold,
                                                    TextAnchor::UpperLeft, true);
                    UiKit::Fill(grade.Layout(), 3);
                    if (kept)
                        kept->GradeLabel = grade;
                }
                if (item->Count > 1) {
                    TextLabel& count = UiKit::Label(cell, "Count", std::to_string(item->Count), 8, Count,
                                                    TextAnchor::LowerRight, true);
                    UiKit::Fill(count.Layout(), 3);
                    if (kept)
                        kept->CountLabel = count;
                }
                // The callbacks own copies of the item and of the caller's functions, since they
                // run long after the options reference has gone out of scope.
                ItemDragSource::BindDrag(
                    cell, icon,
                    [item, onTap = options.OnTap] {
                        if (onTap)
                            onTap(item);
                    },
                    [item, onMove = options.OnMove, onDrop = options.OnDrop](ItemDropZone& zone) {
                        // Zone id 1203 is reported as column 3, row 12. A drop on a cell without
                        // an OnMove is ignored and doesn't fall through to OnDrop.
                        if (zone.Kind == "bag_cell") {
                            if (onMove)
                                onMove(item, zone.Id % 100, zone.Id / 100);
                        } else if (onDrop)
                            onDrop(item, zone);
                    },
                    {});
            }
        }
    });
}

} // namespace qel
