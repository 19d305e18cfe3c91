/*
 * Builds a two-part glow from generated meshes and moves it onto a body each frame. Spawn enters
 * the aura in a shared index of followers, fills in the tier's look, builds the children and
 * places them once; from then on the LateEffects callback repeats the placement. Destruction takes
 * the aura out of the index. Build must run before Snap, which uses the children and materials
 * without checking them.
 */
#include "fx/PremiumFeetAura.h"

#include "base/Time.h"
#include "fx/CodeFxLook.h"
#include "fx/EffectAssets.h"
#include "fx/Followers.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace qel {

namespace {

struct TierLook {
    const char* Name;
    float Radius;
    Color Floor;
    Color Ring;
    float Spin;
};

constexpr TierLook Basic{"PremiumFeet_Basic", 10, {0.22f, 0.65f, 0.30f, 0.55f}, {0.32f, 0.80f, 0.42f, 0.85f}, 24};
constexpr TierLook Advance{
    "PremiumFeet_Advance", 11.5f, {0.18f, 0.78f, 0.28f, 0.70f}, {0.40f, 0.95f, 0.50f, 0.95f}, 32};

const std::shared_ptr<Mesh>& SharedDisc()
{
    // Built on first use and then shared, so an aura's size must come from the scale of its child
    // objects and never from editing the mesh.
    static const std::shared_ptr<Mesh> disc = PremiumFeetAura::MakeDisc(64);
    return disc;
}

const std::shared_ptr<Mesh>& SharedRing()
{
    static const std::shared_ptr<Mesh> ring = PremiumFeetAura::MakeRing(72, 0.72f, 1);
    return ring;
}

/// Every aura that follows a body; kept for the whole run, so that no aura leaves it after it has gone.
Followers<PremiumFeetAura>& AurasFollowing()
{
    static auto* const followers = new Followers<PremiumFeetAura>;
    return *followers;
}

} // namespace

PremiumFeetAura::PremiumFeetAura(SceneObject& object) : Component(object)
{
    EachFrame(Phase::LateEffects, [this] { Step(); });
}

PremiumFeetAura::~PremiumFeetAura()
{
    // Covers an aura whose OnDestroy has not run yet; emptying `_joined` there makes a second call
    // do nothing.
    OnDestroy();
}

void PremiumFeetAura::OnDestroy()
{
    if (_joined)
        AurasFollowing().Leave(*std::exchange(_joined, nullptr), *this);
}

std::vector<PremiumFeetAura*> PremiumFeetAura::Following(const SceneObject& body)
{
    std::vector<PremiumFeetAura*> auras = AurasFollowing().Of(body);
    // An aura counts only while it is still joined and its handle resolves to this very body,
    // whatever the index returns. The result is a separate list, so callers may destroy auras
    // while walking it.
    std::erase_if(auras, [&](const PremiumFeetAura* aura) { return !aura->_joined || aura->Follow() != &body; });
    return auras;
}

PremiumFeetAura* PremiumFeetAura::Spawn(SceneObject* body, int tier)
{
    if (!body)
        return nullptr;
    const TierLook& look = tier > 1 ? Advance : Basic;
    SceneObject& object = SceneObject::Create(look.Name);
    PremiumFeetAura& aura = object.Add<PremiumFeetAura>();
    aura._follow = body;
    AurasFollowing().Join(*body, aura);
    aura._joined = body;
    aura.Radius = look.Radius;
    aura.Floor = look.Floor;
    aura.Ring = look.Ring;
    aura.RingSpinDegPerSec = look.Spin;
    aura.Build();
    aura.Snap();
    return &aura;
}

void PremiumFeetAura::Build()
{
    _floorXf = &Object().CreateChild("Floor");
    _floorMat = MakeMat("PremFloor", Floor, 1.2f, true);
    auto& floor = _floorXf->Add<MeshRenderer>(SharedDisc(), std::vector{_floorMat});
    floor.CastShadows = false;
    floor.ReceiveShadows = false;

    _ringXf = &Object().CreateChild("Ring");
    _ringMat = MakeMat("PremRing", Ring, 1.5f, false);
    auto& ring = _ringXf->Add<MeshRenderer>(SharedRing(), std::vector{_ringMat});
    ring.CastShadows = false;
    ring.ReceiveShadows = false;
}

void PremiumFeetAura::Snap()
{
    const SceneObject* body = _follow.Get();
    if (!body || body->IsDestroyed())
        return;
    const float t = Time::Game();
    Object().SetPosition(body->Position() + Vec3(0, 0.07f, 0));
    Object().SetRotation(NoRotation);
    // With Radius 10 and Pulse 0.08 the size swings between 9.2 and 10.8.
    const float r = Radius * (1 + Pulse * std::sin(1.5f * t));
    _floorXf->SetLocalScale({0.95f * r, 1, 0.95f * r});
    _ringXf->SetLocalScale({r, 1, r});
    // The angle comes from the game time itself, not from adding up frame steps, so skipped frames
    // cause no drift: at 24 degrees a second a turn takes 15 seconds.
    _ringXf->SetLocalRotation(AngleAxis(t * RingSpinDegPerSec, Axis::Up));
    // Opacity swings between 0.76 and 1 times the chosen alpha; for Basic's 0.55 that is 0.418 to
    // 0.55.
    _floorMat->SetMainColor({Floor.R, Floor.G, Floor.B, Floor.A * (0.88f + 0.12f * std::sin(1.2f * t))});
    _ringMat->SetMainColor({Ring.R, Ring.G, Ring.B, Ring.A * (0.85f + 0.15f * std::sin(2 * t + 0.5f))});
}

void PremiumFeetAura::Step()
{
    const SceneObject* body = _follow.Get();
    // Without DiesWithBody, an aura whose body is gone stays where it was, since Snap then returns
    // early, until something destroys it.
    if (DiesWithBody && (!body || body->IsDestroyed())) {
        Object().Destroy();
        return;
    }
    Snap();
}

std::shared_ptr<Mesh> PremiumFeetAura::MakeDisc(int seg)
{
    seg = std::max(3, seg);
    std::vector<Vec3> vertices{{0, 0, 0}};
    std::vector<Vec2> uvs{{0.5f, 0.5f}};
    std::vector<uint32_t> triangles;
    for (int i = 0; i < seg; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * i / seg;
        vertices.emplace_back(std::cos(a), 0, std::sin(a));
        uvs.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        // Vertex 0 is the centre and the rim starts at 1, so the last triangle must return to 1,
        // not 0: with 3 segments the triangles are 0-1-2, 0-2-3 and 0-3-1.
        const auto next = static_cast<uint32_t>(i + 1 < seg ? i + 2 : 1);
        triangles.insert(triangles.end(), {0, static_cast<uint32_t>(i + 1), next});
    }
    auto mesh = Mesh::Create("PremDisc");
    mesh->SetVertices(vertices);
    mesh->SetUvs(uvs);
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> PremiumFeetAura::MakeRing(int seg, float inner, float outer)
{
    seg = std::max(3, seg);
    std::vector<Vec3> vertices;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> triangles;
    for (int i = 0; i < seg; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * i / seg;
        const Vec3 spoke{std::cos(a), 0, std::sin(a)};
        vertices.push_back(inner * spoke);
        vertices.push_back(outer * spoke);
        // The inner edge takes the picture at a fixed 0.35 from its centre whatever `inner` is, so
        // changing `inner` stretches or squeezes the picture across the band.
        uvs.emplace_back(0.5f + 0.35f * spoke.x, 0.5f + 0.35f * spoke.z);
        uvs.emplace_back(0.5f + 0.5f * spoke.x, 0.5f + 0.5f * spoke.z);
        const auto at = static_cast<uint32_t>(2 * i);
        // Each spoke adds an inner vertex at 2i and an outer one at 2i + 1. The last segment joins
        // back to vertices 0 and 1: with 72 segments, i = 71 gives at = 142 and n = 0.
        const uint32_t n = i + 1 < seg ? at + 2 : 0;
        triangles.insert(triangles.end(), {at, at + 1, n + 1, at, n + 1, n});
    }
    auto mesh = Mesh::Create("PremRing");
    mesh->SetVertices(vertices);
    mesh->SetUvs(uvs);
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Material> PremiumFeetAura::MakeMat(std::string_view name, Color tint, float power, bool softRadial)
{
    std::shared_ptr<Texture> texture =
        softRadial ? nullptr : CodeFxLook::FirstTexture({"cp_pa_ring.tga", "_Eff_flare.tga"});
    // Serves both the soft floor, which asks for no picture, and a ring whose pictures are not
    // found.
    if (!texture)
        texture = EffectAssets::GlowTexture();
    auto material = Material::Create(CodeFxLook::Shader(), std::string(name));
    material->SetMainTexture(std::move(texture));
    CodeFxLook::SetIfPresent(*material, "_SrcBlend", 5);
    CodeFxLook::SetIfPresent(*material, "_DstBlend", 1);
    CodeFxLook::SetIfPresent(*material, "_ZWrite", 0);
    CodeFxLook::SetIfPresent(*material, "_ZTest", 4);
    CodeFxLook::SetIfPresent(*material, "_OffsetFactor", -1);
    CodeFxLook::SetIfPresent(*material, "_OffsetUnits", -1);
    CodeFxLook::SetIfPresent(*material, "_Power", power);
    CodeFxLook::SetIfPresent(*material, "_VertexColor", 0);
    material->SetRenderQueue(RenderQueue::FirstSorted);
    material->SetMainColor(tint);
    return material;
}

} // namespace qel
