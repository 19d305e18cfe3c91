#include "session/combat/CombatReplies.h"

#include "base/ByteReader.h"
#include "base/NumberFormat.h"
#include "character/CharacterAnimator.h"
#include "combat/SkillReadiness.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/combat/CombatState.h"
#include "session/combat/CombatTopics.h"
#include "session/combat/DeathRevive.h"
#include "session/combat/MeleeLoop.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/InfoFrames.h"
#include "ui/hud/PlayerFrame.h"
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

} // namespace

CombatReplies::CombatReplies(SessionContext& session, CombatState& combat, MeleeLoop& melee, DeathRevive& death)
    : _session(session), _combat(combat), _melee(melee), _death(death)
{
    MessageTable& table = session.Messages;
    table.On(NetConstants::GctrlAttackDamage, this, &CombatReplies::OnAttackDamage);
    table.On(NetConstants::GctrlAttackAvoid, this, &CombatReplies::OnAttackAvoid);
    table.On(NetConstants::GctrlSkillFactBrd, this, &CombatReplies::OnSkillFactBrd);
    table.On(NetConstants::GctrlCrowAttack, this, &CombatReplies::OnCrowAttack);
    table.On(NetConstants::GctrlCrowAvoid, this, &CombatReplies::OnCrowAvoid);
    table.On(NetConstants::GctrlCrowDamage, this, &CombatReplies::OnCrowDamage);
    table.On(NetConstants::GctrlCrowSkill, this, &CombatReplies::OnCrowSkill);
    table.On(NetConstants::GctrlActionBrd, this, &CombatReplies::OnActionBrd);
    table.On(NetConstants::GctrlReqSkillFb, this, &CombatReplies::OnSkillFb);
    table.On(NetConstants::GctrlAttackDamageBrd, this, &CombatReplies::OnAttackDamageBrd);
    table.On(NetConstants::GctrlAttackAvoidBrd, this, &CombatReplies::OnAttackAvoidBrd);
}

void CombatReplies::ShowOver(const CrowActor& actor, std::string text, Color color, float size, bool critical) const
{
    if (GameHud* hud = _combat.Hud())
        hud->ShowDamage(ActorRegistry::HeadOf(actor, 0.8f * actor.Height), std::move(text), color, size, critical);
}

void CombatReplies::ShowOverPlayer(std::string text, Color color, float size) const
{
    GameHud* hud = _combat.Hud();
    SceneObject* avatar = _combat.Avatar();
    if (hud && avatar)
        hud->ShowDamage(avatar->Position() + Vec3{0, PlayerHead, 0}, std::move(text), color, size, false);
}

void CombatReplies::RefreshTargetFrame(const CrowActor& actor) const
{
    if (_session.Target() == &actor)
        _session.Mark(View::Target);
}

void CombatReplies::SetPlayerHp(int64_t hp)
{
    PlayerState& state = _session.State;
    state.HpNow = hp;
    if (GameHud* hud = _combat.Hud())
        hud->Player().SetHp(state.HpNow, state.HpMax);
}

void CombatReplies::OnAttackDamage(ByteSpan message)
{
    if (message.size() < 24)
        return;
    const ByteReader r(message);
    CrowActor* actor = _session.Actors.CrowById(r.I32At(8), r.U32At(12));
    if (!actor)
        return;
    _melee.SwingAnswered(actor);
    const int32_t damage = r.I32At(16);
    const uint32_t flags = r.U32At(20);
    if (damage <= 0 && flags == 0) {
        // The swing reached nothing: the server sees the monster elsewhere, so come closer next time.
        _combat.ArrivedTarget = nullptr;
        _combat.ArrivedAt = 0;
        _combat.TightenReach = true;
        if (actor->HasServerAnchor()) {
            const Vec3 off = actor->Object().Position() - actor->ServerAnchor();
            if (off.x * off.x + off.y * off.y + off.z * off.z > 64)
                actor->Teleport(actor->ServerAnchor());
        }
        return;
    }
    _combat.TightenReach = false;
    actor->HpNow = std::max<int64_t>(0, actor->HpNow - damage);
    Shock(*actor, flags);
    const bool critical = IsCritical(flags);
    ShowOver(*actor, FormatGrouped(damage), critical ? DamageCrit : DamageOut, critical ? 30.f : 22.f, critical);
    RefreshTargetFrame(*actor);
}

void CombatReplies::OnAttackAvoid(ByteSpan message)
{
    if (message.size() < 16)
        return;
    const ByteReader r(message);
    CrowActor* actor = _session.Actors.CrowById(r.I32At(8), r.U32At(12));
    if (!actor)
        return;
    _melee.SwingAnswered(actor);
    ShowOver(*actor, "MISS", MissColor, 16, false);
}

void CombatReplies::OnSkillFactBrd(ByteSpan message)
{
    if (message.size() < 28)
        return;
    const ByteReader r(message);
    const int32_t kind = r.I32At(8);
    const uint32_t id = r.U32At(12);
    const uint32_t flags = r.U32At(20);
    const int32_t change = r.I32At(24);
    if (change == 0)
        return;
    if (_session.Actors.IsMe(kind, id)) {
        const PlayerState& state = _session.State;
        SetPlayerHp(std::clamp<int64_t>(state.HpNow + change, 0, std::max<int64_t>(0, state.HpMax)));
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
    actor->HpNow = actor->HpMax > 0 ? std::min(hp, actor->HpMax) : hp;
    if (change < 0) {
        Shock(*actor, flags);
        const bool critical = IsCritical(flags);
        ShowOver(*actor, FormatGrouped(-int64_t{change}), critical ? DamageCrit : DamageOut, critical ? 30.f : 22.f,
                 critical);
    }
    RefreshTargetFrame(*actor);
}

void CombatReplies::OnCrowAttack(ByteSpan message)
{
    if (message.size() < 20)
        return;
    const ByteReader r(message);
    CrowActor* monster = _session.Actors.CrowById(2, r.U32At(8));
    if (!CombatState::Alive(monster))
        return;
    monster->Attack(_session.Actors.CrowTransform(r.I32At(12), r.U32At(16)));
}

void CombatReplies::OnCrowAvoid(ByteSpan message)
{
    if (message.size() < 20)
        return;
    const ByteReader r(message);
    if (_session.Actors.IsMe(r.I32At(12), r.U32At(16)))
        ShowOverPlayer("MISS", MissColor, 16);
}

void CombatReplies::OnCrowDamage(ByteSpan message)
{
    if (message.size() < 28)
        return;
    const ByteReader r(message);
    if (!_session.Actors.IsMe(r.I32At(12), r.U32At(16)) || !_combat.Avatar())
        return;
    const int32_t damage = r.I32At(20);
    SetPlayerHp(std::max<int64_t>(0, _session.State.HpNow - damage));
    ShowOverPlayer("-" + FormatGrouped(damage), DamageIn, 20);
    if (!_combat.Attacking && !_combat.Chasing)
        if (CharacterAnimator* anim = _combat.PlayerAnim())
            anim->PlayShock();
    if (!_combat.MapPeace() && !_session.AttackMode)
        _melee.SetAttackMode(true);
    // Death comes with the action broadcast, never from the HP alone.
}

void CombatReplies::OnCrowSkill(ByteSpan message)
{
    if (message.size() < 12)
        return;
    const ByteReader r(message);
    CrowActor* monster = _session.Actors.CrowById(2, r.U32At(8));
    if (CombatState::Alive(monster))
        monster->Attack(nullptr);
}

void CombatReplies::OnActionBrd(ByteSpan message)
{
    if (message.size() < 20)
        return;
    const ByteReader r(message);
    const int32_t kind = r.I32At(8);
    const uint32_t id = r.U32At(12);
    const int32_t action = r.I32At(16);
    if (action != GlatFalling && action != GlatDie)
        return;
    if (_session.Actors.IsMe(kind, id)) {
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
    if (_combat.FightTarget == actor) {
        _combat.Attacking = false;
        _combat.NextSwing = CombatState::Now() + 0.6f;
    }
}

void CombatReplies::OnSkillFb(ByteSpan message)
{
    if (message.size() < 12)
        return;
    const int32_t result = ByteReader(message).I32At(8);
    if (result == 0)
        return;
    if (result != SkillReadiness::SkillCheckNotRebirth) {
        if (CharacterAnimator* anim = _combat.PlayerAnim(); anim && anim->Busy() && !anim->Attacking())
            anim->CancelOneShot();
        // A refused buff never comes: its preview must not stay on the player.
        _session.Combat().Lasting.ClearBuffFxPreview();
    }
    _combat.Say("Skill " + SkillReadiness::CheckText(result) + ".");
}

void CombatReplies::OnAttackDamageBrd(ByteSpan message)
{
    if (message.size() < 28)
        return;
    const ByteReader r(message);
    const int32_t kind = r.I32At(12);
    const uint32_t id = r.U32At(16);
    const int32_t damage = r.I32At(20);
    const uint32_t flags = r.U32At(24);
    if (_session.Actors.IsMe(kind, id)) {
        // Another player's hit on us: the state update brings the HP.
        ShowOverPlayer("-" + FormatGrouped(damage), DamageIn, 20);
        return;
    }
    CrowActor* actor = _session.Actors.Anyone(kind, id);
    if (!actor)
        return;
    if (actor->HpMax > 1)
        actor->HpNow = std::max<int64_t>(0, actor->HpNow - damage);
    Shock(*actor, flags);
    const bool critical = IsCritical(flags);
    ShowOver(*actor, FormatGrouped(damage), critical ? DamageCrit : OthersHit, critical ? 22.f : 16.f, critical);
    RefreshTargetFrame(*actor);
}

void CombatReplies::OnAttackAvoidBrd(ByteSpan message)
{
    if (message.size() < 20)
        return;
    const ByteReader r(message);
    const int32_t kind = r.I32At(12);
    const uint32_t id = r.U32At(16);
    if (_session.Actors.IsMe(kind, id)) {
        ShowOverPlayer("MISS", MissColor, 16);
        return;
    }
    if (CrowActor* actor = _session.Actors.Anyone(kind, id))
        ShowOver(*actor, "MISS", MissColor, 13, false);
}

} // namespace qel
