#pragma once

#include "base/Bytes.h"
#include "base/Math.h"

namespace qel {

class CombatState;
class CrowActor;
class SessionContext;
class SkillUse;

/// The melee driver: the attack button, the battle and peace stance, and once a frame the walk into reach of
/// the fight target (round walls, leading a moving one), the swings and one attack request per swing. The
/// server decides every hit; its answers come back to the replies, which count the swing as answered.
class MeleeLoop {
public:
    MeleeLoop(SessionContext& session, CombatState& combat);

    /// Set once skill use exists; the tick hands it the pending skill once in reach.
    void SetSkills(SkillUse& skills) { _skills = &skills; }

    static constexpr uint32_t EmActRun = 1;
    static constexpr uint32_t EmActPeaceMode = 4;
    /// Reach and server reach of walking up to someone to talk.
    static constexpr float TalkReach = 30;

    /// The HUD's attack button.
    void OnAttackPressed();
    void BeginAttack(CrowActor& target);
    /// The avatar leaves the riding pose for the stance of its hands, weapons drawn where a fight may start.
    void TakeStanceOnFoot();
    void StopAttack();
    void EndChase();
    /// Drops a pending walk-to point, ending the chase with it; nothing when none is pending.
    void CancelWalkPoint();
    void EnterBattle();
    void SetAttackMode(bool on);
    void SendActState(bool peace);
    void SendAttack(const CrowActor& target, int aniSel);
    /// Shows the target frame for an actor, or clears it for none.
    void SelectTarget(CrowActor* actor);
    void TalkTo(CrowActor& actor);
    void Face(Vec3 point);
    /// A reply for the actor came: its swings are no longer unanswered.
    void SwingAnswered(const CrowActor* actor);

    /// Once a frame, after the server-position update.
    void UpdateCombat();
    /// True once the target is in reach by the client's and the server's measure; else steers one step.
    bool Approach(CrowActor& target, float reach, float serverReach);
    /// The next point toward `aim`: `aim` itself when the way is clear, else the first corner of a path.
    Vec3 ChaseWaypoint(Vec3 from, Vec3 aim, bool& corner);

private:
    void UpdateTalk();
    bool GhostCheck(CrowActor& target);
    /// Ends the chase when the fight steers it.
    void EndFightChase();
    void SendChaseGoto(Vec3 from, Vec3 aim, float reach);

    SessionContext& _session;
    CombatState& _combat;
    SkillUse* _skills = nullptr;
};

} // namespace qel
