#pragma once

#include "base/Handle.h"
#include "base/Math.h"
#include "character/MoveSource.h"
#include "engine/physics/RaycastHit.h"

#include <optional>

namespace qel {

class CharacterAnimator;
class LegacyAnimator;
class MoveInput;

/// Walks the player's own character: once a frame it turns the stick's direction, taken relative to where the
/// camera looks, into a full-speed step that stays on the navigation mesh, slides along walls and sits on the
/// ground, and turns the character toward where it walks. Automatic movement (approach, loot, follow) calls
/// MoveTo itself. Distances are world units, times game-clock seconds. Main thread only.
class CharacterLocomotion : public MoveSource {
public:
    /// The wall-test capsule: radius, and the heights above the feet that it spans.
    static constexpr float CapsuleRadius = 3.5f;
    static constexpr float StepUp = 8;
    static constexpr float CapsuleHeight = 18;
    /// How far short of a wall a step stops.
    static constexpr float WallGap = 0.15f;

    explicit CharacterLocomotion(SceneObject& object);

    /// The stick read each frame: a component that is a MoveInput. When it is not live, the first live one in
    /// the scene is taken and kept here; without any the frame does nothing.
    Handle<Component> Joystick;
    /// Told whether the character moves, unless animation states drive it.
    Handle<LegacyAnimator> Animator;
    /// Whose view defines forward; the main camera when unset.
    Handle<SceneObject> CameraTransform;
    /// Units a second whenever the stick is past its dead zone.
    float MoveSpeed = 20;
    /// From buffs and debuffs; 0 stops the character but lets it turn.
    float SpeedScale = 1;
    /// The stick is ignored (stunned).
    bool Locked = false;
    float TurnDegreesPerSec = 720;
    /// Snap every step to the ground (the own avatar).
    bool FollowGround = false;
    /// Pins the character until cleared.
    bool HoldStill = false;

    /// The stick asked for movement this frame: past the dead zone, neither pinned nor locked.
    bool IsMoving() const override { return _isMoving; }
    void SetIsMoving(bool moving) { _isMoving = moving; }

    void SetHoldStill(bool on) { HoldStill = on; }
    /// Pins the character for so many seconds from now; never shortens a longer pin.
    void StandFor(float seconds);
    /// Held still, pinned by StandFor, or casting a skill.
    bool IsStanding() const;

    /// One step toward a world position: kept on the navigation mesh, slid along walls, and snapped to the
    /// ground when FollowGround is set.
    void MoveTo(Vec3 desired);
    /// Locate the character on the navigation mesh afresh at the next step; after every jump in position.
    void ResetNav() { _navCell = -1; }

    /// Where a step from `from` to `to` ends when walls are in the way: it stops WallGap short of the first
    /// one and slides along it for the rest, stopping short of a second. After a contact the height is `from`'s.
    static Vec3 Slide(Vec3 from, Vec3 to);
    /// Whether the wall-test capsule standing at `at` meets a wall (a surface steeper than about 63 degrees)
    /// within `distance` along the horizontal `direction`. Layer 2 and triggers are passed through.
    static std::optional<RaycastHit> WallCast(Vec3 at, Vec3 direction, float distance);

private:
    void Step();
    MoveInput* FindStick();
    bool Pinned() const;

    Handle<CharacterAnimator> _charAnim;
    float _standUntil = 0;
    int _navCell = -1;
    bool _isMoving = false;
};

} // namespace qel
