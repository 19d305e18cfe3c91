#include "session/combat/OthersCasts.h"

#include "base/ByteReader.h"
#include "character/CharacterAnimator.h"
#include "character/WeaponMount.h"
#include "combat/CombatActor.h"
#include "combat/SkillExecution.h"
#include "combat/SkillExecutionController.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillInfo.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/combat/CombatState.h"
#include "session/combat/SkillEffects.h"
#include "session/world/ActorWire.h"
#include "settings/GameSettings.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <vector>

namespace qel {
namespace {

constexpr size_t HeadSize = 50;
constexpr size_t EntrySize = 4;

} // namespace

OthersCasts::OthersCasts(SessionContext& session, CombatState& combat, SkillEffects& effects)
    : _session(session), _combat(combat), _effects(effects)
{
    session.Messages.On(NetConstants::GctrlReqSkillBrd, this, &OthersCasts::OnReqSkillBrd);
}

void OthersCasts::OnReqSkillBrd(ByteSpan message)
{
    if (message.size() < HeadSize)
        return;
    const ByteReader r(message);
    const uint32_t casterId = r.U32At(12);
    if (r.I32At(8) != 0 || casterId == _session.Actors.MyGaeaId)
        return;
    CrowActor* caster = _session.Actors.Pc(casterId);
    if (!CombatState::Alive(caster))
        return;
    const uint32_t skillId = r.U32At(16);
    const SkillInfo* skill = GameData::FindSkill(skillId & 0xFFFF, skillId >> 16);
    if (!skill)
        return;

    SceneObject& body = caster->Object();
    // A broken aim from the wire would carry every effect of the cast off to nowhere: aim at the caster.
    Vec3 aim = r.V3At(22);
    if (!ActorWire::SanePos(aim))
        aim = body.Position();
    const int count = std::min<int>(r.U16At(46), MaxTargets);
    std::vector<CrowActor*> hits;
    CrowActor* candidate = nullptr;
    for (int i = 0; i < count && message.size() >= HeadSize + EntrySize * (static_cast<size_t>(i) + 1); ++i) {
        const size_t at = HeadSize + EntrySize * static_cast<size_t>(i);
        const int kind = r.U16At(at);
        const uint32_t id = r.U16At(at + 2);
        if (_session.Actors.IsMe(kind, id)) {
            if (SceneObject* avatar = _session.Actors.Avatar.Get(); i == 0 && avatar)
                aim = avatar->Position();
            continue;
        }
        CrowActor* actor = _session.Actors.Anyone(kind, id);
        if (!CombatState::Alive(actor) || std::ranges::find(hits, actor) != hits.end())
            continue;
        hits.push_back(actor);
        if (!candidate)
            candidate = actor;
    }

    const SkillExecPlan plan = SkillExecution::Plan(skill, false);
    CrowActor* primary =
        !plan.SelfCenteredNoPrimaryTar && skill->ImpactSide == SkillExecution::SideEnemy ? candidate : nullptr;
    if (plan.FaceBeforeCast) {
        std::vector<CombatActor> views;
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
        if (LengthSquared(flat) > 0.01f)
            body.SetRotation(LookRotation(Normalized(flat), Axis::Up));
    }
    caster->Teleport(body.Position());
    CharacterAnimator* anim = caster->Anim.Get();
    if (anim) {
        WeaponMount::SetAttackMode(body, true);
        anim->Peace = false;
        if (skill->AniMain >= 0 && anim->Set && anim->Set->Count(skill->AniMain, skill->AniSub) > 0)
            anim->PlaySkill(skill->AniMain, skill->AniSub, {});
    }
    if (GameSettings::HideOtherSkillFx())
        return;
    _effects.PlaySkillFx(*skill, primary, aim, &body, anim, hits);
}

} // namespace qel
