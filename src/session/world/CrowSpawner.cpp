/*
 * Turns the server's reports on monsters and NPCs into actors and lets their health rise between
 * reports. A drop for an id that is not built goes into the queue of the session's ActorRegistry,
 * from which BuildPendingCrows builds a few per frame once the world is ready. Move orders for
 * such ids wait in the registry too, and Build carries them out at its end. Pets and summons are
 * built from the same queue with a record made for them. A body that cannot be built is replaced
 * by a tinted capsule, so the actor can still be seen and picked.
 */
#include "session/world/CrowSpawner.h"

#include "base/Bounded.h"
#include "base/Log.h"
#include "base/Math.h"
#include "base/Text.h"
#include "base/Time.h"
#include "character/CharacterAnimator.h"
#include "character/CharacterMaterials.h"
#include "character/CharacterPreview.h"
#include "character/CharacterRig.h"
#include "data/AssetPaths.h"
#include "engine/physics/Collider.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "fx/CharacterBuild.h"
#include "gamedata/GameData.h"
#include "session/SessionContext.h"
#include "session/core/GateWatch.h"
#include "session/social/Pets.h"
#include "session/world/ActorBodies.h"
#include "session/world/CrowMessages.h"
#include "session/world/OtherPlayers.h"
#include "session/world/PetSkins.h"
#include "world/CrowActor.h"
#include "world/Ground.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

/// Orders from the server put an actor this far off back where the server says.
constexpr float MoveSnapDist = 6;

// Health per second for one exact pair of ids, used in place of the share of the maximum.
struct Regen {
    uint16_t Mid, Sid;
    float PerSecond;
};
constexpr std::array<Regen, 3> FixedRegen{{{57, 5, 1200}, {40, 29, 1000}, {13, 41, 800}}};
// The part of the maximum regained per second by the rest: 5000 health gives 15 a second.
constexpr float RegenShare = 0.003f;

constexpr Color NpcStandIn{0.55f, 0.62f, 0.45f, 1};
constexpr Color MobStandIn{0.65f, 0.35f, 0.32f, 1};
constexpr Color PetStandIn{1, 0.82f, 0.25f, 1};

// PetRecord sets both marks, the kind and the key; either one is enough here.
bool IsPetRecord(const CrowInfo& record)
{
    return record.Kind == CrowKind::Other || EqualsIgnoreCase(record.NameKey, "pet");
}

std::string_view KindName(CrowKind kind)
{
    switch (kind) {
    case CrowKind::Npc:
        return "Npc";
    case CrowKind::Mob:
        return "Mob";
    case CrowKind::Pc:
        return "Pc";
    case CrowKind::Other:
        break;
    }
    return "Other";
}

// An empty name is turned away before the asset search.
bool Exists(std::string_view chf)
{
    return !chf.empty() && !AssetPaths::FindChf(chf).empty();
}

// Inactive renderers count, so a model whose parts start hidden is not taken for an empty one.
bool HasRenderer(const SceneObject& model)
{
    return model.GetInChildren<Renderer>(Inactive::Include) != nullptr;
}

/// Builds a body, or gives none with the reason; nothing of a failed build stays.
SceneObject* TryBuild(std::string_view chf, SceneObject& parent, bool needsRenderers, std::string& failure)
{
    if (chf.empty()) {
        failure = "no skin";
        return nullptr;
    }
    // A build that throws becomes a failure text, so one bad model does not stop the rest of the
    // frame's builds.
    try {
        SceneObject& model = CharacterBuild::Build(chf, &parent);
        if (needsRenderers && !HasRenderer(model)) {
            // The build itself succeeded here, so the empty model already hangs under the parent
            // and has to be destroyed by hand.
            model.Destroy();
            failure = "no renderers";
            return nullptr;
        }
        return &model;
    } catch (const std::exception& error) {
        failure = error.what();
        return nullptr;
    }
}

/// The record a pet or summon is shown with; `ownName` is the own pet's name when this is the own pet.
CrowInfo PetRecord(const ActorRegistry::PendingCrow& pending, const CrowInfo* found, const std::string* ownName)
{
    CrowInfo pet;
    // The kind and key are set whether or not a record was found, so KindName and IsPetRecord
    // treat both cases alike.
    pet.Kind = CrowKind::Other;
    pet.NameKey = "pet";
    if (found) {
        pet.MainId = found->MainId;
        pet.SubId = found->SubId;
        pet.WalkVelo = found->WalkVelo;
        pet.RunVelo = found->RunVelo;
        // The skin search goes by the record's own words, the literal name or the key, not the key's text.
        const std::string& searchName = ownName ? *ownName : found->LiteralName ? *found->LiteralName : found->NameKey;
        pet.SkinChf = PetSkins::ResolvePetSkin(found->SkinChf, searchName);
        if (ownName)
            pet.LiteralName = *ownName;
        else
            pet.LiteralName = found->LiteralName && !found->LiteralName->empty() ? *found->LiteralName : "Pet";
        // A maximum of 0 or 1 becomes 1, which RegenCrowHp passes over.
        pet.MaxHp = found->MaxHp < 2 ? 1 : found->MaxHp;
        pet.BodyRadius = found->BodyRadius == 0 ? 4 : found->BodyRadius;
    } else {
        // Without a record the ids come from the report, and the walking and running speeds keep
        // CrowInfo's defaults.
        pet.MainId = pending.Mid;
        pet.SubId = pending.Sid;
        pet.LiteralName = ownName && !ownName->empty() ? *ownName : "Pet";
        // The skin is searched by the name just set, so LiteralName has to be filled first.
        pet.SkinChf = PetSkins::ResolvePetSkin({}, *pet.LiteralName);
        pet.MaxHp = 1;
        pet.BodyRadius = 4;
    }
    return pet;
}

} // namespace

CrowSpawner::CrowSpawner(SessionContext& session) : _session(session)
{
    // The handlers only move, remove or queue; no body is built while a message is being handled.
    session.Messages.On(this, &CrowSpawner::OnDropCrow);
    session.Messages.On(this, &CrowSpawner::OnDropOut);
    session.Messages.On(this, &CrowSpawner::OnCrowMoveTo);
}

size_t CrowSpawner::PendingCrowCount() const
{
    return _session.Actors.PendingCrowCount();
}

void CrowSpawner::OnDropCrow(const DropCrowMsg& msg)
{
    PendingCrow drop;
    drop.Mid = msg.Mid;
    drop.Sid = msg.Sid;
    drop.GlobId = msg.GlobId;
    drop.Pos = msg.Pos;
    drop.Dir = msg.Dir;
    drop.Scale = msg.Scale;
    drop.Hp = msg.Hp;
    drop.Dead = msg.Dead;
    drop.Walking = msg.Walking;
    drop.Running = msg.Running;
    drop.Tar = msg.Tar;
    drop.HasNext = msg.Next.has_value();
    drop.Next = msg.Next.value_or(Vec3(0));

    ActorRegistry& actors = _session.Actors;
    // Nothing is found both for an id not built yet and for one registered without an actor; both
    // go on to the queue, and BuildPendingCrows drops the second.
    if (CrowActor* actor = actors.Find(drop.GlobId)) {
        if (drop.Dead || !actor->Dead) {
            // A report of what is already built moves it; it never kills it.
            actor->NoteServer(drop.Pos);
            // The actor stands on the ground below the reported point, while NoteServer is given
            // the point as it was sent.
            actor->Teleport(Ground::Snap(drop.Pos));
            if (drop.Walking)
                actor->WalkRoute(drop.Pos, msg.Next, drop.Tar, drop.Running);
            return;
        }
        // Reported alive while it lies dead: it has come back, and is built anew.
        actors.RemoveCrow(drop.GlobId, true);
    }
    // Queued rather than built, so a burst of drops is spread over several frames.
    actors.QueueCrow(drop);
}

void CrowSpawner::OnDropOut(const DropOutMsg& msg)
{
    for (const DropOutMsg::Entry& gone : msg.Gone) {
        // Widened to 32 bits because the pet and summon cases turn it into a registry key. The
        // entry itself carries only the bare id, so its kind decides which key is looked up.
        const uint32_t id = gone.Id;
        switch (gone.CrowType) {
        case DropOutMsg::Player:
            _session.Get<OtherPlayers>().RemovePc(id);
            break;
        case DropOutMsg::Npc:
        case DropOutMsg::Monster:
            _session.Actors.RemoveCrow(id, true);
            break;
        case DropOutMsg::Pet:
            _session.Actors.RemoveCrow(id | ActorRegistry::PetKeyBit, true);
            break;
        case DropOutMsg::Summon:
            _session.Actors.RemoveCrow(ActorRegistry::SummonKey(id), true);
            break;
        default:
            // Ground loot lives in its own table; other types name nothing here.
            break;
        }
    }
}

void CrowSpawner::OnCrowMoveTo(const CrowMoveToMsg& msg)
{
    const ActorRegistry::CrowMove move{.Cur = msg.Cur, .Tar = msg.Tar, .Running = msg.Running};
    if (CrowActor* actor = _session.Actors.Find(msg.GlobId)) {
        actor->NoteServer(move.Cur);
        actor->MoveTo(move.Cur, move.Tar, move.Running, MoveSnapDist);
        return;
    }
    // The order came before its actor. The table is bounded, since an id that never gets built
    // would otherwise leave its order there for good.
    PutBounded(_session.Actors.CrowMoves(), MaxWaitingMoves, msg.GlobId, move);
}

void CrowSpawner::BuildPendingCrows()
{
    // Until the world is ready the queue is left untouched, so reports that come early are built
    // later.
    if (!_session.IsWorldReady || CrowBuildsPerFrame <= 0)
        return;
    // Each entry taken uses up a turn, even one that is skipped: with a limit of 3 and two ids
    // already known, one body is built.
    for (int taken = 0; taken < CrowBuildsPerFrame; ++taken) {
        const std::optional<PendingCrow> pending = _session.Actors.TakePendingCrow();
        if (!pending)
            break;
        // An id can be queued more than once before its turn. Contains also holds for ids
        // registered without an actor, which Find does not return.
        if (!_session.Actors.Contains(pending->GlobId))
            Build(*pending);
    }
}

void CrowSpawner::Build(const PendingCrow& pending)
{
    ActorRegistry& actors = _session.Actors;
    // A server may bring the same unbuildable actor into view without end: counted by what brought it.
    const int32_t cause = pending.Summon ? NetConstants::DropAnySummon : DropCrowMsg::Type;
    // Players share the registry but do not count toward the limit. A refused crow is not
    // registered, so a later report of it can still be built.
    if (actors.Size() - actors.PcCount() >= MaxCrows) {
        _session.Warnings.Write(cause, "[LIVE] crow {} not built: {} stand in view already", pending.GlobId, MaxCrows);
        return;
    }
    const CrowInfo* found = GameData::FindCrow(pending.Mid, pending.Sid);
    // A summon's two ids are also tried in swapped order before it is taken to have no record.
    if (!found && pending.Summon)
        found = GameData::FindCrow(pending.Sid, pending.Mid);
    if (!found && !pending.Summon) {
        // Unknown: the key stays taken, so that its later reports are not tried again.
        actors.Register(pending.GlobId, nullptr);
        return;
    }
    const auto& myPet = _session.Get<Pets>().MyPet;
    // The own pet is known by its key, and is then shown under the name the player's pet data
    // holds.
    const bool own = myPet && pending.GlobId == Pets::PetKey(myPet->Guid);
    CrowInfo record = pending.Summon ? PetRecord(pending, found, own ? &myPet->Name : nullptr) : *found;

    SceneObject& root = actors.CrowRoot();
    std::string failure;
    // Only pets and summons must have renderers; a monster or NPC model without them is kept and
    // gets the default height and no pick collider.
    SceneObject* model = TryBuild(record.SkinChf, root, pending.Summon, failure);
    if (!model) {
        const std::string alternative =
            pending.Summon ? PetSkins::ResolvePetSkin({}, record.LiteralName.value_or(record.NameKey)) : std::string();
        // A second skin that equals the failed one or has no file is not worth a try.
        if (alternative.empty() || EqualsIgnoreCase(alternative, record.SkinChf) || !Exists(alternative)) {
            _session.Warnings.Write(cause, "[LIVE] crow {} ({}) using stand-in: {}", record.NameKey, record.SkinChf,
                                    failure);
        } else {
            std::string retry;
            model = TryBuild(alternative, root, true, retry);
            if (model) {
                _session.Warnings.Write(cause, "[LIVE] crow {} retry skin {} after: {}", record.NameKey, alternative,
                                        failure);
                // The record follows the skin really built, since it becomes the actor's Info
                // below.
                record.SkinChf = alternative;
            } else {
                _session.Warnings.Write(cause, "[LIVE] crow {} ({}) using stand-in: {}; retry {}", record.NameKey,
                                        record.SkinChf, failure, retry);
            }
        }
        if (!model)
            model = &CrowStandIn(record, root);
    }

    SceneObject& body = *model;
    body.SetName(fmt::format("{}_{}_{}", KindName(record.Kind), record.NameKey, pending.GlobId));
    if (pending.Scale > 0.01f && std::abs(pending.Scale - 1) > 0.001f)
        body.SetLocalScale(body.LocalScale() * pending.Scale);
    body.SetPosition(Ground::Snap(pending.Pos));
    ActorBodies::FaceAlong(body, pending.Dir);
    ActorBodies::AddPickCollider(body);

    auto& actor = body.Add<CrowActor>();
    actor.Height = ActorBodies::ModelHeight(body);
    actor.GlobId = pending.GlobId;
    actor.IsSummon = pending.Summon;
    // Zero means the health was not sent, so the actor starts full.
    actor.HpNow = pending.Hp != 0 ? pending.Hp : record.MaxHp;
    actor.HpMax = record.MaxHp;
    // Moved out only after its last use; from here on the record is read through actor.Info.
    actor.Info = std::move(record);
    LegacyAnimator* player = CharacterPreview::SetUpAnimation(body);
    // Needs both an animation player and a rig; a body that lacks either gets no
    // CharacterAnimator.
    if (const auto* rig = body.Get<CharacterRig>(); player && rig) {
        CharacterAnimator& anim = CharacterAnimator::Attach(body, *player, rig->Chf);
        anim.Peace = false;
        anim.Running = false;
        actor.Anim = &anim;
    }
    // From here on Find returns this actor, so later drops and orders move it instead of waiting.
    actors.Register(pending.GlobId, &actor);
    actor.NoteServer(pending.Pos);

    // A dead actor takes neither a waiting order nor its walk, and gets no gate pad.
    if (pending.Dead) {
        actor.Kill();
        return;
    }
    auto& moves = actors.CrowMoves();
    // A waiting order goes before the walk in the drop. It is erased only after MoveTo, which
    // reads its values from the entry.
    if (const auto order = moves.find(pending.GlobId); order != moves.end()) {
        actor.NoteServer(order->second.Cur);
        actor.MoveTo(order->second.Cur, order->second.Tar, order->second.Running, MoveSnapDist);
        moves.erase(order);
    } else if (pending.Walking) {
        // Next holds zero when no way point was sent, so HasNext decides whether it is passed on.
        actor.WalkRoute(pending.Pos, pending.HasNext ? std::optional(pending.Next) : std::nullopt, pending.Tar,
                        pending.Running);
    }
    // A living bus or buggy stop gets its gate pad at once.
    if (GateWatch::IsBusBuggyNpc(*actor.Info))
        _session.Get<GateWatch>().RefreshBusBuggyMarkers();
}

float CrowSpawner::CrowHpRegenPerSec(const CrowInfo* record)
{
    if (!record || record->MaxHp == 0)
        return 0;
    // The fixed rates go first; a record matching one of them ignores its own maximum.
    for (const Regen& fixed : FixedRegen) {
        if (record->MainId == fixed.Mid && record->SubId == fixed.Sid)
            return fixed.PerSecond;
    }
    return static_cast<float>(record->MaxHp) * RegenShare;
}

void CrowSpawner::RegenCrowHp()
{
    const float dt = Time::Delta();
    if (_session.Actors.Size() == 0 || dt <= 0)
        return;
    for (CrowActor* actor : _session.Actors.Crows()) {
        // Left out are the dead, those already full, players, and actors with a maximum of 1 or
        // less, such as pets without a known maximum.
        if (actor->Dead || actor->HpMax <= 1 || actor->HpNow >= actor->HpMax ||
            (actor->Info && actor->Info->Kind == CrowKind::Pc))
            continue;
        const float rate = CrowHpRegenPerSec(actor->Info ? &*actor->Info : nullptr);
        if (rate <= 0)
            continue;
        Carry& carry = _regen[actor->GlobId];
        // An id can come back with a newly built actor; the fraction left by the earlier one is
        // then thrown away.
        if (carry.Actor.Get() != actor)
            carry = {.Actor = actor};
        // Health is whole but a frame's gain seldom is: 15 a second at 0.02 s adds 0.3, so the
        // fourth frame reaches 1.2, gives 1 and keeps 0.2.
        carry.Fraction += double{dt} * rate;
        const double whole = std::floor(carry.Fraction);
        carry.Fraction -= whole;
        const int64_t gained = ToInt<int64_t>(whole);
        // Compared with what is missing instead of adding first, so the sum cannot pass the
        // maximum: 94 of 100 with a gain of 10 ends at 100.
        actor->HpNow = gained >= actor->HpMax - actor->HpNow ? actor->HpMax : actor->HpNow + gained;
        if (actor->HpNow >= actor->HpMax)
            carry.Fraction = 0;
    }
    // Entries of actors that have gone are dropped now and then, not every frame.
    if (_regen.size() > 2 * _session.Actors.Size() + 16)
        std::erase_if(_regen, [](const auto& entry) { return !entry.second.Actor.Get(); });
}

SceneObject& CrowSpawner::CrowStandIn(const CrowInfo& record, SceneObject& parent)
{
    SceneObject& capsule =
        Primitives::Create(PrimitiveKind::Capsule, "standin_" + (record.NameKey.empty() ? "crow" : record.NameKey));
    capsule.SetParent(&parent, Keep::Local);
    // The primitive's own collider goes, because Build adds the trigger capsule that picking uses.
    if (auto* collider = capsule.Get<Collider>())
        collider->Destroy();
    const bool pet = IsPetRecord(record);
    capsule.SetLocalScale(pet ? Vec3(10, 14, 10) : Vec3(8, 12, 8));
    // The NPC kind is tested first, so an NPC whose key is "pet" has a pet's size but an NPC's
    // tint.
    const Color tint = record.Kind == CrowKind::Npc ? NpcStandIn : pet ? PetStandIn : MobStandIn;
    if (auto* renderer = capsule.Get<Renderer>())
        renderer->SetMaterial(CharacterMaterials::SolidTint(tint));
    return capsule;
}

} // namespace qel
