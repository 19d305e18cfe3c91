/*
 * Turns a skill's effect record into visible effects, from the cast through the strike to the
 * landing. PlaySkillFx has SkillExecutionController plan the cast, plays the first-time slots at
 * once and queues one strike for each delay; UpdateFx has to run regularly to fire them. A strike
 * plays the impact slots and launches projectiles, whose arrival plays the landing slots. All of
 * it ends in Body, Zone or LaunchProjectile, which place a single effect file. Strikes and arrival
 * callbacks run later, so they hold handles and a shared record and look the objects up again when
 * they run.
 */
#include "session/combat/SkillEffects.h"

#include "base/Bounded.h"
#include "base/Log.h"
#include "base/Text.h"
#include "character/CharacterAnimator.h"
#include "combat/CombatActor.h"
#include "combat/SkillExecutionController.h"
#include "data/anim/AnimConfig.h"
#include "data/effect/EffectGroup.h"
#include "engine/scene/SceneObject.h"
#include "fx/BuffVfxOverride.h"
#include "fx/EffSkinPlayer.h"
#include "fx/EffectAnchors.h"
#include "fx/EffectPlayer.h"
#include "fx/EffectPlayerPool.h"
#include "gamedata/SkillHash.h"
#include "gamedata/SkillInfo.h"
#include "session/SessionContext.h"
#include "session/combat/CombatState.h"
#include "session/combat/LastingEffects.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <exception>
#include <string>

namespace qel {
namespace {

using Anchors = EffectAnchors;
using ImpactMode = SkillExecutionController::ImpactMode;

/// How far ahead of a caster without a target its slots aim.
constexpr float BlindReach = 40;
/// The impact point of an area around a point is this far above it.
constexpr float AreaImpactHeight = 15;
// Lifetime of the plain effect that SpawnMultiHitImpacts falls back to on a target without body or
// zone effects.
constexpr float PlainImpactLife = 2.5f;
/// A launch this close (squared) to its impact point starts ahead of the caster instead.
constexpr float TooCloseLaunch = 0.25f;
/// Hand-only lasting skins on a body without hands circle a point this high, or this share of the own model.
constexpr float HandProxyHeight = 10;
constexpr float OwnHandProxyFactor = 0.55f, OwnHandProxyFloor = 8;
// From this ground height on, Zone takes an effect to belong to a body and lets it follow that
// body.
constexpr float AttachedGroundY = 4.5f;
/// Strike frames this late or this early are not strikes.
constexpr float EarliestStrike = 0.02f, LatestStrike = 3.5f, LatestDamageDelay = 3;

// The first file of a slot, or nothing when the slot has none; callers use that to skip unused
// slots.
std::optional<std::string> FileOf(const SkillFx::Slot& slot)
{
    return slot.File(0);
}

// Read from the flags of the effect group itself; a file whose group is not found does not fly.
bool Flies(std::string_view file)
{
    const auto group = EffectGroup::Find(file);
    return group && (group->Flags & SkillEffects::FlightFlags) != 0;
}

// A null list means that nobody tracks the effect, as with cast effects, which end by their own
// duration.
void Remember(KeepList* keep, SceneObject& object)
{
    if (keep)
        keep->push_back({.Object = object});
}

// The handle is tested before the flag, since the actor may be gone by the time a strike or launch
// asks.
bool Alive(const Handle<CrowActor>& actor)
{
    return actor && !actor->Dead;
}

} // namespace

// An entry holds either a skin player or a scene object; Body and Remember fill only one of the
// two. The skin is asked first.
bool KeptFx::Alive() const
{
    if (Skin)
        return !Skin->IsDestroyed();
    return Object && !Object->IsDestroyed();
}

// Goes through Get, so an effect that has already ended is passed over.
void KeptFx::Remove() const
{
    if (EffSkinPlayer* skin = Skin.Get())
        skin->Destroy();
    else if (SceneObject* object = Object.Get())
        object->Destroy();
}

/// What every strike of one cast shares.
struct SkillEffects::Strike {
    // Tested when a queued strike fires, so a strike that outlasts its owner does nothing.
    Handle<SkillEffects> Owner;
    // Shared with the arrival callbacks, which can still need the record after the strike itself
    // has been dropped.
    std::shared_ptr<const SkillFx> Fx;
    Handle<SceneObject> Caster;
    // Turn the caster toward its target right before the impact slots play.
    bool FaceFirst = false;
    // The planned aim point, used when there is no primary target left to look at.
    Vec3 Aim{};
    // Empty when the plan has no primary; it can also become empty between cast and strike.
    Handle<SceneObject> Primary;
    // Further targets of the plan. They are tested for life at the strike, not here.
    std::vector<Handle<CrowActor>> Extras;
    // Taken at the cast, so the impact point can still be worked out later from the scene object
    // alone.
    float TargetHeight = 0;
    SkillExecKind Kind = SkillExecKind::SingleTargetMelee;
    // Chooses in RunStrike between the primary's projectile, a projectile for each extra target
    // and plain impacts on the extras.
    ImpactMode Impact = ImpactMode::PrimaryOnly;
};

SkillEffects::SkillEffects(SessionContext& session, CombatState& combat) : _session(session), _combat(combat) {}

bool SkillEffects::IsOwnAvatar(const SceneObject* object) const
{
    return object && object == _session.Actors.Avatar.Get();
}

// A share of the own model's height, but at least BuffFxBodyY, which also serves when there is no
// avatar.
float SkillEffects::OwnBodyY() const
{
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    return avatar ? std::max(BodyHeightFactor * Anchors::ModelHeight(avatar), BuffFxBodyY) : BuffFxBodyY;
}

void SkillEffects::PlaySkillFx(const SkillInfo& skill, CrowActor* target, std::optional<Vec3> targetPos,
                               std::span<CrowActor* const> hitTargets)
{
    PlaySkillFx(skill, target, targetPos, _session.Actors.Avatar.Get(), _combat.PlayerAnim(), hitTargets);
}

// Skills without an effect record, or a cast without a caster, show nothing. The target and the
// hit actors are only input to the plan; which of them become primary or extras is read back from
// the schedule.
void SkillEffects::PlaySkillFx(const SkillInfo& skill, CrowActor* target, std::optional<Vec3> targetPos,
                               SceneObject* caster, CharacterAnimator* casterAnim,
                               std::span<CrowActor* const> hitTargets)
{
    const SkillFx* record = SkillHash::FxFor(skill.Id());
    if (!record || !caster)
        return;
    // Copied once into shared ownership, because strikes and projectile callbacks use it long
    // after this call has returned.
    auto fx = std::make_shared<const SkillFx>(*record);

    // The plan speaks of the actors as the combat rules see them; map its choices back to the bodies.
    std::vector<CrowActor*> bodies;
    std::vector<CombatActor> views;
    // The reserve is needed for correctness, not only for speed: viewOf hands out pointers into
    // views, and a reallocation would leave them dangling. At most one view is added for the
    // target and one for each hit.
    bodies.reserve(hitTargets.size() + 1);
    views.reserve(hitTargets.size() + 1);
    const auto viewOf = [&](CrowActor* actor) -> const CombatActor* {
        if (!actor)
            return nullptr;
        // One view an actor, so that the plan tells a repeated or primary actor by its view.
        if (const auto known = std::ranges::find(bodies, actor); known != bodies.end())
            return &views[static_cast<size_t>(known - bodies.begin())];
        bodies.push_back(actor);
        views.push_back(_combat.View(*actor));
        return &views.back();
    };
    const CombatActor* primaryView = viewOf(target);
    std::vector<const CombatActor*> hitViews;
    for (CrowActor* actor : hitTargets)
        if (const CombatActor* view = viewOf(actor))
            hitViews.push_back(view);
    // Turns a view back into its body by its index, so it works only for pointers into views. The
    // two vectors grow together: the view at index 2 belongs to the body at index 2.
    const auto bodyOf = [&](const CombatActor* view) {
        return view ? bodies[static_cast<size_t>(view - views.data())] : nullptr;
    };

    const auto schedule = SkillExecutionController::Build(
        {.Skill = &skill,
         .HasProjectileSlot = HasProjectileSlot(fx.get()),
         .Primary = primaryView,
         .TargetPosition = targetPos,
         .CasterPose = SkillExecutionController::Caster{caster->Position(), caster->Forward()},
         .HitActors = hitViews,
         .MultiProjectileSlot = HasMultiProjectileSlot(fx.get())});
    auto strike = std::make_shared<Strike>();
    strike->Owner = *this;
    strike->Fx = fx;
    strike->Caster = *caster;
    strike->Kind = schedule.Plan.Kind;
    strike->FaceFirst = schedule.Plan.FaceBeforeCast;
    strike->Impact = schedule.Impact;
    strike->Aim = schedule.Aim;
    for (const CombatActor* extra : schedule.Extras)
        strike->Extras.emplace_back(bodyOf(extra));
    // The primary comes from the schedule instead of the parameter, so the effects follow the
    // plan's choice.
    CrowActor* primary = bodyOf(schedule.Primary);
    if (primary) {
        strike->Primary = primary->Object();
        strike->TargetHeight = primary->Height;
    }

    const bool own = IsOwnAvatar(caster);
    // Plays right at the cast. The slots for the impact wait for the queued strikes.
    SpawnSlots(*fx, TimeFirst, caster, strike->Primary.Get(), strike->TargetHeight, strike->Aim, strike->Kind);
    // Passive slots have their own time and are not played by the calls to SpawnSlots here. For an
    // own cast without a primary target, LastingEffects previews them on the avatar instead.
    if (!primary && own && _lasting && HasPassiveFx(fx.get()))
        _lasting->ApplyBuffFxPreview(skill.Id(), caster, OwnBodyY());

    const float now = CombatState::Now();
    // A clip with three valid strike frames queues three strikes, all sharing one Strike. The
    // queue is bounded by MaxPendingStrikes.
    for (float delay : StrikeDelays(fx.get(), casterAnim)) {
        AppendBounded(_fxQueue, MaxPendingStrikes, Queued{now + delay, [strike] {
                                                              if (SkillEffects* owner = strike->Owner.Get())
                                                                  owner->RunStrike(*strike);
                                                          }});
    }
}

// Runs from UpdateFx at the strike's due time. Without a caster the whole strike is dropped; a
// missing primary only moves the effects to the planned aim point.
void SkillEffects::RunStrike(const Strike& strike)
{
    SceneObject* caster = strike.Caster.Get();
    if (!caster)
        return;
    SceneObject* primary = strike.Primary.Get();
    // Looks at the primary, else at the first extra target still alive, else at the aim. The
    // direction is flattened so that the caster stays upright on sloping ground.
    if (strike.FaceFirst) {
        Vec3 look = strike.Aim;
        if (primary) {
            look = primary->Position();
        } else {
            const auto first = std::ranges::find_if(strike.Extras, Alive);
            if (first != strike.Extras.end())
                look = (*first)->Object().Position();
        }
        caster->SetRotation(LookRotation(SkillExecution::FlatDir(caster->Position(), look), Axis::Up));
    }
    // Comes after the turn, since the placement reads the caster's rotation.
    SpawnSlots(*strike.Fx, TimeImpact, caster, primary, strike.TargetHeight, strike.Aim, strike.Kind);
    const bool extras = !strike.Extras.empty();
    switch (strike.Impact) {
    case ImpactMode::PrimaryPlusBodyHits:
        LaunchTarg(strike.Fx, caster, primary, strike.TargetHeight, strike.Aim, strike.Kind);
        if (extras)
            SpawnMultiHitImpacts(*strike.Fx, caster, strike.Extras, strike.Kind);
        break;
    case ImpactMode::PrimaryPlusMultiProjectile:
        LaunchTarg(strike.Fx, caster, primary, strike.TargetHeight, strike.Aim, strike.Kind);
        if (extras)
            LaunchMultiTarg(strike.Fx, caster, strike.Extras);
        break;
    // Here the primary gets no projectile of its own; only the extras are served.
    case ImpactMode::MultiProjectileOnly:
        if (extras)
            LaunchMultiTarg(strike.Fx, caster, strike.Extras);
        break;
    case ImpactMode::PrimaryOnly:
    default:
        LaunchTarg(strike.Fx, caster, primary, strike.TargetHeight, strike.Aim, strike.Kind);
        break;
    }
}

// The delays come from the clip being played at this moment, so the cast animation has to be
// started before PlaySkillFx is called for its strike frames to count.
std::vector<float> SkillEffects::StrikeDelays(const SkillFx* fx, const CharacterAnimator* anim)
{
    return ClipStrikeDelays(fx, anim ? AnimConfig::ForAnimation(anim->Current()).get() : nullptr);
}

// Gives at least one delay in seconds. Strike frames of the clip come first; without a usable one
// the record's damage delay serves if it lies between 0.02 and 3 seconds, and DefaultStrikeDelay
// otherwise. A damage delay of 0 therefore ends in the default.
std::vector<float> SkillEffects::ClipStrikeDelays(const SkillFx* fx, const AnimConfig* clip)
{
    std::vector<float> delays;
    if (clip)
        for (uint32_t frame : clip->StrikeFrames) {
            // A frame before the start wraps round and is dropped with the late ones.
            const float d = static_cast<float>(frame - clip->STime) / AnimTicksPerSecond;
            if (d > EarliestStrike && d < LatestStrike)
                delays.push_back(d);
        }
    if (delays.empty()) {
        const float damage = fx ? fx->Delay4Damage : 0;
        delays.push_back(damage > EarliestStrike && damage < LatestDamageDelay ? damage : DefaultStrikeDelay);
    }
    return delays;
}

// True when the main target slot holds a projectile, at whatever time, or when a target zone sends
// out a traveling slash at the cast or the impact. The plan takes this as input.
bool SkillEffects::HasProjectileSlot(const SkillFx* fx)
{
    if (!fx)
        return false;
    if (const auto file = FileOf(fx->Targ); file && IsProjectileEgp(*file))
        return true;
    return std::ranges::any_of(fx->TargZone, [](const SkillFx::Slot& slot) {
        const auto file = FileOf(slot);
        return (slot.Time == TimeFirst || slot.Time == TimeImpact) && file && IsTravelingSlashEgp(*file);
    });
}

// Stricter than HasProjectileSlot: both kinds of slot count only at impact time, the moment when
// RunStrike launches at the extra targets.
bool SkillEffects::HasMultiProjectileSlot(const SkillFx* fx)
{
    if (!fx)
        return false;
    if (const auto file = FileOf(fx->Targ); fx->Targ.Time == TimeImpact && file && IsProjectileEgp(*file))
        return true;
    return std::ranges::any_of(fx->TargZone, [](const SkillFx::Slot& slot) {
        const auto file = FileOf(slot);
        return slot.Time == TimeImpact && file && IsTravelingSlashEgp(*file);
    });
}

// Looks at the zone slots and the two target body slots. Where it holds, SpawnSlots leaves out the
// caster's zones that are not at the strike point and lifts the own avatar's effects.
bool SkillEffects::HasPassiveFx(const SkillFx* fx)
{
    if (!fx)
        return false;
    const auto passive = [](const SkillFx::Slot& slot) { return slot.Time == TimePassive && FileOf(slot); };
    return std::ranges::any_of(fx->SelfZone, passive) || std::ranges::any_of(fx->TargZone, passive) ||
           passive(fx->TargBody1) || passive(fx->TargBody2);
}

// Plays the slots of the record whose time matches: the caster's body, the caster's zones, the
// target's body, then the target's zones. The same record passes through here at the cast, at each
// strike and on landing, and the time keeps each slot to its own moment.
void SkillEffects::SpawnSlots(const SkillFx& fx, int time, SceneObject* caster, SceneObject* tar, float tarHeight,
                              std::optional<Vec3> targetPos, SkillExecKind kind)
{
    const bool passive = HasPassiveFx(&fx);
    // The lift applies only to the own avatar and only for passive skills; otherwise effects stay
    // at ground height.
    const float h = passive && IsOwnAvatar(caster) ? OwnBodyY() : 0;
    if (caster && fx.SelfBody.Time == time)
        if (const auto file = FileOf(fx.SelfBody))
            Body(*file, caster, CastFxLife, nullptr, std::nullopt, h);

    // An explicit position wins over the target's place. Only without both does the effect aim 40
    // units ahead of the caster.
    const Vec3 p = targetPos ? *targetPos
                   : tar     ? tar->Position()
                   : caster  ? caster->Position() + BlindReach * caster->Forward()
                             : Vec3{};
    // A line or cone points where the caster looks, even if the target stands off to the side.
    const Quat facing = kind == SkillExecKind::AoeDirectionalLineOrCone && caster
                            ? caster->Rotation()
                            : Anchors::TargetFacing(caster, tar, p);

    if (caster)
        for (const SkillFx::Slot& slot : fx.SelfZone) {
            const auto file = FileOf(slot);
            if (!file || slot.Time != time || (passive && slot.Pos != PosStrike))
                continue;
            Quat self = caster->Rotation();
            std::optional<Vec3> travel;
            // Such effects extend along their local X axis, so the rotation lays that axis on the
            // caster's flat forward. If forward is nearly vertical, its flat part is too short to
            // normalize and the direction to the aim is used.
            if (EffectPlayer::NeedsPlusXAim(*file)) {
                Vec3 d = Flat(caster->Forward());
                d = LengthSquared(d) > 0.01f ? Normalized(d) : SkillExecution::FlatDir(caster->Position(), p);
                self = Anchors::RotationWithPlusXAlong(d);
                if (EffectPlayer::HasMoveRotatePlusXTravel(*file, 40))
                    travel = d;
            }
            const Vec3 strike = Anchors::FxStrikePoint(caster, p, self, Anchors::StrikeHeight);
            Zone(*file, caster, slot.Pos, self, strike, caster->Position(), CastFxLife, nullptr,
                 slot.Pos == PosStrike ? 0 : h, travel);
        }

    // Without a target the zones fall back to the caster's body, and only then does the lift for
    // the own avatar apply.
    SceneObject* body = tar ? tar : caster;
    const float h2 = body == caster ? h : 0;
    if (tar)
        for (const SkillFx::Slot* slot : {&fx.TargBody1, &fx.TargBody2})
            if (const auto file = FileOf(*slot); file && slot->Time == time)
                Body(*file, tar, CastFxLife, nullptr, facing, h2);

    const Vec3 q = kind == SkillExecKind::AoeTargetCentered ? p + AreaImpactHeight * Axis::Up
                                                            : Anchors::TargetImpactPoint(tar, tarHeight, p);
    // An area around the caster draws no target zones at impact. The caster's slots and the
    // target's body slots above have already played.
    if (time == TimeImpact && kind == SkillExecKind::AoeSelfCentered)
        return;
    const bool aimed = tar || targetPos;
    const Vec3 ground = tar ? tar->Position() : targetPos.value_or(Vec3{});
    for (const SkillFx::Slot& slot : fx.TargZone) {
        const auto file = FileOf(slot);
        if (!file || slot.Time != time)
            continue;
        // Outside single-target melee a traveling slash is sent off as a projectile instead of
        // being placed. No arrival callback is added here, so its arrival does not start the
        // landing slots.
        if ((time == TimeFirst || time == TimeImpact) && kind != SkillExecKind::SingleTargetMelee &&
            IsTravelingSlashEgp(*file) && aimed) {
            LaunchProjectile(*file, caster, tar, q, false);
            continue;
        }
        // The first branch that fits decides what the zone sticks to. A contact slash belongs to
        // the target, an area around a point is given no body to follow and stays on the ground,
        // other aimed zones take the target if there is one, and the rest use the fallback body.
        const Quat zone = Anchors::TarZoneFacing(*file, caster, tar, facing);
        if (IsContactMeleeSlashEgp(*file) && tar)
            Zone(*file, tar, slot.Pos, zone, q, tar->Position(), CastFxLife, nullptr, 0, std::nullopt);
        else if (kind == SkillExecKind::AoeTargetCentered && aimed)
            Zone(*file, nullptr, slot.Pos, zone, q, ground, CastFxLife, nullptr, 0, std::nullopt);
        else if (aimed)
            Zone(*file, tar, slot.Pos, zone, q, ground, CastFxLife, nullptr, h2, std::nullopt);
        else
            Zone(*file, body, slot.Pos, zone, q, body ? body->Position() : Vec3{}, CastFxLife, nullptr, h2,
                 std::nullopt);
    }
}

// Fires the queued strikes that have come due; the others keep their place.
void SkillEffects::UpdateFx()
{
    const float now = CombatState::Now();
    // Newest first; what a strike queues waits for the next frame, since it lands beyond the walk.
    for (size_t i = _fxQueue.size(); i-- > 0;) {
        if (now < _fxQueue[i].Due)
            continue;
        // Moved out and erased before it runs, so the entry fires once even if it throws, and a
        // change of the queue during the call cannot touch the running function.
        const std::function<void()> run = std::move(_fxQueue[i].Run);
        _fxQueue.erase(_fxQueue.begin() + static_cast<std::ptrdiff_t>(i));
        // A failing strike is logged and the remaining due ones still run.
        try {
            run();
        } catch (const std::exception& error) {
            _failed.Write(RepeatedLines::OneKind, "[EFF] {}", error.what());
        }
    }
}

// --- Projectiles and multi-target hits ---

bool SkillEffects::IsMoveRotateSlashEgp(std::string_view file)
{
    return EffectPlayer::IsFlagNoneSlashEgp(file);
}

bool SkillEffects::IsContactMeleeSlashEgp(std::string_view file)
{
    return EffectPlayer::IsContactMeleeSlashEgp(file);
}

// Slashes are either contact ones, placed on the target, or traveling ones, which move away from
// the caster. The two predicates split them so that no file counts as both.
bool SkillEffects::IsTravelingSlashEgp(std::string_view file)
{
    return IsMoveRotateSlashEgp(file) && !IsContactMeleeSlashEgp(file);
}

// Covers slashes of both kinds and files whose group has a flight flag.
bool SkillEffects::IsProjectileEgp(std::string_view file)
{
    return !file.empty() && (IsMoveRotateSlashEgp(file) || Flies(file));
}

// Sends the main target slot's effect to the impact point and plays the landing slots when it
// arrives. If the slot is empty or the launch fails, the landing follows at once, so a skill
// without a projectile still shows its hit.
void SkillEffects::LaunchTarg(const std::shared_ptr<const SkillFx>& fx, SceneObject* me, SceneObject* tar,
                              float tarHeight, std::optional<Vec3> targetPos, SkillExecKind kind)
{
    const Vec3 aim = targetPos ? *targetPos
                     : tar     ? tar->Position()
                     : me      ? me->Position() + BlindReach * me->Forward()
                               : Vec3{};
    const Vec3 impact = kind == SkillExecKind::AoeTargetCentered ? aim + AreaImpactHeight * Axis::Up
                                                                 : Anchors::TargetImpactPoint(tar, tarHeight, aim);
    // Handles, not pointers: the projectile can be in the air while the caster, the target or this
    // object goes away.
    auto landing = [owner = Handle<SkillEffects>(*this), fx, caster = Handle<SceneObject>(me),
                    target = Handle<SceneObject>(tar), tarHeight, aim, kind] {
        if (SkillEffects* self = owner.Get())
            self->SpawnSlots(*fx, TimeTargOver, caster.Get(), target.Get(), tarHeight, aim, kind);
    };
    if (const auto file = FileOf(fx->Targ))
        if (EffectPlayer* play = LaunchProjectile(*file, me, tar, impact, Flies(*file))) {
            // LaunchProjectile may have set a callback that removes its aim object, so that one is
            // kept and run first.
            play->Arrived = [before = std::move(play->Arrived), landing = std::move(landing)] {
                if (before)
                    before();
                landing();
            };
            return;
        }
    landing();
}

// Returns the running effect, or null if there is no file or no launcher or the effect does not
// start. Whoever replaces Arrived on the result has to call the earlier callback as well when no
// target was given, or the aim object made below would stay behind.
EffectPlayer* SkillEffects::LaunchProjectile(std::string_view file, SceneObject* me, SceneObject* tar, Vec3 impact,
                                             bool forceFly)
{
    if (file.empty() || !me)
        return nullptr;
    Vec3 start = Anchors::FxStrikePoint(me, impact, me->Rotation(), Anchors::StrikeHeight);
    // The limit is on the squared distance, so 0.25 means half a unit. From that close the
    // direction of flight would be nearly undefined, so the launch moves to a point ahead of the
    // caster.
    if (LengthSquared(start - impact) < TooCloseLaunch)
        start = me->Position() + Anchors::StrikeHeight * Axis::Up + Anchors::StrikeAhead * me->Forward();
    Quat facing;
    bool fly = false;
    std::optional<Vec3> travel;
    // A slash travels level along its own X axis and gets its direction explicitly. Other files
    // only turn toward the target, and fly to it if the caller asks.
    if (IsMoveRotateSlashEgp(file)) {
        const Vec3 d = SkillExecution::FlatDir(me->Position(), impact);
        facing = Anchors::RotationWithPlusXAlong(d);
        // Shifts the start along the travel line by the slash's local X offset.
        start += -MoveRotateSlashLocalX * d;
        travel = d;
    } else if (!forceFly) {
        facing = Anchors::ProjectileFacingPlusX(me, tar, impact);
    } else {
        facing = Anchors::TargetFacing(me, tar, impact);
        fly = true;
    }
    // Flight needs an object to head for, so a throw at a bare point gets a temporary one there.
    // It is destroyed on arrival, or at once if the effect does not start.
    if (fly && !tar) {
        SceneObject& anchor = SceneObject::Create("FxAim");
        anchor.SetPosition(impact);
        EffectPlayer* play = EffectPlayer::Play({.File = file,
                                                 .Pos = start,
                                                 .Rot = facing,
                                                 .Target = &anchor,
                                                 .MaxDuration = CastFxLife,
                                                 .ForceFly = true});
        if (!play) {
            anchor.Destroy();
            return nullptr;
        }
        play->Arrived = [aim = Handle<SceneObject>(anchor)] {
            if (SceneObject* object = aim.Get())
                object->Destroy();
        };
        return play;
    }
    // The offset makes the effect aim at the impact point instead of the target's origin: an
    // impact 12 above a target standing at height 3 gives an offset of 9.
    return EffectPlayer::Play({.File = file,
                               .Pos = start,
                               .Rot = facing,
                               .Target = tar,
                               .TargetOffset = tar ? impact - tar->Position() : Vec3{},
                               .MaxDuration = CastFxLife,
                               .ForceFly = fly,
                               .MoveRotateWorldPlusX = travel});
}

// Sends one projectile to each living hit target. The file comes from the main target slot, else
// from the first zone holding a traveling slash at the cast or the impact.
void SkillEffects::LaunchMultiTarg(const std::shared_ptr<const SkillFx>& fx, SceneObject* me,
                                   std::span<const Handle<CrowActor>> hits)
{
    if (!fx || !me)
        return;
    std::optional<std::string> file = FileOf(fx->Targ);
    bool slash = false;
    for (size_t i = 0; !file && i < fx->TargZone.size(); ++i) {
        const SkillFx::Slot& slot = fx->TargZone[i];
        const auto zone = FileOf(slot);
        if (zone && (slot.Time == TimeFirst || slot.Time == TimeImpact) && IsTravelingSlashEgp(*zone)) {
            file = zone;
            slash = true;
        }
    }
    // With nothing to launch, the impacts are shown directly on the targets. The melee kind is
    // passed because it lets traveling slashes through the zone filter too.
    if (!file) {
        SpawnMultiHitImpacts(*fx, me, hits, SkillExecKind::SingleTargetMelee);
        return;
    }
    const bool forceFly = !slash && Flies(*file);
    for (const Handle<CrowActor>& hit : hits) {
        if (!Alive(hit))
            continue;
        SceneObject& body = hit->Object();
        const Vec3 impact = Anchors::TargetImpactPoint(&body, hit->Height, body.Position());
        // Replacing the callback loses nothing here: a target body is passed, so LaunchProjectile
        // creates no aim object.
        if (EffectPlayer* play = LaunchProjectile(*file, me, &body, impact, forceFly))
            play->Arrived = [owner = Handle<SkillEffects>(*this), fx, caster = Handle<SceneObject>(me), hit] {
                if (SkillEffects* self = owner.Get())
                    self->SpawnHitLand(*fx, caster.Get(), hit.Get());
            };
    }
}

// Shows the hit on several targets without any flight. The slots are sorted out once, since they
// are the same for all targets, and then played on each living one.
void SkillEffects::SpawnMultiHitImpacts(const SkillFx& fx, SceneObject* caster, std::span<const Handle<CrowActor>> hits,
                                        SkillExecKind kind)
{
    if (hits.empty())
        return;
    const auto body1 = FileOf(fx.TargBody1);
    const auto body2 = FileOf(fx.TargBody2);
    struct ZoneSlot {
        std::string File;
        int Pos = 0;
    };
    std::vector<ZoneSlot> zones;
    for (const SkillFx::Slot& slot : fx.TargZone) {
        const auto file = FileOf(slot);
        // Times from the cast to the landing are taken together, because no projectile arrives
        // later to play the rest. Traveling slashes are left out, except for the melee kind.
        if (file && slot.Time >= TimeFirst && slot.Time <= TimeTargOver &&
            (kind == SkillExecKind::SingleTargetMelee || !IsTravelingSlashEgp(*file)))
            zones.push_back({*file, slot.Pos});
    }
    // The main target slot counts as a plain impact only if its file is not a projectile, and it
    // plays only on a target with neither zone nor body effects.
    std::optional<std::string> plain = FileOf(fx.Targ);
    if (plain && IsProjectileEgp(*plain))
        plain.reset();

    for (const Handle<CrowActor>& hit : hits) {
        if (!Alive(hit))
            continue;
        SceneObject& on = hit->Object();
        const Quat facing = Anchors::TargetFacing(caster, &on, on.Position());
        const Vec3 q = Anchors::TargetImpactPoint(&on, hit->Height, on.Position());
        for (const auto& file : {body1, body2})
            if (file)
                Body(*file, &on, CastFxLife, nullptr, facing, 0);
        if (zones.empty()) {
            if (!body1 && !body2 && plain)
                EffectPlayerPool::Play({.File = *plain, .Pos = q, .Rot = facing, .MaxDuration = PlainImpactLife});
            continue;
        }
        for (const ZoneSlot& zone : zones)
            Zone(zone.File, &on, zone.Pos, Anchors::TarZoneFacing(zone.File, caster, &on, facing), q, on.Position(),
                 CastFxLife, nullptr, 0, std::nullopt);
    }
}

// The landing of one projectile from LaunchMultiTarg. Only a missing actor stops it; one that died
// while the projectile was in flight still shows the hit.
void SkillEffects::SpawnHitLand(const SkillFx& fx, SceneObject* caster, CrowActor* hit)
{
    if (!hit)
        return;
    SceneObject& on = hit->Object();
    const Quat facing = Anchors::TargetFacing(caster, &on, on.Position());
    for (const SkillFx::Slot* slot : {&fx.TargBody1, &fx.TargBody2})
        if (const auto file = FileOf(*slot); file && slot->Time == TimeTargOver)
            Body(*file, &on, CastFxLife, nullptr, facing, 0);
    for (const SkillFx::Slot& slot : fx.TargZone) {
        const auto file = FileOf(slot);
        if (!file || slot.Time != TimeTargOver || IsTravelingSlashEgp(*file))
            continue;
        const Vec3 q = Anchors::TargetImpactPoint(&on, hit->Height, on.Position());
        Zone(*file, &on, slot.Pos, Anchors::TarZoneFacing(*file, caster, &on, facing), q, on.Position(), CastFxLife,
             nullptr, 0, std::nullopt);
    }
}

// --- Placement ---

bool SkillEffects::TryBuffVfx(std::string_view file, Vec3 position, Quat rotation, SceneObject* follow,
                              float maxDuration, KeepList* keep)
{
    SceneObject* made = BuffVfxOverride::TryPlay(file, position, rotation, follow, maxDuration);
    if (!made)
        return false;
    Remember(keep, *made);
    return true;
}

// Plays one effect on a body. Skin files go to EffSkinPlayer; for others a replacement is tried
// first and EffectPlayer comes last. A duration from LastingFrom on marks a buff, which gets the
// buff scales instead of the cast ones.
void SkillEffects::Body(std::string_view file, SceneObject* on, float maxDuration, KeepList* keep,
                        std::optional<Quat> facing, float bodyY)
{
    if (file.empty() || !on)
        return;
    const Quat rotation = facing.value_or(on->Rotation());
    const bool lasting = maxDuration >= LastingFrom;
    if (EndsWithIgnoreCase(file, ".effskin_a")) {
        float seconds = maxDuration, size = BuffFxSpriteScale, alpha = BuffFxAlphaScale;
        if (lasting) {
            if (BuffVfxOverride::IsHandOnlyLastingSkin(file)) {
                SceneObject* hand = Anchors::FxBuffHandBone(on);
                if (!hand) {
                    // For the own avatar a model 20 high gives 11, while one 10 high would give
                    // 5.5 and is raised to 8. Other bodies use the fixed height.
                    const float a = IsOwnAvatar(on)
                                        ? std::max(OwnHandProxyFactor * Anchors::ModelHeight(on), OwnHandProxyFloor)
                                        : HandProxyHeight;
                    hand = &SceneObject::Create("BuffHandProxy", on);
                    hand->SetLocalPosition(a * Axis::Up);
                    Remember(keep, *hand);
                }
                // If no lasting replacement starts, the code goes on to the ordinary skin player
                // below with the full duration.
                if (SceneObject* orb = BuffVfxOverride::TryPlayLastingSkin(file, hand, on, maxDuration)) {
                    Remember(keep, *orb);
                    return;
                }
            }
        } else {
            const CrowActor* actor = on->Get<CrowActor>();
            const CharacterAnimator* anim = actor ? actor->Anim.Get() : on->GetInChildren<CharacterAnimator>();
            // A cast skin lasts as long as the one-shot animation now playing, or one second when
            // none is.
            seconds = anim && anim->Busy() ? anim->OneShotSeconds() : 1;
            size = CastFxSpriteScale;
            alpha = CastFxAlphaScale;
        }
        // Kept as a skin instead of through Remember, so that KeptFx removes the skin player and
        // not the body it covers.
        if (EffSkinPlayer* skin = EffSkinPlayer::Play(file, *on, seconds, size, alpha); skin && keep)
            keep->push_back({.Skin = *skin});
        return;
    }
    if (TryBuffVfx(file, on->Position() + bodyY * Axis::Up, rotation, on, maxDuration, keep))
        return;
    // The lift is used by the replacement above; the file itself is placed at the body's origin
    // and follows it. A positive lift still selects the cast scales below.
    EffectPlayer* play = EffectPlayer::Play(
        {.File = file, .Pos = on->Position(), .Rot = rotation, .Follow = on, .MaxDuration = maxDuration});
    if (!play)
        return;
    if (lasting) {
        play->BodyAura = true;
        play->SizeScale = BuffFxSpriteScale;
        play->AlphaScale = BuffFxAlphaScale;
    } else if (bodyY > 0) {
        play->SizeScale = CastFxSpriteScale;
        play->AlphaScale = CastFxAlphaScale;
    }
    Remember(keep, play->Object());
}

// Plays one effect at the strike point or on the ground, depending on the slot's position. A
// ground effect follows the body only if it is lasting or lifted by at least 4.5; one at the
// strike point moves to the hand if the body has one to follow, however short it is.
void SkillEffects::Zone(std::string_view file, SceneObject* follow, int pos, Quat facing, Vec3 strikePoint,
                        Vec3 groundPoint, float maxDuration, KeepList* keep, float groundY,
                        std::optional<Vec3> moveRotateWorldPlusX)
{
    if (file.empty())
        return;
    const bool atStrike = pos == PosStrike;
    Vec3 at = atStrike ? strikePoint : groundPoint + groundY * Axis::Up;
    const bool lasting = maxDuration >= LastingFrom;
    const bool attached = groundY >= AttachedGroundY || lasting;
    // Null leaves the effect standing where it started even when the body walks on.
    SceneObject* stick = attached ? follow : nullptr;
    if (atStrike && follow)
        if (SceneObject* hand = Anchors::FxHandFollow(follow)) {
            at = hand->Position();
            stick = hand;
        }
    if (TryBuffVfx(file, at, facing, stick, maxDuration, keep))
        return;
    // The lifted point was meant for the replacement; an attached effect file starts from the
    // body's own position.
    if (!atStrike && attached && follow)
        at = follow->Position();
    EffectPlayer* play = EffectPlayer::Play({.File = file,
                                             .Pos = at,
                                             .Rot = facing,
                                             .Follow = stick,
                                             .MaxDuration = maxDuration,
                                             .MoveRotateWorldPlusX = moveRotateWorldPlusX});
    if (!play) {
        // Logged only for tracked effects; a cast effect that does not start is passed over
        // silently.
        if (keep)
            _missingFiles.Write(RepeatedLines::OneKind, "[BUFFFX] missing egp {}", file);
        return;
    }
    if (!atStrike && lasting) {
        play->BodyAura = true;
        play->SizeScale = BuffFxSpriteScale;
        play->AlphaScale = BuffFxAlphaScale;
    } else if (atStrike) {
        play->SizeScale = BuffFxSpriteScale;
        play->AlphaScale = BuffFxAlphaScale;
    } else if (attached) {
        play->SizeScale = CastFxSpriteScale;
        play->AlphaScale = CastFxAlphaScale;
    }
    Remember(keep, play->Object());
}

// For callers without a strike point: it is worked out from the body, the facing and the given
// height, and the body's position serves as the ground point.
void SkillEffects::Zone(std::string_view file, SceneObject* at, int pos, Quat facing, float strikeHeight,
                        float maxDuration, KeepList* keep, float groundY, std::optional<Vec3> moveRotateWorldPlusX)
{
    const Vec3 strike = Anchors::FxStrikePoint(at, std::nullopt, facing, strikeHeight);
    Zone(file, at, pos, facing, strike, at ? at->Position() : Vec3{}, maxDuration, keep, groundY, moveRotateWorldPlusX);
}

} // namespace qel
