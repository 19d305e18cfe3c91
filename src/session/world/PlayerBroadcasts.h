#pragma once

#include "base/Bytes.h"
#include "base/Color.h"

#include <cstdint>

namespace qel {

class CrowActor;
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
    void OnGotoBrd(ByteSpan message);
    void OnAttackBrd(ByteSpan message);
    void OnMoveStateBrd(ByteSpan message);
    void OnAttackCancelBrd(ByteSpan message);
    void OnSkillGoToIdleBrd(ByteSpan message);
    /// Cuts a running swing when `cancelSwing`, else stops the player where it stands.
    void OnPcStop(ByteSpan message, bool cancelSwing);
    void OnUpdateStateBrd(ByteSpan message);
    void OnJumpPosBrd(ByteSpan message);
    void OnPutonReleaseBrd(ByteSpan message);
    void OnPutonUpdateBrd(ByteSpan message);
    void OnPutonChange(ByteSpan message);
    void OnPutonChangeBrd(ByteSpan message);
    void OnLevelUpBrd(ByteSpan message);
    void OnGestureBrd(ByteSpan message);
    void OnHairBrd(ByteSpan message);
    void OnFaceBrd(ByteSpan message);
    /// Hair style (`hair`) or face.
    void OnLooksBrd(ByteSpan message, bool hair);
    void OnHairColorBrd(ByteSpan message);
    void OnRenameBrd(ByteSpan message);
    void OnScaleBrd(ByteSpan message);

    bool IsMe(uint32_t gaeaId) const;
    /// The target frame again, when `actor` is the selected one.
    void RefreshTarget(const CrowActor& actor) const;

    SessionContext& _session;
};

} // namespace qel
