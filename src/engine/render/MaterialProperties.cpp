/*
 * Keeps the values in a flat list that is searched by name from the front. The setters go through
 * Slot(), which finds or adds the entry and raises the revision; the getters go through Find().
 * Both make the name canonical first, so two spellings of one property share an entry. A typed
 * getter gives nothing, or null for a texture, when the entry holds another type.
 */
#include "engine/render/MaterialProperties.h"

#include "engine/render/Shader.h"

namespace qel {

// The reference points into the vector, so it must be used before another entry is added. The
// fresh value goes in only when the name is new.
PropertyValue& MaterialProperties::Slot(std::string_view name, PropertyValue fresh)
{
    ++_revision;
    name = Shader::CanonicalName(name);
    for (auto& [key, value] : _values) {
        if (key == name)
            return value;
    }
    return _values.emplace_back(std::string(name), std::move(fresh)).second;
}

void MaterialProperties::SetFloat(std::string_view name, float value)
{
    // An existing entry changes its type if need be, but keeps its scale and offset.
    Slot(name, {}).Value = value;
}

void MaterialProperties::SetVector(std::string_view name, Vec4 value)
{
    Slot(name, {}).Value = value;
}

void MaterialProperties::SetTexture(std::string_view name, std::shared_ptr<Texture> texture)
{
    Slot(name, {}).Value = std::move(texture);
}

void MaterialProperties::SetTextureScale(std::string_view name, Vec2 scale)
{
    // A new entry starts as a null texture, since a default variant would hold a float. An
    // existing value stays as it is.
    PropertyValue& slot = Slot(name, {.Value = std::shared_ptr<Texture>()});
    slot.TextureTransform.x = scale.x;
    slot.TextureTransform.y = scale.y;
}

void MaterialProperties::SetTextureOffset(std::string_view name, Vec2 offset)
{
    PropertyValue& slot = Slot(name, {.Value = std::shared_ptr<Texture>()});
    slot.TextureTransform.z = offset.x;
    slot.TextureTransform.w = offset.y;
}

const PropertyValue* MaterialProperties::Find(std::string_view name) const
{
    name = Shader::CanonicalName(name);
    for (const auto& [key, value] : _values) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

std::optional<float> MaterialProperties::GetFloat(std::string_view name) const
{
    const PropertyValue* value = Find(name);
    const float* number = value ? std::get_if<float>(&value->Value) : nullptr;
    return number ? std::optional(*number) : std::nullopt;
}

std::optional<Vec4> MaterialProperties::GetVector(std::string_view name) const
{
    const PropertyValue* value = Find(name);
    const Vec4* vector = value ? std::get_if<Vec4>(&value->Value) : nullptr;
    return vector ? std::optional(*vector) : std::nullopt;
}

std::optional<Color> MaterialProperties::GetColor(std::string_view name) const
{
    const auto v = GetVector(name);
    return v ? std::optional(Color{v->x, v->y, v->z, v->w}) : std::nullopt;
}

std::shared_ptr<Texture> MaterialProperties::GetTexture(std::string_view name) const
{
    const PropertyValue* value = Find(name);
    const auto* texture = value ? std::get_if<std::shared_ptr<Texture>>(&value->Value) : nullptr;
    return texture ? *texture : nullptr;
}

} // namespace qel
