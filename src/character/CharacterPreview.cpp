/*
 * Picks idle and walk clips from a character's animation list and puts a LegacyAnimator on its
 * root to play them. SetUpAnimation relies on the CharacterRig already being there, since the
 * bones and the list both come from it. Names are tried by pattern first; the idle clip has a
 * fallback by position, the walk clip does not.
 */
#include "character/CharacterPreview.h"

#include "base/Text.h"
#include "character/CharacterLines.h"
#include "character/CharacterRig.h"
#include "character/LegacyAnimator.h"
#include "data/AssetPaths.h"
#include "data/anim/AnimSet.h"
#include "engine/scene/SceneObject.h"

namespace qel {

std::shared_ptr<const AnimClip> CharacterPreview::LoadNamed(std::string_view name)
{
    return AnimSet::LoadClip(name);
}

std::shared_ptr<const AnimClip> CharacterPreview::LoadClipByPattern(std::span<const std::string> names,
                                                                    std::string_view substring)
{
    for (const std::string& name : names) {
        if (!ContainsIgnoreCase(name, substring))
            continue;
        // A matching name whose clip does not load is passed over, and the search goes on.
        if (auto clip = LoadNamed(name))
            return clip;
    }
    return nullptr;
}

std::shared_ptr<const AnimClip> CharacterPreview::LoadClipByIndex(std::span<const std::string> names, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= names.size())
        return nullptr;
    return LoadNamed(names[static_cast<size_t>(index)]);
}

LegacyAnimator* CharacterPreview::SetUpAnimation(SceneObject& character)
{
    auto* rig = character.Get<CharacterRig>();
    if (!rig || !rig->Skeleton)
        return nullptr;
    const auto& animations = rig->Chf.Animations;
    if (animations.empty()) {
        CharacterLines::Info("[CHAR] {} has no animation list; staying in bind pose.", character.Name());
        return nullptr;
    }
    auto idle = LoadClipByPattern(animations, "stay");
    if (!idle)
        idle = LoadClipByIndex(animations, 0);
    auto walk = LoadClipByPattern(animations, "walk");
    if (!walk)
        walk = LoadClipByPattern(animations, "run");
    // A missing walk clip is allowed: SetMoving then keeps the current clip.
    if (!idle)
        return nullptr;
    auto& animator = character.Add<LegacyAnimator>();
    animator.Skeleton = rig->Skeleton;
    animator.IdleClip = idle;
    animator.WalkClip = walk;
    // Set directly, not through Play, so the first pose is not blended.
    animator.Clip = idle;
    animator.ApplyAtTicks(0);
    return &animator;
}

} // namespace qel
