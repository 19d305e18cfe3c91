#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace qel {

struct AnimClip;
class LegacyAnimator;
class SceneObject;

/// Gives a built character its animator: the first "stay" animation as idle, "walk" (or else "run") as walk.
class CharacterPreview {
public:
    /// Null for a character without rig, skeleton or animations (the last with a log line); otherwise the new
    /// animator, posed at tick 0 of the idle clip.
    static LegacyAnimator* SetUpAnimation(SceneObject& character);
    /// The first name containing the text (any letter case) whose key file loads; read once and kept
    /// (`AnimSet::LoadClip`).
    static std::shared_ptr<const AnimClip> LoadClipByPattern(std::span<const std::string> names,
                                                             std::string_view substring);
    static std::shared_ptr<const AnimClip> LoadClipByIndex(std::span<const std::string> names, int index);

private:
    static std::shared_ptr<const AnimClip> LoadNamed(std::string_view name);
};

} // namespace qel
