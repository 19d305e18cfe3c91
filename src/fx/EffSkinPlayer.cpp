/*
 * Plays one skin effect on a character for a limited time. Begin reads the effect's records and
 * starts line emitters, layers, effect groups, trails, glow materials and tints. Then Tick moves
 * the two-point groups, emitters and ghosts and ends the component when its time is up, while
 * PlacePlaced sets the one-point groups in a phase of its own. What was started is held through
 * handles, which may go empty in the meantime, and OnDestroy takes it back. Tints go through a
 * stack per renderer that all playbacks share, so overlapping ones can end in any order.
 */
#include "fx/EffSkinPlayer.h"

#include "base/Time.h"
#include "character/CharacterRig.h"
#include "character/TracePoints.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "fx/BlurTrail.h"
#include "fx/EffectAssets.h"
#include "fx/EffectPlayer.h"
#include "fx/Line2BoneEmitter.h"
#include "fx/PieceFxHost.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

namespace qel {

namespace {

Mat4 Translation(Vec3 p)
{
    return glm::translate(Mat4(1), p);
}

Color BaseColorOf(const Renderer& renderer)
{
    // Reads the material and not the renderer's overrides, where a running tint would already be
    // mixed in, so overlapping playbacks each start from the untinted colour. White leaves a tint
    // unchanged.
    const auto& shared = renderer.GetMaterial();
    return shared && shared->HasProperty("_BaseColor") ? shared->GetColor("_BaseColor") : Color::White;
}

/// Takes one value out of a renderer's overrides and keeps the others as they are.
void EraseOverride(MaterialProperties& overrides, std::string_view name)
{
    if (!overrides.Has(name))
        return;
    // A copy, since Clear empties the original before the values are put back. The name is
    // compared in its canonical form because the kept keys have that form.
    const auto kept = overrides.All();
    const std::string_view canonical = Shader::CanonicalName(name);
    overrides.Clear();
    for (const auto& [key, value] : kept) {
        if (key == canonical)
            continue;
        if (const auto* f = std::get_if<float>(&value.Value)) {
            overrides.SetFloat(key, *f);
        } else if (const auto* v = std::get_if<Vec4>(&value.Value)) {
            overrides.SetVector(key, *v);
        } else if (const auto* t = std::get_if<std::shared_ptr<Texture>>(&value.Value)) {
            overrides.SetTexture(key, *t);
            overrides.SetTextureScale(key, {value.TextureTransform.x, value.TextureTransform.y});
            overrides.SetTextureOffset(key, {value.TextureTransform.z, value.TextureTransform.w});
        }
    }
}

/// One shared material per texture, the texture kept alive with it.
using MaterialsByTexture = std::map<const Texture*, std::pair<std::shared_ptr<Texture>, std::shared_ptr<Material>>>;

std::shared_ptr<Material> SharedByTexture(MaterialsByTexture& cache, const Material* source, bool additive,
                                          std::string_view prefix)
{
    std::shared_ptr<Texture> texture = source ? source->MainTexture() : nullptr;
    // Materials without a picture share the entry of the white texture. The map may use the bare
    // address as its key because the entry holds the texture, so that address cannot pass to
    // another one.
    const std::shared_ptr<Texture>& key = texture ? texture : Texture::White();
    if (const auto found = cache.find(key.get()); found != cache.end())
        return found->second.second;
    EffBase look;
    look.Additive = additive;
    auto material = EffectAssets::Material(look, "")->Clone();
    material->SetMainTexture(texture);
    material->SetName(std::string(prefix) + (texture ? texture->Name() : std::string("none")));
    cache[key.get()] = {key, material};
    return material;
}

/// The tints that running playbacks put on a renderer, oldest first, over the colour it had before the first:
/// a playback that ends takes out its own and the renderer shows the newest left, or its own colour again.
struct TintStack {
    // Empty when the renderer had no override of its own; then the last tint to go erases the
    // override instead of setting a colour.
    std::optional<Color> Base;
    std::vector<std::pair<uint64_t, Color>> Tints;
};

std::map<const Renderer*, TintStack>& TintStacks()
{
    static std::map<const Renderer*, TintStack> stacks;
    return stacks;
}

} // namespace

// Each call adds a player of its own, so one character can run several at once. The scales are set
// between construction and Begin because Begin already reads them. Null comes back for an unknown
// file or a destroyed character.
EffSkinPlayer* EffSkinPlayer::Play(std::string_view file, SceneObject& character, float seconds, float sizeScale,
                                   float alphaScale)
{
    std::shared_ptr<const EffSkin> skin = EffSkin::Find(file);
    if (!skin || character.IsDestroyed())
        return nullptr;
    auto& player = character.Add<EffSkinPlayer>(std::move(skin), seconds);
    player.SizeScale = sizeScale;
    player.AlphaScale = alphaScale;
    player.Begin(seconds);
    return &player;
}

EffSkinPlayer::EffSkinPlayer(SceneObject& object, std::shared_ptr<const EffSkin> skin, float seconds)
    : Component(object), _skin(std::move(skin)), _until(Time::Game() + std::max(seconds, MinSeconds))
{
    EachFrame(Phase::Effects, [this] { Tick(); });
    EachFrame(Phase::LateEffects, [this] { PlacePlaced(); });
}

void EffSkinPlayer::SoftChild(EffectPlayer& player) const
{
    player.SizeScale = SizeScale;
    player.AlphaScale = AlphaScale;
    if (AlphaScale < 0.85f)
        player.BodyAura = true;
}

void EffSkinPlayer::Begin(float seconds)
{
    const EffSkin& skin = *_skin;
    SceneObject& character = Object();
    BeginLine2Bones();
    TracePoints* traces = character.GetInChildren<TracePoints>(Inactive::Include);
    _traces = traces;
    // Below half strength the layers, glows and piece tints are left out; groups, trails, ghosts
    // and the ambient tint still run.
    const bool full = AlphaScale >= 0.5f;
    if (full && traces && (!skin.MultiTexs.empty() || !skin.TexDiffs.empty() || !skin.Paths.empty())) {
        SceneObject& holder = SceneObject::Create("SkinFx", &traces->Object());
        _layerHost = &holder;
        holder.Add<PieceFxHost>().AddSkin(&skin, traces);
    }

    const float limit = std::max(seconds, MinGroupSeconds);
    const float now = Time::Game();
    for (const EffSkin::Single& single : skin.Singles) {
        if (single.Egp.empty() || !traces || _groups.size() >= PieceFxHost::MaxSingles)
            continue;
        SceneObject* anchor = traces->Anchor(single.Trace, single.Piece);
        if (!anchor)
            continue;
        if (single.TwoPoint) {
            SceneObject* back = traces->Anchor(single.TraceBack, single.Piece);
            if (!back)
                continue;
            EffectPlayer* player = EffectPlayer::Play(
                {.File = single.Egp, .Pos = anchor->Position(), .Rot = character.Rotation(), .MaxDuration = limit});
            if (!player)
                continue;
            player->Scale = single.Scale;
            SoftChild(*player);
            _groups.emplace_back(player);
            _movers.push_back({player, anchor, back, single, now});
        } else {
            EffectPlayer* player =
                EffectPlayer::Play({.File = single.Egp, .Pos = anchor->Position(), .MaxDuration = limit});
            if (!player)
                continue;
            player->Scale = single.Scale;
            SoftChild(*player);
            _groups.emplace_back(player);
            _placed.push_back({player, single, anchor});
        }
    }
    // Sets the first matrices at once instead of leaving the new groups unplaced until the late
    // phase comes round.
    PlacePlaced();

    for (const EffSkin::Blur& blur : skin.Blurs) {
        SceneObject* up = traces ? traces->Anchor(blur.TraceUp, blur.Piece) : nullptr;
        SceneObject* down = traces ? traces->Anchor(blur.TraceDown, blur.Piece) : nullptr;
        if (!up || !down || _trails.size() >= PieceFxHost::MaxBlurs)
            continue;
        BlurTrail& trail = SceneObject::Create("CharBlur").Add<BlurTrail>();
        trail.Init(blur, up, down, true);
        _trails.emplace_back(&trail);
    }
    if (!skin.Ghosts.empty())
        _ghost = skin.Ghosts.front();

    if (full && traces) {
        const float s = Clamp01(AlphaScale);
        // The colour fades more slowly than the alpha: at AlphaScale 0.5 the colour keeps 0.7 of
        // its strength and the alpha 0.5.
        const float k = 0.6f * s + 0.4f;
        for (const EffSkin::Glow& glow : skin.Glows) {
            const auto* renderers = traces->PieceRenderers(glow.Piece);
            if (!renderers)
                continue;
            // Runs over a copy of the handles, so a change to the piece's list during the loop
            // cannot upset it. A renderer already glowing is passed over, so two records for one
            // piece add a single material.
            for (const Handle<Renderer>& handle : std::vector(*renderers)) {
                Renderer* renderer = handle.Get();
                if (!renderer || PieceFxHost::IsBackpackRenderer(renderer) ||
                    std::ranges::any_of(_glowing, [&](const Glowing& g) { return g.Target.Get() == renderer; }))
                    continue;
                auto materials = renderer->Materials();
                // The cached material is shared by all renderers with this texture, so it is
                // cloned before this playback writes its colour and depth into it. The clone's
                // address later tells OnDestroy which material to remove.
                auto glowMaterial = GlowMaterial(materials.empty() ? nullptr : materials.back().get())->Clone();
                PieceFxHost::PieceDepth(*glowMaterial);
                glowMaterial->SetColor("_Color",
                                       {glow.Color.R * k, glow.Color.G * k, glow.Color.B * k, glow.Color.A * s});
                materials.push_back(glowMaterial);
                renderer->SetMaterials(std::move(materials));
                _glowing.push_back({renderer, std::move(glowMaterial)});
            }
        }
        for (const EffSkin::Tint& tint : skin.Tints) {
            const auto* renderers = traces->PieceRenderers(tint.Piece);
            if (!renderers)
                continue;
            for (const Handle<Renderer>& handle : std::vector(*renderers)) {
                Renderer* renderer = handle.Get();
                if (!renderer || PieceFxHost::IsBackpackRenderer(renderer))
                    continue;
                const Color base = BaseColorOf(*renderer);
                TintOne(*renderer, {base.R * tint.Color.R, base.G * tint.Color.G, base.B * tint.Color.B, base.A},
                        _pieceTinted);
            }
        }
    }

    if (!skin.Ambients.empty()) {
        const EffSkin::Ambient& ambient = skin.Ambients.front();
        const float src = Clamp01(ambient.SrcColor);
        const float s = Clamp01(AlphaScale);
        // SrcColor first pulls the channel towards 1, then the strength scales its distance from
        // 1. A channel of 0.4 with SrcColor 0.5 gives 0.7, and at strength 0.5 that becomes 0.85.
        // Either SrcColor 1 or strength 0 leaves the base as it is.
        const auto channel = [&](float c) { return 1 + s * ((c + (1 - c) * src) - 1); };
        const float r = channel(ambient.Color.R), g = channel(ambient.Color.G), b = channel(ambient.Color.B);
        for (Renderer* renderer : character.GetAllInChildren<Renderer>()) {
            if (renderer->Object().GetInParents<EffectPlayer>(Inactive::Include) ||
                PieceFxHost::IsBackpackRenderer(renderer))
                continue;
            const Color base = BaseColorOf(*renderer);
            // Worked out from the base colour again and stacked after the piece tints, so where
            // both apply this one shows until it is removed.
            TintOne(*renderer, {base.R * r, base.G * g, base.B * b, base.A}, _tinted);
        }
    }
}

void EffSkinPlayer::TintOne(Renderer& renderer, Color tint, std::vector<Tinted>& into)
{
    // "_Color" and "_BaseColor" are one value here: the base colour times the tint.
    static uint64_t nextId = 0;
    MaterialProperties& overrides = renderer.Overrides();
    TintStack& stack = TintStacks()[&renderer];
    // The renderer's own colour is read only under the first tint; with tints already in place the
    // override holds one of those instead.
    if (stack.Tints.empty())
        stack.Base = overrides.GetColor("_Color");
    const uint64_t id = ++nextId;
    stack.Tints.emplace_back(id, tint);
    // The handle can go empty, so the address is kept beside it purely to find the stack again.
    into.push_back({&renderer, &renderer, id});
    overrides.SetColor("_Color", tint);
}

// Removes one tint by its id. With A put on before B, ending A first only drops it from the stack
// and the renderer goes on showing B; when B ends, the base comes back. Were B to end first, A
// would show again.
void EffSkinPlayer::RestoreTint(const Tinted& tinted)
{
    auto& stacks = TintStacks();
    const auto found = stacks.find(tinted.Key);
    if (found == stacks.end())
        return;
    TintStack& stack = found->second;
    const auto mine = std::ranges::find(stack.Tints, tinted.Id, &std::pair<uint64_t, Color>::first);
    if (mine == stack.Tints.end())
        return;
    // Has to be worked out before the erase, which invalidates the iterator.
    const bool newest = mine + 1 == stack.Tints.end();
    stack.Tints.erase(mine);
    Renderer* renderer = tinted.Target.Get();
    if (renderer && newest) {
        MaterialProperties& overrides = renderer->Overrides();
        if (!stack.Tints.empty())
            overrides.SetColor("_Color", stack.Tints.back().second);
        else if (stack.Base)
            overrides.SetColor("_Color", *stack.Base);
        else
            EraseOverride(overrides, "_Color");
    }
    // A dead renderer's stack goes at once, so that a later renderer at the same address does not
    // inherit its tints. Other playbacks with a tint on it then find no stack and return early.
    if (stack.Tints.empty() || !renderer)
        stacks.erase(found);
}

void EffSkinPlayer::BeginLine2Bones()
{
    const CharacterRig* rig = Object().Get<CharacterRig>();
    if (!rig || !rig->Skeleton)
        return;
    const auto& skeleton = *rig->Skeleton;
    const auto bone = [&](const std::string& name) -> SceneObject* {
        const auto found = skeleton.NameToIndex.find(name);
        if (found == skeleton.NameToIndex.end() || found->second < 0 ||
            static_cast<size_t>(found->second) >= skeleton.Bones.size())
            return nullptr;
        return skeleton.Bones[static_cast<size_t>(found->second)];
    };
    for (const EffSkin::Line2Bone& record : _skin->Line2Bones) {
        for (const auto& [a, b] : record.Lines) {
            SceneObject* boneA = bone(a);
            SceneObject* boneB = bone(b);
            // The limit counts over all records together, so the lines that come late are the ones
            // dropped.
            if (!boneA || !boneB || _lineEmitters.size() >= PieceFxHost::MaxLineEmitters)
                continue;
            ParticleSystem& emitter = Line2BoneEmitter::Create(record, Object());
            SoftLine2Bone(emitter);
            _lineEmitters.push_back({&emitter, boneA, boneB});
        }
    }
}

void EffSkinPlayer::SoftLine2Bone(ParticleSystem& emitter) const
{
    Line2BoneEmitter::SoftLine2Bone(&emitter, SizeScale, AlphaScale);
}

void EffSkinPlayer::UpdateLine2Bones()
{
    for (const LineEmitter& line : _lineEmitters)
        Line2BoneEmitter::PlaceLine2Bone(line.Emitter.Get(), line.A.Get(), line.B.Get());
}

// The end of time is checked last, so that nothing here walks through lists that OnDestroy has
// already emptied. Ghosts go on fading even when no new ones are made.
void EffSkinPlayer::Tick()
{
    MoveTwoPoint();
    UpdateLine2Bones();
    if (_ghost)
        TickGhost(Time::Delta());
    FadeGhosts();
    if (Time::Game() >= _until)
        Destroy();
}

void EffSkinPlayer::PlacePlaced()
{
    const Quat q = Object().Rotation() * Euler(0, -90, 0);
    const Mat4 r = glm::mat4_cast(q);
    const TracePoints* traces = _traces.Get();
    // Backwards, so that erasing an entry does not shift those still to be visited.
    for (size_t i = _placed.size(); i-- > 0;) {
        PlacedSingle& placed = _placed[i];
        EffectPlayer* player = placed.Player.Get();
        if (!player) {
            _placed.erase(_placed.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const EffSkin::Single& s = placed.Single;
        Vec3 p{}, n{};
        Mat4 o(1);
        if (traces && traces->Pose(s.Trace, s.Piece, p, n, o)) {
            // The point is moved back along n: p (0, 10, 0) with n (0, 1, 0) and DepthUp 2 gives
            // (0, 8, 0). The products below apply from right to left, so r turns the effect before
            // o and t place it; EffLocal acts before r with NewMatrix and after it without.
            const Mat4 t = Translation(p - n * s.DepthUp);
            // A one-point trace ignores the matrix flags, as does a trace with none of them.
            if (s.OnePoint)
                player->RootMatrix = t * r; // NOLINT(bugprone-branch-clone)
            else if (s.Matrix)
                player->RootMatrix = t * o * r;
            else if (s.Matrix2 && s.NewMatrix)
                player->RootMatrix = t * o * r * s.EffLocal;
            else if (s.Matrix2)
                player->RootMatrix = t * o * s.EffLocal * r;
            else
                player->RootMatrix = t * r;
        } else if (const SceneObject* anchor = placed.Trace.Get()) {
            // There is no pose for this trace, so the anchor's position is used with the same
            // turn. With the anchor gone too, the last matrix stays.
            player->RootMatrix = Translation(anchor->Position()) * glm::mat4_cast(q);
        }
    }
}

void EffSkinPlayer::MoveTwoPoint()
{
    const float now = Time::Game();
    for (size_t i = _movers.size(); i-- > 0;) {
        Mover& mover = _movers[i];
        EffectPlayer* player = mover.Player.Get();
        const SceneObject* up = mover.Up.Get();
        const SceneObject* down = mover.Down.Get();
        // A lost end only stops the movement; the group stays where it is and is still removed
        // through _groups.
        if (!player || !up || !down) {
            _movers.erase(_movers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const float age = now - mover.Start;
        const EffSkin::Single& s = mover.Single;
        // 0 is the first end and 1 the second. RepeatMove swings between them and starts halfway,
        // at 0.5 for age 0. AutoMove runs on past the second end and stops at 1.5: with
        // RepeatSpeed 2 it is there after 0.75 seconds. With neither, the group stays at the first
        // end.
        float f = 0;
        if (s.RepeatMove)
            f = (std::sin(age * s.RepeatSpeed) + 1) / 2;
        else if (s.AutoMove)
            f = std::min(age * s.RepeatSpeed, 1.5f);
        player->MoveTo(up->Position() + f * (down->Position() - up->Position()));
    }
}

void EffSkinPlayer::TickGhost(float dt)
{
    if (!_ghost)
        return;
    const EffSkin::Ghost& ghost = *_ghost;
    _ghostAcc += dt;
    // A Unit of 5 makes a set of ghosts about every 0.15 seconds; a Unit of 1 would give 0.03 and
    // is held at 0.04. The sum goes back to 0 and not to the remainder, so a long frame makes one
    // set and not several.
    if (_ghostAcc < std::max(static_cast<float>(ghost.Unit) * 0.03f, 0.04f))
        return;
    _ghostAcc = 0;
    TracePoints* traces = Object().GetInChildren<TracePoints>(Inactive::Include);
    const auto* renderers = traces ? traces->PieceRenderers(ghost.Piece) : nullptr;
    if (!renderers || renderers->empty())
        return;
    const Color color{ghost.Color.R, ghost.Color.G, ghost.Color.B, ghost.AlphaMax};
    const float now = Time::Game();
    for (const Handle<Renderer>& handle : std::vector(*renderers)) {
        Renderer* renderer = handle.Get();
        if (!renderer || !renderer->IsLive())
            continue;
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Mesh> baked;
        if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(renderer)) {
            if (!skinned->GetMesh())
                continue;
            // A skinned mesh keeps moving with its bones, so its present shape is baked into a
            // mesh of the ghost's own. A rigid one can be shared as it is.
            baked = Mesh::Create("Ghost");
            skinned->BakeMesh(*baked);
            mesh = baked;
        } else if (const auto* rigid = dynamic_cast<const MeshRenderer*>(renderer)) {
            mesh = rigid->GetMesh();
        }
        if (!mesh)
            continue;
        const SceneObject& source = renderer->Object();
        SceneObject& go = SceneObject::Create("CharGhost");
        go.SetPosition(source.Position());
        go.SetRotation(source.Rotation());
        go.SetLocalScale(source.WorldScale());
        std::vector<std::shared_ptr<Material>> materials;
        for (const auto& material : renderer->Materials())
            materials.push_back(GhostMaterial(material.get()));
        auto& copy = go.Add<MeshRenderer>(mesh, std::move(materials));
        copy.CastShadows = false;
        copy.ReceiveShadows = false;
        // Coloured through overrides because the ghost materials are shared by texture.
        copy.Overrides().SetColor("_Color", color);
        _ghosts.push_back({&go, baked, now, std::max(static_cast<float>(ghost.Count) * 0.08f, 0.12f), color});
    }
    // With a Count of 3 at most 18 copies are kept; the list is in order of making, so the oldest
    // go first.
    const size_t most = static_cast<size_t>(std::max(ghost.Count, 1)) * 6;
    while (_ghosts.size() > most) {
        if (SceneObject* go = _ghosts.front().Go.Get())
            go->Destroy();
        _ghosts.erase(_ghosts.begin());
    }
}

void EffSkinPlayer::FadeGhosts()
{
    const float now = Time::Game();
    for (size_t i = _ghosts.size(); i-- > 0;) {
        GhostCopy& copy = _ghosts[i];
        SceneObject* go = copy.Go.Get();
        // Runs from 0 to 1 over the copy's life and takes the alpha down evenly: a life of 0.24
        // seconds, from a Count of 3, leaves three quarters of it after 0.06 seconds.
        const float a = (now - copy.Born) / std::max(copy.Life, 0.05f);
        if (a >= 1 || !go) {
            if (go)
                go->Destroy();
            _ghosts.erase(_ghosts.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (auto* renderer = go->Get<MeshRenderer>())
            renderer->Overrides().SetColor("_Color",
                                           {copy.Color.R, copy.Color.G, copy.Color.B, copy.Color.A * (1 - a)});
    }
}

// Glow and ghost materials need a cache each, since one kind is additive and the other is not
// while the texture key may be the same.
std::shared_ptr<Material> EffSkinPlayer::GlowMaterial(const Material* source)
{
    static MaterialsByTexture glowMaterials;
    return SharedByTexture(glowMaterials, source, true, "glow_");
}

std::shared_ptr<Material> EffSkinPlayer::GhostMaterial(const Material* source)
{
    static MaterialsByTexture ghostMaterials;
    return SharedByTexture(ghostMaterials, source, false, "ghost_");
}

void EffSkinPlayer::OnDestroy()
{
    if (SceneObject* host = _layerHost.Get())
        host->Destroy();
    for (const LineEmitter& line : _lineEmitters) {
        if (ParticleSystem* emitter = line.Emitter.Get())
            emitter->Object().Destroy();
    }
    _lineEmitters.clear();
    for (const Handle<EffectPlayer>& group : _groups) {
        if (EffectPlayer* player = group.Get())
            player->Object().Destroy();
    }
    _groups.clear();
    // Trails are only told to stop, while the emitters, groups and ghosts are destroyed outright.
    for (const Handle<BlurTrail>& trail : _trails) {
        if (BlurTrail* live = trail.Get())
            live->Stop();
    }
    for (const GhostCopy& copy : _ghosts) {
        if (SceneObject* go = copy.Go.Get())
            go->Destroy();
    }
    _ghosts.clear();
    // Each playback takes out its own glow material only, wherever it stands now: overlapping playbacks and
    // whatever changed the materials since keep theirs.
    for (const Glowing& glowing : _glowing) {
        Renderer* renderer = glowing.Target.Get();
        if (!renderer)
            continue;
        auto materials = renderer->Materials();
        if (const auto mine = std::ranges::find(materials, glowing.Added); mine != materials.end()) {
            materials.erase(mine);
            renderer->SetMaterials(std::move(materials));
        }
    }
    _glowing.clear();
    // The newest first, as they were made.
    for (auto t = _tinted.rbegin(); t != _tinted.rend(); ++t)
        RestoreTint(*t);
    // Begin put the piece tints on before the ambient ones, so they come off after them.
    for (auto t = _pieceTinted.rbegin(); t != _pieceTinted.rend(); ++t)
        RestoreTint(*t);
    _tinted.clear();
    _pieceTinted.clear();
}

} // namespace qel
