#pragma once

#include "base/Math.h"
#include "combat/CombatActor.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qel {

struct PartyMember;
struct SkillInfo;
struct SkillLevel;

/// One actor named in a skill request.
struct SkillTarget {
    WireCrow Kind = WireCrow::Pc;
    uint32_t Id = 0;

    bool operator==(const SkillTarget&) const = default;
};

/// Which actors a skill use names and where it aims.
struct SkillTargetPick {
    bool Found = false;
    std::vector<SkillTarget> Targets;
    Vec3 Position{};
};

/// Picks the actors a skill names in its request, for attack skills and friendly ones, with their ranges, caps
/// and orders, and turns a request's list back into actors for the effects.
class SkillTargeting {
public:
    /// Caps of a skill use; a level's count of 0 means one.
    static constexpr int MaxTargets = 23;
    /// The wider search that cones, lines and areas around a target draw their foes from.
    static constexpr int MaxNear = 24;
    /// A friendly skill without a chosen member looks this far for one.
    static constexpr float PartyPickRange = 160;

    /// The world as the session sees it now.
    struct Scene {
        /// None without an avatar.
        std::optional<Vec3> Avatar;
        /// The player's own gaea id.
        uint32_t OwnId = 0;
        /// Every actor in the registry, in its order; the player's own avatar is not among them.
        std::span<const CombatActor> Actors;
        std::span<const PartyMember> Party;
        /// The selected target, if any.
        const CombatActor* Selected = nullptr;
    };

    explicit SkillTargeting(const Scene& scene) : _scene(scene) {}

    static int Cap(uint16_t count) { return count == 0 ? 1 : std::min<int>(count, MaxTargets); }

    /// `main` is the actor the skill was aimed at when pressed.
    SkillTargetPick SelectSkillTargets(const SkillInfo& skill, const SkillLevel& row, const CombatActor* main) const;
    SkillTargetPick SelectOurTargets(const SkillInfo& skill, const SkillLevel& row, const CombatActor* main,
                                     int cap) const;
    /// Live foes within the radius plus their body, nearest first, at most `max`.
    std::vector<const CombatActor*> MobsNear(Vec3 center, float radius, int max) const;
    /// Appends live party members within r + 4 of the center, nearest first, while the list is under the cap.
    void AddPartyNear(Vec3 center, float radius, std::vector<SkillTarget>& list, int cap) const;

    bool IsPartyPc(const CombatActor* actor) const;
    const CombatActor* NearestPartyMember(float within) const;
    const CombatActor* ResolvePartyTarget(const CombatActor* preferred) const;
    struct Focus {
        bool Found = false;
        uint32_t Id = 0;
        Vec3 Position{};
    };
    /// The party member a friendly skill is for, else the player.
    Focus ResolveOurFocus(const CombatActor* main) const;

    /// The live actors of a request's list, `first` ahead of them; the player and repeats left out.
    std::vector<const CombatActor*> ResolveSkillHitActors(std::span<const SkillTarget> list,
                                                          const CombatActor* first) const;
    /// The actor of a request entry; null when it is not here.
    const CombatActor* CrowById(WireCrow kind, uint32_t id) const;

private:
    Vec3 AvatarOrZero() const { return _scene.Avatar.value_or(Vec3{}); }
    SkillTarget Own() const { return {WireCrow::Pc, _scene.OwnId}; }
    static SkillTarget Entry(const CombatActor& actor) { return {CrowTypeOf(actor.Info), actor.Id}; }

    const Scene& _scene;
};

} // namespace qel
