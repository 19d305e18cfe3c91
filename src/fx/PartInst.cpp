/*
 * Simulates particles on the CPU and draws each as a quad or as a mesh object. Draw gives birth by
 * rate, then walks the list once to age, move, colour and emit each particle, and finally removes
 * the dead and hides spare mesh objects. Spawn fixes a particle's random values and its rates of
 * change. A particle lives either in the node's space or in the world's, and both Spawn and Draw
 * must use the same choice. Sub-effects start through StartSub, at a particle's birth or at its
 * death.
 */
#include "fx/PartInst.h"

#include "base/Random.h"
#include "fx/EffectAssets.h"

#include <cmath>

namespace qel {
namespace {

float R0()
{
    return Random::Shared().Value();
}

} // namespace

// Between -1 and 1, so a variation field is the greatest deviation to either side.
float EffectPlayer::PartInst::Rnd()
{
    return Random::Shared().Range(-1.f, 1.f);
}

void EffectPlayer::PartInst::Init(EffectPlayer& owner)
{
    Owner = &owner;
    MakeRenderer("Part_" + Q.Texture);
    if (!(Q.Flags & ParticleProp::UseMesh))
        return;
    _mesh = EffectAssets::XMesh(Q.Mesh);
    // If the mesh cannot be loaded, the particles are drawn as quads.
    if (!_mesh)
        return;
    const std::string texture =
        (Q.Flags & ParticleProp::UseTexture) ? Q.Texture : EffectAssets::XMeshTexture(Q.Mesh).value_or("");
    _meshMat = EffectAssets::Material(Q, texture);
    if (Q.Flags & ParticleProp::UseGroundTex) {
        if (auto ground = EffectPlayer::GroundTexture(owner.RootPosition())) {
            // A copy of this instance's own, which goes with it.
            _meshMat = _meshMat->Clone();
            _meshMat->SetMainTexture(std::move(ground));
        }
    }
}

EffectPlayer::PartInst::Part EffectPlayer::PartInst::Spawn(bool local)
{
    Part p;
    p.Life = Clamp(Q.PLife + Rnd() * Q.PLifeVar, 0.05f, 30.f);
    // A life that is not a number would never compare as reached, and the particle would stay for
    // good.
    if (!std::isfinite(p.Life))
        p.Life = 0.05f;
    p.Col.R = Clamp01(Q.ColorStart.R + Rnd() * Q.ColorVar.R);
    p.Col.G = Clamp01(Q.ColorStart.G + Rnd() * Q.ColorVar.G);
    p.Col.B = Clamp01(Q.ColorStart.B + Rnd() * Q.ColorVar.B);
    p.Col.A = 1;
    p.Size = std::max(0.f, Q.SizeStart + Rnd() * Q.SizeVar);
    // The rates are worked out from the randomised start, so each particle reaches the end value
    // at the end of its own life: from 2 to 1 in 4 s is -0.25 a second.
    p.SizeD = (Q.SizeEnd - p.Size) / p.Life;
    p.Grav = 9.8f * Q.GravStart + Rnd() * Q.GravVar * 9.8f;
    p.GravD = (9.8f * Q.GravEnd - p.Grav) / p.Life;
    p.SpinRate = Q.TexRotate + Rnd();
    p.Spin = Rnd();
    // Alpha has no rate here; Draw takes it from the alpha curve.
    p.ColD = {(Q.ColorEnd.R - p.Col.R) / p.Life, (Q.ColorEnd.G - p.Col.G) / p.Life, (Q.ColorEnd.B - p.Col.B) / p.Life,
              0};

    Vec3 offset(0);
    if (Q.Flags & ParticleProp::UseRange) {
        const float x = (R0() - 0.5f) * Q.Range.x;
        const float y = (R0() - 0.5f) * Q.Range.y;
        offset = {x, y, (R0() - 0.5f) * Q.Range.z};
        // Points outside the circle of radius Range.x / 2 in the xz plane are drawn in by half.
        // With a range of 4, the corner (2, 2) becomes (1, 1).
        if ((Q.Flags & ParticleProp::UseSphere) &&
            offset.x * offset.x + offset.z * offset.z > Q.Range.x * Q.Range.x / 4)
            offset *= 0.5f;
    }
    const float phi = R0() * 2 * Pi;
    Vec3 d;
    if (Q.Flags & ParticleProp::UseHeightNo) {
        d = {std::cos(phi), 0, std::sin(phi)};
    } else {
        // Theta is the full opening of the cone in degrees: 90 gives directions up to 45 degrees
        // from the node's y axis.
        const float theta = R0() * Q.Theta * Pi / 360;
        d = {std::cos(phi) * std::sin(theta), std::cos(theta), std::sin(phi) * std::sin(theta)};
    }
    const float speed = std::max(0.01f, Q.Speed + Rnd() * Q.SpeedVar);
    // The wind joins the direction before the speed is applied, so faster particles drift more.
    p.Vel = (d + Q.Wind) * speed;
    p.Pos = offset;
    // World-space particles take the node's matrix once, at birth, and do not follow it later.
    if (!local) {
        p.Vel = TransformVector(World, p.Vel);
        p.Pos = TransformPoint(World, offset);
    }
    p.Rot = AngleAxis(R0() * 360, {0, 1, 0});
    return p;
}

EffectPlayer* EffectPlayer::PartInst::StartSub(Vec3 position)
{
    // The count rises with each start and is not lowered when a sub-effect ends, so it limits
    // starts, not those alive.
    if (_subs >= MaxSubs || _tooDeep)
        return nullptr;
    EffectPlayer* sub = EffectPlayer::Play(
        {.File = Q.SubEffect, .Pos = position, .Rot = Owner->Object().Rotation(), .StartedBy = Owner});
    if (!sub) {
        // At the depth limit every later particle would be refused the same way.
        _tooDeep = Owner->Depth() >= MaxDepth;
        return nullptr;
    }
    ++_subs;
    // Nobody owns a sub-effect, so it ends by itself even when its file asks to live for ever.
    sub->SetLooping(false);
    // Placed beside the owner, not under it, so the owner's own movement does not carry it along.
    sub->Object().SetParent(Owner->Object().Parent(), Keep::World);
    return sub;
}

MeshRenderer& EffectPlayer::PartInst::MeshPart(size_t i)
{
    // Objects are reused by slot from frame to frame. The index may be at most one past the last
    // slot, which holds because Draw counts up from 0.
    if (i < _meshParts.size()) {
        if (!_meshParts[i]->Object().IsActiveSelf())
            _meshParts[i]->Object().SetActive(true);
        return *_meshParts[i];
    }
    SceneObject& object = Owner->Object().CreateChild("PartMesh_" + Q.Mesh);
    auto& renderer = object.Add<MeshRenderer>(_mesh, std::vector{_meshMat});
    renderer.CastShadows = false;
    _meshParts.push_back(&renderer);
    return renderer;
}

void EffectPlayer::PartInst::Draw(float age, float dt, Camera* camera)
{
    // Particles must move with the node when the record asks for it, when the player follows
    // something or when its root matrix is set.
    const bool local = (Q.Flags & ParticleProp::UseParentMove) || Owner->Follow() || Owner->RootMatrix.has_value();
    if (Alive(age) && dt > 0) {
        // The fraction left over is carried on: 50 a second at 0.016 s gives 0.8 and no birth,
        // then 1.6, one birth and 0.6 left.
        const float x = std::max(0.f, Q.PerSecond) * dt + _residue;
        int n = SafeInt(std::trunc(x));
        _residue = x - static_cast<float>(n);
        if (!std::isfinite(_residue))
            _residue = 0;
        if (n >= 1) {
            // The remainder was taken before this limit, so births beyond it are dropped and do
            // not pile up for later frames.
            n = std::min(n, MaxBirths);
            while (n-- > 0 && _parts.size() < MaxParts)
                _parts.push_back(Spawn(local));
        }
    }
    const float s = local ? Placement::FromMatrix(World).Scale.x : Owner->Scale;
    const float sz = s * Owner->SizeScale;
    Vec3 g = TransformVector(World, {0, 1, 0});
    const float gl = glm::length(g);
    // A node scaled to nothing has no up direction; gravity then has no effect, and the division
    // by zero is avoided.
    g = gl > 0.00001f ? g / gl : Vec3(0);

    Vec3 right, up;
    if (Q.Flags & ParticleProp::UseBillboardUp) {
        BillboardUp(camera, right, up);
    } else if (Q.Flags & ParticleProp::UseGround) {
        right = {1, 0, 0};
        up = {0, 0, 1};
    } else {
        Billboard(camera, right, up);
    }
    const bool skipDark = !Q.Additive && !Q.Opaque;
    const float cap = Owner->QuadCap();
    const Vec3 f = camera ? camera->Object().Forward() : Vec3(0, 0, 1);
    const Quat worldRotation = Placement::FromMatrix(World).Rotation;
    const bool noTexture = NoTexture();
    const Curve4::Course alpha = Q.Alpha.Prepared(true);
    // The aura's dimming is a factor for each channel, the same for every particle of the frame.
    const Color aura = Owner->SoftAura(Color::White);
    size_t j = 0;
    // A quad at most for each particle, written in place; the lists are cut to those written after the walk.
    BeginOnlyQuads(_mesh ? 0 : _parts.size());
    size_t quads = 0;

    // Newest first, so older particles come later in the quad list and in the mesh slots.
    for (size_t index = _parts.size(); index-- > 0;) {
        Part& p = _parts[index];
        p.Age += dt;
        if (p.Age >= p.Life) {
            // Either the sub-effect starts where the particle ends, or the one that rode along
            // with it ends too.
            if (HasSub() && SubAtEnd()) {
                StartSub(local ? TransformPoint(World, p.Pos) : p.Pos);
            } else if (EffectPlayer* sub = p.Sub.Get()) {
                sub->Object().Destroy();
            }
            // Swept out after the walk in one pass, which keeps the birth order without shifting the list for
            // every death.
            p.Life = -1;
            continue;
        }
        const Vec3 vel = p.Vel;
        // Moved by the velocity from before this step's gravity.
        p.Pos += vel * dt;
        p.Vel += g * p.Grav * dt;
        p.Grav += p.GravD * dt;
        p.Size += p.SizeD * dt;
        p.Col = p.Col + p.ColD * dt;

        // Alpha runs over the record's base life, not the particle's own: with a base of 2 s, one
        // that lives 3 s reaches 1.5 on the curve.
        Color colour{p.Col.R, p.Col.G, p.Col.B, alpha.Pc(p.Age / std::max(Q.PLife, 0.0001f), Q.Alpha.Start, 1)};
        colour = colour * aura;
        const Vec3 w = local ? TransformPoint(World, p.Pos) : p.Pos;

        if (HasSub() && !SubAtEnd()) {
            // Tried only near birth, so a sub-effect that ended early is not started again: at a
            // steady 0.02 s the test holds at age 0.02 and fails at 0.04.
            if (!p.Sub && p.Age <= 1.5f * dt)
                p.Sub = StartSub(w);
            if (EffectPlayer* sub = p.Sub.Get())
                sub->MoveTo(w);
        }
        // Comes after the sub-effect has been moved, so a particle too faint to draw still carries
        // it. The texture matters only for quads.
        if (!(colour.A > 0) || (skipDark && colour.R + colour.G + colour.B < 0.04f) || (!_mesh && noTexture))
            continue;

        const Vec3 v = local ? TransformVector(World, p.Vel) : p.Vel;
        if (_mesh) {
            const float m = std::max(p.Size, 0.f) * 0.2f * sz;
            if (m < 0.00001f)
                continue;
            const Quat orientation = (Q.Flags & ParticleProp::UseDirection) && LengthSquared(v) > 0.000001f
                                         ? LookRotation(glm::normalize(v), {0, 1, 0})
                                         : worldRotation * p.Rot;
            // The slot advances only for meshes that are drawn, so those in use stay together at
            // the front.
            MeshRenderer& part = MeshPart(j++);
            part.Object().SetLocal({w, orientation, Vec3(m)});
            part.Overrides().SetColor("_Color", colour);
            continue;
        }

        Vec3 r = right;
        Vec3 u = up;
        if ((Q.Flags & ParticleProp::UseDirection) && LengthSquared(v) > 0.000001f) {
            // The quad's up side lies along the motion, and its right side is square to both
            // motion and view. When the motion points straight along the view the world's up
            // replaces the view, and failing that the earlier right side stays.
            u = glm::normalize(v);
            Vec3 across = glm::cross(u, f);
            if (glm::length(across) > 0.00001f) {
                r = glm::normalize(across);
            } else {
                across = glm::cross(u, Vec3(0, 1, 0));
                if (glm::length(across) > 0.00001f)
                    r = glm::normalize(across);
            }
        }
        const bool animated = (Q.Flags & ParticleProp::UseSequence) != 0;
        // Age is counted from the particle's birth, so each one plays the cells from its own
        // start.
        const int cell = animated ? Frame(Q.Begin + p.Age, (Q.Flags & ParticleProp::UseSequenceLoop) != 0) : 0;
        const float k = std::max(p.Size, 0.f) * sz;
        Vec3 centre = w;
        Vec3 halfRight, halfUp;
        // Texture scaling wins when both flags are set, and the quad then does not spin.
        if ((Q.Flags & ParticleProp::UseTexRotate) && !(Q.Flags & ParticleProp::UseTexScale)) {
            const float h = std::min(cap, 0.5f * k);
            const float a = p.Spin + p.SpinRate * p.Age;
            halfRight = (r * std::cos(a) + u * std::sin(a)) * h;
            halfUp = (u * std::cos(a) - r * std::sin(a)) * h;
        } else if (Q.Flags & ParticleProp::UseTexScale) {
            const float along = p.Age / std::max(Q.PLife, 0.0001f);
            // Width goes from x to z and height from y to w over the base life.
            const float sx = std::min(cap, LerpUnclamped(Q.TexScale.x, Q.TexScale.z, along) * 0.25f * k);
            const float sy = std::min(cap, LerpUnclamped(Q.TexScale.y, Q.TexScale.w, along) * 0.25f * k);
            halfRight = r * sx;
            halfUp = u * sy;
            // With 0 the particle's position is the middle of the quad's top edge, with 2 that of
            // its bottom edge, and otherwise its centre.
            if (Q.CenterPoint == 0)
                centre = w - halfUp;
            else if (Q.CenterPoint == 2)
                centre = w + halfUp;
        } else {
            // Half of what a spinning quad gets: for k = 2 the side is 1 here and 2 there, unless
            // capped.
            const float h = std::min(cap, 0.25f * k);
            halfRight = r * h;
            halfUp = u * h;
        }
        QuadAt(quads++, centre, halfRight, halfUp, colour, cell, animated ? Q.Cols : 1, animated ? Q.Rows : 1);
    }
    EndQuads(quads);
    // Living particles have a life of at least 0.05, so a negative one marks just the dead.
    std::erase_if(_parts, [](const Part& p) { return p.Life < 0; });
    // Objects beyond those used this frame are hidden and kept for later frames.
    for (size_t i = j; i < _meshParts.size(); ++i) {
        if (_meshParts[i]->Object().IsActiveSelf())
            _meshParts[i]->Object().SetActive(false);
    }
    Flush();
}

} // namespace qel
