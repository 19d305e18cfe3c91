/*
 * Fills the action bar's skill and item slots when the SkillSlots mark is set. Both loops write to
 * the bar's slots whether filled or not, so a slot that has been emptied loses its old icon. A
 * skill without an icon still shows, as a flame, whereas an item without one is treated as an
 * empty slot.
 */
#include "session/present/SkillSlotsPresenter.h"

#include "base/Color.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/SkillInfo.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "view/hud/ActionBar.h"
#include "view/hud/GameHud.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/UiIcons.h"

namespace qel {
namespace {

/// A skill whose icon cannot be found shows a flame in this colour.
constexpr Color NoIconSkill = Color::FromRgb(0xE07A55);

} // namespace

void SkillSlotsPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::SkillSlots))
        return;
    const CombatState& combat = _session.Get<CombatState>();
    ActionBar& bar = hud.Actions();
    for (int slot = 0; slot < ActionBar::SkillSlots; ++slot) {
        const SkillInfo* skill = combat.SkillInSlot(slot);
        if (!skill)
            bar.SetSkillSlot(slot, std::nullopt, Color::White, false);
        else if (SpritePtr sprite = IconAtlas::ForSkill(skill))
            bar.SetSkillSlotSprite(slot, std::move(sprite), false);
        else
            bar.SetSkillSlot(slot, UiIcon::Flame, NoIconSkill, false);
    }
    const auto& quick = _session.State.ActionQuick;
    for (int slot = 0; slot < ActionBar::ItemSlots; ++slot) {
        // The saved list may be shorter than the bar; slots past its end count as empty instead of
        // being read.
        const uint32_t id =
            static_cast<size_t>(slot) < quick.size() ? quick[static_cast<size_t>(slot)] : PlayerState::EmptySlot;
        // The id packs two 16-bit halves: 0x00030007 looks up 7 and 3. The whole id is still what
        // the bag is counted by below.
        const ItemInfo* item = id == PlayerState::EmptySlot ? nullptr : GameData::FindItem(id & 0xFFFF, id >> 16);
        // An item without an icon leaves the slot empty, whatever the slot holds.
        if (SpritePtr sprite = item ? IconAtlas::ForItem(item) : nullptr)
            bar.SetItemSlotSprite(slot, std::move(sprite), _session.State.CountOf(id));
        else
            bar.SetItemSlot(slot, std::nullopt, Color::White, 0);
    }
}

} // namespace qel
