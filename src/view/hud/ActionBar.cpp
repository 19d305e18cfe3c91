/*
 * Builds the widgets of the fighting controls and then updates them through stored handles.
 * BuildSlots files the parts of each slot in arrays indexed by slot number, and the slot setters
 * look them up there, so a setter called before the build finds nothing and leaves quietly. Taps
 * go out to the HUD, apart from the half toggle, which changes state kept here. Cool-down sweeps
 * and the pet row are not part of the build: they are made when first needed.
 */
#include "view/hud/ActionBar.h"

#include "base/Math.h"
#include "base/NumberFormat.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/Mask.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/BuffRow.h"
#include "view/hud/GameHud.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/UiKit.h"

#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

const Color SlotDisc{0.1f, 0.09f, 0.06f, 0.72f};
const Color ToggleDisc{0.1f, 0.09f, 0.06f, 0.78f};
const Color AutoGreen = UiKit::Hex("3C9C4E");

/// A round button of the cluster: a tappable disc and a gold ring.
void DiscAndRing(RectTransform& button)
{
    UiKit::Fill(UiKit::Image(button, "Disc", UiKit::Circle(), ToggleDisc, true).Layout());
    UiKit::Fill(UiKit::Image(button, "Ring", UiKit::Ring(1.3f), UiKit::GoldLine).Layout());
}

/// What a cool-down's label reads: whole seconds, rounded up, from 10 on; tenths below.
std::string CooldownText(float seconds)
{
    // The two forms meet at 10: 12.3 reads 13 and 10 reads 10, while 9.4 keeps its tenth and reads
    // 9.4.
    return seconds >= 10 ? fmt::format("{}", CeilToInt(seconds)) : FormatFixed(seconds, 1);
}

// With no sprite the picture is only switched off and keeps its old sprite, colour and size. The
// size is set with each new sprite because generated icons and pictures use different sizes and a
// slot may change between them.
void ShowIcon(ImageWidget& icon, SpritePtr sprite, Color color, float size)
{
    icon.SetEnabled(sprite != nullptr);
    if (!sprite)
        return;
    icon.SetSprite(std::move(sprite));
    icon.SetColor(color);
    icon.Layout().SetSizeDelta({size, size});
}

void ShowCount(const Handle<TextLabel>& label, int count)
{
    if (TextLabel* text = label.Get())
        text->SetText(count >= 2 ? std::to_string(count) : std::string());
}

} // namespace

void ActionBar::BuildActionButtons(RectTransform& root)
{
    RectTransform& attack = UiKit::PlaceCenter(UiKit::Rect("Attack", root), GameHud::BR, 864, 341, 58, 58);
    ImageWidget& disc = UiKit::Image(
        attack, "Disc", UiKit::RadialDisc("atkBlack", UiKit::Hex("2A2A2C"), UiKit::Hex("050506")), Color::White, true);
    UiKit::Fill(disc.Layout());
    UiKit::Fill(UiKit::Image(attack, "Ring", UiKit::Ring(1.4f), {0.62f, 0.62f, 0.66f, 0.65f}).Layout());
    UiKit::Icon(attack, "IconShadow", UiIcon::CrossedSwords, Color::Black.WithAlpha(0.55f), 30)
        .Layout()
        .SetAnchoredPosition({0, -1.5f});
    UiKit::Icon(attack, "Icon", UiIcon::CrossedSwords, Color::White, 30);
    UiKit::Clickable(attack, [&hud = _hud] { hud.AttackPressed(); });
}

RectTransform& ActionBar::MakeSlot(RectTransform& root, std::string name, float x, float y, float size,
                                   ImageWidget*& icon, Vec2 anchor)
{
    RectTransform& slot = UiKit::Panel(root, std::move(name), 6, UiKit::TanFill, UiKit::TanLine);
    UiKit::Place(slot, anchor, x, y, size, size);
    icon = &UiKit::Icon(slot, "Icon", UiIcon::Ring, Color::White, size / 2);
    icon->SetEnabled(false);
    return slot;
}

// The icon sits inside a circular mask and not directly in the slot, so whatever is added beside
// the icon is cut to the disc as well; SetSkillCooldown depends on that nesting.
RectTransform& ActionBar::MakeSkillSlot(RectTransform& root, std::string name, float x, float y, float size,
                                        ImageWidget*& icon)
{
    RectTransform& slot = UiKit::PlaceCenter(UiKit::Rect(std::move(name), root), GameHud::BR, x, y, size, size);
    UiKit::Fill(UiKit::Image(slot, "Fill", UiKit::Circle(), SlotDisc).Layout());
    ImageWidget& mask = UiKit::Image(slot, "Mask", UiKit::Circle(), Color::White);
    UiKit::Fill(mask.Layout(), 2.5f);
    // The mask image only gives the shape; if drawn, it would be a white disc over the slot's dark
    // fill.
    mask.Object().Add<ShapeMask>().SetShowsGraphic(false);
    icon = &UiKit::Icon(mask.Layout(), "Icon", UiIcon::Ring, Color::White, size / 2);
    icon->SetEnabled(false);
    UiKit::Fill(UiKit::Image(slot, "Ring", UiKit::Ring(1.4f), UiKit::GoldLineFaint).Layout());
    return slot;
}

void ActionBar::BuildSlots(RectTransform& root)
{
    for (int i = 0; i < ItemSlots; ++i) {
        ImageWidget* icon = nullptr;
        RectTransform& slot = MakeSlot(root, fmt::format("Item{}", i), 430 + 36.f * i, 389, 32, icon, GameHud::BC);
        TextLabel& count =
            GameHud::Shadowed(UiKit::Label(slot, "Count", "", 8, UiKit::TextMain, TextAnchor::LowerRight, true));
        UiKit::Fill(count.Layout(), 3);
        UiKit::Clickable(slot, [&hud = _hud, i] { hud.ItemSlotPressed(i); });
        _itemIcons[i] = icon;
        _itemCounts[i] = count;
    }
    for (int i = 0; i < SkillSlots; ++i) {
        // Slots 5 to 9 reuse the places of 0 to 4: 7 % 5 is 2, so slot 7 lies exactly on slot 2.
        // SetSkillHalf keeps just one of the two active.
        const Vec2 at = GameHud::SkillRing[i % 5];
        ImageWidget* icon = nullptr;
        RectTransform& slot = MakeSkillSlot(root, fmt::format("Skill{}", i), at.x, at.y, 44, icon);
        // Centred on the slot's top edge.
        RectTransform& badge = UiKit::PlaceCenter(UiKit::Rect("Auto", slot), GameHud::TL, 22, -1, 24, 8);
        UiKit::Fill(UiKit::Image(badge, "Fill", UiKit::Rounded(3), AutoGreen).Layout());
        UiKit::Fill(UiKit::Label(badge, "Text", "AUTO", 5.5f, Color::White, TextAnchor::MiddleCenter, true).Layout());
        badge.Object().SetActive(false);
        UiKit::Clickable(slot, [&hud = _hud, i] { hud.SkillSlotPressed(i); });
        _skillSlotRoots[i] = slot;
        _skillIcons[i] = icon;
        _skillAutoBadges[i] = badge;
    }

    RectTransform& half = UiKit::PlaceCenter(UiKit::Rect("SkillHalf", root), GameHud::BR, 922, 349, 34, 34);
    DiscAndRing(half);
    _skillHalfArrow = UiKit::Icon(half, "Arrow", UiIcon::ChevronDown, UiKit::Gold, 16);
    // SetSkillHalf stores only 0 or 1, so subtracting from 1 flips the half. The handler holds
    // this object, which must therefore outlive the button's taps.
    UiKit::Clickable(half, [this] { SetSkillHalf(1 - _skillHalf); });
    // Has to follow the loop: it goes through the stored slot handles and turns off 5 to 9, which
    // would otherwise lie over the first five.
    SetSkillHalf(0);

    RectTransform& tray = UiKit::PlaceCenter(UiKit::Rect("SkillTray", root), GameHud::BR, 872, 396, 32, 32);
    DiscAndRing(tray);
    TextLabel& page = UiKit::Label(tray, "F", "F1", 10, UiKit::Gold, TextAnchor::MiddleCenter, true);
    UiKit::Fill(page.Layout());
    _skillTrayLabel = page;
    UiKit::Clickable(tray, [&hud = _hud] { hud.SkillTrayCyclePressed(); });
}

// An absent icon becomes a null sprite, which ShowIcon takes as an empty slot. The badge is set
// separately and follows autoUse even when the slot has no icon.
void ActionBar::SetSkillSlot(int index, std::optional<UiIcon> icon, Color color, bool autoUse)
{
    if (index < 0 || index >= SkillSlots)
        return;
    if (ImageWidget* image = _skillIcons[index].Get())
        ShowIcon(*image, icon ? UiIcons::Get(*icon) : nullptr, color, 15);
    if (RectTransform* badge = _skillAutoBadges[index].Get())
        badge->Object().SetActive(autoUse);
}

void ActionBar::SetSkillSlotSprite(int index, SpritePtr sprite, bool autoUse)
{
    if (index < 0 || index >= SkillSlots)
        return;
    // 39 is the width of the mask: the slot's 44 less an inset of 2.5 on both sides. The picture
    // fills the disc and loses its corners, and white leaves it untinted.
    if (ImageWidget* image = _skillIcons[index].Get())
        ShowIcon(*image, std::move(sprite), Color::White, 39);
    if (RectTransform* badge = _skillAutoBadges[index].Get())
        badge->Object().SetActive(autoUse);
}

void ActionBar::SetItemSlot(int index, std::optional<UiIcon> icon, Color color, int count)
{
    if (index < 0 || index >= ItemSlots)
        return;
    if (ImageWidget* image = _itemIcons[index].Get())
        ShowIcon(*image, icon ? UiIcons::Get(*icon) : nullptr, color, 17);
    ShowCount(_itemCounts[index], count);
}

void ActionBar::SetItemSlotSprite(int index, SpritePtr sprite, int count)
{
    if (index < 0 || index >= ItemSlots)
        return;
    if (ImageWidget* image = _itemIcons[index].Get()) {
        image->SetPreserveAspect(true);
        ShowIcon(*image, std::move(sprite), Color::White, 26);
    }
    ShowCount(_itemCounts[index], count);
}

void ActionBar::SetSkillCooldown(int index, float fraction, float seconds)
{
    if (index < 0 || index >= SkillSlots)
        return;
    ImageWidget* icon = _skillIcons[index].Get();
    if (!icon)
        return;
    // The icon's parent here is the round mask, so the sweep and its label are clipped to the
    // disc. An item icon has no mask, and its sweep covers the square slot.
    SetCooldown(*icon->Layout().ParentRect(), _skillCoolFill[index], _skillCoolText[index], fraction, seconds, 9);
    // A call that reaches a built slot also ticks the buff row's times. The early returns above
    // skip this, and SetItemCooldown does not do it.
    _hud.Buffs().TickBuffTimes();
}

void ActionBar::SetItemCooldown(int index, float fraction, float seconds)
{
    if (index < 0 || index >= ItemSlots)
        return;
    ImageWidget* icon = _itemIcons[index].Get();
    if (!icon)
        return;
    SetCooldown(*icon->Layout().ParentRect(), _itemCoolFill[index], _itemCoolText[index], fraction, seconds, 7.5f);
}

// The handles come by reference because the widgets made here are stored in the caller's arrays. A
// slot that never cools down gets no sweep at all.
void ActionBar::SetCooldown(RectTransform& slot, Handle<ImageWidget>& fill, Handle<TextLabel>& text, float fraction,
                            float seconds, float fontSize)
{
    if (!fill) {
        if (fraction <= 0)
            return;
        ImageWidget& sweep = UiKit::Image(slot, "Cool", UiKit::Rounded(6), Color::Black.WithAlpha(0.62f));
        UiKit::Fill(sweep.Layout(), 1);
        sweep.SetType(ImageType::Filled);
        sweep.SetFillOrigin(FillOrigin::Top);
        // The fill runs counter-clockwise from the top, so as the fraction falls the cleared part
        // opens clockwise: at 0.75 the first quarter after the top is clear.
        sweep.SetFillClockwise(false);
        TextLabel& label = UiKit::Label(slot, "CoolText", "", fontSize, Color::White, TextAnchor::MiddleCenter, true);
        UiKit::Fill(label.Layout());
        fill = sweep;
        text = label;
    }
    const bool running = fraction > 0;
    fill->Object().SetActive(running);
    if (TextLabel* label = text.Get())
        label->Object().SetActive(running);
    if (!running)
        return;
    fill->SetFillAmount(std::clamp(fraction, 0.f, 1.f));
    if (TextLabel* label = text.Get())
        label->SetText(CooldownText(seconds));
}

void ActionBar::SetSkillHalf(int half)
{
    _skillHalf = half != 0 ? 1 : 0;
    for (int i = 0; i < SkillSlots; ++i) {
        // A slot is active when its group matches the half: with half 1, slot 7 gives true == true
        // and shows, while slot 2 gives false == true and hides.
        if (RectTransform* slot = _skillSlotRoots[i].Get())
            slot->Object().SetActive((i >= 5) == (_skillHalf != 0));
    }
    if (ImageWidget* arrow = _skillHalfArrow.Get())
        arrow->Layout().SetRotation(_skillHalf ? 180.f : 0.f);
}

void ActionBar::SetSkillTrayTab(int page)
{
    // The clamp comes before the one is added: page 3 reads F4, page 9 also F4, and page -1 reads
    // F1.
    if (TextLabel* label = _skillTrayLabel.Get())
        label->SetText(fmt::format("F{}", std::clamp(page, 0, 3) + 1));
}

void ActionBar::BuildPetRow()
{
    RectTransform& row = UiKit::Place(UiKit::Rect("PetSkills", _hud.SafeRoot()), GameHud::TL, 6, 156, 52, 22);
    for (int i = 0; i < 2; ++i) {
        RectTransform& panel = UiKit::Panel(row, fmt::format("PetSk{}", i), 3, Color{0.08f, 0.1f, 0.14f, 0.88f},
                                            Color{0.35f, 0.66f, 0.94f, 0.55f});
        UiKit::Place(panel, GameHud::TL, 26.f * i, 0, 22, 22);
        ImageWidget& icon = UiKit::Image(panel, "Icon", nullptr, Color::White);
        UiKit::Fill(icon.Layout(), 1);
        TextLabel& tag =
            UiKit::Label(panel, "Tag", i == 0 ? "A" : "B", 5.5f, UiKit::Gold, TextAnchor::LowerRight, true);
        UiKit::Place(tag.Layout(), GameHud::TL, 10, 0, 11, 10);
        _petSkillPanel[i] = panel;
        _petSkillIcon[i] = icon;
        _petSkillTag[i] = tag;
    }
    _petSkillRow = row;
}

void ActionBar::SetActivePetSkills(const SkillInfo* a, const SkillInfo* b)
{
    if (!_petSkillRow)
        BuildPetRow();
    const SkillInfo* skills[] = {a, b};
    for (int i = 0; i < 2; ++i) {
        if (RectTransform* panel = _petSkillPanel[i].Get())
            panel->Object().SetActive(skills[i] != nullptr);
        ImageWidget* icon = _petSkillIcon[i].Get();
        if (!skills[i] || !icon)
            continue;
        // Without its picture the skill is a plain gold square.
        SpritePtr sprite = IconAtlas::ForSkill(skills[i]);
        // The colour has to be chosen before the sprite is moved away, because the test needs the
        // pointer still in place.
        icon->SetColor(sprite ? Color::White : UiKit::Gold);
        icon->SetSprite(std::move(sprite));
    }
    // With both skills absent the row goes too. With only one, the other panel is hidden and the
    // places do not shift.
    _petSkillRow->Object().SetActive(a || b);
}

} // namespace qel
