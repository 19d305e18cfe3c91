/*
 * Keeps one renderer showing a backpack texture. Attach binds the guard to a renderer and applies
 * the texture at once; after that the per-frame callback reapplies it, on each of the first runs
 * and then periodically, and strips overlay objects every time. Apply looks the texture up through
 * LoadTex, gives the mesh UVs where they are missing, and replaces or rebinds materials. Guard and
 * Apply return early without a renderer.
 */
#include "character/BackpackAlbedoGuard.h"

#include "base/CaseBlindMap.h"
#include "character/BackpackTextures.h"
#include "character/CharacterLines.h"
#include "character/CharacterMaterials.h"
#include "data/AssetPaths.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"

namespace qel {

namespace {

// Null for a null renderer too, as dynamic_cast passes null through; other kinds of renderer also
// give null.
Mesh* MeshOf(Renderer* renderer)
{
    if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer))
        return skinned->GetMesh().get();
    if (auto* plain = dynamic_cast<MeshRenderer*>(renderer))
        return plain->GetMesh().get();
    return nullptr;
}

} // namespace

BackpackAlbedoGuard::BackpackAlbedoGuard(SceneObject& object) : Component(object)
{
    _renderer = object.Get<Renderer>();
    EachFrame(Phase::LateGuards, [this] { Guard(); });
}

BackpackAlbedoGuard& BackpackAlbedoGuard::Attach(Renderer& r, std::string pieceHint)
{
    auto& guard = r.Object().GetOrAdd<BackpackAlbedoGuard>();
    guard._renderer = &r;
    guard._pieceHint = std::move(pieceHint);
    // Forced, so that the renderer gets new materials instead of having the ones it came with
    // rebound.
    guard.Apply(true);
    return guard;
}

void BackpackAlbedoGuard::Guard()
{
    if (!_renderer)
        return;
    const int f = _frames++;
    // Passes 0 to EagerPasses - 1 all apply; later ones do so only when f + 1 is a multiple of
    // SlowPeriod. If the two were 3 and 10, that would be f = 0, 1, 2, 9, 19 and so on.
    if (f < EagerPasses || (f + 1) % SlowPeriod == 0)
        Apply(false);
    StripLayers();
}

std::shared_ptr<Texture> BackpackAlbedoGuard::LoadTex(std::string_view hint)
{
    // By name: with two different back-pieces in view a single remembered entry would decode on every pass.
    static CaseBlindMap<std::shared_ptr<Texture>> cache;
    std::string name = BackpackTextures::StemPng(hint);
    if (name.empty())
        name = BackpackTextures::DefaultTexture;
    if (const auto found = cache.find(name); found != cache.end())
        return found->second;
    // Packaged textures come first, then the overlay folder, then the general texture search; the
    // first hit wins and stays in the cache.
    auto texture = BackpackTextures::LoadPackaged(FileStem(name));
    if (!texture && !AssetPaths::OverlayRoot().empty())
        texture = BackpackTextures::LoadFile(AssetPaths::Join(AssetPaths::OverlayRoot() / "Textures" / "Item", name));
    if (!texture)
        texture = BackpackTextures::LoadFile(AssetPaths::FindTexture(name));
    // A miss is not remembered, so a later pass searches again.
    if (!texture)
        return nullptr;
    cache.insert_or_assign(name, texture);
    return texture;
}

void BackpackAlbedoGuard::BindTex(Material* m, const std::shared_ptr<Texture>& tex)
{
    if (!m || !tex)
        return;
    m->SetMainTexture(tex);
    // Scale, offset and colour left on a reused material are reset, so the texture shows once over
    // the UV range and untinted.
    m->SetTextureScale("_MainTex", {1, 1});
    m->SetTextureOffset("_MainTex", {0, 0});
    m->SetMainColor(Color::White);
    m->SetFloat("_Cutoff", 0.01f);
}

void BackpackAlbedoGuard::Apply(bool forceNewMats)
{
    if (!_renderer)
        return;
    auto texture = LoadTex(_pieceHint);
    if (!texture)
        texture = LoadTex(_renderer->Object().Name());
    if (!texture)
        texture = LoadTex("mirla_backpack_8bit");
    if (!texture) {
        if (!_logged)
            CharacterLines::Error("[BACKPACK] albedo PNG missing for {} / {}", _pieceHint, Object().Name());
        _logged = true;
        return;
    }
    _renderer->Overrides().Clear();
    EnsureMeshUVs();
    std::vector<std::shared_ptr<Material>> materials = _renderer->Materials();
    if (materials.empty()) {
        // A renderer without materials gets one empty slot, which the loop below fills.
        materials.resize(1);
        forceNewMats = true;
    }
    bool rebuilt = forceNewMats;
    for (auto& material : materials) {
        // Dark means that even the brightest channel is under 0.2: (0.1, 0.15, 0.05) counts, (0.1,
        // 0.3, 0) does not.
        const bool dark = material && material->HasProperty("_BaseColor") && [&] {
            const Color c = material->MainColor();
            return std::max({c.R, c.G, c.B}) < 0.2f;
        }();
        if (forceNewMats || !material || material->MainTexture() != texture || dark) {
            material = Material::Create(CharacterMaterials::FindCharacterShader(), "backpack_" + texture->Name());
            rebuilt = true;
        }
        BindTex(material.get(), texture);
    }
    // Materials that were kept have been rebound in place, so the list is set only when an entry
    // was replaced.
    if (rebuilt)
        _renderer->SetMaterials(materials);
    _renderer->Overrides().Clear();
    if (!_logged) {
        const Mesh* mesh = MeshOf(_renderer.Get());
        const auto& first = _renderer->Materials().front();
        CharacterLines::Info("[BACKPACK] albedo ok {} {}x{} on {} mats={} uv={} shader={}", texture->Name(),
                             texture->Width(), texture->Height(), _renderer->Object().Name(),
                             _renderer->Materials().size(), mesh ? mesh->Uvs().size() : 0,
                             first && first->GetShader() ? std::string(first->GetShader()->Name()) : std::string("?"));
        _logged = true;
    }
}

void BackpackAlbedoGuard::EnsureMeshUVs()
{
    Mesh* mesh = MeshOf(_renderer.Get());
    if (!mesh)
        return;
    const auto& vertices = mesh->Vertices();
    if ((!mesh->Uvs().empty() && mesh->Uvs().size() == vertices.size()) || vertices.empty())
        return;
    const Bounds& bounds = mesh->GetBounds();
    Vec3 size = bounds.Size();
    // A flat axis would divide by zero below; with size 1 its coordinate comes out at about 0. Z
    // is not used.
    for (int axis = 0; axis < 2; ++axis) {
        if (size[axis] <= 0.00001f)
            size[axis] = 1;
    }
    std::vector<Vec2> uvs;
    uvs.reserve(vertices.size());
    // With Min.x at -0.2 and a width of 0.4, x = 0 maps to u = 0.5.
    for (const Vec3& v : vertices)
        uvs.emplace_back((v.x - bounds.Min.x) / size.x, (v.y - bounds.Min.y) / size.y);
    // Writes to the mesh itself, so whatever shares it gets these UVs too.
    mesh->SetUvs(uvs);
    if (!_logged)
        CharacterLines::Warning("[BACKPACK] mesh had no UV0 — applied planar fallback on {}",
                                _renderer->Object().Name());
}

void BackpackAlbedoGuard::StripLayers()
{
    // Only layers drawn over this piece: its own children, and skinned layers beside it that draw a copy of its
    // mesh. Its neighbours under the same parent keep their glows and grade looks.
    const auto meshOf = [](const Renderer* r) -> const Mesh* {
        if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(r))
            return skinned->GetMesh().get();
        if (const auto* rigid = dynamic_cast<const MeshRenderer*>(r))
            return rigid->GetMesh().get();
        return nullptr;
    };
    const Mesh* mine = meshOf(_renderer.Get());
    const std::string copyName = mine ? mine->Name() + "_layer" : std::string();
    SceneObject* parent = Object().Parent();
    for (SceneObject* holder : {&Object(), parent}) {
        if (!holder)
            continue;
        const auto children = holder->Children();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            if ((*child)->Name() != "PieceLayer")
                continue;
            const Mesh* layer = meshOf((*child)->Get<Renderer>());
            // Under this object the name PieceLayer is enough. Beside it the mesh name must match
            // too: for a mesh named "bag", only a layer drawing "bag_layer" goes.
            if (holder == &Object() || (layer && !copyName.empty() && layer->Name() == copyName))
                (*child)->Destroy();
        }
    }
}

} // namespace qel
