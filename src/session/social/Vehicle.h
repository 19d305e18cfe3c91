#pragma once

#include "session/social/VehicleMessages.h"

#include <array>
#include <cstdint>

#include <optional>
#include <string_view>

namespace qel {

class SessionContext;
struct ItemInfo;

/// Riding the vehicle worn in slot 13. Riding is the server's state: the ride button only asks, and the
/// server's reply or broadcast switches it, which rebuilds the look, changes the move speed and lights the
/// button. The first mount waits for the vehicle's data. All requests go on the field link.
class Vehicle {
public:
    /// A vehicle's speed factor when its record gives none.
    static constexpr float PlainFactor = 1.5f;
    /// What the booster adds to the rate.
    static constexpr float BoostRate = 0.45f;
    /// The longest charge that a booster line reads: an hour.
    static constexpr float MaxChargeSeconds = 3600;

    explicit Vehicle(SessionContext& session);

    /// The ride button: mounts or dismounts, fetching the vehicle's data first when needed.
    void ToggleVehicle();
    /// Asks for the worn vehicle's data.
    void ReqGetVehicle();
    /// A mount asked for before the vehicle's data came is dropped.
    void CancelPendingMount() { _pendingMount = false; }
    void SendActiveVehicle(bool on);
    /// Sets the avatar's move speed from the run choice (the session's run switch when none) and the ride.
    void ApplyMoveSpeed(std::optional<bool> run = std::nullopt);
    /// Marks the ride button (whether it shows and whether it glows) and the fuel line for drawing.
    void RefreshRideButton();
    /// Getting on or off ends the buffs that do not belong to the rider's own side.
    void ApplyVehicleRideSideEffects();
    /// Before a fight: off the vehicle at once, without waiting for the server.
    void EnsureOffVehicleForCombat();
    /// On a map without vehicles the rider gets off at once; then the ride button follows the map.
    void OnMapEntered();
    /// Whether a vehicle is worn in slot 13.
    bool HasVehicle() const;
    /// Whether the current map lets the player ride.
    bool MapAllows() const;

    /// Units a second while riding the vehicle `info` at `runSpeed`.
    static float RideSpeed(const ItemInfo* info, bool boosting, float runSpeed);

private:
    void OnVehicleFb(const ActiveVehicleFbMsg& msg);
    void OnActiveBrd(const ActiveVehicleBrdMsg& msg);
    void OnGetVehicleFb(const GetVehicleFbMsg& msg);
    template <class M>
    void OnQuiet(const M& msg);
    void OnUnget(const UngetVehicleFbMsg& msg);
    void OnUngetBrd(const UngetVehicleBrdMsg& msg);
    template <class M>
    void OnPartsChanged(const M& msg);
    template <class M>
    void OnPartFb(const M& msg);
    void OnBattery(const VehicleUpdateClientBatteryMsg& msg);
    void OnGiveBatteryFb(const VehicleReqGiveBatteryFbMsg& msg);
    void OnItemInfoFb(const VehicleReqItemInfoFbMsg& msg);
    template <class M>
    void OnBoosterFb(const M& msg);
    void OnBoosterCharge(const VehicleBoosterStateChargeMsg& msg);
    void OnBoosterStart(const VehicleBoosterStateStartMsg& msg);
    void OnBoosterStartBrd(const VehicleBoosterStateStartBrdMsg& msg);
    void OnBoosterReset(const VehicleBoosterStateResetMsg& msg);
    void OnBoosterResetBrd(const VehicleBoosterStateResetBrdMsg& msg);
    void StopBoosting();
    template <class M>
    void OnColorFb(const M& msg);
    /// The colours a message holds replace the vehicle's.
    void TakeColors(const std::array<std::optional<uint16_t>, 12>& colors);

    void SetBoosting(bool boosting);
    void System(std::string_view text) const;

    SessionContext& _session;
    bool _pendingMount = false;
};

} // namespace qel
