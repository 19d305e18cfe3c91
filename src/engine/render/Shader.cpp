/*
 * Finds shaders by the name in their JSON descriptions and turns them into GL programs on demand.
 * Find answers from the library, scanning the asset folder once before its first load, and Load
 * reads a description with its sources without touching GL. Compiled then builds the plain or the
 * skinned program when it is first asked for and keeps the outcome, good or bad, for the current
 * device generation.
 */
#include "engine/render/Shader.h"

#include "base/Log.h"
#include "platform/Files.h"

#include <GLES3/gl3.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace qel {
namespace {

// The transparent comparators let Find look up a string_view without building a string. Found
// shares ownership, so a shader lives at least until ForgetAll.
struct Library {
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> Found;
    /// Names asked for in vain, so that each is reported once.
    std::set<std::string, std::less<>> Missing;
    // Keyed by the name inside the description; the file's own name plays no part.
    std::map<std::string, Path, std::less<>> Files;
    bool Scanned = false;
};

Library& Shaders()
{
    static Library library;
    return library;
}

void Scan(Library& library)
{
    // Set before the walk, so that a missing folder is reported once and not walked again at each
    // Find.
    library.Scanned = true;
    const Path folder = Folders::Assets() / "shaders";
    std::error_code error;
    // With an error code a folder that cannot be opened gives an empty walk instead of an
    // exception, and the check after the loop reports it.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".json")
            continue;
        // Caught for each file, so one broken description does not hide the others.
        try {
            const auto description = nlohmann::json::parse(Files::ReadText(entry.path()));
            library.Files[description.at("name").get<std::string>()] = entry.path();
        } catch (const std::exception& failure) {
            Log::Error("[GFX] shader {}: {}", entry.path().filename().string(), failure.what());
        }
    }
    if (error)
        Log::Error("[GFX] no shader folder at {}: {}", folder.string(), error.message());
}

// Returns 0 on failure, which GL never uses as a shader name, so callers can test it as a flag.
unsigned Compile(GLenum kind, const std::string& source, std::string_view shader)
{
    const unsigned name = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(name, 1, &text, nullptr);
    glCompileShader(name);
    GLint ok = 0;
    glGetShaderiv(name, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetShaderInfoLog(name, log.size(), nullptr, log.data());
        Log::Error("[GFX] shader {} does not compile: {}", shader, log.data());
        glDeleteShader(name);
        return 0;
    }
    return name;
}

// The numbers in the assets are the enums' own values, so renumbering an enum changes what
// existing descriptions mean. Without a blend entry the factors that RenderState starts with stay.
RenderState ParseState(const nlohmann::json& state)
{
    RenderState result;
    if (state.contains("blend")) {
        result.Src = static_cast<BlendFactor>(state["blend"].at(0).get<int>());
        result.Dst = static_cast<BlendFactor>(state["blend"].at(1).get<int>());
    }
    result.DepthWrite = state.value("zwrite", true);
    result.Depth = static_cast<DepthTest>(state.value("ztest", 4));
    result.Cull = static_cast<CullMode>(state.value("cull", 2));
    return result;
}

} // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name)
{
    Library& library = Shaders();
    if (auto found = library.Found.find(name); found != library.Found.end())
        return found->second;
    if (!library.Scanned)
        Scan(library);
    std::shared_ptr<Shader> shader;
    if (auto file = library.Files.find(name); file != library.Files.end()) {
        try {
            shader = Load(file->second);
        } catch (const std::exception& failure) {
            Log::Error("[GFX] shader {}: {}", name, failure.what());
        }
    }
    if (!shader) {
        // The insertion succeeds only for a name not yet in the set, which limits this warning to
        // once a name.
        if (library.Missing.emplace(std::string(name)).second)
            Log::Warning("[GFX] no shader named {}", name);
        return nullptr;
    }
    library.Found.emplace(std::string(name), shader);
    return shader;
}

void Shader::ForgetAll()
{
    // Resets Scanned as well, so the next Find walks the folder again. Shaders that others still
    // hold stay alive but are no longer found.
    Shaders() = {};
}

std::shared_ptr<Shader> Shader::Load(const Path& file)
{
    const auto description = nlohmann::json::parse(Files::ReadText(file));
    std::shared_ptr<Shader> shader(new Shader());
    shader->_name = description.at("name").get<std::string>();
    shader->_queue = description.value("queue", 2000);
    shader->_fogs = description.value("fog", false);
    shader->_state = ParseState(description.value("state", nlohmann::json::object()));
    const auto properties = description.value("properties", nlohmann::json::object());
    // The kind of the JSON value picks the type: a string makes a texture, an array a vector, a
    // number a float. The JSON object iterates in key order, so property indices and texture units
    // follow the names' sort order, not the order in the file.
    for (const auto& [name, value] : properties.items()) {
        ShaderProperty property{.Name = name};
        if (value.is_string()) {
            property.Type = PropertyType::Texture;
        } else if (value.is_array()) {
            property.Type = PropertyType::Vector;
            // A longer array is cut at four values; [1, 0.5] sets only x and y.
            for (size_t i = 0; i < 4 && i < value.size(); ++i)
                property.Default[static_cast<int>(i)] = value[i].get<float>();
        } else {
            property.Default.x = value.get<float>();
        }
        shader->_properties.push_back(std::move(property));
    }
    // Find catches this and logs it, so such a shader counts as not found.
    if (std::ranges::count(shader->_properties, PropertyType::Texture, &ShaderProperty::Type) > MaxTextures)
        throw std::runtime_error(fmt::format("more than {} textures", MaxTextures));
    const Path folder = file.parent_path();
    shader->_vertexSource = Files::ReadText(folder / "Common.vert");
    // The shared code comes first so that the asset's code can use what it declares; the newline
    // keeps the two from joining on one line.
    shader->_fragmentSource = Files::ReadText(folder / "Common.frag") + "\n" +
                              Files::ReadText(folder / description.at("fragment").get<std::string>());
    return shader;
}

Shader::~Shader()
{
    if (!GlDevice::IsAlive() || _generation != GlDevice::Generation())
        return;
    for (auto& program : _programs) {
        // A slot whose compilation failed is filled but has Name 0, and was never counted.
        if (program && program->Name) {
            glDeleteProgram(program->Name);
            GlDevice::CountObject(GlDevice::Kind::Program, -1);
        }
    }
}

std::string_view Shader::CanonicalName(std::string_view name)
{
    if (name == "_BaseColor")
        return "_Color";
    if (name == "_BaseMap")
        return "_MainTex";
    return name;
}

int Shader::IndexOf(std::string_view name) const
{
    // Only the asked name is translated, so a description has to declare _Color or _MainTex for
    // either spelling to find it.
    name = CanonicalName(name);
    for (size_t i = 0; i < _properties.size(); ++i) {
        if (_properties[i].Name == name)
            return static_cast<int>(i);
    }
    return -1;
}

const ShaderProgram* Shader::Compiled(bool skinned)
{
    // Programs of the old generation are dropped without deletion. Returned pointers lead into
    // these slots, so callers must not keep one across a generation change.
    if (_generation != GlDevice::Generation()) {
        _programs = {};
        _generation = GlDevice::Generation();
    }
    auto& slot = _programs[skinned ? 1 : 0];
    if (slot)
        return slot->Name ? &*slot : nullptr;
    // Filled before compiling: an empty slot means not tried, Name 0 means failed. Each early
    // return below thus leaves a mark that stops another attempt and another log entry.
    slot.emplace();
    // GLSL ES wants the version directive on the very first line, so it is put in front here and
    // the source files must not carry their own.
    const std::string header = skinned ? "#version 300 es\n#define SKINNED 1\n" : "#version 300 es\n";
    const unsigned vertex = Compile(GL_VERTEX_SHADER, header + _vertexSource, _name);
    const unsigned fragment = vertex ? Compile(GL_FRAGMENT_SHADER, "#version 300 es\n" + _fragmentSource, _name) : 0;
    if (!fragment) {
        if (vertex)
            glDeleteShader(vertex);
        return nullptr;
    }
    const unsigned program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // GL only marks attached shaders for deletion, so the program keeps them as long as it needs
    // them.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program, log.size(), nullptr, log.data());
        Log::Error("[GFX] shader {} does not link: {}", _name, log.data());
        glDeleteProgram(program);
        return nullptr;
    }
    GlDevice::CountObject(GlDevice::Kind::Program, 1);
    ShaderProgram& compiled = *slot;
    compiled.Name = program;
    const auto place = [&](const char* uniform) { return glGetUniformLocation(program, uniform); };
    compiled.Model = place("uModel");
    compiled.View = place("uView");
    compiled.Projection = place("uProjection");
    compiled.Fog = place("uFog");
    compiled.FogColor = place("uFogColor");
    compiled.Bones = place("uBones");
    compiled.BoneRowLength = place("uBoneRowLength");
    // glUniform1i writes to the program in use, so this has to come before the sampler units are
    // set.
    GlDevice::Current().UseProgram(program);
    int unit = 1; // Unit 0 is kept for the bones.
    for (const ShaderProperty& property : _properties) {
        const int location = place(property.Name.c_str());
        // Both vectors get one entry for each property, so an index from IndexOf fits either.
        compiled.Properties.push_back(location);
        if (property.Type == PropertyType::Texture) {
            compiled.TextureTransforms.push_back(place((property.Name + "_ST").c_str()));
            // Textures at properties 0 and 2 get units 1 and 2. A uniform that the linker removed
            // has location -1, which GL ignores, but its unit is still used up; the limit in Load
            // keeps the last unit at 6.
            glUniform1i(location, unit++);
        } else {
            compiled.TextureTransforms.push_back(-1);
        }
    }
    if (compiled.Bones >= 0)
        glUniform1i(compiled.Bones, 0);
    GlDevice::CheckErrors(fmt::format("shader {}", _name));
    return &compiled;
}

} // namespace qel
