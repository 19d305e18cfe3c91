#pragma once

#include "base/Math.h"
#include "session/SessionContext.h"

namespace qel {

class CombatState;
class MeleeLoop;
class SceneObject;
struct AutoPilotVerdict;
struct SkillInfo;

/// Hunting on the client's own: four times a second it keeps a monster near an anchor point, casts the first
/// usable attack skill of the bar or falls back to melee, and walks back to the anchor when nothing is left.
/// The server is told when it starts and stops. The Auto window's hunt switch turns it on and off.
class AutoHunt {
public:
    AutoHunt(SessionContext& session, CombatState& combat, MeleeLoop& melee);

    static constexpr float DefaultRange = 80;
    static constexpr float ThinkSeconds = 0.25f;
    /// A kept target may stray this far beyond the range.
    static constexpr float KeepSlack = 20;
    /// Farther than this from the anchor with nothing to hunt, the avatar walks back.
    static constexpr float ReturnDistance = 6;

    bool AutoHunting() const { return _autoHunt; }
    float Range() const { return _autoRange; }
    Vec3 Anchor() const { return _autoAnchor; }
    void SetAutoHunt(bool on, float range);
    /// Once a frame, after the status upkeep and before combat.
    void UpdateAutoHunt();
    /// The skill auto-hunt would cast now; null for melee.
    const SkillInfo* AutoSkill() const;

private:
    /// Either verdict: the server may turn auto-hunt off.
    template <class M>
    void OnAutoPilotFb(const M& msg)
    {
        Verdict(msg);
    }
    void Verdict(const AutoPilotVerdict& msg);
    /// With no monster in range: walks back to where the hunt began once the avatar has strayed from it.
    void WalkBackToAnchor(const SceneObject& avatar);

    SessionContext& _session;
    CombatState& _combat;
    MeleeLoop& _melee;
    bool _autoHunt = false;
    Vec3 _autoAnchor{};
    float _autoRange = DefaultRange;
    MapId _autoMap;
    float _nextAutoThink = 0;
};

} // namespace qel
