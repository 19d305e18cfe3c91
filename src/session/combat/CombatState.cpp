/*
 * Gives the combat topics their shared look at the scene, and writes the gauges and the damage
 * popups. The avatar and its parts are looked up anew on each call and may be null, so callers
 * check them every time. A hostility test turns a CrowActor into a CombatActor with View and hands
 * it to PvpRules along with the map and PvP facts; Crows runs that test over the whole registry
 * and keeps the answer in each view.
 */
#include "session/combat/CombatState.h"

#include "base/Time.h"
#include "character/CharacterAnimator.h"
#include "combat/PvpRules.h"
#include "combat/WeaponRules.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillInfo.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/core/Stance.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"

#include <algorithm>

namespace qel {

CombatState::CombatState(SessionContext& session) : _session(session) {}

void CombatState::SetGauges(int64_t hp, int64_t mp, int64_t sp)
{
    PlayerState& state = _session.State;
    // A maximum of 0 or less counts as not yet known and clamps nothing: 500 stays 500 with a
    // maximum of 0 and becomes 300 with one of 300. There is no lower bound.
    const auto within = [](int64_t now, int64_t max) { return max > 0 ? std::min(now, max) : now; };
    state.HpNow = within(hp, state.HpMax);
    state.MpNow = within(mp, state.MpMax);
    state.SpNow = within(sp, state.SpMax);
    // The bars redraw, and with them the panting of a character out of breath.
    _session.Mark(View::Bars);
}

float CombatState::Now()
{
    return Time::Game();
}

void CombatState::ShowDamage(Vec3 world, std::string text, Color color, float size, bool critical, float lift)
{
    // Room is made before the push, so with 64 waiting the front one goes and the new one is the
    // 64th.
    if (Popups.size() >= MaxPopups)
        Popups.erase(Popups.begin());
    Popups.push_back({world, std::move(text), color, size, critical, lift});
}

SceneObject* CombatState::Avatar() const
{
    return _session.Actors.Avatar.Get();
}

CharacterAnimator* CombatState::PlayerAnim() const
{
    SceneObject* avatar = Avatar();
    return avatar ? avatar->GetInChildren<CharacterAnimator>() : nullptr;
}

CharacterLocomotion* CombatState::Locomotion() const
{
    SceneObject* avatar = Avatar();
    return avatar ? avatar->Get<CharacterLocomotion>() : nullptr;
}

const MapInfo* CombatState::CurrentMap() const
{
    return GameData::FindMap(_session.Map.Mid, _session.Map.Sid);
}

bool CombatState::MapPeace() const
{
    const MapInfo* map = CurrentMap();
    // A map without a record counts as no peace zone.
    return map && map->PeaceZone;
}

const ItemInfo* CombatState::RightHand() const
{
    return _session.Worn.InfoAt(WeaponRules::RSlot(_session.Worn));
}

bool CombatState::Alive(const CrowActor* actor)
{
    return actor && !actor->Dead;
}

bool CombatState::IsMob(const CrowActor* actor)
{
    return actor && actor->Info && actor->Info->Kind == CrowKind::Mob && !actor->IsSummon;
}

bool CombatState::IsHostilePlayer(const CrowActor* actor) const
{
    if (!actor)
        return false;
    const CombatActor view = View(*actor);
    const PvpRules::Scene scene{
        .State = Pvp, .Player = _session.State, .Map = CurrentMap(), .MapPeace = MapPeace(), .PkSwitchOn = PkOn};
    return PvpRules(scene).IsHostilePlayer(&view);
}

bool CombatState::IsDuelFoe(const CrowActor* actor) const
{
    if (!actor)
        return false;
    const CombatActor view = View(*actor);
    // The duel question is asked with the PK switch off, whatever PkOn says, so the switch has no
    // part in the answer.
    const PvpRules::Scene scene{
        .State = Pvp, .Player = _session.State, .Map = CurrentMap(), .MapPeace = MapPeace(), .PkSwitchOn = false};
    return PvpRules(scene).IsDuelFoe(&view);
}

bool CombatState::IsFoe(const CrowActor* actor) const
{
    return IsMob(actor) || IsHostilePlayer(actor);
}

CombatActor CombatState::View(const CrowActor& actor) const
{
    CombatActor view;
    view.Kind = static_cast<WireCrow>(ActorRegistry::CrowTypeOf(&actor));
    view.Id = actor.GlobId;
    view.Position = actor.Object().Position();
    view.Dead = actor.Dead;
    view.IsSummon = actor.IsSummon;
    // The view borrows this record, so it must not be kept longer than the actor's Info lasts.
    view.Info = actor.Info ? &*actor.Info : nullptr;
    return view;
}

CombatState::Views CombatState::Crows() const
{
    Views views;
    views.Actors = _session.Actors.Crows();
    views.Combat.reserve(views.Actors.size());
    for (CrowActor* actor : views.Actors) {
        CombatActor view = View(*actor);
        // Foe is filled here and not in View, because IsFoe reaches View through IsHostilePlayer
        // and the two would call each other without end.
        view.Foe = IsFoe(actor);
        views.Combat.push_back(view);
    }
    return views;
}

SkillBar::Page CombatState::BarPage() const
{
    SkillBar::CanAnimate animates;
    if (const CharacterAnimator* anim = PlayerAnim()) {
        // The page may be asked after the animator is gone, so the test holds a handle and not the
        // raw pointer. With no live animator or no clip set, it lets every skill pass.
        const Handle<CharacterAnimator> handle(const_cast<CharacterAnimator*>(anim));
        animates = [handle](const SkillInfo& skill) {
            const CharacterAnimator* live = handle.Get();
            return !live || !live->Set || live->Set->Count(skill.AniMain, skill.AniSub) > 0;
        };
    }
    return {.Player = _session.State,
            .Tab = _session.Get<Stance>().SkillTrayTab(),
            .Fallback = _session.SkillBar,
            .Animates = animates};
}

CrowActor* CombatState::Views::At(const CombatActor* found) const
{
    // Only a view of this list names an actor; any other (a view built on its own) names none.
    for (size_t i = 0; found && i < Combat.size(); ++i)
        if (&Combat[i] == found)
            return Actors[i];
    return nullptr;
}

} // namespace qel
