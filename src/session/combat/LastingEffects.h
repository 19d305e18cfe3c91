#pragma once

#include "base/RepeatedLines.h"
#include "gamedata/SkillHash.h"
#include "session/combat/SkillEffects.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_set>
#include <vector>

namespace qel {

/// The lasting visuals of states: the effects of the own buffs (one group per buff slot), the preview of them
/// played at a cast before the server confirms the buff, and the blow visuals (numb, stun, stone, burn, frozen,
/// mad, poison, curse) on any actor. Built from the skills' lasting slots and the blow files of the game rules,
/// with the lasting duration. A rebuilt avatar gets the visuals of what it holds again.
class LastingEffects {
public:
    LastingEffects(SessionContext& session, CombatState& combat, SkillEffects& effects);

    static constexpr int BuffSlots = 14;
    static constexpr uint32_t NoSkill = 0xFFFFFFFF;
    /// Blow visuals stay at least this long.
    static constexpr float MinBlowSeconds = 0.1f;
    /// A held skill without effects is logged once per id, for this many ids at most.
    static constexpr size_t MaxUnknownFxLogged = 64;

    /// A buff held in slot 0..13; the slot's old visuals and the preview go first.
    void ApplyBuffFx(int slot, uint32_t skillId);
    void ClearBuffFx(int slot);
    void ClearAllBuffFx();
    void ApplyBuffFxPreview(uint32_t skillId, SceneObject* on, float bodyY);
    /// The preview only: a cast that the server refused.
    void ClearBuffFxPreview() { ClearBuffFxList(&_buffFxPreview); }
    /// The lasting slots of a skill on an actor, else the code-built effect of the skill.
    void SpawnPassiveFx(const SkillFx* fx, SceneObject* on, float bodyY, KeepList* keep, uint32_t skillId);
    void SpawnLastingZone(const SkillFx::Slot* slot, SceneObject* on, KeepList* keep);
    static void ClearBuffFxList(KeepList* keep);

    /// A blow on an actor by wire kind and id; kinds 1..5 share one visual, 6, 7 and 8 have their own.
    void ShowBlowFx(int crow, uint32_t id, int kind, float seconds);
    void ClearBlowFx(int crow, uint32_t id, int kind);
    /// Each kind whose bit (kind - 1) is set.
    void ClearBlowFxMask(int crow, uint32_t id, uint32_t cureFlags);
    /// Once a frame: blow visuals whose time, actor or objects are gone.
    void UpdateBlowFx();
    void ClearAllBlowFx();

    /// The avatar was rebuilt: the old one took its visuals with it (or left them hanging), so the held buffs and
    /// the running blows are shown on the new one.
    void RestoreOwnFx();

    const KeepList* BuffFx(int slot) const;
    const KeepList& Preview() const { return _buffFxPreview; }
    size_t BlowCount() const { return _blowFx.size(); }
    /// The objects of a blow visual; null without one.
    const KeepList* BlowFx(int crow, uint32_t id, int kind) const;

private:
    using BlowKey = std::tuple<int, uint32_t, int>;
    struct BlowVisual {
        KeepList Keep;
        float EndsAt = 0;
        Handle<SceneObject> Actor;
    };

    SessionContext& _session;
    CombatState& _combat;
    SkillEffects& _effects;
    std::array<std::optional<KeepList>, BuffSlots> _buffFx;
    KeepList _buffFxPreview;
    std::map<BlowKey, BlowVisual> _blowFx;
    std::vector<BlowKey> _blowFxDone;
    /// The held skills without effects already logged.
    std::unordered_set<uint32_t> _unknownFx;
    /// A server may hold and drop a buff in every message; each skill's effects are told once, then counted. Only
    /// skills with effects in the data are counted, so the counter holds no more kinds than the data has skills.
    RepeatedLines _applied{LogLevel::Info, "[BUFFFX]", "lasting effects of skill"};
};

} // namespace qel
