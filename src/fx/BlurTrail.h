#pragma once

#include "base/Color.h"
#include "base/Handle.h"
#include "base/Math.h"
#include "data/effect/EffSkin.h"
#include "engine/scene/Component.h"

#include <memory>
#include <optional>
#include <vector>

namespace qel {

class CharacterAnimator;
class Mesh;
class MeshRenderer;

/// A ribbon between two trace points (a blade's tip and guard) that is sampled as the character moves and fades
/// out behind it. It sits on an object of its own, samples after the frame's anchors have moved, and destroys
/// that object once it is stopped and its last sample has faded.
class BlurTrail : public Component {
public:
    /// Sampling of a trail that follows every action ends this many seconds after its start.
    static constexpr float AllActionSeconds = 4.5f;
    /// Samples kept at most, the oldest going first: a file's long life must not grow the ribbon past what its
    /// mesh can index.
    static constexpr size_t MaxSamples = 512;

    struct Seg {
        Vec3 Up{};
        Vec3 Down{};
        float Born = 0;
        bool StartsStrip = false;
    };

    explicit BlurTrail(SceneObject& object);

    /// `allActions` samples whatever the character does; otherwise only while its animation's main kind is the
    /// record's.
    void Init(const EffSkin::Blur& blur, SceneObject* up, SceneObject* down, bool allActions);
    /// No more samples; the trail fades and then removes itself.
    void Stop() { _stopped = true; }
    bool Stopped() const { return _stopped; }

    /// The late step: sample, age and rebuild the ribbon.
    void Tick();

    const std::vector<Seg>& Segments() const { return _segs; }
    const std::shared_ptr<qel::Mesh>& GetMesh() const { return _mesh; }

private:
    std::optional<EffSkin::Blur> _b;
    Handle<SceneObject> _up;
    Handle<SceneObject> _down;
    Handle<CharacterAnimator> _anim;
    bool _stopped = false;
    bool _allAction = false;
    bool _gap = true;
    float _born = 0;
    std::shared_ptr<qel::Mesh> _mesh;
    std::vector<Seg> _segs;
    std::vector<Vec3> _v;
    std::vector<Vec2> _uv;
    std::vector<Color32> _c;
    std::vector<uint32_t> _i;
};

} // namespace qel
