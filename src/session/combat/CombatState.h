#pragma once

#include "base/Color.h"
#include "base/Handle.h"
#include "base/Math.h"
#include "combat/ChasePath.h"
#include "combat/CombatActor.h"
#include "combat/CooldownTable.h"
#include "combat/SkillBar.h"
#include "combat/StatusModel.h"
#include "combat/SwingWatch.h"
#include "model/PvpState.h"
#include "model/SpeedBonuses.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class CharacterAnimator;
class CharacterLocomotion;
class CrowActor;
class SceneObject;
class SessionContext;
struct ItemInfo;
struct MapInfo;
struct SkillInfo;

/// What the combat topics share besides the session's own target, stance and dead state: who is fought, the swing
/// pacing, the status model and the cool-downs, and the facts of who may be attacked. Also the small views of the
/// scene that every topic needs (the avatar, its animator and locomotion, the HUD). Times are game seconds. Main
/// thread only.
class CombatState {
public:
    explicit CombatState(SessionContext& session);

    /// The actor being attacked, or the target of the pending skill.
    Handle<CrowActor> FightTarget;
    bool Attacking = false;
    float NextSwing = 0;
    float NextChaseGoto = 0;
    float ArrivedAt = 0;
    Handle<CrowActor> ArrivedTarget;
    /// The last melee answer carried no damage and no flags: the client reach shrinks.
    bool TightenReach = false;
    /// Swing again once the pending skill has been cast.
    bool ResumeAttack = false;
    bool Chasing = false;
    /// Who steers while `Chasing`: the fight (a swing, a pending skill or a talk out of reach), or a walk to a
    /// point or to a drop, whose own mover ends it. The fight's update ends only a chase of its own.
    enum class Steer : uint8_t { Fight, Walk };
    Steer ChaseBy = Steer::Fight;
    /// What the last action-state request told the server; it starts in peace.
    bool ServerPeace = true;
    /// To cast once in reach.
    const SkillInfo* PendingSkill = nullptr;
    SwingWatch Swings;
    /// The path the chase, the walk to a point and following steer along.
    ChasePath Chase;
    /// The point to walk to, and whether its arrival goes without a word; walked by the walk-point mover and
    /// cancelled by an attack, a pending skill, death or the joystick.
    std::optional<Vec3> WalkPoint;
    bool WalkQuiet = false;
    /// The line said on arrival, when the walk has one of its own.
    std::optional<std::string> WalkArrival;
    /// The walk goes to a point tapped on the map, which marks it as its destination.
    bool MapWalk = false;

    StatusModel Status;
    CooldownTable SkillCool;
    CooldownTable ItemCoolById;
    CooldownTable ItemCoolByType;
    /// The PK switch is on, and PK may be switched on here.
    bool PkOn = false;
    bool PkAllowed = false;
    /// Floating numbers and words waiting for the next draw (see ShowDamage).
    struct Popup {
        Vec3 World{};
        std::string Text;
        Color Tint;
        float Size = 0;
        bool Critical = false;
        /// Layout units above the point on screen.
        float Lift = 0;
    };
    std::vector<Popup> Popups;
    /// At most this many wait; a flood drops the oldest.
    static constexpr size_t MaxPopups = 64;
    /// A floating number or word over `world`, `lift` layout units higher on screen, drawn on the next frame;
    /// while no HUD shows it, its presenter lets it go.
    void ShowDamage(Vec3 world, std::string text, Color color, float size, bool critical, float lift = 0);

    /// Written by the war-event, land-info, duel and appearance messages; read by the PvP rules.
    PvpState Pvp;
    /// Written by the question-item effect and the server's speed events; summed by the status model.
    SpeedBonuses Speed;

    static float Now();

    /// Writes the gauges that a server message carries (a paid cost, a revive), each at most its maximum once the
    /// maximum is known, and marks the bars.
    void SetGauges(int64_t hp, int64_t mp, int64_t sp);

    SceneObject* Avatar() const;
    CharacterAnimator* PlayerAnim() const;
    CharacterLocomotion* Locomotion() const;
    /// The record of the current map; null when the table lacks it.
    const MapInfo* CurrentMap() const;
    bool MapPeace() const;
    /// The record of the item in the right hand of the weapon set in use.
    const ItemInfo* RightHand() const;

    static bool Alive(const CrowActor* actor);
    static bool IsMob(const CrowActor* actor);
    bool IsHostilePlayer(const CrowActor* actor) const;
    bool IsDuelFoe(const CrowActor* actor) const;
    /// A monster or a hostile player.
    bool IsFoe(const CrowActor* actor) const;
    /// The actor as the combat rules see it.
    CombatActor View(const CrowActor& actor) const;
    /// Every live actor in registry order, with the views built from them, index for index.
    struct Views {
        std::vector<CrowActor*> Actors;
        std::vector<CombatActor> Combat;
        CrowActor* At(const CombatActor* found) const;
    };
    Views Crows() const;

    /// The skill-bar page on show: the server's quick slots of the tray tab, or the learned skills that the
    /// avatar has clips for.
    SkillBar::Page BarPage() const;
    /// The skill in slot 0..9 of the tray tab; null for an empty slot.
    const SkillInfo* SkillInSlot(int slot) const { return SkillBar::SkillInSlot(BarPage(), slot); }

private:
    SessionContext& _session;
};

} // namespace qel
