#pragma once

#include "base/Handle.h"
#include "base/Math.h"
#include "engine/physics/Physics.h"

#include <optional>
#include <vector>

namespace qel {

class CrowActor;
class SceneObject;
class SessionContext;
struct Ray;

/// The world under the player's finger: a short tap selects an actor (a second tap on a selected NPC talks to it),
/// a long press on another player picks him at once, and a ring on the ground marks the selected actor.
class Picking {
public:
    /// A tap ends within this many seconds and pixels of its start.
    static constexpr float TapSeconds = 0.4f;
    static constexpr float LongPressSeconds = 0.45f;
    static constexpr float StillPixels = 14;
    static constexpr float RayLength = 3000;
    /// Ring sizes under people (NPCs and other players) and under anything else.
    static constexpr float PersonRing = 16, OtherRing = 11;

    /// What the pointer did this frame.
    enum class Phase { None, Began, Held, Ended, Canceled };

    explicit Picking(SessionContext& session);

    /// Once a frame: keeps the ring under the target, hidden without one.
    void UpdateSelectRing();
    /// Once a frame: reads touch 0, else the mouse.
    void HandleTap();
    /// The press logic for one frame's pointer; `overUi` for a press that starts on the interface.
    void OnPointer(Phase phase, Vec2 position, bool overUi, float now);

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
    Vec2 _pressPos{};
    float _pressTime = 0;
};

} // namespace qel
