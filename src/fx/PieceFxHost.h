#pragma once

#include "base/Color.h"
#include "base/Handle.h"
#include "base/Math.h"
#include "data/effect/EffSkin.h"
#include "engine/scene/Component.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace qel {

struct CpsData;
class CharacterAnimator;
class EffectPlayer;
class Material;
class Mesh;
class ParticleSystem;
class Renderer;
class Shader;
class TracePoints;

/// The lasting effects of a built character's worn pieces: effect groups pinned to trace points, blade trails,
/// particles along paths and between bones, neon, texture-difference and multi-texture layers drawn over pieces, the
/// breathing look of upgraded pieces, ambient tints and the body aura. Records become scene objects once, when a piece
/// is added; after every frame's movement and animation the host re-places its effects and animates its layers.
/// Destroying it removes what it made (the piece renderers' albedo bindings and tints stay).
///
/// A character carries one host on its trace points' object; a timed skin effect carries one of its own.
class PieceFxHost : public Component {
public:
    /// The grade look of an upgraded piece: colours in 0..1, the breathing base and depth, and whether a flowing
    /// light runs over it.
    struct LevelLook {
        Color Ambient{0, 0, 0, 0};
        Color Reflect{0, 0, 0, 0};
        Color Glow{0, 0, 0, 0};
        float Base = 0;
        float Dynamic = 0;
        bool Flow = false;
    };

    struct SingleFx {
        EffSkin::Single S;
        int Piece = 0;
        Handle<EffectPlayer> Player;
        /// Game seconds at which the current player started.
        float Started = 0;
        float CoolAcc = 0;
        /// Earlier runs of a repeating single, still playing out their own length.
        std::vector<Handle<EffectPlayer>> Ending;
    };

    struct LayerFx {
        /// The layer's own renderer, and the piece renderer it draws over.
        Handle<qel::Renderer> Renderer;
        Handle<qel::Renderer> Piece;
        std::vector<std::shared_ptr<Material>> Materials;
        std::shared_ptr<qel::Mesh> Mesh;
        std::optional<EffSkin::TexDiff> TexDiff;
        std::optional<EffSkin::MultiTex> MultiTex;
        Vec2 Sum1{};
        Vec2 Sum2{};
        /// Pulse weight per material, for texture-difference and neon layers.
        std::vector<float> Power;
        float Time = -Pi;
        float RandSpeed = 1;
        bool Up = true;
        std::optional<LevelLook> Level;
    };

    static constexpr std::string_view MultiTexShaderName = "QEL/ArmorMultiTex";
    static constexpr std::string_view LayerName = "PieceLayer";
    /// What one host (or one skin-effect playback) makes at most, whatever its sets ask for: a set may list
    /// thousands of records, each single is an effect group of up to thousands of nodes, each blur a trail,
    /// each line or path a particle system and each layer a renderer.
    static constexpr size_t MaxSingles = 32;
    /// Players of one repeating single alive at once, the current one and those still running out.
    static constexpr size_t MaxRunsPerSingle = 3;
    static constexpr size_t MaxBlurs = 32;
    static constexpr size_t MaxLineEmitters = 64;
    static constexpr size_t MaxPathSystems = 32;
    static constexpr size_t MaxLayers = 64;

    explicit PieceFxHost(SceneObject& object);

    /// The effects of one worn piece, from its piece file's set and its own skin-effect file (may be none).
    /// `grade` is the grade level, 0 for none. `renderer` may be none: then only placed effects are made.
    void Add(const CpsData& cps, TracePoints& traces, Renderer* renderer, int grade, const EffSkin* ownSet = nullptr);
    /// The multi-texture and texture-difference layers of a timed skin effect.
    void AddSkin(const EffSkin* set, TracePoints* traces);
    /// Replaces the body aura; an empty name only removes it.
    void SetAura(std::string_view effectGroup);

    /// The renderer's object, or one above it, is named like a back-pack; false for none.
    static bool IsBackpackRenderer(const Renderer* renderer);
    static bool NameHasBackpack(std::string_view text);
    static bool TexDiffLooksLikeBackpack(const EffSkin::TexDiff* record);
    static bool FxLooksLikeBackpack(const EffSkin* set);
    /// Whether a single of the board vehicle is shown: no second hover exhaust, no two-point effect at the
    /// nose.
    static bool KeepVehicleBoosterSingle(const EffSkin::Single& record);
    /// None for grade 0 or less; grades above 10 look like 11.
    static std::optional<LevelLook> LevelFor(int grade);
    /// Puts a texture found by name on a material as its albedo, white; false when none loads.
    static bool BindAlbedo(Material* material, std::string_view textureName);
    /// The grade look's colour at a point of its two-second breath.
    static Color LevelColor(const LevelLook& look, float levelTime);
    /// Depth test less-or-equal and no offset, where the material has them.
    static void PieceDepth(Material& material);
    static bool SoftCostumeMultiTex(std::string_view textureName);
    /// The mesh a piece renderer draws: a skinned renderer's, or the mesh of a rigid one.
    static std::shared_ptr<qel::Mesh> LayerMesh(const Renderer& renderer);
    /// Colours a piece renderer through its overrides; the shared material stays as it is.
    static void TintPiece(Renderer& renderer, const EffSkin::Ambient& ambient);

    /// The transform the path positions and bone names are taken in.
    SceneObject& Space() const;
    const std::vector<SingleFx>& Singles() const { return _singles; }
    const std::vector<LayerFx>& Layers() const { return _layers; }
    /// Particle lines between bones, and the line and path records still waiting for the skeleton.
    struct Line {
        Handle<ParticleSystem> Emitter;
        Handle<SceneObject> A;
        Handle<SceneObject> B;
    };
    const std::vector<Line>& Lines() const { return _lines; }
    size_t PendingBoneFx() const { return _pendingLines.size() + _pendingPaths.size(); }
    EffectPlayer* Aura() const { return _aura.Get(); }
    float LevelTime() const { return _levelTime; }

    /// The late step.
    void Tick();

protected:
    void OnDestroy() override;

private:
    void AddList(const EffSkin& set, int piece, Renderer* renderer, int grade, bool fromOwnFile);
    void AddBlur(const EffSkin::Blur& record, int piece, bool allActions);
    void AddSingle(const EffSkin::Single& record, int piece);
    bool Spawn(SingleFx& entry);
    bool Place(const SingleFx& entry, Mat4& world) const;
    bool TryVehicleTip(const SingleFx& entry, SceneObject*& tip) const;
    bool TryPlaceVehicleBooster(const SingleFx& entry, Mat4& world) const;
    void UpdateSingles(bool attacking);
    void StartBoneFx();
    void AddLayer(Renderer& renderer, const std::vector<EffSkin::Layer>& rows, const EffSkin::TexDiff* texDiff,
                  Color color);
    void AddMultiTex(Renderer& renderer, const EffSkin::MultiTex& record);
    void AddLevel(Renderer& renderer, const EffSkin::Glow& glow, int grade);
    void AddGlowsAndLevel(Renderer& renderer, const EffSkin& set, int grade, bool& level);
    SceneObject& LayerRenderer(Renderer& piece, const qel::Mesh& mesh, const std::vector<int>& kept,
                               std::vector<std::shared_ptr<Material>> materials);
    void PushLayer(LayerFx layer) { _layers.push_back(std::move(layer)); }
    void StripGlowLayers(Renderer& piece);
    void ApplyBackpackAlbedo(Renderer& renderer, const EffSkin* set);
    void BindBackpackRows(Renderer& renderer, const EffSkin::TexDiff& record);
    static std::shared_ptr<Shader> MultiTexShader();

    std::vector<SingleFx> _singles;
    std::vector<LayerFx> _layers;
    std::vector<Line> _lines;
    std::vector<EffSkin::Line2Bone> _pendingLines;
    std::vector<EffSkin::PathFx> _pendingPaths;
    /// The path particle systems made so far.
    size_t _paths = 0;
    size_t _blurs = 0;
    Handle<EffectPlayer> _aura;
    float _levelTime = 0;
    Handle<TracePoints> _traces;
    Handle<CharacterAnimator> _anim;
};

} // namespace qel
