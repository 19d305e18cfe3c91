/*
 * Records pairs of world points while the character's action calls for it and rebuilds a strip
 * mesh from them on each tick. Tick does nothing until Init has stored a record; then it samples,
 * expires, and either destroys the object or refills the mesh. Samples are held oldest first and
 * in world space, and are converted to the object's local space at each rebuild, so the ribbon
 * stays where the blade passed even if the object moves.
 */
#include "fx/BlurTrail.h"

#include "base/Time.h"
#include "character/CharacterAnimator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "fx/EffectAssets.h"

#include <algorithm>

namespace qel {

BlurTrail::BlurTrail(SceneObject& object) : Component(object)
{
    EachFrame(Phase::LateEffects, [this] { Tick(); });
}

void BlurTrail::Init(const EffSkin::Blur& blur, SceneObject* up, SceneObject* down, bool allActions)
{
    _b = blur;
    _up = up;
    _down = down;
    _allAction = allActions;
    _born = Time::Game();
    _anim = Object().GetInParents<CharacterAnimator>(Inactive::Include);
    _mesh = Mesh::Create("CharBlur");
    _mesh->MarkDynamic();
    EffBase look;
    // Modes 1, 2 and 3 are additive with powers 1, 2 and 4; any other mode is not additive and has
    // power 1.
    look.Additive = blur.BlendMode >= 1 && blur.BlendMode <= 3;
    look.Power = blur.BlendMode == 3 ? 4.f : blur.BlendMode == 2 ? 2.f : 1.f;
    MeshRenderer& renderer = Object().Add<MeshRenderer>(_mesh, std::vector{EffectAssets::Material(look, blur.Texture)});
    renderer.CastShadows = false;
    renderer.ReceiveShadows = false;
    // The ribbon spans wherever the blade went; it is never culled.
    renderer.SetLocalBounds(Bounds::Around(Vec3{}, Vec3(100000)));
}

void BlurTrail::Tick()
{
    if (!_b)
        return;
    const float now = Time::Game();
    // This ends the sampling only; the samples already held still fade out below.
    if (_allAction && now - _born > AllActionSeconds)
        _stopped = true;
    // Piece trails are made while the character is still being built, before its animator exists.
    if (!_allAction && !_anim)
        _anim = Object().GetInParents<CharacterAnimator>(Inactive::Include);
    SceneObject* up = _up.Get();
    SceneObject* down = _down.Get();
    if (!_stopped && up && down) {
        if (_allAction || (_anim && _anim->CurrentMain() == _b->SetAniMType)) {
            const Vec3 u = up->Position();
            // The first sample after a gap is taken even if the point has not moved, so that the
            // new strip has its start. Otherwise the upper point must have moved more than 0.01
            // units.
            if (_gap || _segs.empty() || LengthSquared(_segs.back().Up - u) > 0.0001f) {
                if (_segs.size() >= MaxSamples)
                    _segs.erase(_segs.begin());
                _segs.push_back({u, down->Position(), now, _gap});
                _gap = false;
            }
        } else {
            // The flag waits for the next sample, which carries it as StartsStrip, so no quad
            // bridges the pause.
            _gap = true;
        }
    }
    // The floor keeps the division by life below from being by zero.
    const float life = std::max(_b->Life, 0.02f);
    // When every sample has expired this is the end iterator, and the erase empties the list.
    const auto fresh = std::find_if(_segs.begin(), _segs.end(), [&](const Seg& seg) { return now - seg.Born <= life; });
    _segs.erase(_segs.begin(), fresh);
    if (_stopped && _segs.empty()) {
        Object().Destroy();
        return;
    }

    _v.clear();
    _uv.clear();
    _c.clear();
    _i.clear();
    const Mat4 toLocal = Inverse(Object().WorldMatrix());
    const size_t n = _segs.size();
    for (size_t i = 0; i < n; ++i) {
        const Seg& seg = _segs[i];
        const float a = Clamp01((now - seg.Born) / life);
        const float u = n < 2 ? 0.f : static_cast<float>(i) / static_cast<float>(n - 1);
        const auto k = static_cast<uint32_t>(_v.size());
        _v.push_back(TransformPoint(toLocal, seg.Up));
        _v.push_back(TransformPoint(toLocal, seg.Down));
        _uv.push_back({u, 0});
        _uv.push_back({u, 1});
        Color upColor = _b->ColorUp;
        Color downColor = _b->ColorDown;
        // Alpha falls linearly with age: at 0.2 s of a 0.5 s life, a is 0.4 and 60% of the
        // record's alpha remains.
        upColor.A *= 1 - a;
        downColor.A *= 1 - a;
        _c.push_back(upColor.ToBytes());
        _c.push_back(downColor.ToBytes());
        // Expiry may have removed the sample before the first one, so index 0 never reaches back,
        // whatever its flag says.
        if (i > 0 && !seg.StartsStrip) {
            for (const uint32_t index : {k - 2, k - 1, k, k, k - 1, k + 1})
                _i.push_back(index);
        }
    }
    // The last tick's indices may reach past a shorter vertex list, so they go before the vertices
    // are replaced.
    _mesh->SetTriangles({});
    if (_v.size() < 4) {
        _mesh->SetVertices({});
        return;
    }
    _mesh->SetVertices(_v);
    _mesh->SetUvs(_uv);
    _mesh->SetColors(_c);
    _mesh->SetTriangles(_i);
}

} // namespace qel
