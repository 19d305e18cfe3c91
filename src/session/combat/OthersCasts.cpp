/*
 * Replays another player's broadcast cast on that player's actor. A single registered handler does
 * it in order: find caster and skill, sort the named targets into hits, aim and primary, turn and
 * stop the body, then start the clip and the effects. Casts by the own character and by casters
 * other than players are dropped at the start.
 */
#include "session/combat/OthersCasts.h"

#include "character/CharacterAnimator.h"
#include "character/WeaponMount.h"
#include "combat/CombatActor.h"
#include "combat/SkillExecution.h"
#include "combat/SkillExecutionController.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillInfo.h"
#include "session/SessionContext.h"
#include "session/combat/CombatState.h"
#include "session/combat/OthersCastsMessages.h"
#include "session/combat/SkillEffects.h"
#include "session/world/ActorWire.h"
#include "settings/GameSettings.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <vector>

namespace qel {

OthersCasts::OthersCasts(SessionContext& session, CombatState& combat, SkillEffects& effects)
    : _session(session), _combat(combat), _effects(effects)
{
    session.Messages.On(this, &OthersCasts::OnReqSkillBrd);
}

void OthersCasts::OnReqSkillBrd(const ReqSkillBrdMsg& msg)
{
    const uint32_t casterId = msg.Caster;
    if (msg.CasterKind != ReqSkillBrdMsg::PlayerCaster || casterId == _session.Actors.MyGaeaId)
        return;
    CrowActor* caster = _session.Actors.Pc(casterId);
    if (!CombatState::Alive(caster))
        return;
    const uint32_t skillId = msg.SkillId;
    // The id packs two halves, the low 16 bits first: 0x00020005 looks up skill (5, 2).
    const SkillInfo* skill = GameData::FindSkill(skillId & 0xFFFF, skillId >> 16);
    if (!skill)
        return;

    SceneObject& body = caster->Object();
    // A broken aim from the wire would carry every effect of the cast off to nowhere: aim at the caster.
    Vec3 aim = msg.Aim;
    if (!ActorWire::SanePos(aim))
        aim = body.Position();
    std::vector<CrowActor*> hits;
    CrowActor* candidate = nullptr;
    for (size_t i = 0; i < msg.Targets.size(); ++i) {
        const int kind = msg.Targets[i].Kind;
        const uint32_t id = msg.Targets[i].Id;
        // The own avatar never joins the hits. Named first, it moves the aim to where it stands on
        // this client.
        if (_session.Actors.IsMe(kind, id)) {
            if (SceneObject* avatar = _session.Actors.Avatar.Get(); i == 0 && avatar)
                aim = avatar->Position();
            continue;
        }
        CrowActor* actor = _session.Actors.Anyone(kind, id);
        // An actor named twice counts once. The order of the message is kept, and the first living
        // one becomes the candidate for primary.
        if (!CombatState::Alive(actor) || std::ranges::find(hits, actor) != hits.end())
            continue;
        hits.push_back(actor);
        if (!candidate)
            candidate = actor;
    }

    const SkillExecPlan plan = SkillExecution::Plan(skill, false);
    // Only an enemy skill that isn't centred on its caster gets a primary; for others the aim and
    // the hits must do.
    CrowActor* primary =
        !plan.SelfCenteredNoPrimaryTar && skill->ImpactSide == SkillExecution::SideEnemy ? candidate : nullptr;
    if (plan.FaceBeforeCast) {
        std::vector<CombatActor> views;
        // The reserve is required: hitViews and primaryView point into this vector, and growing it
        // would leave them dangling.
        views.reserve(hits.size());
        std::vector<const CombatActor*> hitViews;
        const CombatActor* primaryView = nullptr;
        for (CrowActor* hit : hits) {
            views.push_back(_combat.View(*hit));
            hitViews.push_back(&views.back());
            if (hit == primary)
                primaryView = &views.back();
        }
        const auto schedule = SkillExecutionController::Build(
            {.Skill = skill,
             .Primary = primaryView,
             .TargetPosition = aim,
             .CasterPose = SkillExecutionController::Caster{body.Position(), body.Forward()},
             .HitActors = hitViews});
        const Vec3 look = SkillExecutionController::FaceLookPoint(schedule, hitViews, aim);
        const Vec3 flat = Flat(look - body.Position());
        // A look point within 0.1 units of the caster gives no direction, so it keeps its
        // rotation.
        if (LengthSquared(flat) > 0.01f)
            body.SetRotation(LookRotation(Normalized(flat), Axis::Up));
    }
    // Moving it to where it already stands ends its walk, so it doesn't slide on during the cast.
    caster->Teleport(body.Position());
    CharacterAnimator* anim = caster->Anim.Get();
    if (anim) {
        WeaponMount::SetAttackMode(body, true);
        anim->Peace = false;
        if (skill->AniMain >= 0 && anim->Set && anim->Set->Count(skill->AniMain, skill->AniSub) > 0)
            anim->PlaySkill(skill->AniMain, skill->AniSub, {});
    }
    // Checked last, so hiding effects still leaves the turn and the clip visible.
    if (GameSettings::HideOtherSkillFx())
        return;
    _effects.PlaySkillFx(*skill, primary, aim, &body, anim, hits);
}

} // namespace qel
