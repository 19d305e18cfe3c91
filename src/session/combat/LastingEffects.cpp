/*
 * Shows the effects that stay on a body while a buff or a blow lasts, and takes them away again.
 * Buffs have one keep list per slot on the avatar, blows have an entry per crow, id and kind, and
 * a preview has its own list. Effects are spawned into these lists, mostly through SkillEffects,
 * and clearing removes what a list names. A blow's entry also has an end time, which UpdateBlowFx
 * must be called to check; a buff's list is emptied by the clearing calls.
 */
#include "session/combat/LastingEffects.h"

#include "base/Bounded.h"
#include "base/Log.h"
#include "combat/StatusModel.h"
#include "engine/scene/SceneObject.h"
#include "fx/BuffVfxOverride.h"
#include "fx/EffectAnchors.h"
#include "fx/EffectPlayer.h"
#include "gamedata/GameData.h"
#include "session/SessionContext.h"
#include "session/combat/CombatState.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

constexpr size_t KeepRoom = 4;
// Kinds 1 to 5 replace one another on an actor; the higher ones stand beside them.
constexpr int SharedBlowKinds = 5;
// Kind k is bit k - 1 of a cure mask, so the eight kinds fill 0xFF.
constexpr int BlowKinds = 8;

} // namespace

LastingEffects::LastingEffects(SessionContext& session, CombatState& combat, SkillEffects& effects)
    : _session(session), _combat(combat), _effects(effects)
{
    _buffFxPreview.reserve(KeepRoom);
}

// A slot that was used before keeps its emptied list, so a result that is not null may still hold
// no effects.
const KeepList* LastingEffects::BuffFx(int slot) const
{
    if (slot < 0 || slot >= BuffSlots)
        return nullptr;
    const std::optional<KeepList>& keep = _buffFx[slot];
    return keep ? &*keep : nullptr;
}

const KeepList* LastingEffects::BlowFx(int crow, uint32_t id, int kind) const
{
    const auto found = _blowFx.find({crow, id, kind});
    return found == _blowFx.end() ? nullptr : &found->second.Keep;
}

void LastingEffects::SpawnPassiveFx(const SkillFx* fx, SceneObject* on, float bodyY, KeepList* keep, uint32_t skillId)
{
    if (!fx || !keep || !on)
        return;
    // The list may already hold effects, so the size before the spawn tells whether this call
    // added any. Only when it added none is the override for the skill tried.
    const size_t before = keep->size();
    for (const auto* zones : {&fx->SelfZone, &fx->TargZone})
        for (const SkillFx::Slot& slot : *zones)
            if (slot.Time == SkillEffects::TimePassive)
                SpawnLastingZone(&slot, on, keep);
    for (const SkillFx::Slot* slot : {&fx->TargBody1, &fx->TargBody2})
        if (slot->Time == SkillEffects::TimePassive)
            if (const auto file = slot->File(0))
                _effects.Body(*file, on, SkillEffects::BuffFxLife, keep, std::nullopt, bodyY);
    if (skillId != 0 && keep->size() == before)
        if (SceneObject* made = BuffVfxOverride::TryPlaySkill(skillId, on->Position() + bodyY * Axis::Up,
                                                              on->Rotation(), on, SkillEffects::BuffFxLife))
            keep->push_back({.Object = *made});
}

void LastingEffects::SpawnLastingZone(const SkillFx::Slot* slot, SceneObject* on, KeepList* keep)
{
    const auto file = slot && on ? slot->File(0) : std::nullopt;
    if (!file)
        return;
    // A strike zone goes its own way from here: it follows the hand anchor if the body has one, or
    // else the body itself, starting at strike height.
    if (slot->Pos != SkillEffects::PosStrike) {
        _effects.Zone(*file, on, slot->Pos, on->Rotation(), EffectAnchors::StrikeHeight, SkillEffects::BuffFxLife, keep,
                      0, std::nullopt);
        return;
    }
    SceneObject* anchor = EffectAnchors::FxHandFollow(on);
    const Vec3 point = anchor ? anchor->Position() : on->Position() + EffectAnchors::StrikeHeight * Axis::Up;
    SceneObject* follow = anchor ? anchor : on;
    if (SkillEffects::TryBuffVfx(*file, point, on->Rotation(), follow, SkillEffects::BuffFxLife, keep))
        return;
    EffectPlayer* play = EffectPlayer::Play({.File = *file,
                                             .Pos = point,
                                             .Rot = on->Rotation(),
                                             .Follow = follow,
                                             .MaxDuration = SkillEffects::BuffFxLife});
    if (!play)
        return;
    play->SizeScale = SkillEffects::BuffFxSpriteScale;
    play->AlphaScale = SkillEffects::BuffFxAlphaScale;
    if (keep)
        keep->push_back({.Object = play->Object()});
}

void LastingEffects::ClearBuffFxList(KeepList* keep)
{
    if (!keep)
        return;
    // Each effect is removed while the list still names it; after clear() nothing here could reach
    // it.
    for (const KeptFx& kept : *keep)
        kept.Remove();
    keep->clear();
}

void LastingEffects::ApplyBuffFx(int slot, uint32_t skillId)
{
    // The clearing comes before the checks, so a call with skill 0 or NoSkill just empties the
    // slot, and a skill without effects doesn't leave the former buff's visuals behind.
    ClearBuffFxList(&_buffFxPreview);
    ClearBuffFx(slot);
    SceneObject* avatar = _session.Actors.Avatar.Get();
    if (skillId == 0 || skillId == NoSkill || !avatar || slot < 0 || slot >= BuffSlots)
        return;
    const SkillFx* fx = SkillHash::FxFor(skillId);
    if (!fx) {
        // A server may hold such a skill over and over; one line tells of it.
        if (!_unknownFx.contains(skillId) && InsertBounded(_unknownFx, MaxUnknownFxLogged, skillId))
            Log::Warning("[BUFFFX] no SkillFx for {}", skillId);
        return;
    }
    std::optional<KeepList>& keep = _buffFx[slot];
    if (!keep) {
        keep.emplace();
        keep->reserve(KeepRoom);
    }
    SpawnPassiveFx(fx, avatar, _effects.OwnBodyY(), &*keep, skillId);
    _applied.Write(skillId, "[BUFFFX] slot={} skill={} spawned={}", slot, skillId, keep->size());
}

void LastingEffects::ClearBuffFx(int slot)
{
    if (slot < 0 || slot >= BuffSlots)
        return;
    // The list is emptied but stays in its slot, ready for the next buff.
    if (std::optional<KeepList>& keep = _buffFx[slot])
        ClearBuffFxList(&*keep);
}

void LastingEffects::ClearAllBuffFx()
{
    ClearBuffFxList(&_buffFxPreview);
    for (int slot = 0; slot < BuffSlots; ++slot)
        ClearBuffFx(slot);
}

void LastingEffects::ApplyBuffFxPreview(uint32_t skillId, SceneObject* on, float bodyY)
{
    if (!on)
        return;
    // An earlier preview goes even when the new skill has no effects; only a null body leaves it
    // in place.
    ClearBuffFxList(&_buffFxPreview);
    const SkillFx* fx = SkillHash::FxFor(skillId);
    if (!fx)
        return;
    SpawnPassiveFx(fx, on, bodyY, &_buffFxPreview, skillId);
    Log::Info("[BUFFFX] preview skill={} files={}", skillId, _buffFxPreview.size());
}

void LastingEffects::ShowBlowFx(int crow, uint32_t id, int kind, float seconds)
{
    // Kind 3 clears kinds 1 to 5, while kind 7 clears only itself. This must come before the new
    // entry is stored, since the assignment below would overwrite a list whose effects were not
    // yet removed. It also comes before the actor is looked up, so old visuals go even if the
    // actor is not found.
    if (kind > SharedBlowKinds)
        ClearBlowFx(crow, id, kind);
    else
        for (int shared = 1; shared <= SharedBlowKinds; ++shared)
            ClearBlowFx(crow, id, shared);
    SceneObject* actor = nullptr;
    if (_session.Actors.IsMe(crow, id))
        actor = _session.Actors.Avatar.Get();
    else if (CrowActor* crowActor = _session.Actors.CrowById(crow, id))
        actor = &crowActor->Object();
    if (!actor)
        return;
    KeepList keep;
    _effects.Body(GameData::BlowEffect(kind), actor, SkillEffects::BuffFxLife, &keep, std::nullopt, 0);
    _effects.Body(GameData::BlowBodyEffect(kind), actor, SkillEffects::BuffFxLife, &keep, std::nullopt, 0);
    if (keep.empty())
        return;
    // A broken duration from the wire still ends, when the blow does.
    _blowFx[{crow, id, kind}] = {std::move(keep), CombatState::Now() + StatusModel::BlowSeconds(seconds), *actor};
}

void LastingEffects::ClearBlowFx(int crow, uint32_t id, int kind)
{
    const auto found = _blowFx.find({crow, id, kind});
    if (found == _blowFx.end())
        return;
    ClearBuffFxList(&found->second.Keep);
    _blowFx.erase(found);
}

void LastingEffects::ClearBlowFxMask(int crow, uint32_t id, uint32_t cureFlags)
{
    // Flags of 0x05 clear kinds 1 and 3.
    for (int kind = 1; kind <= BlowKinds; ++kind)
        if ((cureFlags & (1u << (kind - 1))) != 0)
            ClearBlowFx(crow, id, kind);
}

void LastingEffects::UpdateBlowFx()
{
    if (_blowFx.empty())
        return;
    // Finished keys are gathered first and cleared after the loop, because ClearBlowFx erases from
    // the map and would invalidate the iterator of a loop over it.
    _blowFxDone.clear();
    const float now = CombatState::Now();
    for (const auto& [key, visual] : _blowFx) {
        // One living effect is enough to keep the entry until its time or its actor ends.
        const bool objectsGone = std::ranges::none_of(visual.Keep, &KeptFx::Alive);
        if (!visual.Actor || objectsGone || visual.EndsAt <= now)
            _blowFxDone.push_back(key);
    }
    for (const auto& [crow, id, kind] : _blowFxDone)
        ClearBlowFx(crow, id, kind);
}

void LastingEffects::ClearAllBlowFx()
{
    for (auto& [key, visual] : _blowFx)
        ClearBuffFxList(&visual.Keep);
    _blowFx.clear();
}

void LastingEffects::RestoreOwnFx()
{
    // Effects that followed the old body hang where it stood, or went with it: take them all away first.
    ClearBuffFxList(&_buffFxPreview);
    for (int slot = 0; slot < BuffSlots; ++slot) {
        // The status model decides what is shown again, not the old lists, so a slot without a
        // buff ends up empty.
        const auto& buff = _combat.Status.Buffs[slot];
        if (buff)
            ApplyBuffFx(slot, buff->SkillId);
        else
            ClearBuffFx(slot);
    }
    const uint32_t me = _session.Actors.MyGaeaId;
    for (int kind = 1; kind <= BlowKinds; ++kind)
        ClearBlowFx(0, me, kind);
    const float now = CombatState::Now();
    // Only the time left is passed on, as ShowBlowFx counts from now: a blow ending at 120 is
    // shown for 7.5 seconds when the clock says 112.5. If several blows are of kinds 1 to 5, the
    // last one in the list replaces the visuals of those before it.
    for (const StatusModel::Blow& blow : _combat.Status.Blows)
        if (blow.Kind > 0 && blow.EndsAt > now)
            ShowBlowFx(0, me, blow.Kind, blow.EndsAt - now);
}

} // namespace qel
