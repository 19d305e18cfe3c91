#pragma once

#include <cstdint>

namespace qel {

class CombatState;
class LastingEffects;
class MeleeLoop;
class SessionContext;
struct BuffDurationBrdMsg;
struct CureStateBlowBrdMsg;
struct SkillHoldBrdMsg;
struct SkillHoldExBrdMsg;
struct SkillHoldResetBrdMsg;
struct StateBlowBrdMsg;
class StatusMessages;

/// The player's buffs and blows as the server's hold and blow messages fill them, expired once a frame, and
/// what they add up to applied to the avatar: the stun lock, the move and attack speeds, and the HUD's strip.
/// Other actors hit by a stopping blow stand still.
class StatusUpkeep {
public:
    StatusUpkeep(SessionContext& session, CombatState& combat, MeleeLoop& melee);

    /// Set once the status messages exist; the upkeep drives their slides and cool-down display.
    void SetMessages(StatusMessages& messages) { _messages = &messages; }

    /// Once a frame, before auto-hunt and combat.
    void UpdateStatus();
    /// Re-derives the flags and scales and applies them to the avatar.
    void ApplyBlows();
    /// ApplyBlows, then the HUD's strip and the pet's skills beside it.
    void RefreshBuffs();
    /// The avatar's panting idle follows the stun, the SP left and the blows held; nothing without an animator.
    void UpdatePanting();
    /// Empties the blow slots and the slides, as the dead state ends.
    void ClearStatus();
    /// Every map change: all buffs go; entering a peaceful map also ignores stale holds for a while.
    void ClearBuffsOnMapChange(bool guardStaleHolds);

private:
    void OnSkillHold(const SkillHoldBrdMsg& msg);
    void OnSkillHoldReset(const SkillHoldResetBrdMsg& msg);
    void OnSkillHoldEx(const SkillHoldExBrdMsg& msg);
    /// Shows a buff slot's new holder, or takes its visual away for a removal.
    void ShowHeld(int slot, uint32_t skillId);
    void OnBuffDuration(const BuffDurationBrdMsg& msg);
    void OnStateBlow(const StateBlowBrdMsg& msg);
    void OnCureStateBlow(const CureStateBlowBrdMsg& msg);
    LastingEffects& Lasting() const;

    SessionContext& _session;
    CombatState& _combat;
    MeleeLoop& _melee;
    StatusMessages* _messages = nullptr;
};

} // namespace qel
