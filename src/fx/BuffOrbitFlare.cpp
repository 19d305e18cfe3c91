/*
 * Swings a textured quad and its trail around a circle, one step a frame. Create fills in the
 * orbit and size before calling Build, because Build bakes QuadHalf into the mesh and its bounds.
 * Step reads the axis, centre, radius, height and speed afresh, so changes to those show at the
 * next step, while a later change of QuadHalf does not resize the quad.
 */
#include "fx/BuffOrbitFlare.h"

#include "base/Time.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace qel {

namespace {

/// Unit length, or zero for a vector too short to have a direction.
Vec3 UnitOrZero(Vec3 v)
{
    const float length = std::sqrt(LengthSquared(v));
    return length > 1e-5f ? v / length : Vec3(0);
}

} // namespace

BuffOrbitFlare::BuffOrbitFlare(SceneObject& object) : Component(object)
{
    EachFrame(Phase::LateEffects, [this] { Step(Time::Delta()); });
}

BuffOrbitFlare& BuffOrbitFlare::Create(SceneObject& parent, const std::shared_ptr<Texture>& tex,
                                       const std::shared_ptr<Material>& mat, int atlasCols, int atlasRows,
                                       const std::shared_ptr<Texture>& trailTex, std::optional<Vec3> center, Color tint,
                                       Vec3 axis, float radius, float radPerSec, float quadHalf, float phase,
                                       float trailTime, float trailStartWidth)
{
    SceneObject& object = parent.CreateChild("OrbitFlare");
    BuffOrbitFlare& flare = object.Add<BuffOrbitFlare>();
    // Step relies on unit length, both for its parallel test and for Height to be a true distance
    // along the axis.
    flare.Axis = LengthSquared(axis) > 1e-6f ? Normalized(axis) : Vec3(1, 0, 0);
    flare.Radius = radius;
    flare.RadPerSec = radPerSec;
    flare.QuadHalf = quadHalf;
    // The first Step adds its own turn before placing the flare, so the phase is where the angle
    // starts, not the first position shown.
    flare._angle = phase;
    flare.Center = center.value_or(Vec3(0, 9, 0));
    flare.Build(tint, tex, mat, atlasCols, atlasRows, trailTex, trailTime,
                trailStartWidth > 0 ? trailStartWidth : quadHalf * 0.55f);
    return flare;
}

void BuffOrbitFlare::Build(Color tint, const std::shared_ptr<Texture>& tex, const std::shared_ptr<Material>& mat,
                           int cols, int rows, const std::shared_ptr<Texture>& trailTex, float trailTime,
                           float trailStartWidth)
{
    _mr = &Object().Add<MeshRenderer>(MakeQuad(QuadHalf, cols, rows), std::vector{mat});
    _mr->CastShadows = false;
    _mr->ReceiveShadows = false;
    // A bounds test against the small square loses it at the screen's edge while it swings: give it room.
    const Bounds tight = _mr->GetMesh()->GetBounds();
    // A QuadHalf of 2 gives 24, the minimum; 10 gives 40.
    _mr->SetLocalBounds(Bounds::Around(tight.Center(), Vec3(std::max(4 * QuadHalf, 24.f))));
    _mr->Overrides().SetColor("_Color", tint);
    if (tex)
        _mr->Overrides().SetTexture("_MainTex", tex);

    const float w = trailStartWidth;
    // The trail's texture goes into a material copy, since setting it on the shared one would
    // change the quad too. With neither texture given the copy keeps the base material's picture,
    // and without a base material the trail gets none.
    _trail = &Object().Add<TrailRenderer>(mat ? TrailMat(*mat, trailTex ? trailTex : tex) : nullptr);
    _trail->Lifetime = trailTime;
    _trail->MinVertexDistance = 0.1f;
    // For w = 1 the width runs 1, 0.45, 0.02; the last value is fixed and does not scale with w.
    _trail->Width = Curve::Linear({{0, w}, {0.55f, 0.45f * w}, {1, 0.02f}});
    _trail->Colors = Gradient({{0, tint}, {1, tint}}, {{0, 0.95f}, {0.4f, 0.55f}, {1, 0}});
    _trail->CastShadows = false;
    _trail->ReceiveShadows = false;
}

std::shared_ptr<Mesh> BuffOrbitFlare::MakeQuad(float half, int cols, int rows)
{
    const float c = static_cast<float>(std::max(1, cols));
    const float r = static_cast<float>(std::max(1, rows));
    auto mesh = Mesh::Create("BuffFlareQuad");
    const Vec3 vertices[] = {{-half, -half, 0}, {half, -half, 0}, {-half, half, 0}, {half, half, 0}};
    // V grows upward, so the top row ends at 1: a 4 x 2 atlas shows u from 0 to 0.25 and v from
    // 0.5 to 1.
    const Vec2 uvs[] = {{0, 1 - 1 / r}, {1 / c, 1 - 1 / r}, {0, 1}, {1 / c, 1}};
    const Color32 colors[] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
    // Both triangles share the edge 1-2 and wind the same way, so they face the same side.
    const uint32_t triangles[] = {0, 2, 1, 1, 2, 3};
    mesh->SetVertices(vertices);
    mesh->SetUvs(uvs);
    mesh->SetColors(colors);
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Material> BuffOrbitFlare::TrailMat(const Material& baseMat, std::shared_ptr<Texture> tex)
{
    auto copy = baseMat.Clone();
    copy->SetName(baseMat.Name() + "_trail");
    if (tex)
        copy->SetMainTexture(std::move(tex));
    return copy;
}

void BuffOrbitFlare::Step(float dt)
{
    _angle += RadPerSec * dt;
    // A cross product with a nearly parallel vector has no usable direction, so an axis within
    // about 26 degrees of the vertical, either way, is crossed with the right axis instead.
    const Vec3 reference = std::abs(glm::dot(Axis, Axis::Up)) > 0.9f ? Axis::Right : Axis::Up;
    // u and v are perpendicular to the axis and to each other, which makes the path a true circle.
    // With axis (1, 0, 0) and up as +y, u is (0, 0, 1) and v is (0, -1, 0): angle 0 lies toward +z
    // and a positive turn heads for -y.
    const Vec3 u = UnitOrZero(glm::cross(Axis, reference));
    const Vec3 v = UnitOrZero(glm::cross(Axis, u));
    Object().SetLocalPosition(Center + Radius * (u * std::cos(_angle) + v * std::sin(_angle)) + Axis * Height);
    if (const Camera* camera = Camera::Main()) {
        const SceneObject& eye = camera->Object();
        // Needs the position set just above. Looking along the line from the eye to the flare
        // turns the quad's -z face back to the camera; without a main camera the last rotation
        // stays.
        Object().SetRotation(LookRotation(Object().Position() - eye.Position(), eye.Up()));
    }
}

} // namespace qel
