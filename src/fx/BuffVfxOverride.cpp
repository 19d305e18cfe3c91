/*
 * Swaps a handful of buff effects for ones assembled in code: a request is matched by file name or
 * skill id, a host or orb object is spawned for it, and flares or particle systems are hung on the
 * host. A request that matches nothing returns null before anything is spawned. The flares and
 * particle systems share one texture and one material, both made on first use and kept in
 * function-local statics, so the texture has to exist before the material is made. Tints therefore
 * travel with each flare or system and not with the material.
 */
#include "fx/BuffVfxOverride.h"

#include "base/Log.h"
#include "base/Text.h"
#include "fx/BuffOrbitFlare.h"
#include "fx/CodeFxLook.h"
#include "fx/HandBuffOrb.h"

#include <cmath>
#include <numbers>
#include <string>

namespace qel {

namespace {

const char* TrueFalse(bool value)
{
    return value ? "True" : "False";
}

} // namespace

const CaseBlindMap<BuffVfxOverride::Builder>& BuffVfxOverride::ByEgp()
{
    // Built once, at the first call, and then only read. A builder fixes the look of one file; the
    // host already has its place and its duration when the builder receives it.
    static const CaseBlindMap<Builder> table = [] {
        CaseBlindMap<Builder> byEgp;
        byEgp["SDA107.egp"] = [](BuffVfxHost& host, bool cast) {
            BuildPcOrbit(host, cast, true, {0.3f, 0.9f, 1.0f, 1.0f}, {1, 0, 0}, 7.5f, 3.5f);
        };
        // This entry leaves the flag unread and passes true, so it has the cast size whatever
        // duration was asked for.
        byEgp["SDA107_ST.egp"] = [](BuffVfxHost& host, bool) {
            BuildPcOrbit(host, true, false, {0.3f, 0.9f, 1.0f, 1.0f}, {1, 0, 0}, 6, 3.5f);
        };
        byEgp["SCA103.egp"] = [](BuffVfxHost& host, bool cast) {
            BuildPcOrbit(host, cast, false, {0.4f, 0.65f, 1.0f, 1.0f}, {0, 1, 0}, 8, 1.2f);
            AddSoftRing(host.Object(), {0.4f, 0.65f, 1.0f, 0.45f}, 8.5f);
        };
        byEgp["SCA110_T.egp"] = [](BuffVfxHost& host, bool cast) {
            BuildSparseRise(host, {0.35f, 1.0f, 0.5f, 1.0f}, cast);
        };
        byEgp["SCB108_T.egp"] = [](BuffVfxHost& host, bool cast) {
            BuildSparseRise(host, {1.0f, 0.82f, 0.3f, 1.0f}, cast);
        };
        byEgp["SCD104.egp"] = [](BuffVfxHost& host, bool cast) {
            BuildSparseRise(host, {0.7f, 0.4f, 1.0f, 1.0f}, cast);
        };
        byEgp["KCC107.egp"] = [](BuffVfxHost& host, bool cast) {
            BuildPcOrbit(host, cast, false, {1.0f, 0.35f, 0.8f, 1.0f}, {0, 1, 0}, 7, 2.5f);
        };
        return byEgp;
    }();
    return table;
}

SceneObject* BuffVfxOverride::TryPlay(std::string_view file, Vec3 pos, Quat rot, SceneObject* follow, float maxDuration)
{
    if (file.empty())
        return nullptr;
    // The table's keys have no folders, so a path is cut to its last part before the lookup.
    const std::string_view key = FileName(file);
    const auto found = ByEgp().find(key);
    if (found == ByEgp().end())
        return nullptr;
    // A name with _ST forces the short form however long the request: 600 seconds gives false for
    // SCA103.egp but true for SDA107_ST.egp. Exactly 60 seconds already counts as lasting.
    const bool cast = maxDuration < 60 || ContainsIgnoreCase(key, "_ST");
    BuffVfxHost& host = BuffVfxHost::Spawn(key, pos, rot, follow, maxDuration);
    found->second(host, cast);
    Log::Info("[BUFFVFX] override {} cast={}", key, TrueFalse(cast));
    return &host.Object();
}

SceneObject* BuffVfxOverride::TryPlaySkill(uint32_t skillId, Vec3 pos, Quat rot, SceneObject* follow, float maxDuration)
{
    if (skillId != HasteSkill)
        return nullptr;
    BuffVfxHost& host = BuffVfxHost::Spawn("Haste", pos, rot, follow, maxDuration);
    BuildPcOrbit(host, maxDuration < 60, false, {0.45f, 1.0f, 0.7f, 1.0f}, {0, 1, 0}, 7, 2.8f);
    AddSoftRing(host.Object(), {0.4f, 1.0f, 0.65f, 0.4f}, 7.5f);
    Log::Info("[BUFFVFX] override skill Haste");
    return &host.Object();
}

// The names here have to match the branches of TryPlayLastingSkin: a name listed only here would
// be announced as drawn on the hand and then get null from there.
bool BuffVfxOverride::IsHandOnlyLastingSkin(std::string_view file)
{
    const std::string_view name = FileName(file);
    return EqualsIgnoreCase(name, "ada103.effskin_a") || EqualsIgnoreCase(name, "fcd112.effskin_a");
}

SceneObject* BuffVfxOverride::TryPlayLastingSkin(std::string_view file, SceneObject* hand, SceneObject* body,
                                                 float maxDuration)
{
    if (file.empty())
        return nullptr;
    const std::string_view key = FileName(file);
    EnsureFlare();
    // The body serves only when there is no hand. Without either nothing is spawned, though the
    // flare has been made by then.
    SceneObject* anchor = hand ? hand : body;
    if (!anchor)
        return nullptr;

    if (EqualsIgnoreCase(key, "ada103.effskin_a")) {
        HandBuffOrb* orb = HandBuffOrb::Spawn("Sacrifice", anchor, {1.0f, 0.42f, 0.12f, 1.0f}, 3.4f, maxDuration);
        orb->OrbitRadius = 0.7f;
        orb->OrbitSpeed = 2.4f;
        orb->OrbitBob = 0.4f;
        Log::Info("[BUFFVFX] Sacrifice HandBuffOrb on {} y={:.1f}", anchor->Name(), anchor->Position().y);
        return &orb->Object();
    }
    if (EqualsIgnoreCase(key, "fcd112.effskin_a")) {
        HandBuffOrb* first = HandBuffOrb::Spawn("Lightspeed", anchor, {0.55f, 0.92f, 1.0f, 1.0f}, 2.8f, maxDuration);
        first->OrbitRadius = 0.5f;
        first->OrbitSpeed = 2.8f;
        HandBuffOrb* second = HandBuffOrb::Spawn("Lightspeed2", anchor, {0.9f, 0.98f, 1.0f, 0.85f}, 1.6f, maxDuration);
        second->LocalOffset = {0.25f, 0.35f, 0.2f};
        second->OrbitRadius = 0.35f;
        // Against the first, so that the two never ride together.
        second->OrbitSpeed = -3.1f;
        Log::Info("[BUFFVFX] Lightspeed HandBuffOrb on {} y={:.1f}", anchor->Name(), anchor->Position().y);
        // The caller gets a single object to hold, so both orbs go under a common parent.
        // Keep::World leaves them where they were spawned while the parent changes.
        SceneObject& bag = SceneObject::Create("BuffVfx_LightspeedBag");
        first->Object().SetParent(&bag, Keep::World);
        second->Object().SetParent(&bag, Keep::World);
        return &bag;
    }
    return nullptr;
}

std::shared_ptr<Texture>& BuffVfxOverride::FlareTex()
{
    static std::shared_ptr<Texture> flareTex;
    return flareTex;
}

std::shared_ptr<Material>& BuffVfxOverride::FlareMatSlot()
{
    static std::shared_ptr<Material> flareMat;
    return flareMat;
}

Image BuffVfxOverride::FlarePicture()
{
    Image image(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The middle of pixels 0 to 63 is 31.5, so both offsets run from -1 to 1. Pixel (47,
            // 31) gives dx 0.49 and dy -0.02, a distance of 0.49, a = 0.51 and an alpha of about
            // 0.26.
            const float dx = (x - 31.5f) / 31.5f;
            const float dy = (y - 31.5f) / 31.5f;
            // The clamp has to come before the squaring: in a corner 1 - 1.41 is -0.41, which
            // squared would show as an alpha of 0.17.
            const float a = Clamp01(1 - std::sqrt(dx * dx + dy * dy));
            image.At(x, y) = Color{1, 1, 1, a * a}.ToBytes();
        }
    }
    return image;
}

void BuffVfxOverride::EnsureFlare()
{
    auto& flare = FlareTex();
    if (flare)
        return;
    flare = CodeFxLook::FirstTexture({"_Eff_flare.tga", "_eff_flare.tga", "flare.dds"});
    if (!flare)
        flare = Texture::FromImage(FlarePicture(), {.Name = "BuffVfx_FlareDisc", .Wrap = TextureWrap::Clamp});
}

std::shared_ptr<Material> BuffVfxOverride::FlareMat(float power)
{
    EnsureFlare();
    auto& material = FlareMatSlot();
    if (material)
        return material;
    material = Material::Create(CodeFxLook::Shader(), "BuffVfx_Flare");
    material->SetMainTexture(FlareTex());
    if (material->HasProperty("_Color"))
        material->SetMainColor(Color::White);
    // The shader may be the fallback, which need not know these names, so each value is set only
    // where it exists. A power below 1 is raised to 1.
    CodeFxLook::SetIfPresent(*material, "_Power", std::max(1.f, power));
    CodeFxLook::SetIfPresent(*material, "_SrcBlend", 5);
    CodeFxLook::SetIfPresent(*material, "_DstBlend", 1);
    CodeFxLook::SetIfPresent(*material, "_ZWrite", 0);
    CodeFxLook::SetIfPresent(*material, "_ZTest", 4);
    CodeFxLook::SetIfPresent(*material, "_OffsetFactor", -1);
    CodeFxLook::SetIfPresent(*material, "_OffsetUnits", -1);
    material->SetRenderQueue(RenderQueue::Transparent);
    return material;
}

ParticleSystem& BuffVfxOverride::NewPs(SceneObject& parent, std::string_view name, std::shared_ptr<Material> mat)
{
    SceneObject& object = parent.CreateChild(std::string(name));
    ParticleSystem& system = object.Add<ParticleSystem>(mat ? std::move(mat) : FlareMat(1));
    system.PlayOnAwake = true;
    system.ScaleWithHierarchy = true;
    system.Look = ParticleLook::Billboard;
    system.CastShadows = false;
    return system;
}

void BuffVfxOverride::BuildPcOrbit(BuffVfxHost& host, bool cast, bool second, Color tint, Vec3 axis, float radius,
                                   float radPerSec)
{
    EnsureFlare();
    const float half = cast ? 3.2f : 2.6f;
    const Vec3 center{0, 9, 0};
    BuffOrbitFlare::Create(host.Object(), FlareTex(), FlareMat(1), 1, 1, nullptr, center, tint, axis, radius, radPerSec,
                           half, 0, 0.55f, -1);
    if (!second)
        return;
    // Moves each channel 35% of the way to 1, so 0.3 becomes 0.545 and 1 stays 1.
    const auto paler = [](float c) { return c + (1 - c) * 0.35f; };
    const Color light{paler(tint.R), paler(tint.G), paler(tint.B), paler(tint.A)};
    // The second flare is smaller, circles slightly further in and is 15% faster: where the first
    // makes 3.5 radians per second it makes 4.025, gaining a full turn about every 12 seconds. It
    // gets pi where the first gets 0.
    BuffOrbitFlare::Create(host.Object(), FlareTex(), FlareMat(1), 1, 1, nullptr, center, light, axis, radius * 0.95f,
                           radPerSec * 1.15f, half * 0.6f, std::numbers::pi_v<float>, 0.55f, -1);
}

void BuffVfxOverride::AddSoftRing(SceneObject& parent, Color tint, float radius)
{
    EnsureFlare();
    ParticleSystem& ring = NewPs(parent, "Ring", nullptr);
    // The emitter's circle lies in its local xy plane: turned about x it lies flat.
    ring.Object().SetLocalRotation(AngleAxis(90, Axis::Right));
    ring.Object().SetLocalPosition({0, 0.35f, 0});
    ring.StartLifetime = 1.4f;
    ring.StartSize = Range(0.12f * radius, 0.2f * radius);
    // With no speed of their own the particles stay on the circle and move only by the orbital
    // velocity set below.
    ring.StartSpeed = 0;
    ring.Looping = true;
    ring.StartColor = {tint, tint};
    ring.MaxParticles = 32;
    ring.Space = SimulationSpace::Local;
    // Five a second living 1.4 seconds make about 7 alive at once, well below the limit of 32.
    ring.RateOverTime = 5;
    ring.Shape = EmitterShape::Circle;
    ring.Radius = radius;
    ring.RadiusThickness = 0.04f;
    ring.VelocityOverLifetime = true;
    ring.OrbitalVelocity = {0, 0, 0.5f};
}

void BuffVfxOverride::BuildSparseRise(BuffVfxHost& host, Color tint, bool cast)
{
    EnsureFlare();
    // The ring takes the tint's colour but a fixed alpha of 0.3, and it loops in both forms; only
    // the sparks stop looping in a cast.
    AddSoftRing(host.Object(), {tint.R, tint.G, tint.B, 0.3f}, 5.5f);
    ParticleSystem& rise = NewPs(host.Object(), "Rise", nullptr);
    rise.Object().SetLocalPosition({0, 1, 0});
    rise.StartLifetime = Range(0.7f, 1.2f);
    rise.StartSize = Range(1.4f, 2.2f);
    rise.StartSpeed = Range(3, 7);
    rise.GravityModifier = -0.12f;
    rise.Looping = !cast;
    rise.StartColor = {tint, tint};
    rise.MaxParticles = 24;
    // A cast emits faster, as it does not loop. Even 10 a second living up to 1.2 seconds make
    // only about 12 alive, half of MaxParticles.
    rise.RateOverTime = cast ? 10.f : 4.f;
    rise.Shape = EmitterShape::Circle;
    rise.Radius = 3.5f;
}

} // namespace qel
