#pragma once

#include "base/Handle.h"
#include "base/Math.h"
#include "engine/scene/Component.h"

#include <memory>

namespace qel {

class Mesh;

/// Keeps a board level and turned with its rider whatever the carrying bone does, and offers two booster tips
/// at its rear end where exhaust effects go. Runs after the frame's poses.
class VehicleBoardLeveler : public Component {
public:
    explicit VehicleBoardLeveler(SceneObject& object);

    /// Degrees about the vertical added to the rider's heading.
    float BoosterYaw = 180;
    /// In the board's own space.
    Vec3 ThrusterLocalL{-0.5f, 0, 1};
    Vec3 ThrusterLocalR{0.5f, 0, 1};

    /// The thruster points from the mesh's bounds: at the far end of its longer axis, spread across it.
    void CaptureThrustersFromMesh(const Mesh& mesh);
    /// Creates missing tips and puts both back on the thruster points.
    void EnsureTips();
    SceneObject& Tip(bool left);
    Vec3 ThrusterWorld(bool left);
    Vec3 ThrusterLocal() const { return (ThrusterLocalL + ThrusterLocalR) * 0.5f; }
    /// The way exhaust points: the board's forward direction.
    Vec3 ExhaustNormalWorld() const;
    SceneObject* TipL() const { return _tipL.Get(); }
    SceneObject* TipR() const { return _tipR.Get(); }

    /// The late step: level the board on its rider's heading.
    void Level();

private:
    Handle<SceneObject> _tipL;
    Handle<SceneObject> _tipR;
    Handle<SceneObject> _yawSource;
    bool _yawSourceFound = false;
};

} // namespace qel
