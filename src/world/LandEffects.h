#pragma once

#include "base/Handle.h"
#include "base/Math.h"
#include "data/map/WldData.h"
#include "engine/scene/Component.h"

#include <string_view>
#include <vector>

namespace qel {

class EffectPlayer;

/// Plays the effects that a map places in the world, the pads that mark gates among them, only while the
/// camera is near: a player starts when the main camera comes within 500 units of an effect and goes when it
/// moves away, checked four times a second. Travel stops that the map file lacks are added at run time and
/// loop until the camera leaves or they are cleared. Sits on "LandEffects" under the map root. Main thread only.
class LandEffects : public Component {
public:
    /// The camera distance within which an effect plays.
    static constexpr float PlayDistance = 500;
    /// Game-clock seconds between distance checks.
    static constexpr float CheckInterval = 0.25f;
    /// The longest a run of a land effect lasts before it starts over.
    static constexpr float MaxRunSeconds = 30;

    struct Slot {
        WldLandEffect Def;
        /// While the camera is near.
        Handle<EffectPlayer> Player;
        /// World position.
        Vec3 Pos{};
        /// A travel-stop pad added at run time, not one of the map's.
        bool Runtime = false;
    };

    explicit LandEffects(SceneObject& object);

    /// World positions of the current map's gate pads, its own and those added at run time, in slot order.
    /// Emptied by every Build and by the destruction of the current map's host.
    static std::vector<Vec3> GatePadPositions;

    /// The host under `parent` with a slot per effect of the map; effects named "water..." are not played.
    /// None, and no host, for an empty list. Logs a "[MAP]" line with the counts.
    static LandEffects* Build(const std::vector<WldLandEffect>& effects, SceneObject& parent);
    /// Whether the file part of an effect name contains "gate", letter case ignored.
    static bool IsGatePadEgp(std::string_view egp);
    /// The scene's first host, else a new one under the map root ("Map", else the first "Map_..." object),
    /// else at the top of the scene.
    static LandEffects& EnsureHost();

    /// A looping pad at a world position; nothing for an empty name. The scale is at least 0.01.
    void AddRuntimeGatePad(std::string_view egp, Vec3 position, Quat rotation, float scale);
    /// Drops the pads added at run time, keeping the map's own gate pads listed.
    void ClearRuntimePads();

    const std::vector<Slot>& Slots() const { return _slots; }

protected:
    void OnDestroy() override;

private:
    void Check();
    void AddSlot(WldLandEffect def, Vec3 pos, bool runtime);
    void RebuildPadList();

    std::vector<Slot> _slots;
    float _next = 0;
};

} // namespace qel
