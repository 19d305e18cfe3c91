#include "session/social/Summons.h"

#include "base/ByteReader.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/combat/CombatReplies.h"
#include "ui/hud/GameHud.h"
#include "world/CrowActor.h"
#include "world/Ground.h"

#include <string>

namespace qel {
namespace {

constexpr float HeadHeight = 20;
constexpr float GotoSnap = 30;

uint32_t KeyOf(ByteSpan msg)
{
    return ActorRegistry::SummonKey(ByteReader(msg).U32At(8));
}

} // namespace

Summons::Summons(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(NetConstants::ReqUseSummonFb, this, &Summons::OnOwnSummon);
    t.On(NetConstants::ReqUseSummonDel, this, &Summons::OnRemove);
    t.On(NetConstants::SummonEndLifeBrd, this, &Summons::OnRemove);
    t.On(NetConstants::SummonGotoBrd, this, &Summons::OnGoto);
    for (const int32_t type :
         {NetConstants::SummonReqStopBrd, NetConstants::SummonEndRest, NetConstants::SummonEndRestBrd})
        t.On(type, this, &Summons::OnStop);
    for (const int32_t type :
         {NetConstants::SummonUpdateMoveStateBrd, NetConstants::SummonResetTarget, NetConstants::SummonResetTargetBrd})
        t.Own(type, [](ByteSpan) {});
    for (const int32_t type : {NetConstants::CreateAnySummon, NetConstants::DropAnySummon})
        t.Own(type, [this](ByteSpan msg) { OnSummonDrop(msg, 8); });
    t.On(NetConstants::SummonAttack, this, &Summons::OnAttack);
    t.On(NetConstants::SummonAttackBrd, this, &Summons::OnAttack);
    t.On(NetConstants::SummonAttackAvoid, this, &Summons::OnAvoid);
    t.On(NetConstants::SummonAttackDamage, this, &Summons::OnDamage);
}

void Summons::QueueSummon(uint32_t guid, uint32_t crowId, Vec3 position, Vec3 direction, uint32_t hp)
{
    const uint32_t key = ActorRegistry::SummonKey(guid);
    if (CrowActor* actor = _session.Actors.Find(key)) {
        actor->Teleport(Ground::Snap(position));
        return;
    }
    _session.Actors.PendingCrows().push_back({.Summon = true,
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

void Summons::OnOwnSummon(ByteSpan msg)
{
    if (msg.size() < 64)
        return;
    ByteReader r(msg);
    const int32_t result = r.I32At(32);
    if (result == 0) {
        r.Seek(36);
        const Vec3 position = r.V3();
        const Vec3 direction = r.V3();
        QueueSummon(r.U32At(12), r.U32At(16), position, direction, r.U32At(60));
        return;
    }
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    if (result == 2)
        hud->AddSystem("You can't summon here.");
    else if (result == 4)
        hud->AddSystem("Not while riding.");
    else if (result == 5)
        hud->AddSystem("Not during a duel.");
    else if (result > 5)
        hud->AddSystem("You have too many summons.");
    else
        hud->AddSystem("The summon failed.");
}

void Summons::OnSummonDrop(ByteSpan msg, size_t at)
{
    if (msg.size() < at + DropSize)
        return;
    ByteReader r(msg.subspan(at, DropSize));
    const uint32_t map = r.U32At(16);
    if ((map & 0xFFFF) != _session.Map.Mid || (map >> 16) != _session.Map.Sid)
        return;
    r.Seek(24);
    const Vec3 position = r.V3();
    const Vec3 direction = r.V3();
    QueueSummon(r.U32At(0), r.U32At(4), position, direction, r.U32At(72));
}

void Summons::OnRemove(ByteSpan msg)
{
    if (msg.size() >= 12)
        _session.Actors.RemoveCrow(KeyOf(msg), true);
}

void Summons::OnGoto(ByteSpan msg)
{
    if (msg.size() < 36)
        return;
    CrowActor* actor = _session.Actors.Find(KeyOf(msg));
    if (!actor)
        return;
    ByteReader r(msg);
    r.Seek(12);
    const Vec3 from = r.V3();
    const Vec3 to = r.V3();
    actor->MoveTo(from, Ground::Snap(to), true, GotoSnap);
}

void Summons::OnStop(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    if (CrowActor* actor = _session.Actors.Find(KeyOf(msg)))
        actor->Teleport(actor->Object().Position());
}

void Summons::OnAttack(ByteSpan msg)
{
    if (msg.size() < 20)
        return;
    CrowActor* actor = _session.Actors.Find(KeyOf(msg));
    if (!actor || actor->Dead)
        return;
    ByteReader r(msg);
    if (SceneObject* target = _session.Actors.CrowTransform(r.I32At(12), r.U32At(16)))
        actor->Attack(target);
}

void Summons::OnAvoid(ByteSpan msg)
{
    GameHud* hud = _session.Hud.Get();
    if (msg.size() < 20 || !hud || !_session.Actors.Find(KeyOf(msg)))
        return;
    hud->ShowDamage(CrowPos(KeyOf(msg)), "MISS", CombatReplies::MissColor, 22, false);
}

void Summons::OnDamage(ByteSpan msg)
{
    GameHud* hud = _session.Hud.Get();
    if (msg.size() < 24 || !hud || !_session.Actors.Find(KeyOf(msg)))
        return;
    hud->ShowDamage(CrowPos(KeyOf(msg)), std::to_string(ByteReader(msg).I32At(20)), CombatReplies::DamageOut, 24,
                    false);
}

} // namespace qel
