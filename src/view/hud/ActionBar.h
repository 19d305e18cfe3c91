#pragma once

#include "base/Color.h"
#include "base/Handle.h"
#include "engine/widgets/Sprite.h"
#include "view/kit/UiIcons.h"

#include <array>
#include <optional>

namespace qel {

class GameHud;
class ImageWidget;
class RectTransform;
class TextLabel;
struct SkillInfo;

/// The fighting cluster at the bottom right and bottom centre: the attack button, ten round skill slots on an arc
/// round it (five at a time; the half toggle swaps which five), the skill-tray page button, six square item slots,
/// the cool-down sweeps over slots and the pet's two active skills. Taps only raise the HUD's events; the session
/// fills the slots and pushes the cool-downs every frame. Setters ignore indexes outside their range.
class ActionBar {
public:
    static constexpr int SkillSlots = 10;
    static constexpr int ItemSlots = 6;

    explicit ActionBar(GameHud& hud) : _hud(hud) {}

    void BuildActionButtons(RectTransform& root);
    /// The item slots, the skill slots, the half toggle and the tray button.
    void BuildSlots(RectTransform& root);

    /// A generated icon, or none to empty the slot; `autoUse` shows the "AUTO" badge.
    void SetSkillSlot(int index, std::optional<UiIcon> icon, Color color, bool autoUse);
    void SetSkillSlotSprite(int index, SpritePtr sprite, bool autoUse);
    /// A count of 2 or more is shown under the icon.
    void SetItemSlot(int index, std::optional<UiIcon> icon, Color color, int count);
    void SetItemSlotSprite(int index, SpritePtr sprite, int count);
    /// The dark sweep over a slot: `fraction` of the cool-down still to run (0 hides it), `seconds` left.
    void SetSkillCooldown(int index, float fraction, float seconds);
    void SetItemCooldown(int index, float fraction, float seconds);
    /// 0 shows slots 0-4, anything else 5-9.
    void SetSkillHalf(int half);
    int SkillHalf() const { return _skillHalf; }
    /// "F1".."F4" for pages 0..3; other pages are clamped.
    void SetSkillTrayTab(int page);
    /// The pet's two skills, each shown only when given.
    void SetActivePetSkills(const SkillInfo* a, const SkillInfo* b);

    /// The cool-down drawing shared by skill and item slots: `slot` is the icon's parent; the sweep and its label
    /// are made on the first positive fraction and reused.
    static void SetCooldown(RectTransform& slot, Handle<ImageWidget>& fill, Handle<TextLabel>& text, float fraction,
                            float seconds, float fontSize);

private:
    RectTransform& MakeSlot(RectTransform& root, std::string name, float x, float y, float size, ImageWidget*& icon,
                            Vec2 anchor);
    RectTransform& MakeSkillSlot(RectTransform& root, std::string name, float x, float y, float size,
                                 ImageWidget*& icon);
    void BuildPetRow();

    GameHud& _hud;
    std::array<Handle<RectTransform>, SkillSlots> _skillSlotRoots;
    std::array<Handle<ImageWidget>, SkillSlots> _skillIcons;
    std::array<Handle<RectTransform>, SkillSlots> _skillAutoBadges;
    std::array<Handle<ImageWidget>, SkillSlots> _skillCoolFill;
    std::array<Handle<TextLabel>, SkillSlots> _skillCoolText;
    std::array<Handle<ImageWidget>, ItemSlots> _itemIcons;
    std::array<Handle<TextLabel>, ItemSlots> _itemCounts;
    std::array<Handle<ImageWidget>, ItemSlots> _itemCoolFill;
    std::array<Handle<TextLabel>, ItemSlots> _itemCoolText;
    int _skillHalf = 0;
    Handle<ImageWidget> _skillHalfArrow;
    Handle<TextLabel> _skillTrayLabel;
    Handle<RectTransform> _petSkillRow;
    std::array<Handle<RectTransform>, 2> _petSkillPanel;
    std::array<Handle<ImageWidget>, 2> _petSkillIcon;
    std::array<Handle<TextLabel>, 2> _petSkillTag;
};

} // namespace qel
