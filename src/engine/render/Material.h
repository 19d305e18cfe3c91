#pragma once

#include "engine/render/MaterialProperties.h"
#include "engine/render/Shader.h"

namespace qel {

/// Queues that drawing knows by number.
namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Opaque = 2000;
constexpr int AlphaTest = 2450;
/// Ground tiles, then soft terrain: drawn in the order of their renderers' creation.
constexpr int Tiles = 2440;
constexpr int SoftTerrain = 2445;
/// From here on, far to near.
constexpr int FirstSorted = 2950;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
} // namespace RenderQueue

/// A shader with values for its properties. Shared between renderers by shared pointer, or copied for one.
/// Values for properties that the shader lacks are kept too, but HasProperty says no and drawing ignores them.
/// The blend, depth and cull state comes from "_SrcBlend", "_DstBlend", "_BlendOp", "_ZWrite", "_ZTest",
/// "_Cull", "_OffsetFactor" and "_OffsetUnits" where the shader has them, else from the shader.
class Material {
public:
    /// A shader of none draws nothing.
    static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader, std::string name = {});
    /// A copy that can change on its own.
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    Material(std::shared_ptr<Shader> shader, std::string name);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::shared_ptr<Shader>& GetShader() const { return _shader; }
    /// Keeps the values that the new shader also has.
    void SetShader(std::shared_ptr<Shader> shader);

    /// The shader's unless set; -1 goes back to the shader's.
    int GetRenderQueue() const { return _queue >= 0 || !_shader ? _queue : _shader->RenderQueue(); }
    void SetRenderQueue(int queue) { _queue = queue; }

    bool HasProperty(std::string_view name) const { return _shader && _shader->HasProperty(name); }

    void SetFloat(std::string_view name, float value) { _values.SetFloat(name, value); }
    void SetColor(std::string_view name, Color color) { _values.SetColor(name, color); }
    void SetVector(std::string_view name, Vec4 value) { _values.SetVector(name, value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void SetTextureScale(std::string_view name, Vec2 scale) { _values.SetTextureScale(name, scale); }
    void SetTextureOffset(std::string_view name, Vec2 offset) { _values.SetTextureOffset(name, offset); }

    /// What was set, else the shader's default, else 0.
    float GetFloat(std::string_view name) const;
    Vec4 GetVector(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const { return _values.GetTexture(name); }
    Vec2 GetTextureScale(std::string_view name) const;
    Vec2 GetTextureOffset(std::string_view name) const;

    /// "_Color" and "_MainTex".
    Color MainColor() const { return GetColor("_Color"); }
    void SetMainColor(Color color) { SetColor("_Color", color); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

    const MaterialProperties& Values() const { return _values; }
    /// With the state properties that the shader has.
    RenderState State() const;

private:
    RenderState ComputeState() const;

    std::shared_ptr<Shader> _shader;
    std::string _name;
    int _queue = -1;
    MaterialProperties _values;
    mutable std::optional<RenderState> _state;
    mutable uint32_t _stateRevision = 0;
};

} // namespace qel
