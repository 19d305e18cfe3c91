/*
 * Loads the textures, materials and meshes of effects by name and keeps them in caches that live
 * as long as the program. A material request fetches its texture through the texture cache, and
 * loading a mesh also notes the texture its file names, which XMeshTexture reads later. Failed
 * texture and mesh loads are cached as null, so a bad name costs one search and one warning.
 * Cached objects are shared: a change to one shows everywhere it is used.
 */
#include "fx/EffectAssets.h"

#include "base/CaseBlindMap.h"
#include "base/Log.h"
#include "base/Text.h"
#include "data/AssetPaths.h"
#include "data/mesh/XFileLoader.h"
#include "data/texture/DdsLoader.h"
#include "engine/render/Shader.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

// A function-local static is built on first use, so the cache is ready even for a call made during
// static initialization. The same holds for the other caches below.
CaseBlindMap<std::shared_ptr<qel::Texture>>& Textures()
{
    static CaseBlindMap<std::shared_ptr<qel::Texture>> textures;
    return textures;
}

CaseBlindMap<std::shared_ptr<qel::Material>>& Materials()
{
    static CaseBlindMap<std::shared_ptr<qel::Material>> materials;
    return materials;
}

CaseBlindMap<std::shared_ptr<Mesh>>& Meshes()
{
    static CaseBlindMap<std::shared_ptr<Mesh>> meshes;
    return meshes;
}

// Filled only by XMesh, with an entry only for meshes whose file names a texture.
CaseBlindMap<std::string>& MeshTextures()
{
    static CaseBlindMap<std::string> names;
    return names;
}

int& FilesReadCount()
{
    static int count = 0;
    return count;
}

// Handles both kinds of slash and cuts only the last extension: "fx\fire.01.dds" gives "fire.01",
// while ".dds" gives an empty name.
std::string_view BaseName(std::string_view name)
{
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// The shader may be the sprite fallback, which need not have the effect properties, so each one is
// checked before it is set.
void SetIfPresent(qel::Material& material, std::string_view property, float value)
{
    if (material.HasProperty(property))
        material.SetFloat(property, value);
}

} // namespace

std::shared_ptr<qel::Texture> EffectAssets::Texture(std::string_view name, bool additive)
{
    if (name.empty())
        return nullptr;
    // The two variants need separate entries because their alpha is repaired differently below.
    const std::string key = additive ? std::string(name) + "|add" : std::string(name);
    auto& cache = Textures();
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;

    std::shared_ptr<qel::Texture> texture;
    const Path path = ResolveTexture(name);
    std::string error;
    // With an empty path no error text is set, which is how the warnings below tell a missing file
    // from an unreadable one.
    if (!path.empty()) {
        ++FilesReadCount();
        if (auto image = DdsLoader::Load(path, &error))
            texture = qel::Texture::FromImage(image->Pixels, {.Name = image->Name, .Mipmaps = true}, true);
    }
    // One warning: what was wrong with the file, else that there is none.
    if (!error.empty())
        Log::Warning("[EFF] texture {}: {}", name, error);
    else if (!texture)
        Log::Warning("[EFF] texture not found: {}", name);
    if (texture) {
        texture->SetWrap(TextureWrap::Repeat);
        texture = additive ? OpaqueIfNoAlpha(std::move(texture)) : EnsureEffectAlpha(std::move(texture));
        // Set again because the repair may have returned a new texture, and the one from
        // EnsureEffectAlpha is created with clamping.
        texture->SetWrap(TextureWrap::Repeat);
    }
    // A null result is stored too, so the next request for this name returns at the cache lookup
    // without a search or a warning.
    cache[key] = texture;
    return texture;
}

Path EffectAssets::ResolveTexture(std::string_view name)
{
    if (Path direct = AssetPaths::FindTexture(name); !direct.empty())
        return direct;
    const std::string base(BaseName(name));
    if (base.empty())
        return {};
    const std::string bare(TrimStart(base, "_"));
    // Tried in order, each with four extensions, whatever extension was asked for. For "fire.tga"
    // these are "fire", "_fire", "_eff_fire" and then "flare", so a name with no file of its own
    // still gets the flare picture if there is one.
    const std::string candidates[] = {base, "_" + base, "_eff_" + bare, "flare"};
    for (const std::string& candidate : candidates) {
        for (const char* extension : {".dds", ".tga", ".bmp", ".png"}) {
            if (Path found = AssetPaths::FindTexture(candidate + extension); !found.empty())
                return found;
        }
    }
    return {};
}

std::shared_ptr<qel::Texture> EffectAssets::EnsureEffectAlpha(std::shared_ptr<qel::Texture> texture)
{
    if (!texture || !texture->IsReadable())
        return texture;
    const auto pixels = texture->Pixels();
    int maxAlpha = 0;
    int minAlpha = 255;
    int maxChannel = 0;
    for (const Color32 p : pixels) {
        maxAlpha = std::max<int>(maxAlpha, p.A);
        minAlpha = std::min<int>(minAlpha, p.A);
        maxChannel = std::max<int>({maxChannel, p.R, p.G, p.B});
    }
    // Left alone when the alpha is almost zero throughout, when some pixel is below 250 and the
    // alpha therefore carries a shape, or when the picture is all black and its brightness would
    // make it vanish.
    if (pixels.empty() || maxAlpha < 8 || minAlpha < 250 || maxChannel == 0) {
        texture->Apply(true);
        return texture;
    }
    // A picture painted opaque on black: its brightness is the coverage that it meant.
    Image repaired(texture->Width(), texture->Height());
    for (size_t i = 0; i < pixels.size(); ++i) {
        Color32 p = pixels[i];
        // The brightest channel becomes the alpha: (200, 80, 0, 255) gets 200 and black gets 0. An
        // alpha already below the brightness stays, as with 250 on a white pixel.
        const uint8_t channel = std::max({p.R, p.G, p.B});
        if (!(p.A > 0 && p.A < channel))
            p.A = channel;
        repaired.Pixels[i] = p;
    }
    return qel::Texture::FromImage(repaired, {.Name = texture->Name() + "_effa",
                                              .Mipmaps = false,
                                              .Filter = TextureFilter::Bilinear,
                                              .Wrap = TextureWrap::Clamp});
}

// Used for additive textures. One pixel with an alpha of 8 or more keeps the whole picture as it
// is; otherwise every pixel becomes opaque, so (90, 40, 10, 0) turns into (90, 40, 10, 255).
std::shared_ptr<qel::Texture> EffectAssets::OpaqueIfNoAlpha(std::shared_ptr<qel::Texture> texture)
{
    if (!texture || !texture->IsReadable())
        return texture;
    const auto pixels = texture->Pixels();
    if (std::any_of(pixels.begin(), pixels.end(), [](Color32 p) { return p.A > 7; })) {
        texture->Apply(true);
        return texture;
    }
    Image repaired(texture->Width(), texture->Height());
    for (size_t i = 0; i < pixels.size(); ++i)
        repaired.Pixels[i] = {pixels[i].R, pixels[i].G, pixels[i].B, 255};
    return qel::Texture::FromImage(
        repaired, {.Name = texture->Name() + "_opq", .Mipmaps = true, .Filter = TextureFilter::Bilinear});
}

std::shared_ptr<qel::Texture> EffectAssets::GlowTexture()
{
    auto& cache = Textures();
    const std::string name(GlowTextureName);
    // A null entry, left by an earlier failed load under this name, does not count as found and is
    // replaced below.
    if (const auto found = cache.find(name); found != cache.end() && found->second)
        return found->second;
    Image image(64, 64);
    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 64; ++j) {
            const float x = (j + 0.5f) / 32 - 1;
            const float y = (i + 0.5f) / 32 - 1;
            // The alpha falls from 254 near the centre to 0 at the rim; column 47 in row 31 gets
            // 149. The clamp must come before the squaring, or the corners' -0.94 would turn into
            // a nearly opaque 0.88.
            const float c = Clamp01(1 - (x * x + y * y));
            image.At(j, i) = {255, 255, 255, static_cast<uint8_t>(255 * c * c)};
        }
    }
    auto glow = qel::Texture::FromImage(
        image, {.Name = name, .Mipmaps = true, .Filter = TextureFilter::Bilinear, .Wrap = TextureWrap::Clamp});
    // Stored under both keys, so that Texture returns this picture for either variant without
    // looking for a file.
    cache[name] = glow;
    cache[name + "|add"] = glow;
    return glow;
}

std::shared_ptr<qel::Texture> EffectAssets::MissingTexture()
{
    auto& cache = Textures();
    const std::string name(MissingTextureName);
    if (const auto found = cache.find(name); found != cache.end() && found->second)
        return found->second;
    auto missing = qel::Texture::FromImage(Image(2, 2), {.Name = name, .Mipmaps = false, .Wrap = TextureWrap::Clamp});
    cache[name] = missing;
    return missing;
}

std::shared_ptr<qel::Material> EffectAssets::Material(const EffBase& record, std::string_view texture)
{
    // The key holds every field of the record that is read below. A further field that affects the
    // material must join it, or records that differ would share one material.
    const std::string key =
        fmt::format("{}|{}|{}|{}|{}", texture, record.Additive, record.Opaque, record.Power, record.BlendOp);
    auto& cache = Materials();
    if (const auto found = cache.find(key); found != cache.end()) {
        // The material is shared and may have been changed since it was built, so its depth
        // settings are written again on each request.
        EnsureFxDepth(*found->second);
        return found->second;
    }
    const std::shared_ptr<Shader> shader = EffectShader();
    if (!shader)
        Log::Error("[EFF] no usable effect shader");

    auto material = qel::Material::Create(shader, "eff_" + std::string(texture));
    // An opaque record takes the non-additive variant even when it is also additive. An empty name
    // leaves the material without a main texture, while a name that cannot be loaded gets the
    // placeholder.
    std::shared_ptr<qel::Texture> main = Texture(texture, record.Additive && !record.Opaque);
    if (!main && !texture.empty())
        main = MissingTexture();
    if (main)
        material->SetMainTexture(main);
    if (material->HasProperty("_Color"))
        material->SetMainColor(Color::White);
    SetIfPresent(*material, "_SrcBlend", 5);
    // Additive and opaque records share the same destination factor. The power below never falls
    // under 1, so a record with 0 gets 1.
    SetIfPresent(*material, "_DstBlend", record.Additive || record.Opaque ? 1 : 10);
    SetIfPresent(*material, "_ZWrite", 0);
    SetIfPresent(*material, "_BlendOp", static_cast<float>(record.BlendOp));
    SetIfPresent(*material, "_Power", std::max(1.f, record.Power));
    EnsureFxDepth(*material);
    material->SetRenderQueue(RenderQueue::Transparent);
    cache[key] = material;
    return material;
}

std::shared_ptr<Shader> EffectAssets::EffectShader()
{
    // The engine has no unlit shader apart from the one for characters, which neither blends nor leaves the
    // depth alone, so the sprite shader stands in for the effect shader. Both lookups are cached by the library.
    auto shader = Shader::Find("QEL/Effect");
    return shader ? shader : Shader::Find("Engine/Sprite");
}

void EffectAssets::EnsureFxDepth(qel::Material& material)
{
    SetIfPresent(material, "_ZTest", 4);
    SetIfPresent(material, "_OffsetFactor", -1);
    SetIfPresent(material, "_OffsetUnits", -1);
}

std::shared_ptr<qel::Mesh> EffectAssets::XMesh(std::string_view name)
{
    if (name.empty())
        return nullptr;
    auto& cache = Meshes();
    if (const auto found = cache.find(name); found != cache.end())
        return found->second;

    const Path root = AssetPaths::DataRoot();
    const std::vector<Path> folders{root / "Data" / "object", root / "Data" / "effect", AssetPaths::SkinObject(),
                                    AssetPaths::Piece(), AssetPaths::Skin()};
    // The folders are searched in the order listed, then the general lookup for meshes gets its
    // turn.
    Path path = AssetPaths::FindFile(name, folders);
    if (path.empty())
        path = AssetPaths::FindX(name);
    // As a last resort "wing.mxf" is looked up as "wing.x" in the same folders; the four
    // characters cut off are the extension.
    if (path.empty() && EndsWithIgnoreCase(name, ".mxf"))
        path = AssetPaths::FindFile(std::string(name.substr(0, name.size() - 4)) + ".x", folders);

    std::shared_ptr<qel::Mesh> mesh;
    if (path.empty()) {
        Log::Warning("[EFF] mesh not found: {}", name);
    } else {
        // Counted before loading, so a file that turns out to be unreadable counts as well.
        ++FilesReadCount();
        try {
            const XFileData file = XFileLoader::Load(path, CryptTables::Variant::Else);
            std::optional<std::string> texture;
            // BuildMesh may throw, and this happens before the texture name is stored, so a mesh
            // that fails leaves no name behind.
            mesh = BuildMesh(name, file, texture);
            if (texture && !MeshTextures().contains(name))
                MeshTextures()[std::string(name)] = *texture;
        } catch (const std::exception& error) {
            Log::Warning("[EFF] mesh {}: {}", name, error.what());
            mesh = nullptr;
        }
    }
    // A missing or broken mesh is stored as null and not tried again.
    cache[std::string(name)] = mesh;
    return mesh;
}

// Joins all parts of the file into one mesh. Only one texture name comes out: the first that is
// not empty, going through the parts and their materials in order. The caller passes `texture` in
// empty, since a value already there would stop the search.
std::shared_ptr<qel::Mesh> EffectAssets::BuildMesh(std::string_view name, const XFileData& file,
                                                   std::optional<std::string>& texture)
{
    std::vector<Vec3> vertices;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    for (const qel::XMesh& part : file.Meshes) {
        if (!texture) {
            for (const XMaterial& material : part.Materials) {
                if (!material.TextureFile.empty()) {
                    texture = material.TextureFile;
                    break;
                }
            }
        }
        // Each part counts its vertices from zero, so its indices are shifted by the vertices
        // before it: after a part of 100, index 3 becomes 103. The 64-bit sum cannot wrap before
        // it is compared with the limit.
        const uint64_t first = vertices.size();
        if (first + part.Vertices.size() > UINT32_MAX)
            throw std::length_error("more vertices than one mesh can index");
        for (size_t i = 0; i < part.Vertices.size(); ++i) {
            vertices.push_back(part.Vertices[i]);
            // Vertices without a UV get zero, which keeps both lists equally long.
            uvs.push_back(i < part.UVs.size() ? part.UVs[i] : Vec2(0));
        }
        for (const uint32_t index : part.Triangles)
            indices.push_back(static_cast<uint32_t>(first + index));
    }
    auto mesh = Mesh::Create(std::string(name));
    // Indices of 16 bits reach only 65535, so larger meshes switch to 32 bits, before the
    // triangles are handed over.
    if (vertices.size() > 65000)
        mesh->SetIndexFormat(IndexFormat::U32);
    const std::vector<Color32> white(vertices.size(), Color32{255, 255, 255, 255});
    mesh->SetVertices(vertices);
    mesh->SetUvs(uvs);
    mesh->SetColors(white);
    mesh->SetTriangles(indices);
    mesh->RecalculateBounds();
    return mesh;
}

std::optional<std::string> EffectAssets::XMeshTexture(std::string_view name)
{
    // Called for its side effect: the first call loads the file and notes its texture, later ones
    // are answered by the cache. An empty name, a failed mesh and a mesh without a texture name
    // all end in no value.
    XMesh(name);
    const auto& names = MeshTextures();
    if (const auto found = names.find(name); found != names.end())
        return found->second;
    return std::nullopt;
}

// Counts attempts to load texture and mesh files together; cache hits and the pictures generated
// here add nothing.
int EffectAssets::FilesRead()
{
    return FilesReadCount();
}

} // namespace qel
