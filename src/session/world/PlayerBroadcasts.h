#pragma once

#include "base/Color.h"
#include "session/world/PlayerBroadcastMessages.h"

#include <cstdint>

namespace qel {

class CrowActor;
class OtherPlayers;
class SessionContext;
struct PendingPc;

/// What the players around the own one do, as the field server broadcasts it: they walk, stop, swing, change
/// gear, looks, name or size, level up, gesture or jump. Each lands on the player's body, or on the kept record
/// of a player whose body is not built yet, which a looks change rebuilds. Several of these also report the own
/// character, whose avatar is then rebuilt by its own topic.
class PlayerBroadcasts {
public:
    /// The colour of the level-up text.
    static constexpr Color UiGold{0.91f, 0.76f, 0.42f, 1};

    explicit PlayerBroadcasts(SessionContext& session);

    /// Asks the server to switch the own character's weapon set; it answers with the set now in the hands.
    void SwapWeaponSet();

private:
    void OnGotoBrd(const GotoBrdMsg& msg);
    void OnAttackBrd(const AttackBrdMsg& msg);
    void OnMoveStateBrd(const MoveStateBrdMsg& msg);
    void OnAttackCancelBrd(const AttackCancelBrdMsg& msg);
    void OnSkillGoToIdleBrd(const SkillGoToIdleBrdMsg& msg);
    /// Cuts a running swing when `cancelSwing`, else stops the player where it stands.
    void OnPcStop(uint32_t gaeaId, bool cancelSwing);
    void OnUpdateStateBrd(const UpdateStateBrdMsg& msg);
    void OnJumpPosBrd(const JumpPosBrdMsg& msg);
    void OnPutonReleaseBrd(const PutonReleaseBrdMsg& msg);
    void OnPutonUpdateBrd(const PutonUpdateBrdMsg& msg);
    void OnPutonChange(const PutonChangeMsg& msg);
    void OnPutonChangeBrd(const PutonChangeBrdMsg& msg);
    void OnLevelUpBrd(const LevelUpBrdMsg& msg);
    void OnGestureBrd(const GestureBrdMsg& msg);
    void OnHairBrd(const HairChangeBrdMsg& msg);
    void OnFaceBrd(const FaceChangeBrdMsg& msg);
    /// Hair style (`hair`) or face.
    void OnLooksBrd(const LooksBrdMsg& msg, bool hair);
    void OnHairColorBrd(const HairColorChangeBrdMsg& msg);
    void OnRenameBrd(const RenameBrdMsg& msg);
    void OnScaleBrd(const ScaleChangeBrdMsg& msg);

    bool IsMe(uint32_t gaeaId) const;
    OtherPlayers& Players() const;
    /// The target frame again, when `actor` is the selected one.
    void RefreshTarget(const CrowActor& actor) const;

    SessionContext& _session;
};

} // namespace qel
