#include "session/combat/AutoHunt.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/NumberFormat.h"
#include "character/CharacterAnimator.h"
#include "combat/FoeSearch.h"
#include "combat/SkillBar.h"
#include "engine/scene/SceneObject.h"
#include "net/NetConstants.h"
#include "net/PacketIO.h"
#include "session/combat/CombatState.h"
#include "session/combat/MeleeLoop.h"
#include "session/items/GroundLootTable.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"

#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr int32_t VerdictOff = 0;
constexpr int32_t VerdictOn = 2;
constexpr int32_t VerdictMapRefused = 3;

} // namespace

AutoHunt::AutoHunt(SessionContext& session, CombatState& combat, MeleeLoop& melee)
    : _session(session), _combat(combat), _melee(melee)
{
    session.Messages.On(NetConstants::GctrlReqAutoPilotSetFb, this, &AutoHunt::OnAutoPilotFb);
    session.Messages.On(NetConstants::GctrlReqAutoPilotResetFb, this, &AutoHunt::OnAutoPilotFb);
}

void AutoHunt::SetAutoHunt(bool on, float range)
{
    SceneObject* avatar = _combat.Avatar();
    if (!avatar)
        return;
    if (on && _combat.MapPeace()) {
        _combat.Say("You can't hunt in a peaceful zone.");
        return;
    }
    _autoRange = range;
    _autoHunt = on;
    _autoAnchor = avatar->Position();
    _autoMap = _session.Map;
    FieldClient* field = _session.Field();
    if (on) {
        if (field)
            field->SendRaw(
                PacketIO::WithHeader(NetConstants::GctrlReqAutoPilotSet, ByteWriter().I32(1).F32(range).Take()));
        _combat.Say(fmt::format("Auto-hunt on (range {}). Move the joystick to take over; tap AUTO to stop.",
                                FormatFixed(range, 0)));
        return;
    }
    if (field)
        field->SendRaw(PacketIO::WithHeader(NetConstants::GctrlReqAutoPilotReset, ByteWriter().I32(0).Take()));
    _melee.StopAttack();
    _combat.Say("Auto-hunt off.");
}

void AutoHunt::OnAutoPilotFb(ByteSpan message)
{
    if (message.size() < 16)
        return;
    const int32_t result = ByteReader(message).I32At(8);
    if (result == VerdictOn || result < VerdictOff || result > VerdictMapRefused)
        return;
    if (_autoHunt)
        _combat.Say(result == VerdictMapRefused ? "Auto-hunt isn't allowed on this map."
                                                : "The server turned auto-hunt off.");
    _autoHunt = false;
}

const SkillInfo* AutoHunt::AutoSkill() const
{
    return SkillBar::AutoSkill(
        _combat.BarPage(),
        {.Player = _session.State, .Worn = _session.Worn, .Cooldowns = _combat.SkillCool, .Now = CombatState::Now()});
}

void AutoHunt::UpdateAutoHunt()
{
    SceneObject* avatar = _combat.Avatar();
    if (!_autoHunt || !avatar)
        return;
    if (_session.Dead || _session.Map.Mid != _autoMap.Mid || _session.Map.Sid != _autoMap.Sid) {
        SetAutoHunt(false, _autoRange);
        return;
    }
    const float now = CombatState::Now();
    if (now < _nextAutoThink)
        return;
    _nextAutoThink = now + ThinkSeconds;

    const CharacterLocomotion* move = _combat.Locomotion();
    const CharacterAnimator* anim = _combat.PlayerAnim();
    GroundLootTable& loot = _session.Loot();
    if ((move && move->IsMoving()) || _combat.Status.Stunned || _combat.PendingSkill || loot.Target() ||
        _session.TalkTarget || (anim && anim->Busy()))
        return;

    CrowActor* monster = _combat.FightTarget.Get();
    const bool keep = CombatState::Alive(monster) && CombatState::IsMob(monster) &&
                      CrowActor::HorizontalDist(monster->Object().Position(), _autoAnchor) <= _autoRange + KeepSlack;
    if (!keep) {
        // Drops nearby come first.
        if (!loot.Sweeping() && loot.NearestLoot()) {
            loot.LootNearest(true);
            return;
        }
        const CombatState::Views views = _combat.Crows();
        monster = views.At(FoeSearch::NearestMobTo(views.Combat, _autoAnchor, _autoRange));
    }
    if (!monster) {
        if (CrowActor::HorizontalDist(avatar->Position(), _autoAnchor) > ReturnDistance && !_combat.Chasing &&
            !_combat.WalkPoint) {
            _combat.WalkPoint = _autoAnchor;
            _combat.WalkQuiet = true;
        }
        return;
    }
    _melee.SelectTarget(monster);
    if (const SkillInfo* skill = AutoSkill()) {
        _melee.EnterBattle();
        _combat.Attacking = false;
        _combat.FightTarget = *monster;
        _combat.ResumeAttack = false;
        _combat.PendingSkill = skill;
        return;
    }
    if (!_combat.Attacking || _combat.FightTarget != monster)
        _melee.BeginAttack(*monster);
}

} // namespace qel
