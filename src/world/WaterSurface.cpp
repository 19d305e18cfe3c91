/*
 * Turns one river record into a mesh drawn in one or two blended layers and scrolls their textures
 * every frame. Build makes the child object and calls Init, which copies the record, lays out the
 * base texture points and gives mesh and materials to a renderer. After that the callback
 * registered in the constructor runs Animate, which moves three running offsets and writes them to
 * the mesh and the materials. Until Init has run, _river is empty and Animate returns at once.
 */
#include "world/WaterSurface.h"

#include "base/Time.h"
#include "data/effect/EffBase.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "fx/EffectAssets.h"

namespace qel {

namespace {

constexpr int DarkQueue = 2990, FlashQueue = 2991;
constexpr Color FlashTint{1, 1, 1, 0.35f};
constexpr float QuarterTurn = 1.5707964f;

std::shared_ptr<Material> EffectMaterial(bool additive, const std::string& texture)
{
    EffBase record;
    record.Additive = additive;
    // The clone keeps the tint, queue and offsets set here off the material that EffectAssets
    // handed out.
    return EffectAssets::Material(record, texture)->Clone();
}

} // namespace

WaterSurface::WaterSurface(SceneObject& object) : Component(object)
{
    EachFrame(Phase::Effects, [this] { Animate(Time::Game(), Time::Delta()); });
}

WaterSurface::~WaterSurface() = default;

WaterSurface& WaterSurface::Build(const WldRiver& river, SceneObject& parent)
{
    WaterSurface& water = parent.CreateChild("Water").Add<WaterSurface>();
    water.Init(river);
    return water;
}

// (51, 102, 255) becomes (0.2, 0.4, 1) with alpha 1, while (1, 1, 1) passes unchanged; the extra
// 0.01 leaves room for rounding.
Color WaterSurface::Byte(Color colour)
{
    if (colour.R > 1.01f || colour.G > 1.01f || colour.B > 1.01f)
        return {colour.R / 255, colour.G / 255, colour.B / 255, 1};
    return colour;
}

void WaterSurface::Init(const WldRiver& river)
{
    _river = river;
    // Texture points count from the river's lowest x and z: with low at (1000, 2000), a vertex at
    // x 1030, z 2050 gets (30, 50).
    Vec2 low{Infinity};
    for (const Vec3& v : river.Vertices)
        low = glm::min(low, Vec2(v.x, v.z));
    _baseUv.clear();
    for (const Vec3& v : river.Vertices)
        _baseUv.push_back({v.x - low.x, v.z - low.y});
    _uv.assign(_baseUv.size(), Vec2(0));

    _mesh = Mesh::Create("Water");
    _mesh->SetIndexFormat(river.Vertices.size() > 65000 ? IndexFormat::U32 : IndexFormat::U16);
    _mesh->MarkDynamic();
    _mesh->SetVertices(river.Vertices);
    _mesh->SetColors(std::vector<Color32>(river.Vertices.size(), Color32{255, 255, 255, 255}));
    const std::vector<uint32_t> triangles(river.Indices.begin(), river.Indices.end());
    _mesh->SetTriangles(triangles);
    _mesh->RecalculateBounds();

    Color base = Byte(river.Color);
    base.A = river.Alpha;
    // Without a dark texture the flash texture also serves as the base layer.
    _dark = EffectMaterial(false, river.TexDark.empty() ? river.TexFlash : river.TexDark);
    _dark->SetMainColor(base);
    _dark->SetRenderQueue(DarkQueue);
    std::vector<std::shared_ptr<Material>> materials{_dark};
    if (!river.TexFlash.empty()) {
        _flash = EffectMaterial(true, river.TexFlash);
        _flash->SetMainColor(FlashTint);
        _flash->SetRenderQueue(FlashQueue);
        _mesh->SetSubMeshCount(2);
        // The same triangles go in again as submesh 1, so the second material covers the whole
        // surface too.
        _mesh->SetTriangles(triangles, 1);
        materials.push_back(_flash);
    }
    Object().Add<MeshRenderer>(_mesh, std::move(materials));
    Animate(Time::Game(), Time::Delta());
}

void WaterSurface::Animate(float time, float delta)
{
    if (!_river)
        return;
    const float vel = _river->Vel;
    // The direction turns with time, so each sum circles with a radius of about vel; at time 0
    // _add1 heads along y and _add2, a quarter turn ahead, along x.
    _add1 += Vec2(std::sin(time), std::cos(time)) * delta * vel;
    _add2 += Vec2(std::sin(time + QuarterTurn), std::cos(time + QuarterTurn)) * delta * vel;
    _addDark += _river->DarkVel * delta;
    const float k = _river->Scale > 0 ? _river->Scale * 0.01f : 0.01f;
    for (size_t i = 0; i < _uv.size(); ++i)
        _uv[i] = _baseUv[i] * k + _add1;
    _mesh->SetUvs(_uv);
    _dark->SetTextureOffset("_MainTex", _addDark);
    // The mesh points already carry _add1, so subtracting it leaves the flash layer moving by
    // _add2 alone.
    if (_flash)
        _flash->SetTextureOffset("_MainTex", _add2 - _add1);
}

} // namespace qel
