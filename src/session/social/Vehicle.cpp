#include "session/social/Vehicle.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/NumberFormat.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/MapInfo.h"
#include "gamedata/SkillInfo.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/combat/CombatState.h"
#include "session/combat/CombatTopics.h"
#include "session/core/MovementSync.h"
#include "session/social/QItemEffect.h"
#include "session/world/OtherPlayers.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/ModeButtons.h"
#include "ui/hud/PlayerFrame.h"
#include "world/CharacterLocomotion.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr uint32_t NoItem = 0xFFFFFFFF;
/// The record's speed values count when their type is this.
constexpr int32_t SpeedType = 5;

int32_t TailResult(ByteSpan msg)
{
    return ByteReader(msg).I32At(static_cast<int64_t>(msg.size() - 4));
}

} // namespace

Vehicle::Vehicle(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(NetConstants::GctrlActiveVehicleFb, this, &Vehicle::OnVehicleFb);
    t.On(NetConstants::GctrlActiveVehicleBrd, this, &Vehicle::OnActiveBrd);
    t.On(NetConstants::GctrlGetVehicleFb, this, &Vehicle::OnGetVehicleFb);
    t.Own(NetConstants::GctrlGetVehicleBrd, [](ByteSpan) {});
    t.On(NetConstants::GctrlUngetVehicleFb, this, &Vehicle::OnUnget);
    t.On(NetConstants::GctrlUngetVehicleBrd, this, &Vehicle::OnUngetBrd);
    for (const int32_t type : {NetConstants::VehicleAccessoryDelete, NetConstants::VehicleAccessoryDeleteBrd,
                               NetConstants::VehicleReqSlotExHoldBrd, NetConstants::VehicleRemoveSlotItemBrd})
        t.Own(type, [this](ByteSpan) { _session.EquipDirty = true; });
    for (const int32_t type : {NetConstants::VehicleReqSlotExHoldFb, NetConstants::VehicleReqHoldToSlotFb,
                               NetConstants::VehicleReqSlotToHoldFb, NetConstants::VehicleRemoveSlotItemFb})
        t.On(type, this, &Vehicle::OnPartFb);
    t.On(NetConstants::VehicleReqGiveBatteryFb, this, &Vehicle::OnGiveBatteryFb);
    t.On(NetConstants::VehicleUpdateClientBattery, this, &Vehicle::OnBattery);
    t.Own(NetConstants::VehicleReqItemInfoFb, [this](ByteSpan) { System("Vehicle info received."); });
    t.On(NetConstants::VehicleReqEnableBoosterFb, this, &Vehicle::OnBoosterFb);
    t.On(NetConstants::AllVehicleReqEnableBoosterFb, this, &Vehicle::OnBoosterFb);
    t.On(NetConstants::GctrlVehicleBoosterStateCharge, this, &Vehicle::OnBoosterCharge);
    t.On(NetConstants::GctrlVehicleBoosterStateStart, this, &Vehicle::OnBoosterStart);
    t.On(NetConstants::GctrlVehicleBoosterStateStartBrd, this, &Vehicle::OnBoosterStartBrd);
    t.On(NetConstants::GctrlVehicleBoosterStateReset, this, &Vehicle::OnBoosterReset);
    t.On(NetConstants::GctrlVehicleBoosterStateResetBrd, this, &Vehicle::OnBoosterResetBrd);
    t.On(NetConstants::VehicleReqChangeColorFb, this, &Vehicle::OnColorFb);
    t.On(NetConstants::VehicleReqChangeCarColorFb, this, &Vehicle::OnColorFb);
    t.Own(NetConstants::VehicleReqChangeColorBrd, [](ByteSpan) {});
    t.Own(NetConstants::VehicleReqChangeCarColorBrd, [](ByteSpan) {});
}

bool Vehicle::HasVehicle() const
{
    const WornItem* worn = _session.Worn.At(static_cast<int>(WornSlot::Vehicle));
    return worn && worn->Id != 0 && worn->Id != NoItem;
}

bool Vehicle::MapAllows() const
{
    const MapInfo* map = GameData::FindMap(_session.Map.Mid, _session.Map.Sid);
    return !map || map->AllowsVehicle();
}

void Vehicle::ToggleVehicle()
{
    PlayerState& state = _session.State;
    if (!HasVehicle()) {
        System("Wear a vehicle first.");
        return;
    }
    if (!state.VehicleActive && !MapAllows()) {
        System("Can't ride here.");
        return;
    }
    if (state.VehicleActive || state.VehicleDataReady) {
        SendActiveVehicle(!state.VehicleActive);
        return;
    }
    _pendingMount = true;
    System("Preparing vehicle…");
    ReqGetVehicle();
}

void Vehicle::ReqGetVehicle()
{
    FieldClient* field = _session.Field();
    const WornItem* worn = _session.Worn.At(static_cast<int>(WornSlot::Vehicle));
    if (!HasVehicle() || !field || !field->Connected())
        return;
    _session.State.VehicleDataReady = false;
    ByteWriter body;
    body.U16(static_cast<uint16_t>(worn->Id & 0xFFFF)).U16(static_cast<uint16_t>(worn->Id >> 16));
    field->SendRaw(PacketIO::WithHeader(NetConstants::GctrlGetVehicle, body.Data()));
}

void Vehicle::SendActiveVehicle(bool on)
{
    FieldClient* field = _session.Field();
    if (!field || !field->Connected())
        return;
    ByteWriter body;
    body.U8(on ? 1 : 0);
    field->SendRaw(PacketIO::WithHeader(NetConstants::GctrlActiveVehicle, body.Data()));
}

float Vehicle::RideSpeed(const ItemInfo* info, bool boosting, float runSpeed)
{
    float rate = info && info->VarType == SpeedType ? info->VarValue : 0;
    const float flat = info && info->VolType == SpeedType ? info->VolValue : 0;
    const bool hasData = flat > 0.01f || rate > 0.01f;
    if (boosting)
        rate += BoostRate;
    // A vehicle without speed data rides at the plain factor, and a booster never makes it slower.
    const float factor = hasData ? rate + 1 : std::max(PlainFactor, rate + 1);
    return std::max(1.f, flat + factor * runSpeed);
}

void Vehicle::ApplyMoveSpeed(std::optional<bool> run)
{
    SceneObject* avatar = _session.Actors.Avatar.Get();
    CharacterLocomotion* locomotion = avatar ? avatar->Get<CharacterLocomotion>() : nullptr;
    if (!locomotion)
        return;
    const GameHud* hud = _session.Hud.Get();
    const bool running = run.value_or(!hud || hud->RunOn);
    float speed = running ? MovementSync::RunSpeed() : MovementSync::WalkSpeed();
    const PlayerState& state = _session.State;
    if (state.VehicleActive)
        speed = RideSpeed(_session.Worn.InfoAt(static_cast<int>(WornSlot::Vehicle)), state.VehicleBoosting,
                          MovementSync::RunSpeed());
    locomotion->MoveSpeed = speed;
}

void Vehicle::RefreshRideButton()
{
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    const bool available = HasVehicle() && MapAllows();
    hud->Modes().SetRideAvailable(available);
    if (!available)
        hud->Modes().SetRide(_session.State.VehicleActive && MapAllows());
}

void Vehicle::ApplyVehicleRideSideEffects()
{
    // Getting on or off ends a question-item effect, and only the buffs that a skill grants to its caster's side
    // survive it.
    _session.QItems().ClearQItemFact();
    CombatTopics& combat = _session.Combat();
    auto& buffs = combat.State.Status.Buffs;
    for (size_t slot = 0; slot < buffs.size(); ++slot) {
        auto& buff = buffs[slot];
        if (buff && (!buff->Info() || buff->Info()->ImpactSide != 1)) {
            buff.reset();
            combat.Lasting.ClearBuffFx(static_cast<int>(slot));
        }
    }
    combat.Status.RefreshBuffs();
    _session.QItems().RefreshQItemBanner();
}

void Vehicle::OnMapEntered()
{
    if (_session.State.VehicleActive && !MapAllows()) {
        EnsureOffVehicleForCombat();
        System("Can't ride here.");
    }
    RefreshRideButton();
}

void Vehicle::EnsureOffVehicleForCombat()
{
    PlayerState& state = _session.State;
    if (!state.VehicleActive)
        return;
    _pendingMount = false;
    SendActiveVehicle(false);
    state.VehicleActive = state.VehicleBoosting = false;
    _session.EquipDirty = true;
    SetRide(false);
    ShowFuel();
    ApplyVehicleRideSideEffects();
    ApplyMoveSpeed();
    _session.Combat().Melee.TakeStanceOnFoot();
}

void Vehicle::OnVehicleFb(ByteSpan msg)
{
    if (msg.size() < 13)
        return;
    const int32_t result = ByteReader(msg).I32At(8);
    if (result != 1) {
        static constexpr std::string_view Texts[] = {"Can't ride.",
                                                     "",
                                                     "Need fuel.",
                                                     "Can't ride here.",
                                                     "No vehicle equipped.",
                                                     "Already doing that.",
                                                     "A skill knocked you off."};
        System(result >= 0 && result < static_cast<int32_t>(std::size(Texts)) && result != 1
                   ? std::string(Texts[result])
                   : fmt::format("Vehicle failed ({}).", result));
        return;
    }
    PlayerState& state = _session.State;
    const bool on = msg[12] != 0;
    const bool changed = on != state.VehicleActive;
    state.VehicleActive = on;
    if (!on)
        state.VehicleBoosting = false;
    if (changed)
        _session.EquipDirty = true;
    SetRide(on);
    ShowFuel();
    ApplyMoveSpeed();
    if (changed) {
        ApplyVehicleRideSideEffects();
        System(on ? "Mounted." : "Dismounted.");
    }
}

void Vehicle::OnActiveBrd(ByteSpan msg)
{
    if (msg.size() < 13)
        return;
    const uint32_t id = ByteReader(msg).U32At(8);
    const bool on = msg[12] != 0;
    PlayerState& state = _session.State;
    if (id == _session.Actors.MyGaeaId) {
        if (on == state.VehicleActive)
            return;
        state.VehicleActive = on;
        if (!on)
            state.VehicleBoosting = false;
        _session.EquipDirty = true;
        SetRide(on);
        ApplyVehicleRideSideEffects();
        ApplyMoveSpeed();
        return;
    }
    if (PendingPc* pc = _session.Players().Record(id); pc && pc->Vehicle != on) {
        pc->Vehicle = on;
        _session.Players().RebuildPc(id);
    }
}

void Vehicle::OnGetVehicleFb(ByteSpan msg)
{
    if (msg.size() < 28)
        return;
    PlayerState& state = _session.State;
    const int32_t result = TailResult(msg);
    if (result != 0) {
        state.VehicleDataReady = false;
        _pendingMount = false;
        static constexpr std::string_view Texts[] = {"", "Could not take out that vehicle.", "That isn't a vehicle.",
                                                     "No vehicle equipped.", "Vehicle data missing."};
        System(result > 0 && result < static_cast<int32_t>(std::size(Texts))
                   ? std::string(Texts[result])
                   : fmt::format("Could not take out that vehicle ({}).", result));
        return;
    }
    ByteReader r(msg);
    state.VehicleDataReady = true;
    state.VehicleType = r.I32At(8);
    state.VehicleFuel = r.I32At(24);
    const size_t size = msg.size();
    if (size - 29 > 27)
        state.VehicleBooster = msg[size - 29] != 0;
    if (size - 28 > 27) {
        for (size_t i = 0; i < state.VehicleColors.size() && size - 28 + 2 * i + 2 <= size - 4; ++i)
            state.VehicleColors[i] = r.U16At(static_cast<int64_t>(size - 28 + 2 * i));
    }
    ShowFuel();
    _session.EquipDirty = true;
    RefreshRideButton();
    if (!std::exchange(_pendingMount, false))
        return;
    if (MapAllows())
        SendActiveVehicle(true);
    else
        System("Can't ride here.");
}

void Vehicle::OnUnget(ByteSpan)
{
    PlayerState& state = _session.State;
    if (state.VehicleActive)
        _session.QItems().ClearQItemFact();
    state.VehicleActive = state.VehicleDataReady = state.VehicleBooster = state.VehicleBoosting = false;
    state.VehicleType = -1;
    state.VehicleFuel = 0;
    _pendingMount = false;
    SetRide(false);
    if (GameHud* hud = _session.Hud.Get())
        hud->Player().SetVehicleFuel(false, false);
    _session.EquipDirty = true;
    System("Vehicle put away.");
}

void Vehicle::OnUngetBrd(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    const uint32_t id = ByteReader(msg).U32At(8);
    if (id == _session.Actors.MyGaeaId) {
        if (_session.State.VehicleActive)
            _session.QItems().ClearQItemFact();
        _session.State.VehicleActive = false;
        _session.EquipDirty = true;
        SetRide(false);
        return;
    }
    if (PendingPc* pc = _session.Players().Record(id); pc && pc->Vehicle) {
        pc->Vehicle = false;
        _session.Players().RebuildPc(id);
    }
}

void Vehicle::OnPartFb(ByteSpan msg)
{
    if (msg.size() >= 12) {
        const int32_t result = ByteReader(msg).I32At(8);
        System(result == 0 || result == 1 ? "Vehicle part updated." : "Vehicle part change failed.");
    }
    _session.EquipDirty = true;
}

void Vehicle::OnBattery(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    _session.State.VehicleFuel = ByteReader(msg).I32At(8);
    ShowFuel();
}

void Vehicle::OnGiveBatteryFb(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    switch (TailResult(msg)) {
    case 0:
        if (msg.size() >= 24)
            _session.State.VehicleFuel = ByteReader(msg).I32At(20);
        ShowFuel();
        System("Fuel added.");
        break;
    case 2:
        System("That isn't a fuel card.");
        break;
    case 3:
        System("That isn't a vehicle.");
        break;
    default:
        System("Fuel failed.");
        break;
    }
}

void Vehicle::OnBoosterFb(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    static constexpr std::string_view Texts[] = {"",
                                                 "Booster card failed.",
                                                 "Not a booster card.",
                                                 "Not a vehicle.",
                                                 "Wrong vehicle type.",
                                                 "Booster already enabled."};
    const int32_t result = TailResult(msg);
    if (result == 0) {
        _session.State.VehicleBooster = true;
        System("Vehicle booster enabled.");
    } else {
        System(result > 0 && result < static_cast<int32_t>(std::size(Texts)) ? Texts[result] : "Booster failed.");
    }
    ShowFuel();
}

void Vehicle::OnBoosterCharge(ByteSpan msg)
{
    if (msg.size() < 9)
        return;
    ByteReader r(msg);
    const float seconds = msg.size() >= 16 ? r.F32At(12) : msg.size() >= 13 ? r.F32At(9) : 0;
    System(msg[8] != 0 ? fmt::format("Booster charging ({}s)…", FormatFixed(seconds, 1)) : "Booster charged.");
}

void Vehicle::OnBoosterStart(ByteSpan msg)
{
    SetBoosting(msg.size() > 8 && msg[8] != 0);
}

void Vehicle::OnBoosterStartBrd(ByteSpan msg)
{
    const uint32_t id = msg.size() >= 12 ? ByteReader(msg).U32At(8) : _session.Actors.MyGaeaId;
    if (id == _session.Actors.MyGaeaId)
        SetBoosting(msg.size() > 12 && msg[12] != 0);
}

void Vehicle::SetBoosting(bool boosting)
{
    _session.State.VehicleBoosting = boosting;
    ShowFuel();
    ApplyMoveSpeed();
    if (boosting)
        System("Booster!");
}

void Vehicle::OnBoosterReset(ByteSpan)
{
    _session.State.VehicleBoosting = false;
    ShowFuel();
    ApplyMoveSpeed();
}

void Vehicle::OnBoosterResetBrd(ByteSpan msg)
{
    if (msg.size() >= 12 && ByteReader(msg).U32At(8) == _session.Actors.MyGaeaId)
        OnBoosterReset(msg);
}

void Vehicle::OnColorFb(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    ByteReader r(msg);
    const int32_t result = r.I32At(8);
    if (result != 0 && result != 1) {
        System("Vehicle colour change failed.");
        return;
    }
    auto& colors = _session.State.VehicleColors;
    for (size_t i = 0; i < colors.size() && 12 + 2 * i + 2 <= msg.size(); ++i)
        colors[i] = r.U16At(static_cast<int64_t>(12 + 2 * i));
    _session.EquipDirty = true;
    System("Vehicle colour changed.");
}

void Vehicle::ShowFuel() const
{
    if (GameHud* hud = _session.Hud.Get())
        hud->Player().SetVehicleFuel(_session.State.VehicleFuel > 0, _session.State.VehicleBoosting);
}

void Vehicle::SetRide(bool on) const
{
    if (GameHud* hud = _session.Hud.Get())
        hud->Modes().SetRide(on);
}

void Vehicle::System(std::string_view text) const
{
    if (GameHud* hud = _session.Hud.Get())
        hud->AddSystem(text);
}

} // namespace qel
