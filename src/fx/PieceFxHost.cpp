/*
 * Attaches a character piece's effects to its host object and drives them until the host goes.
 * Records arrive through Add, AddSkin and SetAura and become effect players, blur trails, or
 * layers: copies of chosen submeshes drawn over the piece with materials of their own. Bone lines
 * and paths are queued instead, because the skeleton may not be there yet, and Tick starts them
 * once it is. Tick also moves the singles and animates the layer materials late in the frame.
 * Renderers recognised as back-packs take a separate route, where the textures named by the
 * records are bound as the piece's colour. The trace points must be set first, since singles and
 * blurs find their anchors through them.
 */
#include "fx/PieceFxHost.h"

#include "base/Log.h"
#include "base/Random.h"
#include "base/Text.h"
#include "base/Time.h"
#include "character/BackpackAlbedoGuard.h"
#include "character/BackpackTextures.h"
#include "character/CharacterAnimator.h"
#include "character/CharacterRig.h"
#include "character/TexCache.h"
#include "character/TracePoints.h"
#include "character/VehicleBoardLeveler.h"
#include "data/AssetPaths.h"
#include "data/character/CpsData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "fx/BlurTrail.h"
#include "fx/EffectAssets.h"
#include "fx/EffectPlayer.h"
#include "fx/Line2BoneEmitter.h"
#include "fx/PathParticles.h"

#include <cmath>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

namespace qel {

namespace {

/// Effects that only their host ends.
constexpr float Endless = 1e9f;

Mat4 Translation(Vec3 p)
{
    return glm::translate(Mat4(1), p);
}

Mat4 Rotation(Quat q)
{
    return glm::mat4_cast(q);
}

EffBase AdditiveLook()
{
    EffBase look;
    look.Additive = true;
    return look;
}

// Materials here come from more than one shader, so a property that the shader lacks is passed
// over.
void SetIfPresent(Material& material, std::string_view name, float value)
{
    if (material.HasProperty(name))
        material.SetFloat(name, value);
}

/// A row's texture: its effect texture, or for rows that allow it its plain texture.
std::string_view RowName(const EffSkin::Layer& row, bool plainToo)
{
    if (!row.EffTex.empty() || !plainToo)
        return row.EffTex;
    return row.Texture;
}

Color Rgba255(int r, int g, int b, int a)
{
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

// The full path is the cache key. Whatever the loader returned is stored and handed back, so the
// caller still has to check for null.
std::shared_ptr<Texture> CachedFile(const Path& path)
{
    const std::string key = path.string();
    if (auto cached = TexCache::Find(key))
        return *cached;
    auto texture = BackpackTextures::LoadFile(path);
    TexCache::Store(key, texture);
    return texture;
}

} // namespace

PieceFxHost::PieceFxHost(SceneObject& object) : Component(object)
{
    EachFrame(Phase::LateEffects, [this] { Tick(); });
}

// Bone names are searched from this object downwards and paths lie in its space. Without live
// trace points the host's own object stands in.
SceneObject& PieceFxHost::Space() const
{
    if (TracePoints* traces = _traces.Get())
        return traces->Object();
    return Object();
}

// ---- entry points

void PieceFxHost::Add(const CpsData& cps, TracePoints& traces, Renderer* renderer, int grade, const EffSkin* ownSet)
{
    // Must come before AddList, because AddSingle and AddBlur return at once when there are no
    // trace points.
    _traces = &traces;
    AddList(cps.Fx, cps.PieceType, renderer, grade, false);
    if (ownSet)
        AddList(*ownSet, cps.PieceType, renderer, grade, true);
}

void PieceFxHost::AddList(const EffSkin& set, int piece, Renderer* renderer, int grade, bool fromOwnFile)
{
    for (const EffSkin::Single& single : set.Singles)
        AddSingle(single, piece);
    // Blurs from the separate set run in all actions, whatever their own flag says.
    for (const EffSkin::Blur& blur : set.Blurs)
        AddBlur(blur, piece, fromOwnFile || blur.AllAction);
    // The records are copied, since their bones are looked up in a later Tick, when the set may no
    // longer be at hand.
    _pendingLines.insert(_pendingLines.end(), set.Line2Bones.begin(), set.Line2Bones.end());
    _pendingPaths.insert(_pendingPaths.end(), set.Paths.begin(), set.Paths.end());
    // Everything up to here works without a renderer; the layers and tints below need one to copy
    // or colour.
    if (!renderer)
        return;
    const std::string& name = renderer->Object().Name();
    const bool namedBackpack = IsBackpackRenderer(renderer) || FxLooksLikeBackpack(&set);
    // Either the piece number or a name is enough. This branch returns early, so a back-pack gets
    // no glow layers, grade look or ambient tint from the set.
    if (piece == 11 || namedBackpack) {
        // A back-pack's records name its colour textures: they are bound as albedo, never drawn as glow.
        StripGlowLayers(*renderer);
        ApplyBackpackAlbedo(*renderer, &set);
        if (namedBackpack)
            BackpackAlbedoGuard::Attach(*renderer, name);
        Log::Info("[PIECEFX] grade={} softBack=True texdiff={} multitex={} on {}", grade, set.TexDiffs.size(),
                  set.MultiTexs.size(), name);
        return;
    }
    // The order counts when the host nears MaxLayers: difference textures take places first, then
    // glows and the grade look, then multi-textures.
    for (const EffSkin::TexDiff& texDiff : set.TexDiffs)
        AddLayer(*renderer, texDiff.Layers, &texDiff, Color::White);
    bool level = false;
    AddGlowsAndLevel(*renderer, set, grade, level);
    for (const EffSkin::MultiTex& multiTex : set.MultiTexs)
        AddMultiTex(*renderer, multiTex);
    const bool neon = std::ranges::any_of(set.Glows, [](const EffSkin::Glow& g) { return g.IsNeon; });
    Log::Info("[PIECEFX] grade={} level={} neon={} multitex={} softBack={} on {}", grade, level ? "True" : "False",
              neon ? "True" : "False", set.MultiTexs.size(), "False", name);
    for (const EffSkin::Ambient& ambient : set.Ambients) {
        if (ambient.StaysOn())
            TintPiece(*renderer, ambient);
    }
}

// Applies a whole skin's set, where each record names the piece it belongs to. The multi-textures,
// difference textures and paths are taken from it. The trace points are replaced even when the set
// is null, and with null trace points nothing is added.
void PieceFxHost::AddSkin(const EffSkin* set, TracePoints* traces)
{
    _traces = traces;
    if (!set || !traces)
        return;
    for (const EffSkin::MultiTex& record : set->MultiTexs) {
        if (const auto* renderers = traces->PieceRenderers(record.Piece)) {
            // Loops over a copy of the list, so making layers cannot disturb the iteration.
            // Handles whose renderer is gone are skipped, as are back-packs, which must not
            // receive glow layers.
            for (const Handle<Renderer>& handle : std::vector(*renderers)) {
                if (Renderer* renderer = handle.Get(); renderer && !IsBackpackRenderer(renderer))
                    AddMultiTex(*renderer, record);
            }
        }
    }
    for (const EffSkin::TexDiff& record : set->TexDiffs) {
        if (const auto* renderers = traces->PieceRenderers(record.Piece)) {
            for (const Handle<Renderer>& handle : std::vector(*renderers)) {
                if (Renderer* renderer = handle.Get(); renderer && !IsBackpackRenderer(renderer))
                    AddLayer(*renderer, record.Layers, &record, Color::White);
            }
        }
    }
    _pendingPaths.insert(_pendingPaths.end(), set->Paths.begin(), set->Paths.end());
}

// Replaces the running aura: the old player is destroyed before the new one starts, so two never
// overlap. An empty name just ends the current aura.
void PieceFxHost::SetAura(std::string_view effectGroup)
{
    if (EffectPlayer* old = _aura.Get())
        old->Object().Destroy();
    _aura = nullptr;
    if (effectGroup.empty())
        return;
    // The aura follows the host's parent where there is one, so it is centred on that object and
    // not on the piece.
    SceneObject* follow = Object().Parent() ? Object().Parent() : &Object();
    EffectPlayer* aura = EffectPlayer::Play({.File = effectGroup,
                                             .Pos = follow->Position(),
                                             .Rot = follow->Rotation(),
                                             .Follow = follow,
                                             .MaxDuration = Endless});
    if (aura)
        aura->BodyAura = true;
    _aura = aura;
}

// A trail is stretched between two anchors, so both must exist; a record with one missing is
// dropped. The count guards MaxBlurs and rises only when a trail was really made.
void PieceFxHost::AddBlur(const EffSkin::Blur& record, int piece, bool allActions)
{
    TracePoints* traces = _traces.Get();
    if (!traces || _blurs >= MaxBlurs)
        return;
    SceneObject* up = traces->Anchor(record.TraceUp, piece);
    SceneObject* down = traces->Anchor(record.TraceDown, piece);
    if (!up || !down)
        return;
    SceneObject& holder = SceneObject::Create("PieceBlur", &Object());
    holder.Add<BlurTrail>().Init(record, up, down, allActions);
    ++_blurs;
}

// ---- after the frame

void PieceFxHost::Tick()
{
    // Looked up again until found, because the host may be put under its character after it was
    // created. Without an animator the piece counts as not attacking.
    if (!_anim)
        _anim = Object().GetInParents<CharacterAnimator>(Inactive::Include);
    const CharacterAnimator* anim = _anim.Get();
    const bool attacking = anim && anim->Attacking();
    // Runs before the loop below so that emitters started in this frame are placed between their
    // bones in the same frame.
    StartBoneFx();
    for (const Line& line : _lines)
        Line2BoneEmitter::PlaceLine2Bone(line.Emitter.Get(), line.A.Get(), line.B.Get());
    const float dt = Time::Delta();
    // Keeps the clock of the grade look within the two-second cycle that LevelColor expects.
    _levelTime = std::fmod(_levelTime + dt, 2.f);
    // Written as a negated comparison so that a value that is not a number also resets to 0; a
    // plain "less than 0" would let it through.
    if (!(_levelTime >= 0))
        _levelTime = 0;
    UpdateSingles(attacking);
    for (LayerFx& layer : _layers) {
        if (!layer.Renderer)
            continue;
        // A layer is animated in one way: scrolling, grade colour or pulse, tested in that order.
        // A neon layer has none of the three and keeps the colour it was made with.
        if (layer.MultiTex) {
            layer.Sum1 += layer.MultiTex->Speed1 * dt;
            layer.Sum2 += layer.MultiTex->Speed2 * dt;
            for (const auto& material : layer.Materials) {
                // The offset is the travelled sum times the texture scale. The grade flow, with
                // speed 0.6 and scale 0.05 in x, moves 0.6 * 0.05 = 0.03 per second.
                material->SetTextureOffset("_Tex1", layer.Sum1 * layer.MultiTex->UV1);
                material->SetTextureOffset("_Tex2", layer.Sum2 * layer.MultiTex->UV2);
            }
        } else if (layer.Level) {
            const Color color = LevelColor(*layer.Level, _levelTime);
            for (const auto& material : layer.Materials)
                material->SetColor("_Color", color);
        } else if (layer.TexDiff) {
            float m = 1;
            if (layer.TexDiff->Pulse) {
                // The phase runs from -Pi to Pi, and the brightness below is 1 at phase 0 and 0 at
                // either end. A new random speed factor between 1 and 6 is drawn at the brightest
                // and at the darkest point, where the change of pace does not show as a jump.
                layer.Time += layer.TexDiff->Speed * layer.RandSpeed * dt;
                if (layer.Time > 0 && layer.Up) {
                    layer.Up = false;
                    layer.RandSpeed = 1 + 5 * Random::Shared().Value();
                } else if (layer.Time > Pi && !layer.Up) {
                    layer.Up = true;
                    // Taking off a full turn leaves the cosine unchanged, so the brightness stays
                    // continuous while the phase stays small.
                    layer.Time -= 2 * Pi;
                    layer.RandSpeed = 1 + 5 * Random::Shared().Value();
                }
                m = (std::cos(layer.Time) + 1) / 2;
            }
            for (size_t i = 0; i < layer.Materials.size(); ++i) {
                // Weights run parallel to the materials, and a missing one counts as 1. With m =
                // 0.5 and a weight of 1.5 the grey value is 0.75; the clamp stops higher products
                // at 1.
                const float v = Clamp01(m * (i < layer.Power.size() ? layer.Power[i] : 1.f));
                layer.Materials[i]->SetColor("_Color", {v, v, v, 1});
            }
        }
    }
}

// Called each frame, but returns at once when nothing is queued. The queues are emptied when the
// skeleton is found, or when the host sits under a character rig that lacks it; otherwise the
// records wait for a later frame.
void PieceFxHost::StartBoneFx()
{
    if (_pendingLines.empty() && _pendingPaths.empty())
        return;
    // Bone names of the skeleton below the space, in the order of the hierarchy; the first of a name wins.
    CaseBlindMap<SceneObject*> names;
    const auto collect = [&](auto& self, SceneObject& object) -> void {
        names.try_emplace(object.Name(), &object);
        for (SceneObject* child : object.Children())
            self(self, *child);
    };
    SceneObject& space = Space();
    collect(collect, space);
    if (names.contains("Bip01")) {
        for (const EffSkin::Line2Bone& record : _pendingLines) {
            for (const auto& [a, b] : record.Lines) {
                const auto boneA = names.find(a);
                const auto boneB = names.find(b);
                // A missing bone or a full list drops just this line; the record's other lines are
                // still tried.
                if (boneA == names.end() || boneB == names.end() || _lines.size() >= MaxLineEmitters)
                    continue;
                ParticleSystem& emitter = Line2BoneEmitter::Create(record, Object());
                _lines.push_back({&emitter, boneA->second, boneB->second});
            }
        }
        for (const EffSkin::PathFx& record : _pendingPaths) {
            if (_paths >= MaxPathSystems)
                break;
            // Create returns null for a record without points or with an unknown bone, and such a
            // record does not use up a place.
            if (PathParticles::Create(record, space, Object()))
                ++_paths;
        }
        _pendingLines.clear();
        _pendingPaths.clear();
    } else if (Object().GetInParents<CharacterRig>(Inactive::Include)) {
        // A character without that skeleton: its bone effects have nowhere to go.
        _pendingLines.clear();
        _pendingPaths.clear();
    }
}

// The aura and singles were started with a practically endless duration, so they would outlast the
// host if not ended here. Handles to players that are already gone give null and are skipped.
void PieceFxHost::OnDestroy()
{
    if (EffectPlayer* aura = _aura.Get())
        aura->Object().Destroy();
    for (const Line& line : _lines) {
        if (ParticleSystem* emitter = line.Emitter.Get())
            emitter->Object().Destroy();
    }
    _lines.clear();
    for (SingleFx& entry : _singles) {
        if (EffectPlayer* player = entry.Player.Get())
            player->Object().Destroy();
    }
    _singles.clear();
    // The copied meshes and materials are the layers' alone; they go with the entries.
    for (LayerFx& layer : _layers) {
        // The layer of a skinned piece hangs beside the piece under its parent, not below it, so
        // it has to be destroyed explicitly.
        if (Renderer* renderer = layer.Renderer.Get())
            renderer->Object().Destroy();
    }
    _layers.clear();
}

// ---- singles

bool PieceFxHost::KeepVehicleBoosterSingle(const EffSkin::Single& record)
{
    // Decides which singles of piece 9 are kept. Effects named like "hover_eff2" are dropped, and
    // so are two-point effects that start at "IMAGE01"; a one-point effect on that same trace
    // stays.
    if (ContainsIgnoreCase(record.Egp, "hover_eff2"))
        return false;
    return !record.TwoPoint || !ContainsIgnoreCase(record.Trace, "IMAGE01");
}

// Checks everything that can be known beforehand: a file name, room in the list, and the anchors
// the record needs, which are two for a two-point effect.
void PieceFxHost::AddSingle(const EffSkin::Single& record, int piece)
{
    TracePoints* traces = _traces.Get();
    if (record.Egp.empty() || !traces || _singles.size() >= MaxSingles ||
        (piece == 9 && !KeepVehicleBoosterSingle(record)) || !traces->Anchor(record.Trace, piece) ||
        (record.TwoPoint && !traces->Anchor(record.TraceBack, piece)))
        return;
    // The entry is stored only if its first start succeeds. UpdateSingles restarts stored entries
    // alone, so a record that fails here is not tried again.
    SingleFx entry{.S = record, .Piece = piece};
    if (Spawn(entry))
        _singles.push_back(std::move(entry));
}

// Starts a player for the entry in one of two ways. On a vehicle with a board leveler the player
// follows a tip object by itself; elsewhere it gets a matrix that UpdateSingles renews each frame.
// On failure the entry keeps its old player and start time.
bool PieceFxHost::Spawn(SingleFx& entry)
{
    EffectPlayer* player = nullptr;
    SceneObject* tip = nullptr;
    if (entry.Piece == 9 && TryVehicleTip(entry, tip)) {
        player = EffectPlayer::Play({.File = entry.S.Egp,
                                     .Pos = tip->Position(),
                                     .Rot = tip->Rotation(),
                                     .Follow = tip,
                                     .MaxDuration = Endless});
        if (!player)
            return false;
    } else {
        // The placement's clock starts with the new player.
        const float before = entry.Started;
        // Set before Place, because a self-moving effect measures its way from this time and must
        // begin at its first point. It is put back on failure, so a repeating single whose cool
        // time is over tries again next frame and does not wait through another one.
        entry.Started = Time::Game();
        Mat4 world(1);
        if (!Place(entry, world)) {
            entry.Started = before;
            return false;
        }
        // The fourth column of the matrix is its translation; the rotation follows through
        // RootMatrix below.
        player = EffectPlayer::Play({.File = entry.S.Egp, .Pos = Vec3(world[3]), .MaxDuration = Endless});
        if (!player) {
            entry.Started = before;
            return false;
        }
        player->RootMatrix = world;
    }
    player->Scale = entry.S.Scale;
    // A single that does not repeat lasts until the host ends it.
    player->SetLooping(entry.S.Repeat ? player->NeverDieFile() : true);
    entry.Player = player;
    // The cool time is counted from this start.
    entry.CoolAcc = 0;
    entry.Started = Time::Game();
    return true;
}

// Works out the world matrix of a single from its trace points, or from the board leveler when
// piece 9 has one. False means that there is no placement now: no trace points, no pose for a
// trace, or a one-point record without a placement mode.
bool PieceFxHost::Place(const SingleFx& entry, Mat4& world) const
{
    world = Mat4(1);
    if (entry.Piece == 9 && TryPlaceVehicleBooster(entry, world))
        return true;
    const TracePoints* traces = _traces.Get();
    if (!traces)
        return false;
    const EffSkin::Single& s = entry.S;
    Vec3 p{}, n{};
    Mat4 m(1);
    if (!traces->Pose(s.Trace, entry.Piece, p, n, m))
        return false;
    if (s.TwoPoint) {
        Vec3 p2{}, n2{};
        Mat4 m2(1);
        if (!traces->Pose(s.TraceBack, entry.Piece, p2, n2, m2))
            return false;
        // Both ends are shifted back along their own normals by the record's depths before the
        // line between them is taken.
        const Vec3 a = p - n * s.DepthUp;
        const Vec3 b = p2 - n2 * s.DepthDown;
        const Vec3 d = b - a;
        const float now = Time::Game();
        // The share of the way from a to b. RepeatMove swings it between 0 and 1 with a sine;
        // AutoMove raises it steadily, so a speed of 0.5 reaches the middle after one second. With
        // neither flag the effect stays at a.
        float u = 0;
        if (s.RepeatMove)
            u = (std::sin(now * s.RepeatSpeed) + 1) / 2;
        else if (s.AutoMove)
            u = (now - entry.Started) * s.RepeatSpeed;
        // Two ends that nearly coincide give no direction, and dividing by their distance would
        // spoil the matrix.
        const Quat rotation = LengthSquared(d) > 0.000001f ? LookRotation(d / glm::length(d), Axis::Up) : NoRotation;
        world = Translation(a + d * u) * Rotation(rotation);
        return true;
    }
    const Mat4 t = Translation(p - n * s.DepthUp);
    const Mat4 r90 = Rotation(Euler(0, 90, 0));
    // The first mode that is set wins. OnePoint ignores the orientation of the trace, the others
    // include it. The factor on the right acts first, so NewMatrix decides whether EffLocal is
    // applied before or after the quarter turn.
    if (s.OnePoint)
        world = t * r90;
    else if (s.Matrix)
        world = t * m * r90;
    else if (s.Matrix2 && s.NewMatrix)
        world = t * m * r90 * s.EffLocal;
    else if (s.Matrix2)
        world = t * m * s.EffLocal * r90;
    else
        return false;
    return true;
}

namespace {

// Returns the first leveler found on a live renderer of piece 9. Null sends the callers back to
// the ordinary trace placement.
VehicleBoardLeveler* BoardLeveler(TracePoints* traces)
{
    if (!traces)
        return nullptr;
    const auto* renderers = traces->PieceRenderers(9);
    if (!renderers)
        return nullptr;
    for (const Handle<Renderer>& handle : *renderers) {
        if (Renderer* renderer = handle.Get()) {
            if (auto* leveler = renderer->Object().Get<VehicleBoardLeveler>())
                return leveler;
        }
    }
    return nullptr;
}

// Two-point effects never count as left, even when their trace has one of these names.
bool LeftTip(const EffSkin::Single& s)
{
    return (ContainsIgnoreCase(s.Trace, "IMAGE11") || ContainsIgnoreCase(s.Trace, "IMAGE12")) && !s.TwoPoint;
}

} // namespace

// Leaves the out parameter untouched when it returns false.
bool PieceFxHost::TryVehicleTip(const SingleFx& entry, SceneObject*& tip) const
{
    VehicleBoardLeveler* leveler = BoardLeveler(_traces.Get());
    if (!leveler)
        return false;
    tip = &leveler->Tip(LeftTip(entry.S));
    return true;
}

// Places a booster at the thruster point, turned along the exhaust normal. This serves players of
// piece 9 that do not follow a tip, such as one started before the leveler was there.
bool PieceFxHost::TryPlaceVehicleBooster(const SingleFx& entry, Mat4& world) const
{
    world = Mat4(1);
    VehicleBoardLeveler* leveler = BoardLeveler(_traces.Get());
    if (!leveler)
        return false;
    const Vec3 q = leveler->ThrusterWorld(LeftTip(entry.S));
    const Vec3 n = leveler->ExhaustNormalWorld();
    // A normal of almost no length gives no direction to look in, so the leveler's own rotation is
    // used.
    const Quat rotation = LengthSquared(n) > 0.000001f ? LookRotation(n, Axis::Up) : leveler->Object().Rotation();
    // The effect is set back by at least 0.05: a depth of 0 becomes 0.05, while 0.2 stays as it
    // is.
    const float depth = std::max(entry.S.DepthUp, 0.05f);
    world = Translation(q - n * depth) * Rotation(rotation);
    return true;
}

void PieceFxHost::UpdateSingles(bool attacking)
{
    const float now = Time::Game();
    const float dt = Time::Delta();
    for (SingleFx& entry : _singles) {
        EffectPlayer* player = entry.Player.Get();
        if (!player) {
            // The player ended by itself. A repeating single starts again once its cool time,
            // counted from the last start, has passed; others stay ended.
            if (entry.S.Repeat && now - entry.Started >= entry.S.CoolTime)
                Spawn(entry);
            continue;
        }
        if (player->Follow()) {
            // A step of zero time: the effect is brought up to date after this frame's movement
            // without growing older.
            player->Step(0);
        } else if (Mat4 world(1); Place(entry, world)) {
            player->RootMatrix = world;
            player->Step(0);
        }
        // Type 1 shows the effect during attacks and type 2 outside them; other values show it at
        // all times.
        player->Visible = entry.S.AniMType == 1 ? attacking : entry.S.AniMType == 2 ? !attacking : true;
        if (entry.S.Repeat) {
            entry.CoolAcc += dt;
            std::erase_if(entry.Ending, [](const Handle<EffectPlayer>& run) { return !run; });
            // A cool time shorter than the file's own length waits while enough earlier runs still play.
            if (entry.CoolAcc > entry.S.CoolTime && entry.Ending.size() + 1 < MaxRunsPerSingle) {
                // The old run plays out its own length and removes itself.
                player->SetLooping(false);
                // Spawn overwrites the entry's player, so the old one is remembered through the
                // local pointer. If Spawn fails, the old run stays the current one and, as the
                // cool time has not been reset, the next frame tries again.
                if (Spawn(entry))
                    entry.Ending.emplace_back(player);
            }
        }
    }
}

// ---- layers

void PieceFxHost::PieceDepth(Material& material)
{
    // The layer repeats the piece's own triangles, so it goes without a depth offset.
    SetIfPresent(material, "_ZTest", 4);
    SetIfPresent(material, "_OffsetFactor", 0);
    SetIfPresent(material, "_OffsetUnits", 0);
}

bool PieceFxHost::SoftCostumeMultiTex(std::string_view textureName)
{
    // AddMultiTex skips a record when either of its textures matches this name.
    return ContainsIgnoreCase(textureName, "electric_wing");
}

// Gives null for other kinds of renderer, which callers take to mean that there is nothing to lay
// an effect over.
std::shared_ptr<Mesh> PieceFxHost::LayerMesh(const Renderer& renderer)
{
    if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer))
        return skinned->GetMesh();
    if (const auto* rigid = dynamic_cast<const MeshRenderer*>(&renderer))
        return rigid->GetMesh();
    return nullptr;
}

std::shared_ptr<Shader> PieceFxHost::MultiTexShader()
{
    // Kept once found; a failed look-up is tried again at the next need.
    static std::shared_ptr<Shader> shader;
    if (!shader)
        shader = Shader::Find(MultiTexShaderName);
    return shader;
}

// Builds the object that draws a layer. Submesh k of the copy is submesh kept[k] of the piece, so
// the materials must come in the order of kept: with kept = {0, 2} the copy has two submeshes, and
// the second material belongs to the piece's submesh 2. The mesh suffix and the object name are
// what StripGlowLayers later recognises.
SceneObject& PieceFxHost::LayerRenderer(Renderer& piece, const Mesh& mesh, const std::vector<int>& kept,
                                        std::vector<std::shared_ptr<Material>> materials)
{
    std::shared_ptr<Mesh> copy = mesh.Clone(mesh.Name() + "_layer");
    copy->SetSubMeshCount(static_cast<int>(kept.size()));
    for (size_t k = 0; k < kept.size(); ++k) {
        // Read from the piece's mesh, because the copy's submeshes have already been cut down and
        // are being overwritten.
        const auto triangles = mesh.Triangles(kept[k]);
        copy->SetTriangles(std::vector<uint32_t>(triangles.begin(), triangles.end()), static_cast<int>(k));
    }
    SceneObject& pieceObject = piece.Object();
    Renderer* layer = nullptr;
    SceneObject* holder = nullptr;
    if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&piece)) {
        // A skinned layer becomes a sibling with the same local placement and shares the bones, so
        // it deforms with the piece. A rigid one becomes a child and simply moves along.
        holder = &SceneObject::Create(std::string(LayerName), pieceObject.Parent());
        holder->SetLocal(pieceObject.Local());
        auto& renderer = holder->Add<SkinnedMeshRenderer>();
        renderer.SetMesh(copy);
        renderer.SetBones(skinned->Bones());
        renderer.SetRootBone(skinned->RootBone());
        renderer.SetLocalBounds(skinned->LocalBounds());
        layer = &renderer;
    } else {
        holder = &SceneObject::Create(std::string(LayerName), &pieceObject);
        layer = &holder->Add<MeshRenderer>(copy);
    }
    layer->SetMaterials(std::move(materials));
    layer->CastShadows = false;
    layer->ReceiveShadows = false;
    return *holder;
}

// Lays additive copies over the submeshes whose rows are in use. With a texDiff the layer pulses
// or keeps its weights, and rows need an effect texture; with null it is a neon glow, whose rows
// may fall back to the plain texture.
void PieceFxHost::AddLayer(Renderer& renderer, const std::vector<EffSkin::Layer>& rows, const EffSkin::TexDiff* texDiff,
                           Color color)
{
    const std::shared_ptr<Mesh> mesh = LayerMesh(renderer);
    if (!mesh)
        return;
    // A record that names back-pack textures describes the piece's colour, so glows already made
    // over the piece are removed and the textures are bound instead.
    if (texDiff && TexDiffLooksLikeBackpack(texDiff)) {
        StripGlowLayers(renderer);
        BindBackpackRows(renderer, *texDiff);
        return;
    }
    std::vector<int> kept;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<float> weights;
    // Row i belongs to submesh i; surplus rows are ignored.
    const size_t count = std::min(rows.size(), static_cast<size_t>(mesh->SubMeshCount()));
    for (size_t i = 0; i < count; ++i) {
        const EffSkin::Layer& row = rows[i];
        const std::string_view name = RowName(row, !texDiff);
        if (!row.Use || name.empty())
            continue;
        // A single back-pack row in an otherwise ordinary record is bound as colour in the same
        // way.
        if (NameHasBackpack(name)) {
            if (i < renderer.Materials().size())
                BindAlbedo(renderer.OwnMaterial(i).get(), name);
            continue;
        }
        const auto source = EffectAssets::Material(AdditiveLook(), name);
        if (!source || !source->MainTexture())
            continue;
        // Cloned because Tick changes the colour for this layer alone, which must not reach other
        // users of the source material.
        auto material = source->Clone();
        material->SetName((texDiff ? "texdiff_" : "neon_") + std::string(name));
        material->SetFloat("_SrcBlend", 1);
        material->SetFloat("_DstBlend", 1);
        PieceDepth(*material);
        material->SetFloat("_VertexColor", 0);
        // Intensity is an exponent of two, limited to 0 to 2: 0 gives a power of 1, 1 gives 2 and
        // 2 gives 4.
        material->SetFloat("_Power", texDiff ? std::exp2(static_cast<float>(Clamp(texDiff->Intensity, 0, 2))) : 1.f);
        material->SetColor("_Color", color);
        kept.push_back(static_cast<int>(i));
        materials.push_back(std::move(material));
        weights.push_back(row.Power);
    }
    // The limit is tested after the loop, so back-pack rows were still bound even when no further
    // layer fits.
    if (kept.empty() || _layers.size() >= MaxLayers)
        return;
    LayerFx layer;
    // Copied before the list is moved into the renderer; Tick animates the materials through these
    // pointers.
    layer.Materials = materials;
    SceneObject& holder = LayerRenderer(renderer, *mesh, kept, std::move(materials));
    layer.Renderer = holder.Get<Renderer>();
    // Remembered so that StripGlowLayers can tell this piece's layers from those of its
    // neighbours.
    layer.Piece = &renderer;
    layer.Mesh = LayerMesh(*layer.Renderer);
    if (texDiff)
        layer.TexDiff = *texDiff;
    layer.Power = std::move(weights);
    PushLayer(std::move(layer));
}

void PieceFxHost::AddMultiTex(Renderer& renderer, const EffSkin::MultiTex& record)
{
    const std::shared_ptr<Mesh> mesh = LayerMesh(renderer);
    if (!mesh || record.TexNum <= 0 || SoftCostumeMultiTex(record.Tex1) || SoftCostumeMultiTex(record.Tex2) ||
        _layers.size() >= MaxLayers)
        return;
    const auto tex1 = EffectAssets::Texture(record.Tex1, true);
    const auto shader = tex1 ? MultiTexShader() : nullptr;
    if (!tex1 || !shader)
        return;
    std::vector<int> kept;
    for (int i = 0; i < mesh->SubMeshCount(); ++i) {
        // Without AllTex a submesh needs a row of its own that is in use; submeshes beyond the
        // rows are left out.
        if (record.AllTex() || (static_cast<size_t>(i) < record.Layers.size() && record.Layers[i].Use))
            kept.push_back(i);
    }
    if (kept.empty())
        return;
    auto material = Material::Create(shader, "multitex_" + record.Tex1);
    material->SetTexture("_Tex1", tex1);
    Color c1 = record.Diffuse1;
    Color c2 = record.Diffuse2;
    // The test looks at the first colour alone but dims both. Pure white becomes (0.28, 0.38,
    // 0.55, 0.55), and the second colour is scaled by 85 percent of those factors.
    if (c1.R >= 0.92f && c1.G >= 0.92f && c1.B >= 0.92f) {
        // A white record would wash the piece out.
        c1 = c1 * Color{0.28f, 0.38f, 0.55f, 0.55f};
        c2 = c2 * Color{0.238f, 0.323f, 0.4675f, 0.4675f};
    }
    material->SetColor("_Color1", c1);
    const auto tex2 = record.TexNum >= 2 ? EffectAssets::Texture(record.Tex2, true) : nullptr;
    if (tex2) {
        material->SetTexture("_Tex2", tex2);
        material->SetColor("_Color2", c2);
    } else {
        // With fewer than two textures, or a second one that is not found, the second colour is
        // set to zero.
        material->SetColor("_Color2", {0, 0, 0, 0});
    }
    if (record.UseMask()) {
        if (auto mask = EffectAssets::Texture(record.Mask, true))
            material->SetTexture("_Mask", std::move(mask));
    }
    const auto [src, dst] = record.Blend == 1   ? std::pair{0.f, 3.f}
                            : record.Blend == 2 ? std::pair{1.f, 0.f}
                                                : std::pair{3.f, 1.f};
    material->SetFloat("_SrcBlend", src);
    material->SetFloat("_DstBlend", dst);
    material->SetFloat("_Cutoff", record.Blend == 2 ? 0.5f : 0.f);
    // The scales are fixed here once; Tick changes the offsets alone.
    material->SetTextureScale("_Tex1", record.UV1);
    material->SetTextureScale("_Tex2", record.UV2);
    PieceDepth(*material);
    material->SetRenderQueue(RenderQueue::Transparent);
    LayerFx layer;
    layer.Materials = {material};
    // One material serves all kept submeshes, which is why the layer lists it once and Tick moves
    // it once per frame.
    SceneObject& holder = LayerRenderer(renderer, *mesh, kept, std::vector(kept.size(), material));
    layer.Renderer = holder.Get<Renderer>();
    layer.Piece = &renderer;
    layer.Mesh = LayerMesh(*layer.Renderer);
    layer.MultiTex = record;
    PushLayer(std::move(layer));
}

void PieceFxHost::TintPiece(Renderer& renderer, const EffSkin::Ambient& ambient)
{
    float r = ambient.Color.R, g = ambient.Color.G, b = ambient.Color.B;
    if (!ambient.TexColor()) {
        // Moves the tint towards white by SrcColor: a channel of 0.4 with a share of 0.5 becomes
        // 0.4 + 0.6 * 0.5 = 0.7. At 1 no tint is left.
        const float s = Clamp01(ambient.SrcColor);
        r += (1 - r) * s;
        g += (1 - g) * s;
        b += (1 - b) * s;
    }
    // One tint, as the skin effects give it: the piece's own colour times the ambient, in "_Color" (which
    // is also "_BaseColor").
    const auto& shared = renderer.GetMaterial();
    const Color base = shared && shared->HasProperty("_BaseColor") ? shared->GetColor("_BaseColor") : Color::White;
    // Set as an override on the renderer, so other pieces that share the material keep their
    // colour. The base alpha is kept.
    renderer.Overrides().SetColor("_Color", {base.R * r, base.G * g, base.B * b, base.A});
}

// ---- grade looks

std::optional<PieceFxHost::LevelLook> PieceFxHost::LevelFor(int grade)
{
    if (grade <= 0)
        return std::nullopt;
    struct Row {
        float Base, Dynamic;
        Color Ambient, Reflect, Glow;
        bool Flow;
    };
    const Color none{0, 0, 0, 0};
    const Row rows[] = {
        {0.3f, 0.7f, Rgba255(97, 101, 87, 255), none, none, false},
        {0.5f, 0.8f, Rgba255(85, 97, 92, 255), none, none, false},
        {0.8f, 1.0f, Rgba255(73, 81, 97, 255), Rgba255(120, 130, 204, 255), none, false},
        {0.8f, 0.4f, Rgba255(96, 69, 57, 255), Rgba255(255, 70, 0, 255), none, true},
        {0.5f, 1.5f, Rgba255(77, 63, 42, 255), Rgba255(255, 180, 0, 255), none, true},
        {0.5f, 1.5f, Rgba255(41, 78, 78, 255), Rgba255(0, 128, 128, 255), Rgba255(112, 143, 143, 200), true},
        {0.5f, 1.5f, Rgba255(41, 41, 78, 255), Rgba255(0, 0, 128, 255), Rgba255(112, 112, 143, 200), true},
        {0.5f, 1.5f, Rgba255(41, 78, 41, 255), Rgba255(0, 128, 0, 255), Rgba255(112, 143, 112, 200), true},
        {0.5f, 1.5f, Rgba255(78, 41, 41, 255), Rgba255(128, 0, 0, 255), Rgba255(143, 112, 112, 200), true},
        {0.5f, 1.5f, Rgba255(78, 41, 78, 255), Rgba255(128, 0, 128, 255), Rgba255(143, 112, 143, 200), true},
        {0.5f, 1.5f, Rgba255(78, 78, 41, 255), Rgba255(128, 128, 0, 255), Rgba255(143, 143, 112, 200), true},
    };
    // Grade 1 uses the first row, and grades above 11 share the last one. The limit must match the
    // number of rows, or the index would leave the table.
    const Row& row = rows[std::min(grade, 11) - 1];
    return LevelLook{row.Ambient, row.Reflect, row.Glow, row.Base, row.Dynamic, row.Flow};
}

Color PieceFxHost::LevelColor(const LevelLook& look, float levelTime)
{
    // A triangle wave that rises during the first second and falls during the second. For grade 1
    // at 1.5 s, w is 0.5 and t = 0.5 * 0.7 + 0.3 = 0.65, so red is 97 / 255 * 0.65, about 0.25.
    const float w = levelTime <= 1 ? levelTime : 2 - levelTime;
    const float t = w * look.Dynamic + look.Base;
    const float f = look.Flow ? 0.55f : 0.45f;
    // The ambient part is capped before the reflection is added, so a strong pulse cannot swallow
    // it; the sum is capped again at the end.
    float r = std::min(look.Ambient.R * t, 1.f) + look.Reflect.R * f;
    float g = std::min(look.Ambient.G * t, 1.f) + look.Reflect.G * f;
    float b = std::min(look.Ambient.B * t, 1.f) + look.Reflect.B * f;
    if (look.Glow.A > 0.01f) {
        r += look.Glow.R * look.Glow.A;
        g += look.Glow.G * look.Glow.A;
        b += look.Glow.B * look.Glow.A;
    }
    return {std::min(r, 1.f), std::min(g, 1.f), std::min(b, 1.f), 1};
}

// Neon glows get a layer at any grade, while other glows carry the grade look and need a grade
// above 0. The level flag reports that a grade look was requested, even if AddLevel then found no
// texture to draw.
void PieceFxHost::AddGlowsAndLevel(Renderer& renderer, const EffSkin& set, int grade, bool& level)
{
    for (const EffSkin::Glow& glow : set.Glows) {
        if (glow.IsNeon) {
            AddLayer(renderer, glow.Layers, nullptr, glow.Color);
        } else if (grade > 0) {
            AddLevel(renderer, glow, grade);
            level = true;
        }
    }
    if (grade <= 0 || level)
        return;
    // No glow has carried the grade look, so the rows of another record stand in: the first neon
    // glow, then the first difference texture, then the first multi-texture.
    const auto neon = std::ranges::find_if(set.Glows, [](const EffSkin::Glow& g) { return g.IsNeon; });
    EffSkin::Glow made;
    if (neon != set.Glows.end()) {
        AddLevel(renderer, *neon, grade);
    } else if (!set.TexDiffs.empty()) {
        made.Layers = set.TexDiffs.front().Layers;
        AddLevel(renderer, made, grade);
    } else if (!set.MultiTexs.empty()) {
        const EffSkin::MultiTex& first = set.MultiTexs.front();
        if (!first.Layers.empty()) {
            made.Layers = first.Layers;
        } else {
            const auto mesh = LayerMesh(renderer);
            const int rows = mesh ? std::max(mesh->SubMeshCount(), 1) : 1;
            // A multi-texture without rows covers the whole piece, so one row is made for each
            // submesh with its first texture.
            made.Layers.assign(static_cast<size_t>(rows),
                               {.Use = true, .Power = 1, .Texture = first.Tex1, .EffTex = first.Tex1});
        }
        AddLevel(renderer, made, grade);
    } else {
        return;
    }
    level = true;
}

// Draws the grade look as an additive layer whose colour Tick renews from LevelColor. Looks with
// Flow get a second, scrolling layer over the same submeshes.
void PieceFxHost::AddLevel(Renderer& renderer, const EffSkin::Glow& glow, int grade)
{
    const auto look = LevelFor(grade);
    const auto mesh = LayerMesh(renderer);
    if (!look || !mesh)
        return;
    std::vector<int> kept;
    std::vector<std::string> names;
    std::vector<std::shared_ptr<Material>> materials;
    const size_t count = std::min(glow.Layers.size(), static_cast<size_t>(mesh->SubMeshCount()));
    const float power = grade <= 2 ? 1.1f : grade <= 4 ? 1.35f : 1.6f;
    for (size_t i = 0; i < count; ++i) {
        const EffSkin::Layer& row = glow.Layers[i];
        const std::string_view name = RowName(row, true);
        if (!row.Use || name.empty())
            continue;
        const auto source = EffectAssets::Material(AdditiveLook(), name);
        if (!source || !source->MainTexture())
            continue;
        auto material = source->Clone();
        material->SetName("level_" + std::string(name));
        PieceDepth(*material);
        material->SetFloat("_VertexColor", 0);
        SetIfPresent(*material, "_Power", power);
        kept.push_back(static_cast<int>(i));
        // Kept in step with the submesh list, because the flow layer needs one mask for each
        // submesh.
        names.emplace_back(name);
        materials.push_back(std::move(material));
    }
    if (kept.empty() || _layers.size() >= MaxLayers)
        return;
    LayerFx layer;
    layer.Materials = materials;
    SceneObject& holder = LayerRenderer(renderer, *mesh, kept, std::move(materials));
    layer.Renderer = holder.Get<Renderer>();
    layer.Piece = &renderer;
    layer.Mesh = LayerMesh(*layer.Renderer);
    layer.Level = look;
    PushLayer(std::move(layer));

    if (!look->Flow)
        return;
    const auto shader = MultiTexShader();
    const auto flow = EffectAssets::Texture("level_flow.dds", true);
    // Without the shader or the flow texture the first layer stands alone; it has already been
    // added.
    if (!shader || !flow)
        return;
    std::vector<std::shared_ptr<Material>> flows;
    for (const std::string& name : names) {
        auto material = Material::Create(shader, "levelflow_" + name);
        material->SetTexture("_Tex1", flow);
        // A look without a visible reflection colour falls back to a light blue.
        material->SetColor("_Color1", look->Reflect.A > 0.01f ? look->Reflect : Color{0.47f, 0.9f, 1, 1});
        material->SetColor("_Color2", {0, 0, 0, 0});
        // The row's own texture serves as the mask of the flow; if it cannot be loaded, the
        // material keeps its default mask.
        if (auto mask = EffectAssets::Texture(name, true))
            material->SetTexture("_Mask", std::move(mask));
        material->SetFloat("_SrcBlend", 5);
        material->SetFloat("_DstBlend", 1);
        PieceDepth(*material);
        material->SetRenderQueue(RenderQueue::Transparent);
        flows.push_back(std::move(material));
    }
    LayerFx flowLayer;
    flowLayer.Materials = flows;
    SceneObject& flowHolder = LayerRenderer(renderer, *mesh, kept, std::move(flows));
    flowLayer.Renderer = flowHolder.Get<Renderer>();
    flowLayer.Piece = &renderer;
    flowLayer.Mesh = LayerMesh(*flowLayer.Renderer);
    // A record made up just for its speed and scale: having one puts this layer on the scrolling
    // branch of Tick.
    EffSkin::MultiTex scroll;
    scroll.Speed1 = {0.6f, 0.9f};
    scroll.UV1 = {0.05f, 0.05f};
    flowLayer.MultiTex = scroll;
    PushLayer(std::move(flowLayer));
}

// ---- back-packs

bool PieceFxHost::NameHasBackpack(std::string_view text)
{
    return !text.empty() && ContainsIgnoreCase(text, "backpack");
}

// The names of the object and its ancestors are tested, so a mesh with a neutral name below a
// back-pack object counts too. Null gives false.
bool PieceFxHost::IsBackpackRenderer(const Renderer* renderer)
{
    if (!renderer)
        return false;
    for (const SceneObject* object = &renderer->Object(); object; object = object->Parent()) {
        if (NameHasBackpack(object->Name()))
            return true;
    }
    return false;
}

// Rows are tested whether or not they are in use, so a switched-off row can also mark the record.
bool PieceFxHost::TexDiffLooksLikeBackpack(const EffSkin::TexDiff* record)
{
    if (!record)
        return false;
    if (NameHasBackpack(record->Texture))
        return true;
    return std::ranges::any_of(record->Layers, [](const EffSkin::Layer& row) {
        return NameHasBackpack(row.EffTex) || NameHasBackpack(row.Texture);
    });
}

bool PieceFxHost::FxLooksLikeBackpack(const EffSkin* set)
{
    if (!set)
        return false;
    return std::ranges::any_of(set->TexDiffs, [](const EffSkin::TexDiff& t) { return TexDiffLooksLikeBackpack(&t); }) ||
           std::ranges::any_of(set->MultiTexs, [](const EffSkin::MultiTex& m) {
               return NameHasBackpack(m.Tex1) || NameHasBackpack(m.Tex2);
           });
}

void PieceFxHost::StripGlowLayers(Renderer& piece)
{
    // Only what was made over this piece: its siblings under the same parent keep their glows and grade looks.
    for (size_t i = _layers.size(); i-- > 0;) {
        // Entries whose renderer is already gone are left in the list; Tick passes over them.
        Renderer* layer = _layers[i].Renderer.Get();
        if (!layer)
            continue;
        if (_layers[i].Piece.Get() == &piece) {
            layer->Object().Destroy();
            _layers.erase(_layers.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Layers that another host made over this piece: rigid ones hang under it; skinned ones beside it, drawing a
    // copy of its mesh.
    SceneObject& object = piece.Object();
    const auto mesh = LayerMesh(piece);
    const std::string copyName = mesh ? mesh->Name() + "_layer" : std::string();
    for (SceneObject* holder : {&object, object.Parent()}) {
        if (!holder)
            continue;
        const auto children = holder->Children();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            if ((*child)->Name() != LayerName)
                continue;
            const Renderer* layer = (*child)->Get<Renderer>();
            const auto layerMesh = layer ? LayerMesh(*layer) : nullptr;
            // Directly below the piece the object name is enough. Below its parent the mesh name
            // must match as well, since layers of neighbouring pieces hang there under the same
            // object name.
            if (holder == &object || (layerMesh && !copyName.empty() && layerMesh->Name() == copyName))
                (*child)->Destroy();
        }
    }
}

// Gives each material a texture by falling back from its own row to the first row and then to the
// record's texture. With three materials and a single usable row, all three get that row's
// texture.
void PieceFxHost::BindBackpackRows(Renderer& renderer, const EffSkin::TexDiff& record)
{
    for (size_t i = 0; i < renderer.Materials().size(); ++i) {
        std::string_view name;
        if (i < record.Layers.size() && record.Layers[i].Use)
            name = RowName(record.Layers[i], true);
        if (name.empty() && !record.Layers.empty())
            name = RowName(record.Layers.front(), true);
        if (name.empty())
            name = record.Texture;
        BindAlbedo(renderer.OwnMaterial(i).get(), name);
    }
}

void PieceFxHost::ApplyBackpackAlbedo(Renderer& renderer, const EffSkin* set)
{
    const std::string& objectName = renderer.Object().Name();
    const bool backpack = IsBackpackRenderer(&renderer);
    // Runs before the records are tried, so a texture bound from the set below replaces what it
    // put there.
    if (backpack || FxLooksLikeBackpack(set))
        BackpackTextures::ForceBackpackAlbedo(&renderer, objectName);
    const size_t count = renderer.Materials().size();
    if (count == 0)
        return;
    // Tries every material without stopping at the first success, and reports whether at least one
    // took the texture.
    const auto bindAll = [&](std::string_view name) {
        bool any = false;
        for (size_t i = 0; i < count; ++i)
            any |= BindAlbedo(renderer.OwnMaterial(i).get(), name);
        return any;
    };
    if (set) {
        // The last name that worked, or a back-pack name from a record, helps out where a later
        // row and its record name no texture.
        std::string remembered;
        for (const EffSkin::TexDiff& record : set->TexDiffs) {
            if (NameHasBackpack(record.Texture))
                remembered = record.Texture;
            bool any = false;
            for (size_t i = 0; i < count; ++i) {
                std::string name;
                if (i < record.Layers.size()) {
                    // A row that is switched off leaves its material as it is, unlike in
                    // BindBackpackRows, where the first row would fill in.
                    if (!record.Layers[i].Use)
                        continue;
                    name = RowName(record.Layers[i], true);
                }
                if (name.empty())
                    name = !record.Texture.empty() ? record.Texture : remembered;
                if (name.empty() && !record.Layers.empty())
                    name = RowName(record.Layers.front(), true);
                if (BindAlbedo(renderer.OwnMaterial(i).get(), name)) {
                    remembered = name;
                    any = true;
                }
            }
            // The first record that binds at least one material settles the matter; later records
            // and the default textures are not consulted.
            if (any)
                return;
        }
        for (const EffSkin::MultiTex& record : set->MultiTexs) {
            if (!record.Tex1.empty() && bindAll(record.Tex1))
                return;
        }
    }
    // Last resort for renderers that are back-packs by name: a texture derived from the object's
    // name, then the two standard ones.
    if (backpack) {
        std::string derived;
        if (NameHasBackpack(objectName))
            derived = BackpackTextures::BackpackPngFromPiece(objectName);
        for (const std::string_view candidate :
             {std::string_view(derived), BackpackTextures::DefaultTexture, BackpackTextures::ForcedTexture}) {
            if (!candidate.empty() && bindAll(candidate))
                return;
        }
    }
    Log::Warning("[PIECEFX] backpack albedo bind failed on {}", objectName);
}

// Looks for the texture under the given name, then with other extensions, then in the overlay
// folders and finally among the packaged ones. False means that nothing was found and the material
// is unchanged.
bool PieceFxHost::BindAlbedo(Material* material, std::string_view textureName)
{
    if (!material || textureName.empty())
        return false;
    // Through the texture cache: a character rebuilt on every equipment change decodes nothing again.
    std::shared_ptr<Texture> texture;
    Path path = AssetPaths::FindTexture(textureName);
    const std::string stem(FileStem(textureName));
    // A name such as "bag.bmp" that is not found is tried as "bag.png", "bag.dds" and "bag.tga",
    // stopping at the first hit.
    for (const std::string_view extension : {".png", ".dds", ".tga"}) {
        if (!path.empty())
            break;
        path = AssetPaths::FindTexture(stem + std::string(extension));
    }
    if (path.empty() && !AssetPaths::OverlayRoot().empty()) {
        const std::string leaf(FileName(textureName));
        std::error_code error;
        for (const Path& candidate : {AssetPaths::Join(AssetPaths::OverlayRoot() / "Textures", leaf),
                                      AssetPaths::Join(AssetPaths::OverlayRoot() / "Textures" / "Item", leaf)}) {
            // The error code form reports a bad path as false and does not throw.
            if (std::filesystem::is_regular_file(candidate, error)) {
                path = candidate;
                break;
            }
        }
    }
    if (!path.empty())
        texture = CachedFile(path);
    // Also reached when a file was found but gave no texture. The prefix keeps these cache keys
    // apart from file paths.
    if (!texture) {
        const std::string key = "packaged:Item/" + stem;
        if (auto cached = TexCache::Find(key)) {
            texture = *cached;
        } else {
            texture = BackpackTextures::LoadPackaged(stem);
            TexCache::Store(key, texture);
        }
    }
    if (!texture)
        return false;
    material->SetMainTexture(texture);
    if (material->HasProperty("_BaseMap"))
        material->SetTexture("_BaseMap", texture);
    // White tints let the texture show its own colours, whatever tint the material had before.
    if (material->HasProperty("_Color"))
        material->SetColor("_Color", Color::White);
    if (material->HasProperty("_BaseColor"))
        material->SetColor("_BaseColor", Color::White);
    return true;
}

} // namespace qel
