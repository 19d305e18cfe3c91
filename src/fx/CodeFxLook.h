#pragma once

#include "engine/render/Material.h"

#include <initializer_list>
#include <string_view>

namespace qel {

/// What the effects built in code draw with: the effect shader or the engine's fallback, a picture by the first
/// of a few names, and material values that are set only where the shader takes them.
class CodeFxLook {
public:
    /// "QEL/Effect", else the engine's sprite shader; none when neither can be found.
    static std::shared_ptr<Shader> Shader();
    /// The first of `names` that the effect textures know (taken as not additive); none when none is there.
    static std::shared_ptr<Texture> FirstTexture(std::initializer_list<std::string_view> names);
    static void SetIfPresent(Material& material, std::string_view name, float value);
};

} // namespace qel
