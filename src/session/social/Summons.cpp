/*
 * Turns the server's messages about summoned creatures into changes on actors in the session's
 * registry. The constructor ties the messages to handlers, which turn a message's Guid into a
 * registry key. Our own summon and one coming into view meet in QueueSummon. Moves, stops, swings,
 * misses and hits look the actor up afresh and do nothing when it is not there, so no actor
 * pointer is kept between messages.
 */
#include "session/social/Summons.h"

#include "engine/scene/SceneObject.h"
#include "session/SessionContext.h"
#include "session/combat/CombatReplies.h"
#include "session/combat/CombatState.h"
#include "session/social/SummonsMessages.h"
#include "world/CrowActor.h"
#include "world/Ground.h"

#include <string>

namespace qel {
namespace {

constexpr float HeadHeight = 20;
constexpr float GotoSnap = 30;

} // namespace

Summons::Summons(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(this, &Summons::OnOwnSummon);
    // OnRemove is a template, so the message type must be named to pick its instance; for a plain
    // handler the parameter type tells it.
    t.On<ReqUseSummonDelMsg>(this, &Summons::OnRemove);
    t.On<SummonEndLifeBrdMsg>(this, &Summons::OnRemove);
    t.On(this, &Summons::OnGoto);
    t.On<SummonReqStopBrdMsg>(this, &Summons::OnStop);
    t.On<SummonEndRestMsg>(this, &Summons::OnStop);
    t.On<SummonEndRestBrdMsg>(this, &Summons::OnStop);
    t.On<SummonUpdateMoveStateBrdMsg>(this, &Summons::OnQuiet);
    t.On<SummonResetTargetMsg>(this, &Summons::OnQuiet);
    t.On<SummonResetTargetBrdMsg>(this, &Summons::OnQuiet);
    t.On<CreateAnySummonMsg>(this, &Summons::OnSummonDrop);
    t.On<DropAnySummonMsg>(this, &Summons::OnSummonDrop);
    t.On<SummonAttackOwnMsg>(this, &Summons::OnAttack);
    t.On<SummonAttackBrdMsg>(this, &Summons::OnAttack);
    t.On(this, &Summons::OnAvoid);
    t.On(this, &Summons::OnDamage);
}

void Summons::QueueSummon(uint32_t guid, uint32_t crowId, Vec3 position, Vec3 direction, uint32_t hp)
{
    const uint32_t key = ActorRegistry::SummonKey(guid);
    // A summon that is already built only changes its place: the direction, hit points and crow id
    // passed in are not used.
    if (CrowActor* actor = _session.Actors.Find(key)) {
        actor->Teleport(Ground::Snap(position));
        return;
    }
    // The crow id packs two 16-bit halves, Mid low and Sid high: 0x00020005 gives Mid 5 and Sid 2.
    _session.Actors.QueueCrow({.Summon = true,
                               .GlobId = key,
                               .Mid = static_cast<uint16_t>(crowId & 0xFFFF),
                               .Sid = static_cast<uint16_t>(crowId >> 16),
                               .Pos = position,
                               .Dir = direction,
                               .Scale = 1,
                               .Hp = hp});
}

Vec3 Summons::CrowPos(uint32_t key) const
{
    const CrowActor* actor = _session.Actors.Find(key);
    return actor ? ActorRegistry::HeadOf(*actor, HeadHeight) : Vec3{};
}

void Summons::OnOwnSummon(const ReqUseSummonFbMsg& msg)
{
    switch (msg.Result) {
    case 0:
        QueueSummon(msg.Guid, msg.CrowId, msg.Position, msg.Direction, msg.Hp);
        break;
    case 2:
        _session.Say("You can't summon here.");
        break;
    case 4:
        _session.Say("Not while riding.");
        break;
    case 5:
        _session.Say("Not during a duel.");
        break;
    // Codes 1 and 3 and negative ones give the general failure; 6 and above mean too many summons.
    default:
        _session.Say(msg.Result > 5 ? "You have too many summons." : "The summon failed.");
        break;
    }
}

template <class M>
void Summons::OnSummonDrop(const M& msg)
{
    // The map id is packed like a crow id, and both halves must match the current map, or the
    // summon is not queued.
    if ((msg.MapId & 0xFFFF) != _session.Map.Mid || (msg.MapId >> 16) != _session.Map.Sid)
        return;
    QueueSummon(msg.Guid, msg.CrowId, msg.Position, msg.Direction, msg.Hp);
}

template <class M>
void Summons::OnRemove(const M& msg)
{
    _session.Actors.RemoveCrow(ActorRegistry::SummonKey(msg.Guid), true);
}

void Summons::OnGoto(const SummonGotoBrdMsg& msg)
{
    if (CrowActor* actor = _session.Actors.Find(ActorRegistry::SummonKey(msg.Guid)))
        actor->MoveTo(msg.From, Ground::Snap(msg.To), true, GotoSnap);
}

template <class M>
void Summons::OnStop(const M& msg)
{
    // The message carries no position, so the actor is put where it already stands, which ends its
    // run.
    if (CrowActor* actor = _session.Actors.Find(ActorRegistry::SummonKey(msg.Guid)))
        actor->Teleport(actor->Object().Position());
}

template <class M>
void Summons::OnQuiet(const M&)
{
}

template <class M>
void Summons::OnAttack(const M& msg)
{
    CrowActor* actor = _session.Actors.Find(ActorRegistry::SummonKey(msg.Guid));
    // A dead summon does not swing, nor does one whose target has no scene object here.
    if (!actor || actor->Dead)
        return;
    if (SceneObject* target = _session.Actors.CrowTransform(msg.TargetKind, msg.TargetId))
        actor->Attack(target);
}

void Summons::OnAvoid(const SummonAttackAvoidMsg& msg)
{
    const uint32_t key = ActorRegistry::SummonKey(msg.Guid);
    // CrowPos answers with the origin for an unknown key, so without this check the text would
    // appear there.
    if (_session.Actors.Find(key))
        _session.Get<CombatState>().ShowDamage(CrowPos(key), "MISS", CombatReplies::MissColor, 22, false);
}

void Summons::OnDamage(const SummonAttackDamageMsg& msg)
{
    const uint32_t key = ActorRegistry::SummonKey(msg.Guid);
    // The same check as for a miss keeps the number off the origin.
    if (_session.Actors.Find(key))
        _session.Get<CombatState>().ShowDamage(CrowPos(key), std::to_string(msg.Damage), CombatReplies::DamageOut, 24,
                                               false);
}

} // namespace qel
