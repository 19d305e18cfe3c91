#pragma once

#include "base/Color.h"
#include "base/Handle.h"
#include "base/Math.h"
#include "data/effect/EffectGroup.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class EffectPlayer;

/// What to play and where. Only `File` is required.
class EffectPlayer;

struct EffectPlay {
    std::string_view File;
    /// The root's world position and rotation.
    Vec3 Pos{};
    Quat Rot = NoRotation;
    /// A body to stick to; `Pos` then stays where it is relative to the body.
    SceneObject* Follow = nullptr;
    /// A body to fly to, when the group or `ForceFly` asks for flight.
    SceneObject* Target = nullptr;
    /// Added to the target's world position.
    Vec3 TargetOffset{};
    /// Seconds the run lasts at most; 60 or more with a follow makes it loop.
    float MaxDuration = 6;
    bool ForceFly = false;
    /// The world direction along which move-rotate nodes travel their +X; worked out from the name when unset.
    std::optional<Vec3> MoveRotateWorldPlusX;
    /// The effect that starts this one (a particle's sub-effect, an after-effect), or none.
    const EffectPlayer* StartedBy = nullptr;
};

/// Plays one effect group in the world: one instance per node, placed and drawn once per frame. It sits on an
/// object of its own at the world origin, and destroys that object when its run is over unless it loops.
class EffectPlayer : public Component {
public:
    class Inst;
    class SeqInst;
    class GroundInst;
    class PartInst;
    class MeshInst;
    class SkinMeshInst;
    class LightningInst;
    class BlurInst;
    class RotInst;
    class MoveTargetInst;
    class PointLightInst;

    /// World units a second at which a group flies to its target.
    static constexpr float TravelSpeed = 160;
    /// The largest half-size of a glow quad, for body auras and for everything else.
    static constexpr float MaxQuadHalf = 90;
    static constexpr float AuraQuadHalf = 16;
    /// Effects started by effects, and by those, refuse to go deeper than this, so that a group that names
    /// itself cannot multiply without end.
    static constexpr int MaxDepth = 2;
    /// Effects that one effect and all it starts, at every depth, may start in all: a group of many particle
    /// nodes, each allowed its own sub-effects, would otherwise start tens of thousands.
    static constexpr int MaxStartedEffects = 96;
    /// The layer of objects that rays pass through.
    static constexpr int IgnoreRaycastLayer = 2;

    /// The new player, or none when the group cannot be read or has no nodes, or, for an effect started by an
    /// effect, when it nests too deep or its first effect has started as many as it may.
    static EffectPlayer* Play(const EffectPlay& play);

    EffectPlayer(SceneObject& object, std::shared_ptr<const EffectGroup> group);
    ~EffectPlayer() override;

    const std::shared_ptr<const EffectGroup>& Group() const { return _group; }
    SceneObject* Follow() const { return _follow.Get(); }
    /// The live players that follow `body`, found without a search of the scene.
    static std::vector<EffectPlayer*> Following(const SceneObject& body);
    /// Where the effect started, in the followed body's axes.
    Vec3 FollowOffset{};
    SceneObject* Target() const { return _target.Get(); }
    Vec3 TargetOffset{};

    /// Uniform scale of the node tree; 1.
    float Scale = 1;
    /// Size factor of the drawing kinds; 1.
    float SizeScale = 1;
    /// Opacity factor of the drawing kinds; 1.
    float AlphaScale = 1;
    /// Invoked once a run: when the flight arrives, or late in the run when there is none.
    std::function<void()> Arrived;
    /// Softer drawing and smaller glow quads, for effects shown around a body.
    bool BodyAura = false;
    /// Renderers shown.
    bool Visible = true;
    /// The root placement, for hosts that place the effect themselves.
    std::optional<Mat4> RootMatrix;
    std::optional<Vec3> MoveRotateWorldPlusX;

    /// Loops (restarting its clock and arrival) or stops looping.
    void SetLooping(bool loop) { _neverDie = loop; }
    bool IsLooping() const { return _neverDie; }
    /// Moves the root, unless it follows or flies.
    void MoveTo(Vec3 pos);
    /// Advances by `dt` seconds and draws; the frame does this once.
    void Step(float dt);

    bool NeverDieFile() const { return (_group->Flags & EffectGroup::FlagNeverDie) != 0; }
    /// The largest half-size of a glow quad: 16 for a body aura, else 90.
    float QuadCap() const { return BodyAura ? AuraQuadHalf : MaxQuadHalf; }
    /// The opacity treatment of the drawing kinds.
    Color SoftAura(Color color) const;

    float Age() const { return _age; }
    float Duration() const { return _duration; }
    float Travel() const { return _travel; }
    Vec3 RootPosition() const { return _pos; }
    Quat RootRotation() const { return _rot; }
    int Depth() const { return _depth; }
    const std::vector<std::unique_ptr<Inst>>& Instances() const { return _insts; }
    /// The sounds of this run that are still to come, by time.
    const std::vector<std::pair<float, std::string>>& PendingSounds() const { return _sounds; }

    /// Ground decals and point lights draw only while this is on; on by default.
    static bool DrawLandFx;
    /// 0 when all four keys are at most 0.001; else the curve's value, clamped to 0..1.
    static float EffAlpha(const Curve4& alpha, float t);
    /// The main texture of whatever lies straight under a point, or none.
    static std::shared_ptr<qel::Texture> GroundTexture(Vec3 at);

    /// Rules on effect file names by which slashes are aimed along the caster's facing.
    static bool IsFlagNoneSlashEgp(std::string_view file);
    static bool HasMoveRotatePlusXTravel(std::string_view file, float minAbsVx);
    static bool IsContactMeleeSlashEgp(std::string_view file);
    static bool NeedsPlusXAim(std::string_view file);

protected:
    void OnDestroy() override;

private:
    void Build(const EffectNode* node, Inst* parent);
    static Camera* MainCamera();

    std::shared_ptr<const EffectGroup> _group;
    Handle<SceneObject> _follow;
    /// The body under which the player joined the followers, kept by its address for leaving.
    const SceneObject* _joined = nullptr;
    Handle<SceneObject> _target;
    float _age = 0;
    float _duration = 0;
    float _travel = 0;
    bool _arrived = false;
    bool _neverDie = false;
    bool _hidden = false;
    bool _disposed = false;
    int _depth = 0;
    /// What the first effect of this one's line and every effect started below it have started; shared by them.
    struct Started {
        int Count = 0;
        bool Warned = false;
        bool DepthWarned = false;
    };
    std::shared_ptr<Started> _started = std::make_shared<Started>();
    Vec3 _pos{};
    Vec3 _start{};
    Quat _rot = NoRotation;
    std::vector<std::unique_ptr<Inst>> _insts;
    std::vector<std::pair<float, std::string>> _sounds;

    friend class RotInst;
    friend class MoveTargetInst;
};

/// One node of a playing effect: its record, its parent and this frame's world matrix. The base places its
/// children and draws nothing; the drawing kinds share its procedural mesh, rebuilt every frame from four lists
/// that keep their capacity, so steady drawing allocates nothing.
class EffectPlayer::Inst {
public:
    explicit Inst(const EffBase& record) : P(record) {}
    virtual ~Inst() = default;

    const EffBase& P;
    Inst* Parent = nullptr;
    Mat4 World{1};
    EffectPlayer* Owner = nullptr;
    SceneObject* Go = nullptr;
    std::shared_ptr<qel::Mesh> Mesh;
    MeshRenderer* Renderer = nullptr;
    std::vector<Vec3> V;
    std::vector<Vec2> UV;
    std::vector<Color32> C;
    std::vector<uint32_t> I;

    /// Extra seconds the instance draws after its node's end.
    virtual float Tail() const { return 0; }
    virtual void Init(EffectPlayer& owner) { Owner = &owner; }
    virtual Mat4 Compute(const Mat4& parent, float /*age*/) { return parent * P.Local; }
    virtual void Draw(float /*age*/, float /*dt*/, Camera* /*camera*/) {}
    virtual void Dispose();

    /// Begin <= age <= Begin + Life.
    bool Alive(float age) const { return P.Begin <= age && age <= P.Begin + P.Life; }
    /// The fraction of the node's life, 0..1; 1 for a node without life.
    float T(float age) const;
    /// The child object `name` with an empty dynamic mesh and a renderer on the node's shared material.
    void MakeRenderer(const std::string& name);
    /// The same with the material of `record` in place of the node's own.
    void MakeRenderer(const std::string& name, const EffBase& record);
    void Begin();
    /// Appends one quad; `right` and `up` are half extents. The cell counts row by row from the top left.
    void Quad(Vec3 center, Vec3 right, Vec3 up, Color color, int frame, int cols, int rows);
    /// Many quads at once: room for `quads` of them at the lists' ends, written by QuadAt(0..) in any order, and
    /// the lists cut back to the first `used` by EndQuads, before anything else reads or appends to them.
    void BeginQuads(size_t quads);
    /// Begin and BeginQuads at once, for a frame that draws quads alone.
    void BeginOnlyQuads(size_t quads);
    void QuadAt(size_t slot, Vec3 center, Vec3 right, Vec3 up, Color color, int frame, int cols, int rows);
    void EndQuads(size_t used);
    /// Hands the lists to the mesh, with bounds wide enough that a moving effect is not culled. The lists then
    /// hold the mesh's old ones, to be filled afresh after the next Begin.
    void Flush();
    /// The sprite cell at that age; with `loop` the cells run forth and back.
    int Frame(float age, bool loop) const;
    /// Whether the renderer's material lacks a main texture.
    bool NoTexture() const;

    static void Billboard(const Camera* camera, Vec3& right, Vec3& up);
    static void BillboardUp(const Camera* camera, Vec3& right, Vec3& up);
    void WorldAxes(Vec3& right, Vec3& up) const;

private:
    /// Where the lists stood at BeginQuads.
    size_t _quadVertex = 0, _quadIndex = 0;
};

/// Whether every coordinate is a finite number (a sum beyond the float range counts as not).
bool AllFinite(std::span<const Vec3> points);

/// File values before they become integers: non-finite is 0, the rest is clamped into the type.
int32_t SafeInt(double value);

} // namespace qel
