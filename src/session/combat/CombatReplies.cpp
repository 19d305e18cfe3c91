/*
 * Applies the server's combat messages to the scene: each handler finds the actor named by kind
 * and id, changes its HP or animation, and floats a number or MISS above it. The constructor
 * registers the handlers, and from then on the message table drives them. Messages about the
 * player go to the player state and the bars instead of an actor. Handlers for the player's own
 * swings and for skill hits also report to the melee loop, so a swing stops waiting for its
 * answer. HP and death arrive separately: no handler kills at zero HP, only the action broadcast
 * does.
 */
#include "session/combat/CombatReplies.h"

#include "base/NumberFormat.h"
#include "character/CharacterAnimator.h"
#include "combat/SkillReadiness.h"
#include "engine/scene/SceneObject.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatRepliesMessages.h"
#include "session/combat/CombatState.h"
#include "session/combat/DeathRevive.h"
#include "session/combat/LastingEffects.h"
#include "session/combat/MeleeLoop.h"
#include "world/CrowActor.h"

#include <algorithm>

namespace qel {

const Color CombatReplies::DamageOut = Color::FromRgb(0xECA200);
const Color CombatReplies::DamageCrit = Color::FromRgb(0xF0B428);
const Color CombatReplies::DamageIn = Color::FromRgb(0x7DC9EC);
const Color CombatReplies::MissColor = Color::FromRgb(0xD8D8D8);
const Color CombatReplies::HealColor = Color::FromRgb(0x4CD964);
const Color CombatReplies::OthersHit{0.95f, 0.95f, 0.95f, 0.85f};

namespace {

// Crushing counts as critical too: flags 5 (shock and crushing) gives true, flags 1 (shock alone)
// gives false.
bool IsCritical(uint32_t flags)
{
    return (flags & (CombatReplies::DamageCritical | CombatReplies::DamageCrushing)) != 0;
}

void Shock(CrowActor& actor, uint32_t flags)
{
    if (flags & CombatReplies::DamageShock)
        if (CharacterAnimator* anim = actor.Anim.Get())
            anim->PlayShock();
}

/// Damage as the server gives it, never below 0: a negative number is no healing.
int64_t Hurt(int32_t damage)
{
    // The explicit int64_t widens the value before comparing, so -5 becomes 0 and callers can
    // subtract the result without raising HP.
    return std::max<int64_t>(0, damage);
}

} // namespace

CombatReplies::CombatReplies(SessionContext& session, CombatState& combat, MeleeLoop& melee, DeathRevive& death)
    : _session(session), _combat(combat), _melee(melee), _death(death)
{
    // The table is handed this object's address, so the object must stay in place for as long as
    // messages can be dispatched to it.
    MessageTable& table = session.Messages;
    table.On(this, &CombatReplies::OnAttackDamage);
    table.On(this, &CombatReplies::OnAttackAvoid);
    table.On(this, &CombatReplies::OnSkillFactBrd);
    table.On(this, &CombatReplies::OnCrowAttack);
    table.On(this, &CombatReplies::OnCrowAvoid);
    table.On(this, &CombatReplies::OnCrowDamage);
    table.On(this, &CombatReplies::OnCrowSkill);
    table.On(this, &CombatReplies::OnActionBrd);
    table.On(this, &CombatReplies::OnSkillFb);
    table.On(this, &CombatReplies::OnAttackDamageBrd);
    table.On(this, &CombatReplies::OnAttackAvoidBrd);
}

void CombatReplies::ShowOver(const CrowActor& actor, std::string text, Color color, float size, bool critical) const
{
    _combat.ShowDamage(ActorRegistry::HeadOf(actor, 0.8f * actor.Height), std::move(text), color, size, critical);
}

// Without an avatar the number is dropped, while any HP change made by the caller still stands.
void CombatReplies::ShowOverPlayer(std::string text, Color color, float size) const
{
    if (SceneObject* avatar = _combat.Avatar())
        _combat.ShowDamage(avatar->Position() + Vec3{0, PlayerHead, 0}, std::move(text), color, size, false);
}

void CombatReplies::RefreshTargetFrame(const CrowActor& actor) const
{
    if (_session.Target() == &actor)
        _session.Mark(View::Target);
}

// Stores the value as given; callers clamp it first.
void CombatReplies::SetPlayerHp(int64_t hp)
{
    _session.State.HpNow = hp;
    _session.Mark(View::Bars);
}

void CombatReplies::OnAttackDamage(const AttackDamageMsg& msg)
{
    CrowActor* actor = _session.Actors.CrowById(msg.CrowKind, msg.Id);
    if (!actor)
        return;
    // Comes before the check for an empty answer, so a swing that reached nothing still counts as
    // answered.
    _melee.SwingAnswered(actor);
    const int64_t damage = Hurt(msg.Damage);
    const uint32_t flags = msg.Flags;
    // Both must be zero: no damage with a flag set is treated as a hit and floats a 0.
    if (damage == 0 && flags == 0) {
        // The swing reached nothing: the server sees the monster elsewhere, so come closer next time.
        _combat.ArrivedTarget = nullptr;
        _combat.ArrivedAt = 0;
        _combat.TightenReach = true;
        if (actor->HasServerAnchor()) {
            // Compares squared distance, so 64 means 8 units: an offset of (6, 0, 6) gives 72 and
            // snaps the monster to its anchor, (5, 0, 5) gives 50 and leaves it.
            const Vec3 off = actor->Object().Position() - actor->ServerAnchor();
            if (off.x * off.x + off.y * off.y + off.z * off.z > 64)
                actor->Teleport(actor->ServerAnchor());
        }
        return;
    }
    // A real hit proves the reach was good enough, so the tightening from an earlier empty answer
    // ends here.
    _combat.TightenReach = false;
    actor->HpNow = std::max<int64_t>(0, actor->HpNow - damage);
    Shock(*actor, flags);
    const bool critical = IsCritical(flags);
    ShowOver(*actor, FormatGrouped(damage), critical ? DamageCrit : DamageOut, critical ? 30.f : 22.f, critical);
    RefreshTargetFrame(*actor);
}

// A miss leaves TightenReach and the arrival fields alone; only an empty damage answer changes how
// close the player must come.
void CombatReplies::OnAttackAvoid(const AttackAvoidMsg& msg)
{
    CrowActor* actor = _session.Actors.CrowById(msg.CrowKind, msg.Id);
    if (!actor)
        return;
    _melee.SwingAnswered(actor);
    ShowOver(*actor, "MISS", MissColor, 16, false);
}

void CombatReplies::OnSkillFactBrd(const SkillFactBrdMsg& msg)
{
    const int32_t kind = msg.CrowKind;
    const uint32_t id = msg.Id;
    const uint32_t flags = msg.Flags;
    const int32_t change = msg.Change;
    if (change == 0)
        return;
    if (_session.Actors.IsMe(kind, id)) {
        const PlayerState& state = _session.State;
        // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
        // With 90 of 100 HP, a change of +30 stores 100, though the number shown is still +30.
        SetPlayerHp(std::clamp<int64_t>(state.HpNow + change, 0, std::max<int64_t>(0, state.HpMax)));
        // Widening before the negation matters: the lowest int32_t has no positive counterpart in
        // 32 bits.
        if (change < 0)
            ShowOverPlayer("-" + FormatGrouped(-int64_t{change}), DamageIn, 20);
        else
            ShowOverPlayer("+" + FormatGrouped(change), HealColor, 20);
        return;
    }
    CrowActor* actor = _session.Actors.CrowById(kind, id);
    if (!actor)
        return;
    _melee.SwingAnswered(actor);
    const int64_t hp = std::max<int64_t>(0, actor->HpNow + change);
    // A maximum of 0 or less sets no ceiling, so such an actor's HP is only kept from going below
    // 0.
    actor->HpNow = actor->HpMax > 0 ? std::min(hp, actor->HpMax) : hp;
    // Healing on another actor changes its HP and the target frame but floats no number.
    if (change < 0) {
        Shock(*actor, flags);
        const bool critical = IsCritical(flags);
        ShowOver(*actor, FormatGrouped(-int64_t{change}), critical ? DamageCrit : DamageOut, critical ? 30.f : 22.f,
                 critical);
    }
    RefreshTargetFrame(*actor);
}

void CombatReplies::OnCrowAttack(const CrowAttackMsg& msg)
{
    CrowActor* monster = _session.Actors.CrowById(2, msg.MonsterId);
    if (!CombatState::Alive(monster))
        return;
    monster->Attack(_session.Actors.CrowTransform(msg.TargetKind, msg.TargetId));
}

void CombatReplies::OnCrowAvoid(const CrowAvoidMsg& msg)
{
    if (_session.Actors.IsMe(msg.TargetKind, msg.TargetId))
        ShowOverPlayer("MISS", MissColor, 16);
}

void CombatReplies::OnCrowDamage(const CrowDamageMsg& msg)
{
    // Unlike a skill's change, a monster's hit is ignored entirely while the player has no avatar,
    // HP included.
    if (!_session.Actors.IsMe(msg.TargetKind, msg.TargetId) || !_combat.Avatar())
        return;
    const int64_t damage = Hurt(msg.Damage);
    SetPlayerHp(std::max<int64_t>(0, _session.State.HpNow - damage));
    ShowOverPlayer("-" + FormatGrouped(damage), DamageIn, 20);
    // The flinch is skipped during a swing or a chase, so it does not cut into either.
    if (!_combat.Attacking && !_combat.Chasing)
        if (CharacterAnimator* anim = _combat.PlayerAnim())
            anim->PlayShock();
    if (!_combat.MapPeace() && !_session.AttackMode)
        _melee.SetAttackMode(true);
    // Death comes with the action broadcast, never from the HP alone.
}

void CombatReplies::OnCrowSkill(const CrowSkillMsg& msg)
{
    CrowActor* monster = _session.Actors.CrowById(2, msg.MonsterId);
    // This message names no target, so the monster plays its attack without one to face.
    if (CombatState::Alive(monster))
        monster->Attack(nullptr);
}

void CombatReplies::OnActionBrd(const ActionBrdMsg& msg)
{
    const int32_t kind = msg.CrowKind;
    const uint32_t id = msg.Id;
    const int32_t action = msg.Action;
    if (action != GlatFalling && action != GlatDie)
        return;
    if (_session.Actors.IsMe(kind, id)) {
        // Relies on the HP having reached 0 beforehand; a falling or dying action that comes while
        // HP is above 0 does nothing.
        if (_session.State.HpNow <= 0)
            _death.Die();
        return;
    }
    CrowActor* actor = _session.Actors.CrowById(kind, id);
    if (!actor)
        return;
    actor->Kill();
    if (_session.Target() == actor)
        _session.Mark(View::Target);
    // The fight target's death ends the current swing and holds the next one back for 0.6 seconds.
    if (_combat.FightTarget == actor) {
        _combat.Attacking = false;
        _combat.NextSwing = CombatState::Now() + 0.6f;
    }
}

void CombatReplies::OnSkillFb(const ReqSkillFbMsg& msg)
{
    const int32_t result = msg.Result;
    if (result == 0)
        return;
    // For this one result the animation and the buff preview are left running; the refusal is
    // still printed below.
    if (result != SkillReadiness::SkillCheckNotRebirth) {
        // Cancels a cast in progress but spares a melee swing, which the refused skill did not
        // start.
        if (CharacterAnimator* anim = _combat.PlayerAnim(); anim && anim->Busy() && !anim->Attacking())
            anim->CancelOneShot();
        // A refused buff never comes: its preview must not stay on the player.
        _session.Get<LastingEffects>().ClearBuffFxPreview();
    }
    _session.Say("Skill " + SkillReadiness::CheckText(result) + ".");
}

void CombatReplies::OnAttackDamageBrd(const AttackDamageBrdMsg& msg)
{
    const int32_t kind = msg.TargetKind;
    const uint32_t id = msg.TargetId;
    const int64_t damage = Hurt(msg.Damage);
    const uint32_t flags = msg.Flags;
    if (_session.Actors.IsMe(kind, id)) {
        // Another player's hit on us: the state update brings the HP.
        ShowOverPlayer("-" + FormatGrouped(damage), DamageIn, 20);
        return;
    }
    CrowActor* actor = _session.Actors.Anyone(kind, id);
    if (!actor)
        return;
    // HP is lowered only where the maximum is above 1; for other actors the hit shows its number
    // and leaves HP untouched.
    if (actor->HpMax > 1)
        actor->HpNow = std::max<int64_t>(0, actor->HpNow - damage);
    Shock(*actor, flags);
    const bool critical = IsCritical(flags);
    // Hits by others are drawn smaller than the player's own, 22 and 16 against 30 and 22.
    ShowOver(*actor, FormatGrouped(damage), critical ? DamageCrit : OthersHit, critical ? 22.f : 16.f, critical);
    RefreshTargetFrame(*actor);
}

void CombatReplies::OnAttackAvoidBrd(const AttackAvoidBrdMsg& msg)
{
    const int32_t kind = msg.TargetKind;
    const uint32_t id = msg.TargetId;
    if (_session.Actors.IsMe(kind, id)) {
        ShowOverPlayer("MISS", MissColor, 16);
        return;
    }
    if (CrowActor* actor = _session.Actors.Anyone(kind, id))
        ShowOver(*actor, "MISS", MissColor, 13, false);
}

} // namespace qel
