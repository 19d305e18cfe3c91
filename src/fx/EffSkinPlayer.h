#pragma once

#include "base/Color.h"
#include "base/Handle.h"
#include "data/effect/EffSkin.h"
#include "engine/scene/Component.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace qel {

class BlurTrail;
class EffectPlayer;
class Material;
class Mesh;
class ParticleSystem;
class Renderer;
class TracePoints;

/// Plays a skin effect on a built character for a while: effect groups at its trace points (moving between two
/// points where asked), blade trails, after-images of a piece, particle lines between bones, glow materials and
/// tints of pieces and of the whole body, and the layers of a piece effect host of its own. When it ends, or is
/// destroyed early, it undoes what it did and nothing else: another playback's or the piece's own tint and glow
/// stay.
///
/// An alpha scale below 0.5 makes a soft playback without material changes or layers.
class EffSkinPlayer : public Component {
public:
    struct PlacedSingle {
        Handle<EffectPlayer> Player;
        EffSkin::Single Single;
        Handle<SceneObject> Trace;
    };
    struct Mover {
        Handle<EffectPlayer> Player;
        Handle<SceneObject> Up;
        Handle<SceneObject> Down;
        EffSkin::Single Single;
        float Start = 0;
    };
    struct GhostCopy {
        Handle<SceneObject> Go;
        std::shared_ptr<qel::Mesh> Mesh;
        float Born = 0;
        float Life = 0;
        Color Color;
    };

    /// The shortest run, and the shortest limit of the groups it starts, in seconds.
    static constexpr float MinSeconds = 0.2f;
    static constexpr float MinGroupSeconds = 0.3f;

    /// Plays the skin-effect file on the character; none when the file is missing or unreadable.
    static EffSkinPlayer* Play(std::string_view file, SceneObject& character, float seconds, float sizeScale = 1,
                               float alphaScale = 1);

    EffSkinPlayer(SceneObject& object, std::shared_ptr<const EffSkin> skin, float seconds);

    float SizeScale = 1;
    float AlphaScale = 1;

    /// Passes the playback's scales on to an effect player it starts.
    void SoftChild(EffectPlayer& player) const;
    /// The shared glow and after-image materials for a source material's texture.
    static std::shared_ptr<Material> GlowMaterial(const Material* source);
    static std::shared_ptr<Material> GhostMaterial(const Material* source);

    float Until() const { return _until; }
    const std::vector<Handle<EffectPlayer>>& Groups() const { return _groups; }
    const std::vector<GhostCopy>& Ghosts() const { return _ghosts; }
    const std::vector<Handle<BlurTrail>>& Trails() const { return _trails; }
    size_t LineEmitters() const { return _lineEmitters.size(); }
    SceneObject* LayerHost() const { return _layerHost.Get(); }

    /// The frame's step: two-point movement, line emitters, after-images, and the end.
    void Tick();
    /// After the frame's animation: the placed groups onto their trace points.
    void PlacePlaced();
    /// After-images of the ghost record's piece, every interval.
    void TickGhost(float dt);

protected:
    void OnDestroy() override;

private:
    struct Glowing {
        Handle<Renderer> Target;
        std::shared_ptr<Material> Added;
    };
    struct Tinted {
        Handle<Renderer> Target;
        const Renderer* Key = nullptr;
        /// Tells this tint from the others on the renderer.
        uint64_t Id = 0;
    };

    void Begin(float seconds);
    void BeginLine2Bones();
    void SoftLine2Bone(ParticleSystem& emitter) const;
    void UpdateLine2Bones();
    void MoveTwoPoint();
    void FadeGhosts();
    void TintOne(Renderer& renderer, Color tint, std::vector<Tinted>& into);
    static void RestoreTint(const Tinted& tinted);

    std::shared_ptr<const EffSkin> _skin;
    float _until = 0;
    float _ghostAcc = 0;
    std::optional<EffSkin::Ghost> _ghost;
    std::vector<GhostCopy> _ghosts;
    std::vector<Handle<EffectPlayer>> _groups;
    std::vector<PlacedSingle> _placed;
    std::vector<Mover> _movers;
    std::vector<Handle<BlurTrail>> _trails;
    struct LineEmitter {
        Handle<ParticleSystem> Emitter;
        Handle<SceneObject> A;
        Handle<SceneObject> B;
    };
    std::vector<LineEmitter> _lineEmitters;
    std::vector<Glowing> _glowing;
    std::vector<Tinted> _pieceTinted;
    std::vector<Tinted> _tinted;
    Handle<TracePoints> _traces;
    Handle<SceneObject> _layerHost;
};

} // namespace qel
