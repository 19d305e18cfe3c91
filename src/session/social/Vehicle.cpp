/*
 * Keeps the player's riding state in step with the server and applies what follows from it: move
 * speed, look, buffs and ride button. A press of the button goes through ToggleVehicle, which asks
 * for the vehicle's data first if it has not come; OnGetVehicleFb then sends the mount that was
 * waiting. OnVehicleFb and OnActiveBrd both report the switch, and the one that comes first makes
 * it. Getting off for a fight or a forbidding map changes the state at once and tells the server.
 * The state lives in the session's PlayerState; only the waiting mount is kept here.
 */
#include "session/social/Vehicle.h"

#include "base/NumberFormat.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/MapInfo.h"
#include "gamedata/SkillInfo.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/combat/LastingEffects.h"
#include "session/combat/MeleeLoop.h"
#include "session/combat/StatusUpkeep.h"
#include "session/core/MovementSync.h"
#include "session/social/QItemEffect.h"
#include "session/world/OtherPlayers.h"
#include "world/CharacterLocomotion.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

// A worn slot with this id counts as empty, just as one with id 0 does.
constexpr uint32_t NoItem = 0xFFFFFFFF;
/// The record's speed values count when their type is this.
constexpr int32_t SpeedType = 5;

} // namespace

Vehicle::Vehicle(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(this, &Vehicle::OnVehicleFb);
    t.On(this, &Vehicle::OnActiveBrd);
    t.On(this, &Vehicle::OnGetVehicleFb);
    t.On<GetVehicleBrdMsg>(this, &Vehicle::OnQuiet);
    t.On(this, &Vehicle::OnUnget);
    t.On(this, &Vehicle::OnUngetBrd);
    t.On<VehicleAccessoryDeleteMsg>(this, &Vehicle::OnPartsChanged);
    t.On<VehicleAccessoryDeleteBrdMsg>(this, &Vehicle::OnPartsChanged);
    t.On<VehicleReqSlotExHoldBrdMsg>(this, &Vehicle::OnPartsChanged);
    t.On<VehicleRemoveSlotItemBrdMsg>(this, &Vehicle::OnPartsChanged);
    t.On<VehicleReqSlotExHoldFbMsg>(this, &Vehicle::OnPartFb);
    t.On<VehicleReqHoldToSlotFbMsg>(this, &Vehicle::OnPartFb);
    t.On<VehicleReqSlotToHoldFbMsg>(this, &Vehicle::OnPartFb);
    t.On<VehicleRemoveSlotItemFbMsg>(this, &Vehicle::OnPartFb);
    t.On(this, &Vehicle::OnGiveBatteryFb);
    t.On(this, &Vehicle::OnBattery);
    t.On(this, &Vehicle::OnItemInfoFb);
    t.On<VehicleReqEnableBoosterFbMsg>(this, &Vehicle::OnBoosterFb);
    t.On<AllVehicleReqEnableBoosterFbMsg>(this, &Vehicle::OnBoosterFb);
    t.On(this, &Vehicle::OnBoosterCharge);
    t.On(this, &Vehicle::OnBoosterStart);
    t.On(this, &Vehicle::OnBoosterStartBrd);
    t.On(this, &Vehicle::OnBoosterReset);
    t.On(this, &Vehicle::OnBoosterResetBrd);
    t.On<VehicleReqChangeColorFbMsg>(this, &Vehicle::OnColorFb);
    t.On<VehicleReqChangeCarColorFbMsg>(this, &Vehicle::OnColorFb);
    t.On<VehicleReqChangeColorBrdMsg>(this, &Vehicle::OnQuiet);
    t.On<VehicleReqChangeCarColorBrdMsg>(this, &Vehicle::OnQuiet);
}

bool Vehicle::HasVehicle() const
{
    const WornItem* worn = _session.Worn.At(static_cast<int>(WornSlot::Vehicle));
    return worn && worn->Id != 0 && worn->Id != NoItem;
}

bool Vehicle::MapAllows() const
{
    // A map without a record allows riding; only a record that forbids it stops the player.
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
    // The map matters only for getting on, so a rider can still get off where riding is not
    // allowed.
    if (!state.VehicleActive && !MapAllows()) {
        System("Can't ride here.");
        return;
    }
    // This only asks for the opposite of the current state. VehicleActive stays as it is until the
    // server answers, so a second press before then sends the same request again.
    if (state.VehicleActive || state.VehicleDataReady) {
        SendActiveVehicle(!state.VehicleActive);
        return;
    }
    // OnGetVehicleFb reads this flag when the data comes and sends the mount then.
    _pendingMount = true;
    System("Preparing vehicle…");
    ReqGetVehicle();
}

void Vehicle::ReqGetVehicle()
{
    FieldClient* field = _session.Field();
    const WornItem* worn = _session.Worn.At(static_cast<int>(WornSlot::Vehicle));
    // HasVehicle also proves that `worn` is not null, which the read of its id below relies on.
    if (!HasVehicle() || !field || !field->Connected())
        return;
    // Until the reply sets this again, a press of the ride button on foot takes the fetching path
    // instead of mounting on old data.
    _session.State.VehicleDataReady = false;
    _session.Send(GetVehicleMsg{.ItemId = worn->Id});
}

void Vehicle::SendActiveVehicle(bool on)
{
    _session.Send(ActiveVehicleMsg{.On = on});
}

float Vehicle::RideSpeed(const ItemInfo* info, bool boosting, float runSpeed)
{
    // The two values work differently: `rate` is a share of the run speed and `flat` is added in
    // units. With a run speed of 40, a rate of 0.2 and a flat 10, the ride goes at 10 + 1.2 * 40 =
    // 58; boosting makes it 10 + 1.65 * 40 = 76. A value of another type counts as 0.
    float rate = info && info->VarType == SpeedType ? info->VarValue : 0;
    const float flat = info && info->VolType == SpeedType ? info->VolValue : 0;
    if (boosting)
        rate += BoostRate;
    // A vehicle without speed data, and not boosting, rides at the plain factor.
    const float factor = flat > 0.01f || rate > 0.01f ? rate + 1 : PlainFactor;
    // Negative values in a record can't bring the speed below 1.
    return std::max(1.f, flat + factor * runSpeed);
}

void Vehicle::ApplyMoveSpeed(std::optional<bool> run)
{
    SceneObject* avatar = _session.Actors.Avatar.Get();
    CharacterLocomotion* locomotion = avatar ? avatar->Get<CharacterLocomotion>() : nullptr;
    // Nothing is remembered for an avatar that is not there yet; the speed has to be applied again
    // once it is.
    if (!locomotion)
        return;
    // A choice passed in wins over the session's run switch, but only on foot: a ride is always
    // reckoned from the run speed, even when walking is chosen.
    const bool running = run.value_or(_session.Get<MovementSync>().RunFlag() != 0);
    float speed = running ? MovementSync::RunSpeed() : MovementSync::WalkSpeed();
    const PlayerState& state = _session.State;
    if (state.VehicleActive)
        speed = RideSpeed(_session.Worn.InfoAt(static_cast<int>(WornSlot::Vehicle)), state.VehicleBoosting,
                          MovementSync::RunSpeed());
    locomotion->MoveSpeed = speed;
}

void Vehicle::RefreshRideButton()
{
    _session.Mark(View::Ride);
}

void Vehicle::ApplyVehicleRideSideEffects()
{
    // Getting on or off ends a question-item effect, and only the buffs that a skill grants to its caster's side
    // survive it.
    _session.Get<QItemEffect>().ClearQItemFact();
    auto& buffs = _session.Get<CombatState>().Status.Buffs;
    for (size_t slot = 0; slot < buffs.size(); ++slot) {
        auto& buff = buffs[slot];
        // A buff whose skill record is not found goes too, since its side can't be told.
        if (buff && (!buff->Info() || buff->Info()->ImpactSide != 1)) {
            buff.reset();
            _session.Get<LastingEffects>().ClearBuffFx(static_cast<int>(slot));
        }
    }
    // The buffs are refreshed once, after the loop, when all the slots have their final content.
    _session.Get<StatusUpkeep>().RefreshBuffs();
    _session.Get<QItemEffect>().RefreshQItemBanner();
}

void Vehicle::OnMapEntered()
{
    // The rider is taken off without waiting for an answer; a player on foot gets no message.
    if (_session.State.VehicleActive && !MapAllows()) {
        EnsureOffVehicleForCombat();
        System("Can't ride here.");
    }
    RefreshRideButton();
}

void Vehicle::EnsureOffVehicleForCombat()
{
    PlayerState& state = _session.State;
    // On foot this does nothing, so callers need not check first.
    if (!state.VehicleActive)
        return;
    // Otherwise a data reply that comes later would put the player back on the vehicle.
    _pendingMount = false;
    SendActiveVehicle(false);
    // The state changes before the server answers. When its reply comes, OnVehicleFb finds nothing
    // changed and does not repeat the side effects or the text. The flags must also be cleared
    // before ApplyMoveSpeed below, which reads them.
    state.VehicleActive = state.VehicleBoosting = false;
    _session.EquipDirty = true;
    RefreshRideButton();
    ApplyVehicleRideSideEffects();
    ApplyMoveSpeed();
    _session.Get<MeleeLoop>().TakeStanceOnFoot();
}

void Vehicle::OnVehicleFb(const ActiveVehicleFbMsg& msg)
{
    const int32_t result = msg.Result;
    // Success is 1 in this reply, unlike the vehicle data reply, where it is 0. A failure leaves
    // the riding state alone.
    if (result != ActiveVehicleFbMsg::Done) {
        // The result is the index, so the entry at 1, the success, is left empty. Result 2 says
        // "Need fuel."; a result outside the table, such as 7 or -1, is shown as a number.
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
    const bool on = msg.On;
    // This must be worked out before the state is overwritten. It is false when the broadcast came
    // first or the player was already taken off here.
    const bool changed = on != state.VehicleActive;
    state.VehicleActive = on;
    if (!on)
        state.VehicleBoosting = false;
    if (changed)
        _session.EquipDirty = true;
    // The button and the speed are brought up to date even when nothing changed; the buffs and the
    // text follow only a real switch.
    RefreshRideButton();
    ApplyMoveSpeed();
    if (changed) {
        ApplyVehicleRideSideEffects();
        System(on ? "Mounted." : "Dismounted.");
    }
}

void Vehicle::OnActiveBrd(const ActiveVehicleBrdMsg& msg)
{
    const uint32_t id = msg.GaeaId;
    const bool on = msg.On;
    PlayerState& state = _session.State;
    if (id == _session.Actors.MyGaeaId) {
        // The reply has already made the switch, so its side effects must not run twice.
        if (on == state.VehicleActive)
            return;
        state.VehicleActive = on;
        if (!on)
            state.VehicleBoosting = false;
        _session.EquipDirty = true;
        RefreshRideButton();
        ApplyVehicleRideSideEffects();
        ApplyMoveSpeed();
        return;
    }
    // Another player is rebuilt only when he is on record and his riding really changed, so a
    // repeated broadcast costs nothing.
    if (PendingPc* pc = _session.Get<OtherPlayers>().Record(id); pc && pc->Vehicle != on) {
        pc->Vehicle = on;
        _session.Get<OtherPlayers>().RebuildPc(id);
    }
}

void Vehicle::OnGetVehicleFb(const GetVehicleFbMsg& msg)
{
    PlayerState& state = _session.State;
    const int32_t result = msg.Result;
    if (result != 0) {
        // With both flags cleared, the next press of the ride button asks for the data anew.
        state.VehicleDataReady = false;
        _pendingMount = false;
        static constexpr std::string_view Texts[] = {"", "Could not take out that vehicle.", "That isn't a vehicle.",
                                                     "No vehicle equipped.", "Vehicle data missing."};
        System(result > 0 && result < static_cast<int32_t>(std::size(Texts))
                   ? std::string(Texts[result])
                   : fmt::format("Could not take out that vehicle ({}).", result));
        return;
    }
    state.VehicleDataReady = true;
    state.VehicleType = msg.VehicleType;
    state.VehicleFuel = msg.Fuel;
    // A short message holds no booster flag, and the known value then stays.
    if (msg.Booster)
        state.VehicleBooster = *msg.Booster;
    TakeColors(msg.Colors);
    _session.EquipDirty = true;
    RefreshRideButton();
    // The flag is read and cleared in one step, so one press leads to one mount at most. Data that
    // came without a waiting press ends here.
    if (!std::exchange(_pendingMount, false))
        return;
    // The map is checked again because the player may have changed maps while the data was on its
    // way.
    if (MapAllows())
        SendActiveVehicle(true);
    else
        System("Can't ride here.");
}

template <class M>
void Vehicle::OnQuiet(const M&)
{
}

template <class M>
void Vehicle::OnPartsChanged(const M&)
{
    // What the message says about the part is not read; any such change just has the look built
    // again.
    _session.EquipDirty = true;
}

void Vehicle::OnItemInfoFb(const VehicleReqItemInfoFbMsg&)
{
    System("Vehicle info received.");
}

void Vehicle::TakeColors(const std::array<std::optional<uint16_t>, 12>& colors)
{
    auto& mine = _session.State.VehicleColors;
    // Colours are matched by place, and one that is missing keeps its old value: a message with
    // three colours replaces the first three and leaves the rest.
    for (size_t i = 0; i < mine.size() && i < colors.size(); ++i)
        if (const std::optional<uint16_t>& color = colors[i])
            mine[i] = *color;
}

void Vehicle::OnUnget(const UngetVehicleFbMsg&)
{
    PlayerState& state = _session.State;
    // This has to come before the flags are cleared, since it depends on whether the player was
    // riding.
    if (state.VehicleActive)
        _session.Get<QItemEffect>().ClearQItemFact();
    // Putting the vehicle away also drops its data, so the next mount has to fetch it again.
    state.VehicleActive = state.VehicleDataReady = state.VehicleBooster = state.VehicleBoosting = false;
    state.VehicleType = -1;
    state.VehicleFuel = 0;
    _pendingMount = false;
    RefreshRideButton();
    _session.EquipDirty = true;
    System("Vehicle put away.");
}

void Vehicle::OnUngetBrd(const UngetVehicleBrdMsg& msg)
{
    const uint32_t id = msg.GaeaId;
    if (id == _session.Actors.MyGaeaId) {
        // Only the ride itself ends here; type, fuel and the data flag are reset by OnUnget.
        if (_session.State.VehicleActive)
            _session.Get<QItemEffect>().ClearQItemFact();
        _session.State.VehicleActive = false;
        _session.EquipDirty = true;
        RefreshRideButton();
        return;
    }
    // Someone already shown on foot needs no rebuild.
    if (PendingPc* pc = _session.Get<OtherPlayers>().Record(id); pc && pc->Vehicle) {
        pc->Vehicle = false;
        _session.Get<OtherPlayers>().RebuildPc(id);
    }
}

template <class M>
void Vehicle::OnPartFb(const M& msg)
{
    // Both 0 and 1 count as success, and a message too short for a result says nothing. The look
    // is rebuilt in each case, even after a failure.
    if (msg.Result)
        System(*msg.Result == 0 || *msg.Result == 1 ? "Vehicle part updated." : "Vehicle part change failed.");
    _session.EquipDirty = true;
}

void Vehicle::OnBattery(const VehicleUpdateClientBatteryMsg& msg)
{
    _session.State.VehicleFuel = msg.Fuel;
    RefreshRideButton();
}

void Vehicle::OnGiveBatteryFb(const VehicleReqGiveBatteryFbMsg& msg)
{
    switch (msg.Result) {
    case 0:
        // Without a fuel value in the message the old one stays on show until a battery message
        // brings a new one.
        if (msg.Fuel)
            _session.State.VehicleFuel = *msg.Fuel;
        RefreshRideButton();
        System("Fuel added.");
        break;
    case 2:
        System("That isn't a fuel card.");
        break;
    case 3:
        System("That isn't a vehicle.");
        break;
    // Result 1 and unknown codes end up here.
    default:
        System("Fuel failed.");
        break;
    }
}

template <class M>
void Vehicle::OnBoosterFb(const M& msg)
{
    static constexpr std::string_view Texts[] = {"",
                                                 "Booster card failed.",
                                                 "Not a booster card.",
                                                 "Not a vehicle.",
                                                 "Wrong vehicle type.",
                                                 "Booster already enabled."};
    const int32_t result = msg.Result;
    if (result == 0) {
        // This flag says that the vehicle has a booster; VehicleBoosting says that it is running,
        // and a card does not change that.
        _session.State.VehicleBooster = true;
        System("Vehicle booster enabled.");
    } else {
        // The entry at 0 is only a placeholder for success; codes outside the table get the
        // general text.
        System(result > 0 && result < static_cast<int32_t>(std::size(Texts)) ? Texts[result] : "Booster failed.");
    }
    RefreshRideButton();
}

void Vehicle::OnBoosterCharge(const VehicleBoosterStateChargeMsg& msg)
{
    // Charging is only told to the player and changes no state. The seconds are shown with one
    // decimal, as in "2.5s".
    System(msg.Charging ? fmt::format("Booster charging ({}s)…", FormatFixed(msg.Seconds, 1)) : "Booster charged.");
}

void Vehicle::OnBoosterStart(const VehicleBoosterStateStartMsg& msg)
{
    SetBoosting(msg.Boosting);
}

void Vehicle::OnBoosterStartBrd(const VehicleBoosterStateStartBrdMsg& msg)
{
    // A message without an id falls back to the player's own, so it passes this test; other
    // players' boosters are ignored.
    if (msg.GaeaId.value_or(_session.Actors.MyGaeaId) == _session.Actors.MyGaeaId)
        SetBoosting(msg.Boosting);
}

void Vehicle::SetBoosting(bool boosting)
{
    // The flag must be set before ApplyMoveSpeed reads it. On foot it has no effect on the speed,
    // and a start message that says no ends the boost without a text.
    _session.State.VehicleBoosting = boosting;
    RefreshRideButton();
    ApplyMoveSpeed();
    if (boosting)
        System("Booster!");
}

void Vehicle::OnBoosterReset(const VehicleBoosterStateResetMsg&)
{
    StopBoosting();
}

void Vehicle::OnBoosterResetBrd(const VehicleBoosterStateResetBrdMsg& msg)
{
    if (msg.GaeaId == _session.Actors.MyGaeaId)
        StopBoosting();
}

void Vehicle::StopBoosting()
{
    // The booster itself stays with the vehicle; only its running ends, and the ride falls back to
    // its normal speed.
    _session.State.VehicleBoosting = false;
    RefreshRideButton();
    ApplyMoveSpeed();
}

template <class M>
void Vehicle::OnColorFb(const M& msg)
{
    // As with vehicle parts, 0 and 1 both mean success. After a failure the stored colours and the
    // look stay untouched.
    if (msg.Result != 0 && msg.Result != 1) {
        System("Vehicle colour change failed.");
        return;
    }
    TakeColors(msg.Colors);
    _session.EquipDirty = true;
    System("Vehicle colour changed.");
}

void Vehicle::System(std::string_view text) const
{
    _session.Say(text);
}

} // namespace qel
