#pragma once

#include "base/Handle.h"
#include "base/Math.h"
#include "engine/physics/Physics.h"
#include "engine/widgets/PointerHandlers.h"

#include <optional>
#include <vector>

namespace qel {

class CrowActor;
class SceneObject;
class SessionContext;
struct Ray;

/// The world under the player's finger: a short tap selects an actor (a second tap on a selected NPC talks to it),
/// a long press on another player picks him at once, and a ring on the ground marks the selected actor. It hears
/// the pointers over no widget from the event system, every press and release in the order they were made, so
/// that each tap counts however slow the frames are.
class Picking {
public:
    /// A tap ends within this many seconds and pixels of its start.
    static constexpr float TapSeconds = 0.4f;
    static constexpr float LongPressSeconds = 0.45f;
    static constexpr float StillPixels = 14;
    static constexpr float RayLength = 3000;
    /// Ring sizes under people (NPCs and other players) and under anything else.
    static constexpr float PersonRing = 16, OtherRing = 11;

    explicit Picking(SessionContext& session);

    /// Once a frame: keeps the ring under the target, hidden without one.
    void UpdateSelectRing();
    /// What a pointer over the world did. One pointer is followed at a time: the first to go down while none
    /// is; the others' presses are not taps.
    void HandleTap(const WorldPointerEvent& event);

    bool Pressing() const { return _pressing; }
    /// The ring; none before the first target.
    SceneObject* Ring() const { return _ring.Get(); }

    /// The actors that a ray meets, nearest first, each once.
    static std::vector<CrowActor*> ActorsOnRay(const Ray& ray);
    /// What a tap's ray meets: everything but the ignored layer, triggers too.
    static QueryFilter TapFilter();

private:
    std::optional<Ray> PointerRay(Vec2 position) const;
    bool IsOtherPlayer(const CrowActor& actor) const;
    void Tap(Vec2 position);
    bool LongPress(Vec2 position);

    SessionContext& _session;
    Handle<SceneObject> _ring;
    bool _pressing = false;
    int _pointer = 0;
    Vec2 _pressPos{};
    /// When the press was first seen down, and when last: a release is timed by these, so that a press and its
    /// release that arrive within one frame, or in two frames however long, take no time between them.
    float _pressTime = 0, _seenDown = 0;
};

} // namespace qel
