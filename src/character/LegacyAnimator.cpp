/*
 * Plays key-frame clips on a skeleton by writing local transforms to its bones each frame, with a
 * short cross-fade when the clip changes. Play and SetMoving swap the clip and note the old one;
 * Step advances the time and does the posing. `_blend` holds the seconds since a fade began and is
 * negative when none runs. Clips name their bones, so Bind keeps the resolved bone numbers for the
 * clips in use.
 */
#include "character/LegacyAnimator.h"

#include "base/Math.h"
#include "base/Time.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace qel {

LegacyAnimator::LegacyAnimator(SceneObject& object) : Component(object)
{
    EachFrame(Phase::Animation, [this] { Step(Time::Delta()); });
}

void LegacyAnimator::Play(std::shared_ptr<const AnimClip> clip, bool restart)
{
    if (!clip || (clip == Clip && !restart))
        return;
    if (Clip && clip != Clip) {
        _prevClip = Clip;
        _prevTicks = _ticks;
        _blend = 0;
    }
    Clip = std::move(clip);
    _ticks = 0;
}

void LegacyAnimator::StartBlend()
{
    // Remembers the pose to fade from and leaves Clip alone, so it has to come before a direct
    // change of Clip.
    _prevClip = Clip;
    _prevTicks = _ticks;
    _blend = 0;
}

void LegacyAnimator::SnapPose(float ticks)
{
    // A fade left running would mix the old clip back in at the next Step.
    _blend = -1;
    _prevClip = nullptr;
    _ticks = ticks;
    ApplyAtTicks(ticks);
}

void LegacyAnimator::SetMoving(bool moving)
{
    if (Driven || moving == _isMoving)
        return;
    _isMoving = moving;
    auto target = moving ? WalkClip : IdleClip;
    // Without a clip for the new state the current one plays on, though the state itself is
    // recorded.
    if (!target)
        target = Clip;
    if (!target || target == Clip)
        return;
    if (Clip) {
        _prevClip = Clip;
        _prevTicks = _ticks;
        _blend = 0;
    }
    Clip = std::move(target);
    _ticks = 0;
}

void LegacyAnimator::Step(float seconds)
{
    const float advance = seconds * TicksPerSecond * Speed;
    _ticks += advance;
    if (_blend >= 0 && _prevClip && Skeleton) {
        _prevTicks += advance;
        _blend += seconds;
        if (_blend < BlendSeconds) {
            const float t = Clamp01(_blend / BlendSeconds);
            // Smoothstep eases both ends: a quarter of the way in gives a weight of about 0.16,
            // half way gives 0.5.
            ApplyBlended(t * t * (3 - 2 * t));
            return;
        }
        _blend = -1;
        _prevClip = nullptr;
    }
    ApplyAtTicks(_ticks);
}

const LegacyAnimator::Binding& LegacyAnimator::Bind(const std::shared_ptr<const AnimClip>& clip)
{
    for (Binding& binding : _bindings) {
        // The skeleton is compared too, since bone numbers of one need not hold for another.
        if (binding.Clip == clip && binding.Skeleton == Skeleton)
            return binding;
    }
    // The other slot serves the clip that plays along, current or fading out.
    Binding* slot = &_bindings[0];
    for (Binding& binding : _bindings) {
        if (binding.Clip != Clip && binding.Clip != _prevClip) {
            slot = &binding;
            break;
        }
    }
    slot->Clip = clip;
    slot->Skeleton = Skeleton;
    const auto resolve = [this](const std::vector<BoneAnim>& tracks, std::vector<int>& into) {
        into.clear();
        for (const BoneAnim& track : tracks)
            into.push_back(Skeleton->IndexOf(track.Bone));
    };
    resolve(clip->Main, slot->Main);
    resolve(clip->UpperBody, slot->Upper);
    return *slot;
}

void LegacyAnimator::ApplyAtTicks(float ticks)
{
    ApplyClipAt(Clip, ticks);
}

void LegacyAnimator::ApplyClipAt(const std::shared_ptr<const AnimClip>& clip, float ticks)
{
    if (!Skeleton || !clip || (clip->Main.empty() && clip->UpperBody.empty()))
        return;
    const Binding& binding = Bind(clip);
    // Bones without a track would otherwise keep what the last clip left on them. The upper-body
    // tracks come last and win where both move a bone.
    ResetBones();
    ApplyTrack(clip->Main, binding.Main, ticks);
    ApplyTrack(clip->UpperBody, binding.Upper, ticks);
}

void LegacyAnimator::ResetBones()
{
    const auto& bones = Skeleton->Bones;
    if (bones.empty() || Skeleton->BindPos.size() != bones.size() || Skeleton->BindRot.size() != bones.size() ||
        Skeleton->BindScale.size() != bones.size())
        return;
    for (size_t i = 0; i < bones.size(); ++i) {
        bones[i]->SetLocalPosition(Skeleton->BindPos[i]);
        bones[i]->SetLocalRotation(Skeleton->BindRot[i]);
        bones[i]->SetLocalScale(Skeleton->BindScale[i]);
    }
}

void LegacyAnimator::ApplyTrack(std::span<const BoneAnim> tracks, std::span<const int> bones, float ticks)
{
    for (size_t i = 0; i < tracks.size(); ++i) {
        const BoneAnim& track = tracks[i];
        if (track.Keys.empty() || bones[i] < 0)
            continue;
        const uint32_t duration = track.DurationTicks();
        uint32_t query = 0;
        // Wraps the time so that the clip loops: tick 250 of a 100-tick clip reads tick 50.
        if (duration > 0)
            query = ToInt<uint32_t>(std::fmod(static_cast<double>(ticks), duration));
        const AnimKey& key = FindKey(track.Keys, query);
        SceneObject& bone = *Skeleton->Bones[static_cast<size_t>(bones[i])];
        bone.SetLocalPosition(key.Pos);
        bone.SetLocalRotation(key.Quat);
        bone.SetLocalScale(key.Scale);
    }
}

const AnimKey& LegacyAnimator::FindKey(std::span<const AnimKey> keys, uint32_t queryTime)
{
    // Binary search for the first key at or after the time, which needs keys in ascending order
    // and at least one: with keys at 0, 10 and 20, time 11 gives the key at 20, and 25 also gives
    // that last one. There is no mixing between keys.
    size_t low = 0, high = keys.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (keys[middle].Time < queryTime)
            low = middle + 1;
        else
            high = middle;
    }
    return keys[std::min(low, keys.size() - 1)];
}

void LegacyAnimator::ApplyBlended(float w)
{
    const auto& bones = Skeleton->Bones;
    if (_blendPos.size() != bones.size()) {
        _blendPos.resize(bones.size());
        _blendRot.resize(bones.size());
    }
    // The bones serve as scratch space: the old pose is written and read back, then the current
    // pose replaces it and is mixed with the copy. Scale is not mixed and comes from the current
    // clip at once.
    ApplyClipAt(_prevClip, _prevTicks);
    for (size_t i = 0; i < bones.size(); ++i) {
        _blendPos[i] = bones[i]->LocalPosition();
        _blendRot[i] = bones[i]->LocalRotation();
    }
    ApplyClipAt(Clip, _ticks);
    for (size_t i = 0; i < bones.size(); ++i) {
        bones[i]->SetLocalPosition(_blendPos[i] + (bones[i]->LocalPosition() - _blendPos[i]) * w);
        bones[i]->SetLocalRotation(Slerp(_blendRot[i], bones[i]->LocalRotation(), w));
    }
}

} // namespace qel
