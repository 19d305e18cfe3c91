#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

#include <string_view>
#include <vector>

namespace qel {

/// The green glow under a premium player's feet: a soft disc on the floor and a textured ring over it that spins
/// slowly, both pulsing. It sits at the top of the scene, not under the body, and follows the body's feet after
/// each frame's movement, flat and aligned with the world whatever the body's facing. All auras share one disc
/// and one ring mesh; each has two small materials of its own, which go with it.
class PremiumFeetAura : public Component {
public:
    explicit PremiumFeetAura(SceneObject& object);
    ~PremiumFeetAura() override;

    /// A new aura under `body`'s feet: tier 1 or less is the basic look, above 1 the advance look. None (and
    /// nothing made) without a body. The caller owns its object.
    static PremiumFeetAura* Spawn(SceneObject* body, int tier);

    /// Adds the "Floor" and "Ring" children.
    void Build();
    /// Places, pulses and spins it for the current game time; nothing while the body is gone.
    void Snap();

    /// A unit disc flat in the x-z plane, centre first, `seg` triangles round it.
    static std::shared_ptr<Mesh> MakeDisc(int seg);
    /// A flat band from radius `inner` to `outer` in the x-z plane, two triangles a segment.
    static std::shared_ptr<Mesh> MakeRing(int seg, float inner, float outer);
    /// An additive, depth-tested material of its own with `tint`; `softRadial` draws the generated glow, else the
    /// ring picture of the data (or the glow when the data has none).
    static std::shared_ptr<Material> MakeMat(std::string_view name, Color tint, float power, bool softRadial);

    SceneObject* Follow() const { return _follow.Get(); }
    /// The live auras that follow `body`, found without a search of the scene.
    static std::vector<PremiumFeetAura*> Following(const SceneObject& body);
    /// Outer radius of the ring before pulsing; the ring's inner edge is at 0.72 of it, the disc's at 0.95.
    float Radius = 10;
    Color Floor;
    Color Ring;
    /// Relative size pulse.
    float Pulse = 0.08f;
    float RingSpinDegPerSec = 24;
    /// Whether it goes with its body. Another player's aura does: nobody else would ever remove it.
    bool DiesWithBody = false;

    const std::shared_ptr<Material>& FloorMaterial() const { return _floorMat; }
    const std::shared_ptr<Material>& RingMaterial() const { return _ringMat; }
    SceneObject* RingObject() const { return _ringXf; }
    SceneObject* FloorObject() const { return _floorXf; }

protected:
    void OnDestroy() override;

private:
    void Step();

    Handle<SceneObject> _follow;
    /// The body under which the aura joined the followers, kept by its address for leaving.
    const SceneObject* _joined = nullptr;
    SceneObject* _floorXf = nullptr;
    SceneObject* _ringXf = nullptr;
    std::shared_ptr<Material> _floorMat;
    std::shared_ptr<Material> _ringMat;
};

} // namespace qel
