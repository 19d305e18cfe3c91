#pragma once

#include "character/SkeletonBuilder.h"
#include "data/anim/AnimClip.h"
#include "engine/scene/Component.h"

#include <memory>
#include <span>
#include <vector>

namespace qel {

/// Plays key-frame bone animations on a built skeleton: a clock in ticks (4800 a second at speed 1), one
/// current clip, a 0.15 s cross-fade from the previous one and, for characters nobody drives, an idle/walk
/// switch. Keys are not interpolated: between two keys the later one holds. Each track loops on its own last
/// key. Bone names are resolved once per clip and skeleton, and nothing is allocated while playing.
class LegacyAnimator : public Component {
public:
    static constexpr float TicksPerSecond = 4800;
    static constexpr float BlendSeconds = 0.15f;

    explicit LegacyAnimator(SceneObject& object);

    std::shared_ptr<const SkeletonBuilder::BuiltSkeleton> Skeleton;
    std::shared_ptr<const AnimClip> Clip;
    std::shared_ptr<const AnimClip> IdleClip;
    std::shared_ptr<const AnimClip> WalkClip;
    /// Set when the animation states choose the clips; SetMoving is then ignored.
    bool Driven = false;
    /// Clock multiplier.
    float Speed = 1;

    float Ticks() const { return _ticks; }
    bool Blending() const { return _blend >= 0; }

    /// Switches to the clip from tick 0, fading from a different current one; the current clip again only
    /// with `restart`, and then without a fade.
    void Play(std::shared_ptr<const AnimClip> clip, bool restart);
    /// Fades from the current clip at its current position without changing it.
    void StartBlend();
    /// Ends any fade and poses the tick at once.
    void SnapPose(float ticks);
    /// Poses the current clip at that tick without blending; an empty clip leaves the pose alone.
    void ApplyAtTicks(float ticks);
    /// The idle/walk switch of a character nobody drives.
    void SetMoving(bool moving);

    /// One frame of `seconds`.
    void Step(float seconds);

    /// The key for a query tick: the first at or after it, else the last. Keys are searched as they stand.
    static const AnimKey& FindKey(std::span<const AnimKey> keys, uint32_t queryTime);

private:
    /// A clip's tracks resolved to bone indices of the skeleton: -1 for a bone it lacks.
    struct Binding {
        std::shared_ptr<const AnimClip> Clip;
        std::shared_ptr<const SkeletonBuilder::BuiltSkeleton> Skeleton;
        std::vector<int> Main;
        std::vector<int> Upper;
    };

    const Binding& Bind(const std::shared_ptr<const AnimClip>& clip);
    void ApplyClipAt(const std::shared_ptr<const AnimClip>& clip, float ticks);
    void ApplyBlended(float w);
    void ResetBones();
    void ApplyTrack(std::span<const BoneAnim> tracks, std::span<const int> bones, float ticks);

    float _ticks = 0;
    std::shared_ptr<const AnimClip> _prevClip;
    float _prevTicks = 0;
    float _blend = -1;
    bool _isMoving = false;
    std::vector<Vec3> _blendPos;
    std::vector<Quat> _blendRot;
    /// The current and the faded-out clip's bindings, kept for as long as the clips stay.
    Binding _bindings[2];
};

} // namespace qel
