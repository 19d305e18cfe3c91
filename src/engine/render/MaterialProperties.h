#pragma once

#include "base/Color.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace qel {

/// One value of a material: a number, a vector or colour, or a texture with its scale and offset.
struct PropertyValue {
    std::variant<float, Vec4, std::shared_ptr<Texture>> Value;
    /// Of a texture: scale xy, offset zw.
    Vec4 TextureTransform{1, 1, 0, 0};
};

/// Values by name, for a renderer's overrides of its materials. Names are taken as shaders take them:
/// "_BaseColor" is "_Color" and "_BaseMap" is "_MainTex". Small and flat, since renderers hold few.
class MaterialProperties {
public:
    bool IsEmpty() const { return _values.empty(); }
    void Clear()
    {
        _values.clear();
        ++_revision;
    }

    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, Color color) { SetVector(name, color.ToVec4()); }
    void SetVector(std::string_view name, Vec4 value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void SetTextureScale(std::string_view name, Vec2 scale);
    void SetTextureOffset(std::string_view name, Vec2 offset);

    const PropertyValue* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    std::optional<float> GetFloat(std::string_view name) const;
    std::optional<Vec4> GetVector(std::string_view name) const;
    std::optional<Color> GetColor(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;

    const std::vector<std::pair<std::string, PropertyValue>>& All() const { return _values; }
    /// Rises with every change.
    uint32_t Revision() const { return _revision; }

private:
    PropertyValue& Slot(std::string_view name, PropertyValue fresh);

    std::vector<std::pair<std::string, PropertyValue>> _values;
    uint32_t _revision = 1;
};

} // namespace qel
