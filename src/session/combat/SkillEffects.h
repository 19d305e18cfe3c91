#pragma once

#include "base/Handle.h"
#include "base/Math.h"
#include "base/RepeatedLines.h"
#include "combat/SkillExecution.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace qel {

struct AnimConfig;
class CharacterAnimator;
class CombatState;
class CrowActor;
class EffSkinPlayer;
class EffectPlayer;
class LastingEffects;
class SceneObject;
class SessionContext;
struct SkillFx;
struct SkillInfo;

/// The objects that one lasting state created, kept so that they can be taken away together.
struct KeptFx {
    /// A skin effect: the component goes, the character stays.
    Handle<EffSkinPlayer> Skin;
    /// Any other effect: its whole object goes.
    Handle<SceneObject> Object;

    bool Alive() const;
    void Remove() const;
};
using KeepList = std::vector<KeptFx>;

/// The visuals of skill uses, the own and everyone else's: what plays at the cast, at each strike moment of the
/// cast clip, and when a projectile lands, from the skill's effect slots, and the body and zone placements under
/// every skill, buff and blow visual. Visual only: the server decides every hit. Strikes wait in a queue that the
/// tick drains once a frame; times are game seconds.
class SkillEffects : public Tracked {
public:
    SkillEffects(SessionContext& session, CombatState& combat);

    // When a slot plays.
    static constexpr int TimeFirst = 0;
    static constexpr int TimeImpact = 1;
    static constexpr int TimeTargOver = 2;
    static constexpr int TimePassive = 3;
    /// Slot position code of the strike point; every other code means the ground.
    static constexpr int PosStrike = 1;

    static constexpr float BuffFxBodyY = 9;
    static constexpr float BodyHeightFactor = 0.45f;
    /// Seconds every cast, strike and projectile effect lasts at most.
    static constexpr float CastFxLife = 6;
    /// Lasting states' effects: they end only when taken away.
    static constexpr float BuffFxLife = 1e7f;
    static constexpr float LastingFrom = 60;
    static constexpr float BuffFxSpriteScale = 0.5f, BuffFxAlphaScale = 0.4f;
    static constexpr float CastFxSpriteScale = 0.85f, CastFxAlphaScale = 0.35f;
    /// Slashes that travel along +X sit this far back on their own +X; they start that much further along.
    static constexpr float MoveRotateSlashLocalX = -9.29f;
    static constexpr float AnimTicksPerSecond = 4800;
    static constexpr float DefaultStrikeDelay = 0.35f;
    static constexpr uint32_t FlightFlags = 0x6000;

    /// Plays a cast by any caster and queues its strikes. Nothing without the skill's effect record or a caster.
    void PlaySkillFx(const SkillInfo& skill, CrowActor* target, std::optional<Vec3> targetPos, SceneObject* caster,
                     CharacterAnimator* casterAnim, std::span<CrowActor* const> hitTargets);
    /// The own avatar's cast.
    void PlaySkillFx(const SkillInfo& skill, CrowActor* target, std::optional<Vec3> targetPos,
                     std::span<CrowActor* const> hitTargets);
    /// Every slot of one timing code.
    void SpawnSlots(const SkillFx& fx, int time, SceneObject* caster, SceneObject* tar, float tarHeight,
                    std::optional<Vec3> targetPos, SkillExecKind kind);
    /// Seconds from the cast to each strike: the clip's strike frames, else the record's damage delay; never empty.
    static std::vector<float> StrikeDelays(const SkillFx* fx, const CharacterAnimator* anim);
    /// The same for the configuration of the clip that plays, or none.
    static std::vector<float> ClipStrikeDelays(const SkillFx* fx, const AnimConfig* clip);
    static bool HasProjectileSlot(const SkillFx* fx);
    static bool HasMultiProjectileSlot(const SkillFx* fx);
    static bool HasPassiveFx(const SkillFx* fx);
    /// Strikes waiting at once; a cast's strike past that is not played. Casts by everyone in view, each with a
    /// few strikes due within seconds, stay well below it.
    static constexpr size_t MaxPendingStrikes = 512;
    /// Once a frame: runs the strikes that are due, newest first.
    void UpdateFx();
    size_t PendingStrikes() const { return _fxQueue.size(); }

    // Projectiles and multi-target hits.
    void LaunchTarg(const std::shared_ptr<const SkillFx>& fx, SceneObject* me, SceneObject* tar, float tarHeight,
                    std::optional<Vec3> targetPos, SkillExecKind kind);
    EffectPlayer* LaunchProjectile(std::string_view file, SceneObject* me, SceneObject* tar, Vec3 impact,
                                   bool forceFly);
    void LaunchMultiTarg(const std::shared_ptr<const SkillFx>& fx, SceneObject* me,
                         std::span<const Handle<CrowActor>> hits);
    void SpawnMultiHitImpacts(const SkillFx& fx, SceneObject* caster, std::span<const Handle<CrowActor>> hits,
                              SkillExecKind kind);
    void SpawnHitLand(const SkillFx& fx, SceneObject* caster, CrowActor* hit);
    static bool IsMoveRotateSlashEgp(std::string_view file);
    static bool IsContactMeleeSlashEgp(std::string_view file);
    static bool IsTravelingSlashEgp(std::string_view file);
    static bool IsProjectileEgp(std::string_view file);

    // Placement.
    /// An effect on an actor's body; with a keep list every object made joins it.
    void Body(std::string_view file, SceneObject* on, float maxDuration, KeepList* keep, std::optional<Quat> facing,
              float bodyY);
    /// An effect at the strike point (position code 1) or on the ground, following its actor when attached.
    void Zone(std::string_view file, SceneObject* follow, int pos, Quat facing, Vec3 strikePoint, Vec3 groundPoint,
              float maxDuration, KeepList* keep, float groundY, std::optional<Vec3> moveRotateWorldPlusX);
    /// Zone at an actor: its strike point, its feet.
    void Zone(std::string_view file, SceneObject* at, int pos, Quat facing, float strikeHeight, float maxDuration,
              KeepList* keep, float groundY, std::optional<Vec3> moveRotateWorldPlusX);
    /// A code-built replacement of the file, when there is one; it joins the keep list.
    static bool TryBuffVfx(std::string_view file, Vec3 position, Quat rotation, SceneObject* follow, float maxDuration,
                           KeepList* keep);

    /// The own avatar's lasting-effect body height: a share of its model, at least BuffFxBodyY.
    float OwnBodyY() const;
    bool IsOwnAvatar(const SceneObject* object) const;
    /// Set once the lasting effects exist: the cast preview goes to them.
    void SetLasting(LastingEffects& lasting) { _lasting = &lasting; }

private:
    struct Strike;
    struct Queued {
        float Due = 0;
        std::function<void()> Run;
    };
    void RunStrike(const Strike& strike);

    SessionContext& _session;
    CombatState& _combat;
    LastingEffects* _lasting = nullptr;
    std::vector<Queued> _fxQueue;
    /// Every skill that a server tells of plays its effects, so what fails is told once and then counted.
    RepeatedLines _failed{LogLevel::Warning, "[EFF]", "failed skill effects"};
    RepeatedLines _missingFiles{LogLevel::Warning, "[BUFFFX]", "missing lasting effect files"};
};

} // namespace qel
