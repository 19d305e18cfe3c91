/*
 * Builds the player's own body from class, worn items and looks, and wires it to animation, stick,
 * camera and the topics that depend on it. Changes of looks raise EquipDirty, which RespawnIfDirty
 * turns into a spaced-out SpawnPlayer; RebuildPlayer skips that wait. SpawnPlayer replaces the
 * avatar handle first and then tells the movement estimate, combat and HUD, since they work on the
 * new body. The worn-slot readers serve both this build and the menus. The premium aura is tracked
 * by body and tier, so it is put on again after a rebuild.
 */
#include "session/core/OwnAvatar.h"
#include "base/Time.h"
#include "session/combat/CombatTopics.h"

#include "base/Log.h"
#include "character/CharacterAnimator.h"
#include "character/CharacterMaterials.h"
#include "character/CharacterPreview.h"
#include "character/CharacterRig.h"
#include "character/LegacyAnimator.h"
#include "character/WeaponMount.h"
#include "character/WornFx.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "fx/CharacterBuild.h"
#include "fx/PremiumAuras.h"
#include "gamedata/GameData.h"
#include "model/InvItem.h"
#include "session/CameraZoomDebugButtons.h"
#include "session/SessionContext.h"
#include "session/core/CharacterJoin.h"
#include "session/core/HudBinding.h"
#include "session/core/MapTravel.h"
#include "session/core/MovementSync.h"
#include "session/social/Vehicle.h"
#include "session/world/PcLooks.h"
#include "settings/GameSettings.h"
#include "view/kit/VirtualJoystick.h"
#include "world/CharacterLocomotion.h"
#include "world/Ground.h"
#include "world/ThirdPersonFollowCamera.h"

#include <algorithm>

namespace qel {
namespace {

/// The animator's slots; none before its set is loaded.
size_t SlotCount(const CharacterAnimator& animator)
{
    return animator.Set ? animator.Set->Slots.size() : 0;
}

} // namespace

OwnAvatar::OwnAvatar(SessionContext& session) : _session(session) {}

EquipmentLooks::Equipment OwnAvatar::ResolveEquipment(WornFx* fx) const
{
    PcLooks::Worn table;
    // Only filled slots enter the table; an absent key means nothing is worn there.
    for (int slot = 0; slot < WornTable::SlotCount; ++slot) {
        if (const WornItem* item = _session.Worn.At(slot))
            table.emplace(slot, *item);
    }
    // Done on the copy, so that the session's own worn table keeps both weapon sets.
    if (_session.Worn.UseArmSub)
        table = PcLooks::WithArmSub(table);
    const std::vector<std::pair<int, WornItem>> worn(table.begin(), table.end());
    const CharacterJoin& join = _session.Get<CharacterJoin>();
    return EquipmentLooks::ResolveEquipment(worn, _session.State.ClassIndex, join.Hair(), join.Face(),
                                            _session.State.VehicleActive, fx);
}

bool OwnAvatar::SpawnPlayer()
{
    // The first build stands on the ground at the join's spawn point; a rebuild takes over the
    // place and turn of the old body.
    SceneObject* old = _session.Actors.Avatar.Get();
    const Vec3 position = old ? old->Position() : Ground::Snap(_session.Get<CharacterJoin>().Spawn());
    const Quat rotation = old ? old->Rotation() : NoRotation;
    // Lowered before the build, so a failed one is not tried again each frame but waits for the
    // next change of looks.
    _session.EquipDirty = false;

    const std::string& chf = GameData::ClassSkin(_session.State.ClassIndex);
    WornFx fx;
    const auto equipment = ResolveEquipment(&fx);
    // Decides once for the whole build whether its details are logged, so the lines below appear
    // together or not at all.
    const bool told = _builds.Count(RepeatedLines::OneKind);
    if (told && (!fx.Grades.empty() || !fx.GradesBySlot.empty())) {
        std::string line = "[LIVE] worn grades";
        for (const auto& [file, level] : fx.Grades)
            line += fmt::format(" {}={}", file, level);
        for (const auto& [slot, level] : fx.GradesBySlot)
            line += fmt::format(" slot{}={}", slot, level);
        Log::Info("{}", line);
    }

    // Built before the old one goes: a failed build keeps the character where it was, as it was.
    SceneObject* built = nullptr;
    try {
        built = &CharacterBuild::Build(chf, nullptr, {}, equipment,
                                       CharacterMaterials::HairTint(_session.Get<CharacterJoin>().HairColor()), &fx);
    } catch (const std::exception& error) {
        _failedBuilds.Write(RepeatedLines::OneKind, "[LIVE] player build failed ({}): {}", chf, error.what());
        return false;
    }
    // For a moment both bodies exist; from here on there is no way back to the old one.
    if (old)
        old->Destroy();
    SceneObject& avatar = *built;
    _session.Actors.Avatar = avatar;
    // Picking compares actors with this id to tell the player from others.
    _session.Actors.MyGaeaId = _session.Get<CharacterJoin>().GaeaId();
    avatar.SetName("Player_" + _session.CharacterName);
    avatar.SetPosition(position);
    avatar.SetRotation(rotation);
    // Multiplies the scale that the build gave: a body at 1.5 with MyScale 1.2 ends at 1.8.
    // Differences up to 0.001 count as none.
    if (std::abs(_session.MyScale - 1) > 0.001f)
        avatar.SetLocalScale(avatar.LocalScale() * _session.MyScale);

    LegacyAnimator* player = CharacterPreview::SetUpAnimation(avatar);
    VirtualJoystick::EnsureExists();
    // The joystick must exist before its instance is handed over here.
    auto& locomotion = avatar.Add<CharacterLocomotion>();
    locomotion.Joystick = VirtualJoystick::Instance();
    locomotion.Animator = player;
    locomotion.FollowGround = true;
    // Either a peaceful map or attack mode being off is enough for peace.
    const bool peace = _session.Get<MapTravel>().Peace() || !_session.AttackMode;
    CharacterAnimator* animator = nullptr;
    // Without a legacy animator or a rig the pointer stays null, and the avatar goes without the
    // weapon and peace animation set up here.
    if (auto* rig = avatar.Get<CharacterRig>(); player && rig) {
        animator = &CharacterAnimator::Attach(avatar, *player, rig->Chf);
        animator->Locomotion = locomotion;
        // The hands in use are slots 5 and 6, or 11 and 12 while the second weapon set is on.
        const ItemInfo* right = WornItemInfo(_session.Worn.UseArmSub ? 11 : 5);
        const ItemInfo* left = WornItemInfo(ActiveLeftSlot());
        const bool board =
            _session.State.VehicleActive && PcLooks::IsBoardVehicle(WornItemInfo(13), _session.State.VehicleType);
        animator->BoardRiding = board;
        // On a board the hoverboard set replaces the one chosen by the weapons; the attack set
        // still follows the hands.
        animator->WeaponSub = board ? CharacterAnimator::AniSubHoverboard : CharacterAnimator::CheckAniSub(right, left);
        animator->AttackSub = CharacterAnimator::CheckAttackAniSub(right, left);
        animator->Running = _session.Get<HudBinding>().RunOn();
        animator->Peace = peace;
        if (told)
            Log::Info("[LIVE] animations: {} slots, weapon sub {}, board {}, peace {}", SlotCount(*animator),
                      animator->WeaponSub, board, peace);
    }
    // Stricter than the animator's peace: on an active vehicle attack mode stays off here even
    // where fighting is allowed.
    WeaponMount::SetAttackMode(avatar, !peace && !_session.State.VehicleActive);
    // Called directly, not asked for, so the new body has its aura before this build ends.
    if (_session.State.PremiumTier > 0)
        RefreshPremiumAura();
    // The new locomotion starts at its own default: walk, run or ride as the character does now.
    _session.Get<Vehicle>().ApplyMoveSpeed();
    if (animator && _session.State.HpNow > 0 && !_session.Dead && animator->Dead)
        animator->SetDead(false);
    SetUpCamera(avatar);
    // Comes after placing the body, as it anchors the estimate there and drops the chase and
    // follow paths.
    _session.Get<MovementSync>().ResetServerPos(avatar.Position());
    if (CombatTopics* combat = _session.Find<CombatTopics>())
        combat->AvatarRebuilt();
    if (told)
        Log::Info("[LIVE] player {} with {} worn pieces at ({:.2f}, {:.2f}, {:.2f})", chf, equipment.size(), position.x,
                  position.y, position.z);
    _session.Get<HudBinding>().AvatarRebuilt();
    return true;
}

void OwnAvatar::SetUpCamera(SceneObject& avatar)
{
    Camera* camera = Camera::Main();
    if (!camera)
        return;
    SceneObject& object = camera->Object();
    auto* follow = object.Get<ThirdPersonFollowCamera>();
    // The camera outlives the avatar, so a rebuild finds the component again and creates no second
    // set of zoom buttons.
    if (!follow) {
        follow = &object.Add<ThirdPersonFollowCamera>();
        CameraZoomDebugButtons::Create(follow);
    }
    follow->Target = avatar;
    follow->InvertPitch = GameSettings::InvertCameraPitch();
    // Needs the new target set first.
    follow->SnapToTarget();
    // Only ever raised: 2000 becomes 3000, while 5000 stays.
    camera->Far = std::max(camera->Far, MinFarClip);
}

void OwnAvatar::RespawnIfDirty()
{
    SceneObject* avatar = _session.Actors.Avatar.Get();
    if (!_session.EquipDirty || !avatar)
        return;
    // This and the gap below return with EquipDirty still up, so the rebuild is put off and not
    // lost.
    if (const auto* animator = avatar->Get<CharacterAnimator>(); animator && animator->Busy())
        return;
    if (Time::Real() - _respawnedAt < RespawnGapSeconds)
        return;
    _session.EquipDirty = false;
    // Only a build that succeeded here starts the gap; a failed one, or one by RebuildPlayer, does
    // not.
    if (_session.Get<CharacterJoin>().Joined() && SpawnPlayer())
        _respawnedAt = Time::Real();
}

void OwnAvatar::RebuildPlayer()
{
    if (_session.Get<CharacterJoin>().Joined())
        SpawnPlayer();
}

int OwnAvatar::ActiveLeftSlot() const
{
    return _session.Worn.UseArmSub ? 12 : 6;
}

const ItemInfo* OwnAvatar::WornItemInfo(int slot) const
{
    const WornItem* item = _session.Worn.At(slot);
    // A slot can hold an entry whose id is NoItem, which counts as empty like a missing one.
    return item && item->Id != EquipmentLooks::NoItem ? _session.Worn.InfoAt(slot) : nullptr;
}

std::shared_ptr<InvItem> OwnAvatar::WornInvItem(int slot) const
{
    const WornItem* worn = _session.Worn.At(slot);
    if (!worn || worn->Id == 0 || worn->Id == EquipmentLooks::NoItem)
        return nullptr;
    auto item = std::make_shared<InvItem>();
    item->Id = worn->Id;
    item->Disguise = worn->Disguise;
    item->Count = 1;
    // The single worn grade serves for both until the raw record, if long enough, gives each its
    // own.
    item->DamageGrade = item->DefenseGrade = worn->Grade;
    if (worn->Raw) {
        const Bytes& raw = *worn->Raw;
        item->Raw = raw;
        // The count is two bytes, low one first: 44 and 1 give 44 + 256 = 300. A stored 0 becomes
        // 1, and a record too short for byte 33 keeps the 1 set above.
        if (raw.size() > 33)
            item->Count = std::max(1, raw[32] | raw[33] << 8);
        if (raw.size() > 38) {
            item->DamageGrade = raw[37];
            item->DefenseGrade = raw[38];
        }
    }
    return item;
}

int OwnAvatar::WornGrade(int slot) const
{
    const WornItem* worn = _session.Worn.At(slot);
    return worn && worn->Id != 0 && worn->Id != EquipmentLooks::NoItem ? worn->Grade : 0;
}

void OwnAvatar::UpdatePremiumAura()
{
    if (!_auraAsked)
        return;
    // Lowered before the refresh, so many requests in one frame cost one refresh.
    _auraAsked = false;
    RefreshPremiumAura();
}

void OwnAvatar::RefreshPremiumAura()
{
    SceneObject* avatar = _session.Actors.Avatar.Get();
    const int tier = _session.State.PremiumTier;
    // A server may repeat the state: the same tier on the same body puts nothing on again.
    const bool shown = tier > 0 ? _premiumFeet.Get() != nullptr : !_premiumFeet.Get();
    // All three must match: a rebuilt avatar differs in body, a new tier in number, and an aura
    // that has gone fails the shown test. For tier 0, shown means that no aura is left.
    if (avatar && avatar == _auraBody.Get() && tier == _auraTier && shown)
        return;
    ApplyPremiumAura(_premiumFeet, avatar, tier);
    _auraBody = avatar;
    _auraTier = tier;
}

} // namespace qel
