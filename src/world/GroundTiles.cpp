/*
 * Turns a map's tile records into decal meshes, one child object for each record whose texture is
 * found. Build asks FindTexture for the texture and MaterialFor for the blended material that goes
 * with it. Both answer from tables that live as long as the process, so records with the same
 * texture share one material. ForgetCaches empties the two tables together.
 */
#include "world/GroundTiles.h"

#include "base/CaseBlindMap.h"
#include "base/Log.h"
#include "data/AssetPaths.h"
#include "data/texture/DdsLoader.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"

namespace qel {

namespace {

CaseBlindMap<std::shared_ptr<Texture>>& Textures()
{
    static CaseBlindMap<std::shared_ptr<Texture>> textures;
    return textures;
}

// The key is an address, which a later texture can be given once the first is freed. The weak
// pointer beside the material tells the two apart.
std::unordered_map<const Texture*, std::pair<std::weak_ptr<Texture>, std::shared_ptr<Material>>>& Materials()
{
    static std::unordered_map<const Texture*, std::pair<std::weak_ptr<Texture>, std::shared_ptr<Material>>> materials;
    return materials;
}

/// Lifts the tiles off the ground they lie on.
constexpr float Lift = 0.05f;

} // namespace

std::shared_ptr<Texture> GroundTiles::FindTexture(const std::string& name)
{
    // A remembered miss returns here as null, so the warnings below come once per name until
    // ForgetCaches.
    if (const auto known = Textures().find(name); known != Textures().end())
        return known->second;
    std::shared_ptr<Texture> texture;
    if (const Path path = AssetPaths::FindTexture(name); !path.empty()) {
        // A file that fails to load is logged and then handled as missing: the texture stays null
        // and Build leaves the tile out.
        try {
            if (const auto image = DdsLoader::Load(path))
                texture = Texture::FromImage(image->Pixels, {.Name = image->Name, .Mipmaps = image->Mipmaps});
        } catch (const std::exception& error) {
            Log::Warning("[MAP] tile texture {}: {}", name, error.what());
        }
    }
    if (texture)
        texture->SetWrap(TextureWrap::Repeat);
    else
        Log::Warning("[MAP] tile texture not found: {}", name);
    Textures().emplace(name, texture);
    return texture;
}

std::shared_ptr<Material> GroundTiles::MaterialFor(const std::shared_ptr<Texture>& texture)
{
    // The first request makes an empty entry, filled at the end. The reference stays good because
    // nothing in between touches the table.
    auto& entry = Materials()[texture.get()];
    if (entry.second && entry.first.lock() == texture)
        return entry.second;
    // Looked up on the first call only and kept after that; ForgetCaches does not drop it.
    static const std::shared_ptr<Shader> shader = [] {
        auto effect = Shader::Find("QEL/Effect");
        return effect ? effect : Shader::Find("Engine/Sprite");
    }();
    auto material = Material::Create(shader, "tile_" + (texture ? texture->Name() : std::string()));
    material->SetMainTexture(texture);
    material->SetFloat("_SrcBlend", 5);
    material->SetFloat("_DstBlend", 10);
    material->SetFloat("_ZWrite", 0);
    // Drawn toward the camera so that the decal wins over the ground it lies on.
    material->SetFloat("_OffsetFactor", -1);
    material->SetFloat("_OffsetUnits", -2);
    material->SetRenderQueue(RenderQueue::Tiles);
    entry = {texture, material};
    return material;
}

void GroundTiles::ForgetCaches()
{
    Textures().clear();
    Materials().clear();
}

void GroundTiles::Build(const std::vector<WldTile>& tiles, SceneObject& parent)
{
    if (tiles.empty())
        return;
    SceneObject& layer = parent.CreateChild("GroundTiles");
    layer.SetLocalPosition({0, Lift, 0});
    int built = 0;
    for (const WldTile& tile : tiles) {
        const auto texture = FindTexture(tile.Texture);
        if (!texture)
            continue;
        const std::string name = "Tile_" + texture->Name();
        SceneObject& object = layer.CreateChild(name);
        auto mesh = Mesh::Create(name);
        // 65000 positions still get 16-bit indices, 65001 get 32-bit ones.
        mesh->SetIndexFormat(tile.Positions.size() > 65000 ? IndexFormat::U32 : IndexFormat::U16);
        mesh->SetVertices(tile.Positions);
        // Used only when there is one per vertex. The v axis is flipped on the way: 0.25 becomes
        // 0.75.
        if (tile.Uvs.size() == tile.Positions.size()) {
            std::vector<Vec2> uvs;
            uvs.reserve(tile.Uvs.size());
            for (const Vec2& uv : tile.Uvs)
                uvs.push_back({uv.x, 1 - uv.y});
            mesh->SetUvs(uvs);
        }
        if (tile.Colors.size() == tile.Positions.size())
            mesh->SetColors(tile.Colors);
        // Each three positions in a row are one triangle with no shared corners. Leftovers are
        // dropped: 8 positions give the indices 0 to 5.
        std::vector<uint32_t> triangles(tile.Positions.size() / 3 * 3);
        for (size_t i = 0; i < triangles.size(); ++i)
            triangles[i] = static_cast<uint32_t>(i);
        mesh->SetTriangles(triangles);
        mesh->RecalculateBounds();
        object.Add<MeshRenderer>(mesh, std::vector{MaterialFor(texture)});
        ++built;
    }
    Log::Info("[MAP] ground tiling: {}/{} materials", built, tiles.size());
}

} // namespace qel
