/*
 * Splits a piece's triangles into one index list a material and makes the materials that draw
 * those lists; list i belongs to material i, so both sides have to work with the same count.
 * BuildMaterials settles a texture name for a sub-mesh and passes it to MakeMaterial, which sets
 * shader, colour and cut-out and then loads the texture by the back-pack rules or from TexCache. A
 * texture that cannot be loaded still leaves a material in its plain colour. Nothing is kept here
 * between calls.
 */
#include "character/CharacterMaterials.h"

#include "base/Text.h"
#include "character/BackpackTextures.h"
#include "character/CharacterLines.h"
#include "character/TexCache.h"
#include "data/character/CpsData.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace qel {

std::vector<std::vector<uint32_t>> CharacterMaterials::SplitSubmeshes(const XMesh& xmesh)
{
    return SplitSubmeshes(xmesh.Triangles, xmesh.TriangleMaterials(), xmesh.Materials.size());
}

std::vector<std::vector<uint32_t>> CharacterMaterials::SplitSubmeshes(std::span<const uint32_t> triangles,
                                                                      std::span<const int> triangleMaterials,
                                                                      size_t materials)
{
    // The single list takes the indices as they come; the split further down drops one or two left
    // over after the last whole triangle.
    if (triangleMaterials.empty())
        return {std::vector<uint32_t>(triangles.begin(), triangles.end())};
    // At least one list, so that the clamp below has a valid range for a mesh without materials.
    const int n = std::max<int>(1, static_cast<int>(materials));
    std::vector<std::vector<uint32_t>> lists(static_cast<size_t>(n));
    const size_t faces = triangles.size() / 3;
    for (size_t f = 0; f < faces; ++f) {
        // With three materials, number 7 goes to list 2 and -1 to list 0; a triangle past the end
        // of the numbers goes to list 0.
        const int m = f < triangleMaterials.size() ? Clamp(triangleMaterials[f], 0, n - 1) : 0;
        auto& list = lists[static_cast<size_t>(m)];
        list.insert(list.end(), triangles.begin() + static_cast<std::ptrdiff_t>(3 * f),
                    triangles.begin() + static_cast<std::ptrdiff_t>(3 * f + 3));
    }
    return lists;
}

std::vector<std::shared_ptr<Material>> CharacterMaterials::BuildMaterials(const XMesh& xmesh, const CpsData* cps,
                                                                          std::optional<int> subMeshCount,
                                                                          std::string_view pieceFileName)
{
    const int n = std::max(1, subMeshCount.value_or(static_cast<int>(xmesh.Materials.size())));
    const std::string_view xfile = cps ? std::string_view(cps->XFile) : std::string_view();
    const bool backpack = LooksLikeBackpack(pieceFileName) || LooksLikeBackpack(xfile) || LooksLikeBackpack(xmesh.Name);
    std::string fallback;
    if (backpack) {
        // The first source that yields a name wins, so the piece's own file goes before the mesh
        // it refers to.
        for (std::string_view source : {pieceFileName, xfile, std::string_view(xmesh.Name)}) {
            fallback = BackpackTextures::BackpackPngFromPiece(source);
            if (!fallback.empty())
                break;
        }
        if (fallback.empty())
            fallback = BackpackTextures::DefaultTexture;
    }
    std::vector<std::shared_ptr<Material>> materials;
    materials.reserve(static_cast<size_t>(n));
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        const XMaterial* xm = i < xmesh.Materials.size() ? &xmesh.Materials[i] : nullptr;
        std::string texName;
        // The texture named in `cps` goes before the mesh's own for the same index; a blank entry
        // falls back to the mesh.
        if (cps && i < cps->Materials.size() && !cps->Materials[i].Texture.empty())
            texName = cps->Materials[i].Texture;
        else if (xm)
            texName = xm->TextureFile;
        if (backpack && texName.empty())
            texName = fallback;
        materials.push_back(MakeMaterial(texName, xm, pieceFileName.empty() ? xfile : pieceFileName));
    }
    return materials;
}

std::shared_ptr<Material> CharacterMaterials::MakeMaterial(std::string_view texName, const XMaterial* xm,
                                                           std::string_view pieceFileName)
{
    auto material = Material::Create(FindCharacterShader(), texName.empty() ? "char" : std::string(texName));
    Color color = Color::White;
    if (texName.empty() && xm) {
        color = xm->Diffuse;
        // An all-zero diffuse colour is first made opaque and then, being black, turned white; a
        // dark red of 0.2 stays as it is.
        if (color.A < 0.01f)
            color.A = 1;
        if (color.R + color.G + color.B < 0.01f)
            color = Color::White;
    }
    material->SetMainColor(color);
    material->SetFloat("_Cutoff", Cutoff);

    const bool backpack = LooksLikeBackpack(texName) || LooksLikeBackpack(pieceFileName);
    std::string name(texName);
    if (backpack) {
        if (std::string derived = BackpackTextures::BackpackPngFromPiece(pieceFileName); !derived.empty())
            name = std::move(derived);
    }
    if (name.empty())
        return material;

    std::shared_ptr<Texture> texture;
    if (backpack) {
        // Back-pack misses are not remembered: their textures may come with a later install.
        texture = BackpackTextures::LoadBackpackTexture(name, pieceFileName);
        if (!texture)
            CharacterLines::Warning("[CHAR] texture missing: {} (backpack)", name);
    } else {
        texture = TexCache::Get(name);
    }
    if (!texture)
        return material;
    material->SetMainTexture(std::move(texture));
    // With no texture name given, the colour may still be the mesh's diffuse one, which would
    // otherwise stay on the material beside the texture found by the derived name.
    if (backpack)
        material->SetMainColor(Color::White);
    return material;
}

std::shared_ptr<Shader> CharacterMaterials::FindCharacterShader()
{
    auto shader = Shader::Find(ShaderName);
    if (!shader)
        CharacterLines::Error("[CHAR] no usable shader; meshes will render magenta");
    return shader;
}

std::optional<Color> CharacterMaterials::HairTint(int packed)
{
    if (packed <= 0)
        return std::nullopt;
    // Five bits a channel, 0 to 31, become 0 to 1: 0x4210 holds 16 in all three and gives a grey
    // of about 0.516. Bits above 14 are ignored.
    const auto channel = [packed](int shift) {
        const int v = (packed >> shift) & 31;
        return Clamp01(static_cast<float>(v) * (255.f / 31.f) / 255.f);
    };
    return Color{channel(10), channel(5), channel(0), 1};
}

std::shared_ptr<Material> CharacterMaterials::SolidTint(Color tint)
{
    auto material = Material::Create(FindCharacterShader(), "standin");
    if (tint.A < 0.01f)
        tint.A = 1;
    material->SetMainColor(tint);
    return material;
}

void CharacterMaterials::Tint(Renderer& renderer, Color tint)
{
    // The colour is replaced, not multiplied, so an earlier tint or diffuse colour is lost.
    for (const auto& material : renderer.Materials()) {
        if (material)
            material->SetMainColor(tint);
    }
}

bool CharacterMaterials::LooksLikeHoverboard(std::string_view file)
{
    return !file.empty() && ContainsIgnoreCase(file, "hover");
}

bool CharacterMaterials::LooksLikeBackpack(std::string_view file)
{
    return ContainsIgnoreCase(file, "backpack");
}

} // namespace qel
