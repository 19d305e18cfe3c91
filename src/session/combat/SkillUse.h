#pragma once

#include "base/Math.h"
#include "combat/SkillTargeting.h"

#include <span>
#include <string_view>

namespace qel {

class CombatState;
class MeleeLoop;
class SessionContext;
struct SkillInfo;

/// A skill from the press of its slot to the request: the press refuses or picks the target and leaves the
/// skill pending; once the combat tick has walked into reach, the cast re-checks the skill, picks whom it hits,
/// turns the avatar, plays the clip, sends the request with the skill's data digest and starts the cool-down.
class SkillUse {
public:
    SkillUse(SessionContext& session, CombatState& combat, MeleeLoop& melee);

    /// How long the avatar stands for a skill without a clip, and when swinging resumes after one.
    static constexpr float NoClipStand = 0.6f;
    static constexpr float NoClipResume = 0.5f;

    /// The HUD's skill slot 0..9.
    void OnSkillPressed(int slot);
    /// The cast step, once the pending skill is in reach.
    void CastSkill(const SkillInfo& skill);
    void SendReqSkill(const SkillInfo& skill, std::string_view digest, Vec3 target, std::span<const SkillTarget> list);
    void StartSkillCooldown(const SkillInfo& skill, int32_t levelIndex);
    float SkillCooldownLeft(uint32_t skillId) const;
    /// Both hands of the weapon set in use suit the skill.
    bool WeaponFits(const SkillInfo& skill) const;

private:
    SessionContext& _session;
    CombatState& _combat;
    MeleeLoop& _melee;
};

} // namespace qel
