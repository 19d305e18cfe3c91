/*
 * Draws the worn gear and the bag from one stored model and picks the cheaper way to show a new
 * one. Present first tries to rewrite grade and count labels on the widgets already there; if that
 * is refused, it asks the menu for a rebuild, which runs Build later. Build records what it drew,
 * with label handles, in _worn and _bag, and the next Present compares against those records. Taps
 * and drops leave as signals carrying a slot or an item; the model is not changed here.
 */
#include "screens/menu/CharacterScreen.h"

#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "screens/menu/BagPanel.h"
#include "screens/menu/GameMenu.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/ItemDragSource.h"
#include "view/kit/ItemDropZone.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};

} // namespace

// Gives one entry per entry of Slots, whatever the model holds. A model with fewer cells leaves
// the rest with their fixed slot number and no item; extra cells are ignored. Build and
// UpdateInPlace both use it, so the two sides of the comparison are made alike.
std::vector<CharacterScreen::DrawnWorn> CharacterScreen::WornOf(const CharacterMenuModel& model)
{
    std::vector<DrawnWorn> worn(std::size(Slots));
    for (size_t i = 0; i < worn.size(); ++i) {
        worn[i].Slot = Slots[i].Slot;
        if (i < model.Cells.size())
            worn[i] = {.Slot = model.Cells[i].Slot,
                       .Info = model.Cells[i].Info,
                       .Grade = model.Cells[i].Grade,
                       .Count = model.Cells[i].Count};
    }
    return worn;
}

// Checks everything before writing anything, so a refusal leaves the screen as it was. A grade
// going from 3 to 4 is a new text on the same label; one going from 0 to 1 needs a label that was
// not built, so the answer is false.
bool CharacterScreen::UpdateInPlace(const CharacterMenuModel& model)
{
    const std::vector<DrawnWorn> next = WornOf(model);
    // Before the first Build _worn is empty, which ends here and leads to a full build.
    if (next.size() != _worn.size())
        return false;
    for (size_t i = 0; i < next.size(); ++i) {
        const DrawnWorn& shown = _worn[i];
        const DrawnWorn& cell = next[i];
        if (cell.Slot != shown.Slot || cell.Info != shown.Info || (cell.Grade > 0) != (shown.Grade > 0) ||
            (cell.Count > 0) != (shown.Count > 0) || (cell.Grade > 0 && !shown.GradeLabel) ||
            (cell.Count > 0 && !shown.CountLabel))
            return false;
    }
    // The bag comes last among the checks because a successful UpdateTo already changes its
    // labels; after it nothing may refuse.
    if (!_bag.UpdateTo(BagPanel::Drawn::Of(model.Bag, _menu.BagPage())))
        return false;
    for (size_t i = 0; i < next.size(); ++i) {
        DrawnWorn& shown = _worn[i];
        if (next[i].Grade != shown.Grade && next[i].Grade > 0)
            shown.GradeLabel->SetText(fmt::format("+{}", next[i].Grade));
        if (next[i].Count != shown.Count && next[i].Count > 0)
            shown.CountLabel->SetText(std::to_string(next[i].Count));
        shown.Grade = next[i].Grade;
        shown.Count = next[i].Count;
    }
    return true;
}

void CharacterScreen::Present(CharacterMenuModel model)
{
    const bool shown = _menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Character;
    // Compared while `model` is still whole, before the move below. A hidden screen just stores
    // the model, and Build reads it when the tab is opened.
    const bool inPlace = shown && UpdateInPlace(model);
    _model = std::move(model);
    if (shown && !inPlace)
        _menu.Refresh();
}

void CharacterScreen::Build(RectTransform& content)
{
    UiKit::Place(UiKit::Image(content, "Silhouette", UiKit::Rounded(30), {0.91f, 0.76f, 0.42f, 0.06f}).Layout(), TL,
                 202, 70, 68, 188);
    // Starts with empty label handles; the loop fills them in under the same "above 0" tests that
    // UpdateInPlace relies on.
    _worn = WornOf(_model);
    for (size_t i = 0; i < std::size(Slots); ++i) {
        const Slot& entry = Slots[i];
        const CharacterMenuModel::Worn* worn = i < _model.Cells.size() ? &_model.Cells[i] : nullptr;
        RectTransform& cell =
            UiKit::Panel(content, fmt::format("Equip_{}", entry.Label), 6, UiKit::SlotFill, UiKit::GoldLine);
        UiKit::Place(cell, TL, entry.X, entry.Y, 48, 48);
        // The model's slot wins over the table's, since a cell may stand for a different slot than
        // its fixed one.
        const int slot = worn ? worn->Slot : entry.Slot;
        const ItemInfo* info = worn ? worn->Info : nullptr;
        SpritePtr icon = IconAtlas::ForItem(info);
        if (icon) {
            ImageWidget& image = UiKit::Image(cell, "Icon", icon, Color::White);
            image.SetPreserveAspect(true);
            UiKit::Fill(image.Layout(), 4);
        }
        if (worn && worn->Grade > 0) {
            TextLabel& grade = UiKit::Label(cell, "Grade", fmt::format("+{}", worn->Grade), 8, UiKit::Gold,
                                            TextAnchor::UpperLeft, true);
            UiKit::Place(grade.Layout(), TL, 2, 1, 44, 12);
            _worn[i].GradeLabel = grade;
        }
        if (worn && worn->Count > 0) {
            TextLabel& count = UiKit::Label(cell, "Count", std::to_string(worn->Count), 8, UiKit::Hex("F1C232"),
                                            TextAnchor::LowerRight, true);
            UiKit::Fill(count.Layout(), 3);
            _worn[i].CountLabel = count;
        }
        UiKit::Place(UiKit::Label(content, fmt::format("Cap_{}", entry.Label), std::string(entry.Label), 8,
                                  UiKit::Hex("D6D6D6"), TextAnchor::MiddleCenter)
                         .Layout(),
                     TL, entry.X - 10, entry.Y + 49, 68, 12);
        // Marked before the empty cells are skipped, so that an empty slot takes drops too.
        ItemDropZone::MarkDrop(cell, "equip", slot);
        if (!info)
            continue;
        ItemDragSource::BindDrag(
            cell, icon, [this, slot] { WornTapped(slot); },
            [this, slot](ItemDropZone& zone) {
                // Other zones are ignored: a worn piece dropped on another worn slot sends
                // nothing.
                if (zone.Kind == "bag" || zone.Kind == "bag_cell")
                    TakeOffDropped(slot);
            },
            {});
    }
    UiKit::Place(UiKit::Label(content, "DragHint", "Drag gear onto a slot. Drag a worn piece into the bag.", 7.5f,
                              UiKit::TextDim)
                     .Layout(),
                 TL, 8, 292, 453, 18);
    BagPanel::PagedBag(_menu, _model.Bag, content, 469, 4, 304, 308,
                       {.OnMove = [this](const Item& item, int column, int row) { MovedInBag(item, column, row); },
                        .OnDrop =
                            [this](const Item& item, ItemDropZone& zone) {
                                if (zone.Kind == "equip")
                                    EquipDropped(item, zone.Id);
                            },
                        .OnTap = [this](const Item& item) { BagItemTapped(item); },
                        .Stretch = true,
                        .Kept = &_bag});
}

} // namespace qel
