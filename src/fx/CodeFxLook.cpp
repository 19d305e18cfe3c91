/*
 * Forwards look-ups to EffectAssets and guards material values, so that effects built in code
 * tolerate a missing picture or shader property.
 */
#include "fx/CodeFxLook.h"

#include "fx/EffectAssets.h"

namespace qel {

std::shared_ptr<Shader> CodeFxLook::Shader()
{
    return EffectAssets::EffectShader();
}

std::shared_ptr<Texture> CodeFxLook::FirstTexture(std::initializer_list<std::string_view> names)
{
    // The order of the names is the order of preference.
    for (const std::string_view name : names) {
        if (auto texture = EffectAssets::Texture(name, false))
            return texture;
    }
    return nullptr;
}

void CodeFxLook::SetIfPresent(Material& material, std::string_view name, float value)
{
    if (material.HasProperty(name))
        material.SetFloat(name, value);
}

} // namespace qel
