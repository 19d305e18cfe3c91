#include "session/world/CrowSpawner.h"

#include "base/ByteReader.h"
#include "base/Log.h"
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
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/core/GateWatch.h"
#include "session/social/Pets.h"
#include "session/world/ActorBodies.h"
#include "session/world/ActorWire.h"
#include "session/world/OtherPlayers.h"
#include "session/world/PetSkins.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/InfoFrames.h"
#include "world/CrowActor.h"
#include "world/Ground.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr size_t DropCrowMin = 52;
constexpr size_t DropCrowHpMin = 84;
constexpr size_t DropCrowActionMin = 96;
constexpr size_t DropCrowRouteMin = 120;
constexpr size_t DropOutMin = 10;
constexpr size_t CrowMoveToMin = 40;
constexpr int32_t ActionMoving = 1;
/// Actions above this report the actor dead.
constexpr int32_t ActionDeadAbove = 10;
/// Orders from the server put an actor this far off back where the server says.
constexpr float MoveSnapDist = 6;
/// A next way point lies strictly within this, across, or it was not sent.
constexpr float RouteLimit = 10'000'000;

struct Regen {
    uint16_t Mid, Sid;
    float PerSecond;
};
constexpr std::array<Regen, 3> FixedRegen{{{57, 5, 1200}, {40, 29, 1000}, {13, 41, 800}}};
constexpr float RegenShare = 0.003f;

constexpr Color NpcStandIn{0.55f, 0.62f, 0.45f, 1};
constexpr Color MobStandIn{0.65f, 0.35f, 0.32f, 1};
constexpr Color PetStandIn{1, 0.82f, 0.25f, 1};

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

bool Exists(std::string_view chf)
{
    return !chf.empty() && !AssetPaths::FindChf(chf).empty();
}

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
    try {
        SceneObject& model = CharacterBuild::Build(chf, &parent);
        if (needsRenderers && !HasRenderer(model)) {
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
        pet.MaxHp = found->MaxHp < 2 ? 1 : found->MaxHp;
        pet.BodyRadius = found->BodyRadius == 0 ? 4 : found->BodyRadius;
    } else {
        pet.MainId = pending.Mid;
        pet.SubId = pending.Sid;
        pet.LiteralName = ownName && !ownName->empty() ? *ownName : "Pet";
        pet.SkinChf = PetSkins::ResolvePetSkin({}, *pet.LiteralName);
        pet.MaxHp = 1;
        pet.BodyRadius = 4;
    }
    return pet;
}

} // namespace

CrowSpawner::CrowSpawner(SessionContext& session) : _session(session)
{
    session.Messages.On(NetConstants::GctrlDropCrow, this, &CrowSpawner::OnDropCrow);
    session.Messages.On(NetConstants::GctrlDropOut, this, &CrowSpawner::OnDropOut);
    session.Messages.On(NetConstants::GctrlCrowMoveTo, this, &CrowSpawner::OnCrowMoveTo);
}

size_t CrowSpawner::PendingCrowCount() const
{
    return _session.Actors.PendingCrows().size();
}

void CrowSpawner::OnDropCrow(ByteSpan message)
{
    if (message.size() < DropCrowMin)
        return;
    const ByteReader in(message);
    PendingCrow drop;
    drop.Mid = in.U16At(8);
    drop.Sid = in.U16At(10);
    drop.GlobId = in.U32At(20);
    drop.Pos = in.V3At(24);
    drop.Dir = ActorWire::Direction(in.V3At(36));
    // A body blown up without bound would have a pick capsule that swallows every tap.
    drop.Scale = std::min(ActorWire::Scale(in.F32At(48)).value_or(1), MaxDropScale);
    if (message.size() >= DropCrowHpMin)
        drop.Hp = in.U32At(80);
    const int32_t action = message.size() >= DropCrowActionMin ? in.I32At(92) : 0;
    drop.Dead = action > ActionDeadAbove;
    if (action == ActionMoving && message.size() >= DropCrowRouteMin) {
        drop.Walking = true;
        drop.Running = (in.U32At(96) & 1) != 0;
        drop.Tar = in.V3At(108);
        const Vec3 next = in.V3At(64);
        const bool inside =
            std::abs(next.x) < RouteLimit && std::abs(next.y) < RouteLimit && std::abs(next.z) < RouteLimit;
        drop.HasNext = inside && glm::distance(next, drop.Pos) > 1;
        drop.Next = next;
    }
    if (!ActorWire::SanePos(drop.Pos) || (drop.Walking && !ActorWire::SanePos(drop.Tar)))
        throw InvalidData("crow position is not a sane point");

    ActorRegistry& actors = _session.Actors;
    if (CrowActor* actor = actors.Find(drop.GlobId)) {
        if (drop.Dead || !actor->Dead) {
            // A report of what is already built moves it; it never kills it.
            actor->NoteServer(drop.Pos);
            actor->Teleport(Ground::Snap(drop.Pos));
            if (drop.Walking)
                actor->WalkRoute(drop.Pos, drop.HasNext ? std::optional(drop.Next) : std::nullopt, drop.Tar,
                                 drop.Running);
            return;
        }
        // Reported alive while it lies dead: it has come back, and is built anew.
        actors.RemoveCrow(drop.GlobId, true);
    }
    actors.PendingCrows().push_back(drop);
}

void CrowSpawner::OnDropOut(ByteSpan message)
{
    if (message.size() < DropOutMin)
        return;
    const ByteReader in(message);
    const uint8_t count = in.U8At(8);
    for (size_t k = 0; k < count && message.size() >= 14 + 4 * k; ++k) {
        const uint16_t crowType = in.U16At(static_cast<int64_t>(10 + 4 * k));
        const uint32_t id = in.U16At(static_cast<int64_t>(12 + 4 * k));
        switch (crowType) {
        case 0:
            _session.Players().RemovePc(id);
            break;
        case 1:
        case 2:
            _session.Actors.RemoveCrow(id, true);
            break;
        case 5:
            _session.Actors.RemoveCrow(id | ActorRegistry::PetKeyBit, true);
            break;
        case 6:
            _session.Actors.RemoveCrow(ActorRegistry::SummonKey(id), true);
            break;
        default:
            // Ground loot lives in its own table; other types name nothing here.
            break;
        }
    }
}

void CrowSpawner::OnCrowMoveTo(ByteSpan message)
{
    if (message.size() < CrowMoveToMin)
        return;
    const ByteReader in(message);
    const uint32_t id = in.U32At(8);
    const ActorRegistry::CrowMove move{.Cur = in.V3At(16), .Tar = in.V3At(28), .Running = (in.U32At(12) & 1) != 0};
    if (!ActorWire::SanePos(move.Cur) || !ActorWire::SanePos(move.Tar))
        throw InvalidData("move order position is not a sane point");
    if (CrowActor* actor = _session.Actors.Find(id)) {
        actor->NoteServer(move.Cur);
        actor->MoveTo(move.Cur, move.Tar, move.Running, MoveSnapDist);
        return;
    }
    _session.Actors.CrowMoves()[id] = move;
}

void CrowSpawner::BuildPendingCrows()
{
    if (!_session.IsWorldReady || CrowBuildsPerFrame <= 0)
        return;
    auto& queue = _session.Actors.PendingCrows();
    for (int taken = 0; taken < CrowBuildsPerFrame && !queue.empty(); ++taken) {
        const PendingCrow pending = queue.front();
        queue.pop_front();
        if (!_session.Actors.Contains(pending.GlobId))
            Build(pending);
    }
}

void CrowSpawner::Build(const PendingCrow& pending)
{
    ActorRegistry& actors = _session.Actors;
    const CrowInfo* found = GameData::FindCrow(pending.Mid, pending.Sid);
    if (!found && pending.Summon)
        found = GameData::FindCrow(pending.Sid, pending.Mid);
    if (!found && !pending.Summon) {
        // Unknown: the key stays taken, so that its later reports are not tried again.
        actors.Register(pending.GlobId, nullptr);
        return;
    }
    const auto& myPet = _session.Pet().MyPet;
    const bool own = myPet && pending.GlobId == Pets::PetKey(myPet->Guid);
    CrowInfo record = pending.Summon ? PetRecord(pending, found, own ? &myPet->Name : nullptr) : *found;

    SceneObject& root = actors.CrowRoot();
    std::string failure;
    SceneObject* model = TryBuild(record.SkinChf, root, pending.Summon, failure);
    if (!model) {
        const std::string alternative =
            pending.Summon ? PetSkins::ResolvePetSkin({}, record.LiteralName.value_or(record.NameKey)) : std::string();
        if (alternative.empty() || EqualsIgnoreCase(alternative, record.SkinChf) || !Exists(alternative)) {
            Log::Warning("[LIVE] crow {} ({}) using stand-in: {}", record.NameKey, record.SkinChf, failure);
        } else {
            std::string retry;
            model = TryBuild(alternative, root, true, retry);
            if (model) {
                Log::Warning("[LIVE] crow {} retry skin {} after: {}", record.NameKey, alternative, failure);
                record.SkinChf = alternative;
            } else {
                Log::Warning("[LIVE] crow {} ({}) using stand-in: {}; retry {}", record.NameKey, record.SkinChf,
                             failure, retry);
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
    actor.HpNow = pending.Hp != 0 ? pending.Hp : record.MaxHp;
    actor.HpMax = record.MaxHp;
    actor.Info = std::move(record);
    LegacyAnimator* player = CharacterPreview::SetUpAnimation(body);
    if (const auto* rig = body.Get<CharacterRig>(); player && rig) {
        CharacterAnimator& anim = CharacterAnimator::Attach(body, *player, rig->Chf);
        anim.Peace = false;
        anim.Running = false;
        actor.Anim = &anim;
    }
    actors.Register(pending.GlobId, &actor);
    actor.NoteServer(pending.Pos);
    // A bus or buggy stop gets its gate pad at once.
    if (GateWatch::IsBusBuggyNpc(*actor.Info))
        _session.Gates().RefreshBusBuggyMarkers();

    if (pending.Dead) {
        actor.Kill();
        return;
    }
    auto& moves = actors.CrowMoves();
    if (const auto order = moves.find(pending.GlobId); order != moves.end()) {
        actor.NoteServer(order->second.Cur);
        actor.MoveTo(order->second.Cur, order->second.Tar, order->second.Running, MoveSnapDist);
        moves.erase(order);
    } else if (pending.Walking) {
        actor.WalkRoute(pending.Pos, pending.HasNext ? std::optional(pending.Next) : std::nullopt, pending.Tar,
                        pending.Running);
    }
}

float CrowSpawner::CrowHpRegenPerSec(const CrowInfo* record)
{
    if (!record || record->MaxHp == 0)
        return 0;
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
        if (actor->Dead || actor->HpMax <= 1 || actor->HpNow >= actor->HpMax ||
            (actor->Info && actor->Info->Kind == CrowKind::Pc))
            continue;
        const float rate = CrowHpRegenPerSec(actor->Info ? &*actor->Info : nullptr);
        if (rate <= 0)
            continue;
        Carry& carry = _regen[actor->GlobId];
        if (carry.Actor.Get() != actor)
            carry = {.Actor = actor};
        carry.Fraction += double{dt} * rate;
        const double whole = std::floor(carry.Fraction);
        carry.Fraction -= whole;
        actor->HpNow = std::min(actor->HpMax, actor->HpNow + static_cast<int64_t>(whole));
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
    if (auto* collider = capsule.Get<Collider>())
        collider->Destroy();
    const bool pet = IsPetRecord(record);
    capsule.SetLocalScale(pet ? Vec3(10, 14, 10) : Vec3(8, 12, 8));
    const Color tint = record.Kind == CrowKind::Npc ? NpcStandIn : pet ? PetStandIn : MobStandIn;
    if (auto* renderer = capsule.Get<Renderer>())
        renderer->SetMaterial(CharacterMaterials::SolidTint(tint));
    return capsule;
}

} // namespace qel
