#pragma once

#include "base/Math.h"
#include "engine/render/GlDevice.h"
#include "platform/Folders.h"

#include <memory>
#include <string>
#include <vector>

namespace qel {

enum class PropertyType { Float, Vector, Texture };

/// A value that a shader takes from its material. A texture also takes a scale and offset, `<name>_ST`.
struct ShaderProperty {
    std::string Name;
    PropertyType Type = PropertyType::Float;
    /// Of a float: x. A texture's default is always white.
    Vec4 Default{};
};

/// A compiled shader with the places of its uniforms.
struct ShaderProgram {
    unsigned Name = 0;
    int Model = -1, View = -1, Projection = -1, Fog = -1, FogColor = -1, Bones = -1, BoneRowLength = -1;
    /// By property index; a texture's scale and offset beside it.
    std::vector<int> Properties;
    std::vector<int> TextureTransforms;
    /// Which camera pass last set the view uniforms, and whether the fog colour was black then.
    mutable uint64_t Pass = 0;
    mutable int FogBlack = -1;
};

/// A program made of the shared vertex path and one asset's fragment code, with the properties and state that
/// the asset declares. Shaders live in assets/shaders, one `.json` description each; they are found by name,
/// made once and kept. The program is compiled at its first use. A shader takes at most MaxTextures textures.
class Shader {
public:
    /// Texture units 1 to 6: unit 0 holds the bones, unit 7 is for uploads.
    static constexpr int MaxTextures = 6;

    /// None with a log line (once a name) when no asset has that name or its files cannot be read.
    static std::shared_ptr<Shader> Find(std::string_view name);
    /// Forgets the shaders found so far, for a test that changes the asset folder.
    static void ForgetAll();

    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    ~Shader();

    const std::string& Name() const { return _name; }
    /// For materials that do not choose their own.
    int RenderQueue() const { return _queue; }
    const RenderState& DefaultState() const { return _state; }
    /// Whether it darkens with distance.
    bool Fogs() const { return _fogs; }

    const std::vector<ShaderProperty>& Properties() const { return _properties; }
    /// The index in Properties, or -1. "_BaseColor" is "_Color" and "_BaseMap" is "_MainTex": one value each.
    int IndexOf(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return IndexOf(name) >= 0; }
    static std::string_view CanonicalName(std::string_view name);

    /// The compiled program with its uniform places; skinned or not. Needs a context. None when it failed
    /// to compile, which is logged once.
    const ShaderProgram* Compiled(bool skinned);

private:
    Shader() = default;
    static std::shared_ptr<Shader> Load(const Path& description);

    std::string _name;
    int _queue = 2000;
    RenderState _state;
    bool _fogs = false;
    std::vector<ShaderProperty> _properties;
    std::string _fragmentSource;
    std::string _vertexSource;
    std::array<std::optional<ShaderProgram>, 2> _programs;
    uint32_t _generation = 0;
};

} // namespace qel
