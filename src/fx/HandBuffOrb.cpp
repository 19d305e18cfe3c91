/*
 * Makes a sprite object that places itself from the hand's position and rotation in a late step of
 * each frame. Spawn sets the fields, builds the renderer and places the orb once; from then on
 * Step moves it, makes it flicker and counts its life down. Position, size and flicker are
 * computed from the game time and a phase of the orb's own, so no motion builds up from frame to
 * frame.
 */
#include "fx/HandBuffOrb.h"

#include "base/Random.h"
#include "base/Time.h"
#include "engine/render/Camera.h"
#include "fx/CodeFxLook.h"
#include "fx/EffectAssets.h"

#include <cmath>
#include <numbers>
#include <string>

namespace qel {

HandBuffOrb::HandBuffOrb(SceneObject& object) : Component(object)
{
    EachFrame(Phase::LateEffects, [this] { Step(Time::Delta()); });
}

const std::shared_ptr<Mesh>& HandBuffOrb::Quad()
{
    static const std::shared_ptr<Mesh> quad = [] {
        auto mesh = Mesh::Create("HandOrbQuad");
        const Vec3 vertices[] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
        const Vec2 uvs[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        const uint32_t triangles[] = {0, 2, 1, 2, 3, 1};
        mesh->SetVertices(vertices);
        mesh->SetUvs(uvs);
        mesh->SetTriangles(triangles);
        mesh->RecalculateBounds();
        return mesh;
    }();
    return quad;
}

HandBuffOrb* HandBuffOrb::Spawn(std::string_view name, SceneObject* hand, qel::Color color, float size,
                                float maxDuration)
{
    if (!hand)
        return nullptr;
    SceneObject& object = SceneObject::Create("HandOrb_" + std::string(name));
    HandBuffOrb& orb = object.Add<HandBuffOrb>();
    orb._follow = hand;
    orb.Color = color;
    orb.Size = size;
    orb._lifeLeft = maxDuration;
    orb._neverDie = maxDuration >= 60;
    // A random start angle in 0 to 2 pi keeps orbs made together from moving in step.
    orb._phase = Random::Shared().Value() * 2 * std::numbers::pi_v<float>;
    // Build reads the colour, so it follows the assignments above. Snap then places the orb at
    // once, before its first step.
    orb.Build();
    orb.Snap();
    return &orb;
}

void HandBuffOrb::Build()
{
    _mat = Material::Create(CodeFxLook::Shader(), "HandOrbMat");
    // Without a flare in the data the soft glow stands in: a bare texture would draw a hard white square.
    auto texture = CodeFxLook::FirstTexture({"_Eff_flare.tga", "_eff_flare.tga", "flare.dds"});
    _mat->SetMainTexture(texture ? std::move(texture) : EffectAssets::GlowTexture());
    CodeFxLook::SetIfPresent(*_mat, "_SrcBlend", 5);
    CodeFxLook::SetIfPresent(*_mat, "_DstBlend", 1);
    CodeFxLook::SetIfPresent(*_mat, "_ZWrite", 0);
    // Always: the orb is drawn over the hand and the body that it circles.
    CodeFxLook::SetIfPresent(*_mat, "_ZTest", 8);
    CodeFxLook::SetIfPresent(*_mat, "_OffsetFactor", -2);
    CodeFxLook::SetIfPresent(*_mat, "_OffsetUnits", -2);
    CodeFxLook::SetIfPresent(*_mat, "_Power", 1.6f);
    CodeFxLook::SetIfPresent(*_mat, "_VertexColor", 0);
    _mat->SetRenderQueue(3100);
    _mat->SetMainColor(Color);
    _mr = &Object().Add<MeshRenderer>(Quad(), std::vector{_mat});
    _mr->CastShadows = false;
    _mr->ReceiveShadows = false;
}

void HandBuffOrb::Snap()
{
    // Without a hand the orb stays where it was, while Step goes on with the flicker and the
    // countdown.
    const SceneObject* hand = _follow.Get();
    if (!hand || hand->IsDestroyed())
        return;
    const float t = Time::Game();
    const float a = t * OrbitSpeed + _phase;
    // With the default fields and a = 0 this gives about (0.55, 0.34, 0.4). The factor 0.85 makes
    // the bob slower than the circling, so laps differ in height.
    const Vec3 p{OrbitRadius * std::cos(a) + LocalOffset.x, OrbitBob * std::sin(0.85f * a + 0.4f) + LocalOffset.y,
                 0.65f * OrbitRadius * std::sin(a) + LocalOffset.z};
    Object().SetPosition(hand->Position() + hand->Rotation() * p);
    // Parallel to the screen, not turned toward the eye: a sprite beside the hand stays square at any distance.
    if (const Camera* camera = Camera::Main())
        Object().SetRotation(LookRotation(camera->Object().Forward(), camera->Object().Up()));
    else
        Object().SetRotation(hand->Rotation());
    // With the default size 2.8 and pulse 0.08 the side swings between 2.576 and 3.024.
    Object().SetLocalScale(Vec3(Size * (1 + Pulse * std::sin(2.4f * t + _phase))));
}

void HandBuffOrb::Step(float dt)
{
    Snap();
    if (_mat) {
        const float t = Time::Game();
        // Starts from the public colour each time, so a change to it shows at the next step. The
        // flicker scales alpha by 0.76 to 1.
        _mat->SetMainColor({Color.R, Color.G, Color.B, Color.A * (0.88f + 0.12f * std::sin(2.1f * t + _phase))});
    }
    if (_neverDie)
        return;
    _lifeLeft -= dt;
    if (_lifeLeft <= 0)
        Object().Destroy();
}

} // namespace qel
