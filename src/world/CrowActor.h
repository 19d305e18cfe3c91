#pragma once

#include "base/Handle.h"
#include "base/Math.h"
#include "engine/scene/Component.h"
#include "gamedata/CrowInfo.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qel {

class CharacterAnimator;
class Renderer;

/// The body of every actor that the server drives: monsters, NPCs, pets, summons and other players. It turns
/// the server's move orders into smooth walking over the navigation mesh and the ground, keeps pace with the
/// server, faces whom it swings at, and dies with a fading ghost before it goes. Commands are ignored while it
/// is dead, except Teleport and NoteServer. Distances are world units, times game-clock seconds. Main thread only.
class CrowActor : public Component {
public:
    /// Walking speed when neither an override nor the record gives one; running is twice walking.
    static constexpr float DefaultWalk = 15;
    /// Seconds of the ghost fade.
    static constexpr float GhostFadeSeconds = 1.75f;
    /// Renderers switch off once the ghost is fainter than this.
    static constexpr float GhostHideAlpha = 0.55f;
    /// Expansions allowed to one path search.
    static constexpr int PathBudget = 6000;

    explicit CrowActor(SceneObject& object);

    /// A pet or a summon.
    bool IsSummon = false;
    /// Replace the record's speeds when above 0.1.
    float WalkOverride = 0;
    float RunOverride = 0;
    /// The data record, or the one made for the actor when it was built; none gives the default speeds.
    std::optional<CrowInfo> Info;
    /// None for placeholder bodies: every animation step is then skipped.
    Handle<CharacterAnimator> Anim;
    /// The server's id: the global id of a monster or NPC, the gaea id of a player (without the player bit),
    /// the registry key of a pet or summon.
    uint32_t GlobId = 0;
    /// Class index 0..15 of another player; -1 for others.
    int32_t ClassIndex = -1;
    int32_t Bright = 0;
    int64_t HpNow = 0;
    int64_t HpMax = 0;
    bool Dead = false;
    /// Model height, set when the model is built.
    float Height = 20;

    bool Moving() const { return _moving; }
    /// 1 without a maximum; else HpNow over HpMax within 0..1.
    float HpFraction() const;
    /// Horizontal, toward the next way point at the present speed; zero while standing or dead.
    Vec3 Velocity() const;
    const std::vector<Vec3>& Path() const { return _path; }
    float Speed() const { return _speed; }
    float Boost() const { return _boost; }
    float WalkSpeed() const;
    float RunSpeed() const;

    /// The last position the server reported, on the ground.
    Vec3 ServerAnchor() const { return _serverAnchor; }
    bool HasServerAnchor() const { return _hasServerAnchor; }

    void NoteServer(Vec3 position);
    /// Exactly there (not snapped), standing.
    void Teleport(Vec3 position);
    /// Walks to `target` along a path over the navigation mesh, first jumping to the ground at `current` when
    /// the actor stands more than `snapDist` from it.
    void MoveTo(Vec3 current, Vec3 target, bool running, float snapDist);
    /// MoveTo that also speeds a lagging actor up, or slows one that is ahead, to keep pace with the server.
    void MoveToSynced(Vec3 current, Vec3 target, bool running);
    /// Walks the last stretch to where another player stopped; teleports when that is under 1 or over 90 away.
    void StopSynced(Vec3 position);
    /// Walks the given way points in straight lines, without a path search.
    void WalkRoute(Vec3 current, std::optional<Vec3> next, Vec3 target, bool running);
    /// Stops and swings, facing `target` (may be none) while the swing lasts.
    void Attack(Handle<SceneObject> target);
    void FaceAttackTarget();
    /// Dies: the death clip, the death effects, and after a moment the ghost fade.
    void Kill();
    /// The registry lets go: the actor dies if it has not, and is destroyed when its fade is over.
    void ReleaseAfterDeathFx();

    static float HorizontalDist(Vec3 a, Vec3 b);

    /// Tints the renderers captured at death, leaving out those that effects made; alpha in 0..1.
    void ApplyGhostTint(float alpha);

private:
    void Step();
    void Walk();
    void Fade();
    void PlayDeathGhostFx();
    void SetMovingOverride(bool moving);
    void TurnToward(Vec3 dir, float dt);

    Vec3 _target{};
    bool _moving = false;
    float _speed = 0;
    float _boost = 1;
    std::vector<Vec3> _path;
    /// When the ghost fade begins; not above 0 while there is none.
    float _fadeAt = -1;
    bool _released = false;
    bool _ghostFxStarted = false;
    std::vector<Handle<Renderer>> _ghostRenderers;
    Handle<SceneObject> _attackTarget;
    Vec3 _serverAnchor{};
    bool _hasServerAnchor = false;
};

} // namespace qel
