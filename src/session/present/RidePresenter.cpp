/*
 * When the Ride mark is set, copies the vehicle's state to the HUD: availability needs both a
 * vehicle and a map that allows it, while the active flag is passed on by itself, whatever the
 * availability.
 */
#include "session/present/RidePresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "session/social/Vehicle.h"
#include "view/hud/GameHud.h"
#include "view/hud/ModeButtons.h"
#include "view/hud/PlayerFrame.h"

namespace qel {

void RidePresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::Ride))
        return;
    const Vehicle& ride = _session.Get<Vehicle>();
    const PlayerState& state = _session.State;
    const bool allowed = ride.MapAllows();
    hud.Modes().SetRideAvailable(ride.HasVehicle() && allowed);
    hud.Modes().SetRide(state.VehicleActive);
    hud.Player().SetVehicleFuel(state.VehicleFuel > 0, state.VehicleBoosting);
}

} // namespace qel
