/*
 * Draws the skills tab: category chips, a scrolling list of skills, the picked skill's text, and a
 * strip of quick slots below. Taps on a chip, a row or a tray change the state held here and show
 * the tab again; the "+" and "Set" buttons only raise signals. Present stores the model and
 * refreshes the menu if this tab is open. Build takes the pick from the model, not from the last
 * tap, and must settle it before the list and the strip are drawn, since both depend on it.
 */
#include "screens/menu/SkillsScreen.h"

#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/MenuParts.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/UiKit.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
// A row is 52 high, so the pitch leaves a gap of 2, and the list's 216 shows exactly four rows.
constexpr float RowPitch = 54, ListH = 216;

// A skill key packs two numbers: the low 16 bits are the first argument of the lookup, the high 16
// the second. 0x00020005 becomes FindSkill(5, 2). Zero stands for no skill and gives null without
// a lookup, as for an empty quick slot.
const SkillInfo* SkillOf(uint32_t key)
{
    return key == 0 ? nullptr : GameData::FindSkill(key & 0xFFFF, key >> 16);
}

} // namespace

void SkillsScreen::Reshow()
{
    _menu.Show(GameMenu::Tab::Skills);
}

void SkillsScreen::Present(SkillsMenuModel model)
{
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Skills)
        _menu.Refresh();
}

void SkillsScreen::Build(RectTransform& content)
{
    using Row = SkillsMenuModel::Row;
    for (int i = 0; i < SkillsMenuModel::Categories; ++i) {
        const bool current = i == _category;
        RectTransform& chip =
            UiKit::Panel(content, fmt::format("SkillCat{}", i), 4, current ? UiKit::TanFill : UiKit::ChipFill,
                         current ? UiKit::TanLine : UiKit::GoldLineFaint);
        UiKit::Place(chip, TL, 14 + 96.f * i, 8, 90, 22);
        UiKit::Fill(UiKit::Label(chip, "T", _model.Labels[static_cast<size_t>(i)], 9.5f, Color::White,
                                 TextAnchor::MiddleCenter, true)
                        .Layout());
        // The pick and the scroll offset belong to the category being left, so both start afresh.
        // _selectedLearned is kept on purpose of the strip below, which can still assign a skill
        // from another category.
        UiKit::Clickable(chip, [this, i] {
            _selected = 0;
            _category = i;
            _scrollY = 0;
            _menu.ResetVerticalScroll();
            Reshow();
        });
    }

    const std::vector<Row>& tree = _model.Trees[static_cast<size_t>(_category)];
    const std::optional<SkillsMenuModel::Detail>& picked = _model.Picked;
    // The model decides which row is lit: a tapped id that it does not confirm falls back to 0
    // here, and Picked() then reports 0 too.
    _selected = picked ? picked->Id : 0;
    // Without a pick the last learned skill stays ready for the strip, for instance after a change
    // of category. Picking an unlearned skill clears it.
    if (picked)
        _selectedLearned = picked->Learned ? std::optional(picked->Id) : std::nullopt;

    RectTransform* list = nullptr;
    RectTransform& view = UiKit::MakeScroll(content, 14, 36, 480, ListH, &list);
    for (size_t i = 0; i < tree.size(); ++i) {
        const Row& skill = tree[i];
        const bool selected = skill.Id == _selected;
        RectTransform& row =
            UiKit::Panel(*list, fmt::format("Skill{}", i), 1,
                         selected ? Color{0.17f, 0.16f, 0.12f, 0.97f} : Color{0.02f, 0.02f, 0.025f, 0.9f},
                         selected ? UiKit::TanLine : Color{0.28f, 0.28f, 0.3f, 0.9f});
        UiKit::Place(row, TL, 0, RowPitch * static_cast<float>(i), 470, 52);
        RectTransform& box =
            UiKit::Panel(row, "IconBox", 1, skill.Learned ? Color{0.1f, 0.1f, 0.11f, 1} : Color{0.06f, 0.06f, 0.07f, 1},
                         UiKit::GoldLineFaint);
        UiKit::Place(box, TL, 4, 4, 44, 44);
        // Unlearned skills keep their icon, faded to 0.45.
        if (SpritePtr icon = IconAtlas::ForSkill(SkillOf(skill.Id)))
            UiKit::Fill(UiKit::Image(box, "Icon", icon, {1, 1, 1, skill.Learned ? 1.f : 0.45f}).Layout(), 1);
        UiKit::Place(
            UiKit::Label(row, "Name", skill.Title, 10.5f, skill.Learned ? Color::White : UiKit::Hex("D0D0D0")).Layout(),
            TL, 56, 6, 360, 18);
        UiKit::Place(UiKit::Label(row, "Need", skill.Need, 9.5f, UiKit::Hex("E6E6E6")).Layout(), TL, 56, 27, 360, 18);
        // The "+" is lit and takes taps only when the skill can be raised and the model is live;
        // otherwise it is just drawn dim.
        const bool active = _model.Live && skill.CanRaise;
        RectTransform& up = UiKit::Panel(row, "Up", 4, active ? UiKit::TanFill : UiKit::ChipFill,
                                         active ? UiKit::TanLine : UiKit::GoldLineFaint);
        UiKit::Place(up, TL, 432, 12, 30, 28);
        UiKit::Fill(
            UiKit::Label(up, "T", "+", 14, active ? Color::White : UiKit::TextDim, TextAnchor::MiddleCenter, true)
                .Layout());
        // The id is captured by value, because `skill` refers into a model that the next Present
        // replaces.
        UiKit::Clickable(row, [this, id = skill.Id] {
            _selected = id;
            Reshow();
        });
        if (active)
            UiKit::Clickable(up, [this, id = skill.Id] { RaiseTapped(id); });
    }
    // Each Build makes a new scroll list, so the offset is kept in _scrollY: the callback records
    // it as the player scrolls and the next Build hands it back. The height is at least one row,
    // so an empty category still gives 54; ten skills give 540.
    _scrollY = MenuParts::KeepOffset(view, *list, std::max<float>(1, static_cast<float>(tree.size())) * RowPitch,
                                     _scrollY, [this](float at) { _scrollY = at; });
    if (tree.empty())
        UiKit::Place(UiKit::Label(content, "Empty",
                                  "No " + _model.Labels[static_cast<size_t>(_category)] + " skills for your class.", 10,
                                  UiKit::TextDim, TextAnchor::MiddleCenter)
                         .Layout(),
                     TL, 14, 120, 480, 20);

    UiKit::Place(UiKit::Image(content, "DetailLine", nullptr, UiKit::GoldLineFaint).Layout(), TL, 508, 0, 1, 268);
    if (picked) {
        RectTransform& big = UiKit::Panel(content, "Big", 2, Color{0.1f, 0.1f, 0.11f, 1}, UiKit::TanLine);
        UiKit::Place(big, TL, 524, 16, 56, 56);
        if (SpritePtr icon = IconAtlas::ForSkill(SkillOf(picked->Id)))
            UiKit::Fill(UiKit::Image(big, "Icon", icon, {1, 1, 1, picked->Learned ? 1.f : 0.4f}).Layout(), 5);
        UiKit::Place(
            UiKit::Label(content, "DName", picked->Name, 13, Color::White, TextAnchor::MiddleLeft, true, UiKit::Serif())
                .Layout(),
            TL, 524, 76, 250, 16);
        TextLabel& desc = UiKit::Label(content, "Desc", picked->Text, 7.5f, Color::White, TextAnchor::UpperLeft);
        desc.SetWrap(true);
        UiKit::Place(desc.Layout(), TL, 524, 94, 245, 158);
    }
    // The strip comes last because it needs _selectedLearned as set above. The skill text ends at
    // 94 + 158 = 252, just over its line at 258.
    BuildQuickSkillStrip(content, 258);
}

// Draws one tray of ten slots with a "Set" button beside each, and the buttons that change the
// tray. The tray is purely local state, so changing it needs no new model.
void SkillsScreen::BuildQuickSkillStrip(RectTransform& content, float topY)
{
    UiKit::Place(UiKit::Image(content, "QLine", nullptr, UiKit::GoldLineFaint).Layout(), TL, 0, topY, 781, 1);
    UiKit::Place(UiKit::Label(content, "QuickLabel", UiKit::Spaced("QUICK SKILLS"), 7.5f, UiKit::TextDim).Layout(), TL,
                 16, topY, 130, 22);
    for (int t = 0; t < 4; ++t)
        MenuParts::ActionButton(content, fmt::format("Tray{}", t), fmt::format("F{}", t + 1), 150 + 36.f * t, topY + 2,
                                34, 18, true, [this, t] {
                                    _trayPage = t;
                                    Reshow();
                                });
    // The last learned pick may stand in another category; it is put on a tray while it is learned and active.
    const SkillsMenuModel::Row* chosen = nullptr;
    // If no tree holds the id any longer, `chosen` stays null and the "Set" buttons go dim.
    if (_selectedLearned)
        for (const auto& tree : _model.Trees)
            if (const auto found = std::ranges::find(tree, *_selectedLearned, &SkillsMenuModel::Row::Id);
                found != tree.end())
                chosen = &*found;
    // Learned is tested again on the current row, as the model may have changed since the pick.
    // Passive skills cannot go on a slot.
    const bool canAssign = chosen && chosen->Learned && !chosen->Passive;
    if (canAssign)
        UiKit::Place(UiKit::Label(content, "QuickHint", "Set → " + chosen->Name, 7, UiKit::Gold).Layout(), TL, 300,
                     topY + 2, 280, 18);
    for (int j = 0; j < 10; ++j) {
        // Slots are numbered through all trays: slot j = 3 of tray 2 is 23. Quick must therefore
        // hold 40 entries, as the last slot of the last tray is 39.
        const int slot = _trayPage * 10 + j;
        // A slot and its "Set" button take 70 of the pitch of 76. The tenth starts at x 700 and
        // its button ends at 770, within the line of 781.
        const float x = 16 + 76.f * j, y = topY + 24;
        RectTransform& cell = UiKit::Panel(content, fmt::format("Q{}", slot), 5, UiKit::SlotFill, UiKit::GoldLineFaint);
        UiKit::Place(cell, TL, x, y, 34, 34);
        if (SpritePtr icon = IconAtlas::ForSkill(SkillOf(_model.Quick[static_cast<size_t>(slot)])))
            UiKit::Fill(UiKit::Image(cell, "Icon", icon, Color::White).Layout(), 2);
        // The slots are labelled 1 to 9 and then 0: for j = 9, (9 + 1) % 10 gives 0.
        UiKit::Place(UiKit::Label(content, fmt::format("Qn{}", slot), std::to_string((j + 1) % 10), 6.5f,
                                  UiKit::TextDim, TextAnchor::MiddleCenter)
                         .Layout(),
                     TL, x, y + 34, 34, 10);
        RectTransform& set =
            UiKit::Panel(content, fmt::format("Set{}", slot), 4, canAssign ? UiKit::TanFill : UiKit::ChipFill,
                         canAssign ? UiKit::TanLine : UiKit::GoldLineFaint);
        UiKit::Place(set, TL, x + 36, y + 6, 34, 22);
        UiKit::Fill(
            UiKit::Label(set, "T", "Set", 7.5f, canAssign ? UiKit::Gold : UiKit::TextDim, TextAnchor::MiddleCenter)
                .Layout());
        // Assigning also needs a live model, though the colours follow canAssign alone. `chosen`
        // points into the model, so the callback takes the id.
        if (canAssign && _model.Live)
            UiKit::Clickable(set, [this, slot, id = chosen->Id] { SetTapped(slot, id); });
    }
}

} // namespace qel
