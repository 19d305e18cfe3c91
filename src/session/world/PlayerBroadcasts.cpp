#include "session/world/PlayerBroadcasts.h"

#include "base/ByteReader.h"
#include "base/RichText.h"
#include "character/CharacterAnimator.h"
#include "character/WeaponMount.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "net/NetConstants.h"
#include "net/PacketIO.h"
#include "session/SessionContext.h"
#include "session/core/CharacterJoin.h"
#include "session/core/MovementSync.h"
#include "session/world/ActorWire.h"
#include "session/world/OtherPlayers.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/InfoFrames.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"
#include "world/Ground.h"

#include <algorithm>

namespace qel {
namespace {

/// A stop closer than this to where the player stands is walked, not run to.
constexpr float StopNear = 1;
constexpr int GestureMain = 10;
constexpr int FirstUnusedSlot = 20;
constexpr float MinScale = 0.2f;
constexpr float MaxScale = 5;
constexpr size_t RenameBytes = 33;
constexpr int32_t GradeAt = 40;

bool Short(ByteSpan message, size_t minimum)
{
    return message.size() < minimum;
}

Vec3 SanePosAt(const ByteReader& in, int64_t offset)
{
    const Vec3 p = in.V3At(offset);
    if (!ActorWire::SanePos(p))
        throw InvalidData("position is not a sane point");
    return p;
}

bool IsWornSlot(int32_t slot)
{
    return slot >= 0 && slot < FirstUnusedSlot;
}

} // namespace

PlayerBroadcasts::PlayerBroadcasts(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    table.On(NetConstants::GctrlGotoBrd, this, &PlayerBroadcasts::OnGotoBrd);
    table.On(NetConstants::GctrlAttackBrd, this, &PlayerBroadcasts::OnAttackBrd);
    table.On(NetConstants::GctrlMoveStateBrd, this, &PlayerBroadcasts::OnMoveStateBrd);
    table.On(NetConstants::GctrlAttackCancelBrd, this, &PlayerBroadcasts::OnAttackCancelBrd);
    table.On(NetConstants::GctrlSkillGoToIdleBrd, this, &PlayerBroadcasts::OnSkillGoToIdleBrd);
    table.On(NetConstants::GctrlUpdateStateBrd, this, &PlayerBroadcasts::OnUpdateStateBrd);
    table.On(NetConstants::GctrlJumpPosBrd, this, &PlayerBroadcasts::OnJumpPosBrd);
    table.On(NetConstants::GctrlPutonReleaseBrd, this, &PlayerBroadcasts::OnPutonReleaseBrd);
    table.On(NetConstants::GctrlPutonUpdateBrd, this, &PlayerBroadcasts::OnPutonUpdateBrd);
    table.On(NetConstants::GctrlPutonChange, this, &PlayerBroadcasts::OnPutonChange);
    table.On(NetConstants::GctrlPutonChangeBrd, this, &PlayerBroadcasts::OnPutonChangeBrd);
    table.On(NetConstants::GctrlReqLevelUpBrd, this, &PlayerBroadcasts::OnLevelUpBrd);
    table.On(NetConstants::GctrlReqGestureBrd, this, &PlayerBroadcasts::OnGestureBrd);
    table.On(NetConstants::GctrlInvenHairChangeBrd, this, &PlayerBroadcasts::OnHairBrd);
    table.On(NetConstants::GctrlInvenHairColorChangeBrd, this, &PlayerBroadcasts::OnHairColorBrd);
    table.On(NetConstants::GctrlInvenFaceChangeBrd, this, &PlayerBroadcasts::OnFaceBrd);
    table.On(NetConstants::GctrlInvenRenameBrd, this, &PlayerBroadcasts::OnRenameBrd);
    table.On(NetConstants::GctrlInvenScaleChangeBrd, this, &PlayerBroadcasts::OnScaleBrd);
}

bool PlayerBroadcasts::IsMe(uint32_t gaeaId) const
{
    return _session.Actors.IsMe(0, gaeaId);
}

void PlayerBroadcasts::RefreshTarget(const CrowActor& actor) const
{
    if (_session.Target() == &actor)
        _session.Mark(View::Target);
}

void PlayerBroadcasts::SwapWeaponSet()
{
    if (FieldClient* field = _session.Field())
        field->SendRaw(PacketIO::WithHeader(NetConstants::GctrlReqSlotChange));
}

void PlayerBroadcasts::OnGotoBrd(ByteSpan message)
{
    if (Short(message, 40))
        return;
    const ByteReader in(message);
    CrowActor* actor = _session.Actors.Pc(in.U32At(8));
    const Vec3 current = SanePosAt(in, 16);
    const Vec3 target = SanePosAt(in, 28);
    if (!actor)
        return;
    const Vec3 goal = Ground::Snap(target);
    if (glm::distance(goal, current) < StopNear)
        actor->StopSynced(Ground::Snap(current));
    else
        actor->MoveToSynced(current, goal, (in.U32At(12) & 1) != 0);
}

void PlayerBroadcasts::OnAttackBrd(ByteSpan message)
{
    if (Short(message, 20))
        return;
    const ByteReader in(message);
    CrowActor* attacker = _session.Actors.Pc(in.U32At(8));
    if (!attacker || attacker->Dead)
        return;
    const int32_t crowType = in.I32At(12);
    const uint32_t id = in.U32At(16);
    // The registry answers for every crow type, the own avatar included.
    SceneObject* target = _session.Actors.CrowTransform(crowType, id);
    if (attacker->Anim.Get())
        WeaponMount::SetAttackMode(attacker->Object(), true);
    attacker->Attack(target);
}

void PlayerBroadcasts::OnMoveStateBrd(ByteSpan message)
{
    if (Short(message, 16))
        return;
    const ByteReader in(message);
    const uint32_t id = in.U32At(8);
    const uint32_t flags = in.U32At(12);
    if (PendingPc* record = _session.Players().Record(id))
        record->ActState = flags;
    CrowActor* actor = _session.Actors.Pc(id);
    CharacterAnimator* anim = actor ? actor->Anim.Get() : nullptr;
    if (!anim)
        return;
    anim->Running = (flags & PendingPc::StateRunning) != 0;
    anim->Peace = _session.Players().PeaceMap() || (flags & PendingPc::StatePeace) != 0;
    WeaponMount::SetAttackMode(actor->Object(), !anim->Peace);
}

void PlayerBroadcasts::OnAttackCancelBrd(ByteSpan message)
{
    OnPcStop(message, true);
}

void PlayerBroadcasts::OnSkillGoToIdleBrd(ByteSpan message)
{
    OnPcStop(message, false);
}

void PlayerBroadcasts::OnPcStop(ByteSpan message, bool cancelSwing)
{
    if (Short(message, 12))
        return;
    CrowActor* actor = _session.Actors.Pc(ByteReader(message).U32At(8));
    if (!actor)
        return;
    CharacterAnimator* anim = actor->Anim.Get();
    if (cancelSwing && anim && anim->Busy()) {
        anim->CancelOneShot();
        return;
    }
    actor->Teleport(actor->Object().Position());
}

void PlayerBroadcasts::OnUpdateStateBrd(ByteSpan message)
{
    if (Short(message, 16))
        return;
    const ByteReader in(message);
    CrowActor* actor = _session.Actors.Pc(in.U32At(8));
    if (!actor)
        return;
    actor->HpNow = in.U16At(12);
    actor->HpMax = std::max<int64_t>(1, in.U16At(14));
    RefreshTarget(*actor);
}

void PlayerBroadcasts::OnJumpPosBrd(ByteSpan message)
{
    if (Short(message, 24))
        return;
    const ByteReader in(message);
    const uint32_t id = in.U32At(8);
    const Vec3 p = Ground::Snap(SanePosAt(in, 12));
    if (IsMe(id)) {
        SceneObject* avatar = _session.Actors.Avatar.Get();
        if (!avatar || avatar->IsDestroyed())
            return;
        avatar->SetPosition(p);
        if (auto* walk = avatar->Get<CharacterLocomotion>())
            walk->ResetNav();
        _session.Movement().ResetServerPos(avatar->Position());
        return;
    }
    if (CrowActor* actor = _session.Actors.Pc(id))
        actor->Teleport(p);
}

void PlayerBroadcasts::OnPutonReleaseBrd(ByteSpan message)
{
    if (Short(message, 16))
        return;
    const ByteReader in(message);
    const uint32_t id = in.U32At(8);
    PendingPc* record = IsMe(id) ? nullptr : _session.Players().Record(id);
    if (!record)
        return;
    record->Worn.erase(in.I32At(12));
    _session.Players().RebuildPc(id);
}

void PlayerBroadcasts::OnPutonUpdateBrd(ByteSpan message)
{
    if (Short(message, 28))
        return;
    const ByteReader in(message);
    const uint32_t id = in.U32At(8);
    PendingPc* record = IsMe(id) ? nullptr : _session.Players().Record(id);
    if (!record)
        return;
    const int32_t clear = in.I32At(12);
    const int32_t fill = in.I32At(16);
    if (IsWornSlot(clear))
        record->Worn.erase(clear);
    if (IsWornSlot(fill)) {
        const uint32_t item = in.U32At(20);
        if (item == 0xFFFFFFFF)
            record->Worn.erase(fill);
        else
            record->Worn[fill] = {.Id = item,
                                  .Disguise = in.U32At(24),
                                  .Grade = message.size() > GradeAt ? in.U8At(GradeAt) : uint8_t{0}};
    }
    _session.Players().RebuildPc(id);
}

void PlayerBroadcasts::OnPutonChange(ByteSpan message)
{
    if (Short(message, 12))
        return;
    _session.Worn.UseArmSub = ByteReader(message).I32At(8) != 0;
    _session.EquipDirty = true;
    if (GameHud* hud = _session.Hud.Get())
        hud->AddSystem(_session.Worn.UseArmSub ? "Switched to your second weapon set."
                                               : "Switched to your main weapon set.");
}

void PlayerBroadcasts::OnPutonChangeBrd(ByteSpan message)
{
    if (Short(message, 16))
        return;
    const ByteReader in(message);
    const uint32_t id = in.U32At(8);
    if (PendingPc* record = _session.Players().Record(id)) {
        record->UseArmSub = in.I32At(12) != 0;
        _session.Players().RebuildPc(id);
    }
}

void PlayerBroadcasts::OnLevelUpBrd(ByteSpan message)
{
    if (Short(message, 14))
        return;
    const ByteReader in(message);
    const uint32_t id = in.U32At(8);
    const uint16_t level = in.U16At(12);
    if (IsMe(id))
        return;
    // A player still waiting to be built keeps the news for when it is.
    if (PendingPc* record = _session.Players().Record(id))
        record->Level = level;
    CrowActor* actor = _session.Actors.Pc(id);
    if (!actor)
        return;
    if (actor->Info)
        actor->Info->Level = level;
    if (GameHud* hud = _session.Hud.Get())
        hud->ShowDamage(ActorRegistry::HeadOf(*actor, actor->Height + 4), "LEVEL UP!", UiGold, 18, false);
    RefreshTarget(*actor);
}

void PlayerBroadcasts::OnGestureBrd(ByteSpan message)
{
    if (Short(message, 16))
        return;
    const ByteReader in(message);
    CrowActor* actor = _session.Actors.Pc(in.U32At(8));
    const int32_t gesture = in.I32At(12);
    CharacterAnimator* anim = actor ? actor->Anim.Get() : nullptr;
    if (!anim || actor->Dead || !anim->Peace || !anim->Set || anim->Set->Count(GestureMain, gesture) <= 0)
        return;
    anim->PlayOnce(GestureMain, gesture, 0, {}, 1);
}

void PlayerBroadcasts::OnHairBrd(ByteSpan message)
{
    OnLooksBrd(message, true);
}

void PlayerBroadcasts::OnFaceBrd(ByteSpan message)
{
    OnLooksBrd(message, false);
}

void PlayerBroadcasts::OnLooksBrd(ByteSpan message, bool hair)
{
    if (Short(message, 16))
        return;
    const ByteReader in(message);
    const uint32_t id = in.U32At(8);
    const auto value = static_cast<int32_t>(in.U32At(12));
    if (IsMe(id)) {
        if (hair)
            _session.Join().SetHair(value);
        else
            _session.Join().SetFace(value);
        _session.EquipDirty = true;
        return;
    }
    if (PendingPc* record = _session.Players().Record(id)) {
        (hair ? record->Hair : record->Face) = value;
        _session.Players().RebuildPc(id);
    }
}

void PlayerBroadcasts::OnHairColorBrd(ByteSpan message)
{
    if (Short(message, 14))
        return;
    const ByteReader in(message);
    const uint32_t id = in.U32At(8);
    const uint16_t color = in.U16At(12);
    if (IsMe(id)) {
        _session.Join().SetHairColor(color);
        _session.EquipDirty = true;
        return;
    }
    if (PendingPc* record = _session.Players().Record(id)) {
        record->HairColor = color;
        _session.Players().RebuildPc(id);
    }
}

void PlayerBroadcasts::OnRenameBrd(ByteSpan message)
{
    if (Short(message, 45))
        return;
    const ByteReader in(message);
    const uint32_t id = in.U32At(8);
    const std::string name = PacketIO::ReadCString(message, 12, RenameBytes);
    if (IsMe(id)) {
        if (GameHud* hud = _session.Hud.Get())
            hud->AddSystem("Your name is now " + RichText::Escape(name) + ".");
        return;
    }
    // A player still waiting to be built is built with the new name.
    if (PendingPc* record = _session.Players().Record(id))
        record->Name = name;
    CrowActor* actor = _session.Actors.Pc(id);
    if (!actor)
        return;
    if (actor->Info)
        actor->Info->LiteralName = name;
    actor->Object().SetName("PC_" + name);
}

void PlayerBroadcasts::OnScaleBrd(ByteSpan message)
{
    if (Short(message, 16))
        return;
    const ByteReader in(message);
    const uint32_t id = in.U32At(8);
    const std::optional<float> sent = ActorWire::Scale(in.F32At(12));
    if (!sent)
        return;
    const float scale = std::clamp(*sent, MinScale, MaxScale);
    if (IsMe(id)) {
        _session.MyScale = scale;
        _session.EquipDirty = true;
        return;
    }
    if (PendingPc* record = _session.Players().Record(id)) {
        record->Scale = scale;
        _session.Players().RebuildPc(id);
    }
}

} // namespace qel
