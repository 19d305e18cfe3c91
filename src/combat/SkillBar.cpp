/*
 * Finds the skill behind a HUD slot, picks one for auto-hunt and queues item slot changes for the
 * server. AutoSkill reads slots through SkillInSlot, so it sees just the page on show. The queue
 * holds at most one change per slot, in the order of the latest pushes.
 */
#include "combat/SkillBar.h"

#include "combat/CooldownTable.h"
#include "combat/SkillExecution.h"
#include "combat/SkillReadiness.h"
#include "combat/WeaponRules.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/SkillHash.h"
#include "gamedata/SkillInfo.h"
#include "model/PlayerState.h"
#include "model/WornTable.h"

#include <algorithm>
#include <array>

namespace qel {
namespace {

constexpr std::array<uint32_t, 6> QuickItemTypes = {2, 4, 26, 35, 51, 58};

} // namespace

const SkillInfo* SkillBar::SkillInSlot(const Page& page, int slot)
{
    if (page.Player.HasQuickSlots) {
        // Slot 3 of tab 2 is index 23.
        const int index = slot + page.Tab * SlotsPerTab;
        if (index < 0 || index >= static_cast<int>(page.Player.SkillQuick.size()))
            return nullptr;
        const uint32_t key = page.Player.SkillQuick[static_cast<size_t>(index)];
        // The key packs both halves of the skill id: 0x00050002 looks up skill (2, 5).
        return key == PlayerState::EmptySlot ? nullptr : GameData::FindSkill(key & 0xFFFF, key >> 16);
    }
    // Skipped skills take up no slot: if the second of three cannot be animated, slot 1 shows the
    // third. The tab plays no part here.
    int counted = 0;
    for (const SkillInfo* skill : page.Fallback) {
        if (!skill || (page.Animates && !page.Animates(*skill)))
            continue;
        if (counted++ == slot)
            return skill;
    }
    return nullptr;
}

const SkillInfo* SkillBar::AutoSkill(const Page& page, const Readiness& readiness)
{
    for (int slot = 0; slot < SlotsPerTab; ++slot) {
        const SkillInfo* skill = SkillInSlot(page, slot);
        if (!skill || skill->Passive() || skill->ImpactSide != SkillExecution::SideEnemy)
            continue;
        const LearnedSkill* learned = readiness.Player.FindSkill(skill->Id());
        if (!learned || readiness.Cooldowns.Left(skill->Id(), readiness.Now) > 0 ||
            !WeaponRules::WeaponFits(*skill, readiness.Worn))
            continue;
        // Without a level row neither cost nor ammunition can be judged, and the skill is taken as
        // ready.
        if (const auto row = SkillHash::LevelFor(skill->Id(), learned->Level)) {
            const ItemInfo* leftHand = readiness.Worn.InfoAt(WeaponRules::LSlot(readiness.Worn));
            if (SkillReadiness::SkillCostShort(*row, readiness.Player) || SkillReadiness::MissingAmmo(*row, leftHand))
                continue;
        }
        return skill;
    }
    return nullptr;
}

bool ActionQuickQueue::CanActionQuick(const ItemInfo* item)
{
    return item && std::ranges::find(QuickItemTypes, item->ItemType) != QuickItemTypes.end();
}

// If slot 3 goes from 10 to 20 and then to 30 before sending, one change to 30 remains, with
// Previous 10. The old entry must be read before RemoveSlot drops it.
void ActionQuickQueue::Push(const Change& change)
{
    Change queued = change;
    for (const Change& waiting : _changes)
        if (waiting.Slot == change.Slot) {
            // The slot's true old value is the one from before the first change that never went out.
            queued.Previous = waiting.Previous;
            break;
        }
    RemoveSlot(change.Slot);
    _changes.push_back(queued);
}

void ActionQuickQueue::RemoveSlot(int slot)
{
    std::erase_if(_changes, [&](const Change& c) { return c.Slot == slot; });
}

ActionQuickQueue::Change ActionQuickQueue::Pop()
{
    const Change change = _changes.front();
    _changes.pop_front();
    return change;
}

} // namespace qel
