/*
 * Resolves a material's property values and its blend, depth and cull state. For numbers and
 * vectors, a value set on the material wins, then the shader's default, then zero. State() caches
 * what ComputeState() builds and compares the revision of the values on each call, so the value
 * setters need not touch the cache. Only a change of shader has to clear it.
 */
#include "engine/render/Material.h"

namespace qel {

std::shared_ptr<Material> Material::Create(std::shared_ptr<Shader> shader, std::string name)
{
    return std::make_shared<Material>(std::move(shader), std::move(name));
}

Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : _shader(std::move(shader)), _name(std::move(name))
{
}

void Material::SetShader(std::shared_ptr<Shader> shader)
{
    _shader = std::move(shader);
    // The revision counts changes of the values, not of the shader, so without this State() would
    // go on returning the old shader's state.
    _state.reset();
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture)
{
    _values.SetTexture(name, std::move(texture));
}

float Material::GetFloat(std::string_view name) const
{
    // A value stored as another type, say a vector, counts as unset here and falls through to the
    // shader's default.
    if (auto value = _values.GetFloat(name))
        return *value;
    const int index = _shader ? _shader->IndexOf(name) : -1;
    return index >= 0 ? _shader->Properties()[static_cast<size_t>(index)].Default.x : 0;
}

Vec4 Material::GetVector(std::string_view name) const
{
    if (auto value = _values.GetVector(name))
        return *value;
    const int index = _shader ? _shader->IndexOf(name) : -1;
    return index >= 0 ? _shader->Properties()[static_cast<size_t>(index)].Default : Vec4(0);
}

Color Material::GetColor(std::string_view name) const
{
    const Vec4 v = GetVector(name);
    return {v.x, v.y, v.z, v.w};
}

Vec2 Material::GetTextureScale(std::string_view name) const
{
    const PropertyValue* value = _values.Find(name);
    return value ? Vec2(value->TextureTransform) : Vec2(1);
}

Vec2 Material::GetTextureOffset(std::string_view name) const
{
    const PropertyValue* value = _values.Find(name);
    return value ? Vec2(value->TextureTransform.z, value->TextureTransform.w) : Vec2(0);
}

RenderState Material::State() const
{
    if (_state && _stateRevision == _values.Revision())
        return *_state;
    _state = ComputeState();
    _stateRevision = _values.Revision();
    return *_state;
}

RenderState Material::ComputeState() const
{
    if (!_shader)
        return {};
    RenderState state = _shader->DefaultState();
    const auto number = [&](std::string_view name) -> std::optional<int> {
        // A property that the shader lacks leaves its default state alone, even when the material
        // holds a value of that name.
        if (!_shader->HasProperty(name))
            return std::nullopt;
        return RoundToInt(GetFloat(name));
    };
    // Clamped before the cast, so a stray number still lands in the range: 12 becomes 10 and -1
    // becomes 0.
    if (auto src = number("_SrcBlend"))
        state.Src = static_cast<BlendFactor>(Clamp(*src, 0, 10));
    if (auto dst = number("_DstBlend"))
        state.Dst = static_cast<BlendFactor>(Clamp(*dst, 0, 10));
    if (auto op = number("_BlendOp"))
        state.Op = static_cast<BlendOp>(Clamp(*op, 0, 4));
    if (auto write = number("_ZWrite"))
        state.DepthWrite = *write != 0;
    if (auto test = number("_ZTest")) // 0 switches the test off, which is to pass always.
        state.Depth = *test == 0 ? DepthTest::Always : static_cast<DepthTest>(Clamp(*test, 1, 8));
    if (auto cull = number("_Cull"))
        state.Cull = static_cast<CullMode>(Clamp(*cull, 0, 2));
    if (_shader->HasProperty("_OffsetFactor"))
        state.OffsetFactor = GetFloat("_OffsetFactor");
    if (_shader->HasProperty("_OffsetUnits"))
        state.OffsetUnits = GetFloat("_OffsetUnits");
    return state;
}

} // namespace qel
