#pragma once

#include "base/Handle.h"

namespace qel {

class GameHud;
class ImageWidget;
class RectTransform;
class SceneObject;

/// The small mode buttons: run or walk, attack or peace stance and the PK switch, docked in a box beside the
/// minimap; the ride button, shown while the player owns a vehicle; and the loot button, which floats over the
/// nearest drop. The HUD only draws the states and raises events; the session decides what they mean.
class ModeButtons {
public:
    explicit ModeButtons(GameHud& hud) : _hud(hud) {}

    /// The ride button under `safe` and the loot button on the HUD's own full-screen box.
    void BuildRideAndLoot(RectTransform& safe, RectTransform& hudRoot);
    void BuildRunButton(RectTransform& safe);
    void BuildStanceButton(RectTransform& safe);
    void BuildPkButton(RectTransform& safe);
    /// Moves run, stance and PK, and the two quick buttons, into a box at the minimap's left side, so that they
    /// follow it. Nothing without a minimap; a missing button is skipped.
    void DockMapSideButtons(RectTransform* minimap, RectTransform* bag, RectTransform* party);

    /// Attack (true) or peace, as the session decides.
    void SetStance(bool attack);
    bool StanceAttack() const { return _stanceAttack; }
    /// Whether the PK switch may be on; forbidding it while on turns it off and raises PkToggled.
    void SetPkAllowed(bool allowed);
    /// On only while allowed; raises nothing.
    void SetPkOn(bool on);
    void RefreshPkVisual();
    void SetRideAvailable(bool hasVehicle);
    /// Lights the ride button while riding.
    void SetRide(bool on);
    /// The drop that the loot button floats over; none hides it at once.
    void SetLootTarget(SceneObject* target);
    /// Each frame: follows the drop on screen, 28 units inside every edge.
    void TickLootButton();

private:
    void ToggleRun();
    void TogglePk();

    GameHud& _hud;
    Handle<RectTransform> _runBtn, _stanceBtn, _pkBtn, _rideButton, _lootRect;
    Handle<ImageWidget> _runRing, _runIcon, _stanceRing, _stanceIcon, _pkRing, _pkIcon, _rideGlow;
    bool _stanceAttack = false;
    bool _pkAllowed = false;
    Handle<SceneObject> _lootTarget;
};

} // namespace qel
