#pragma once

#include "session/social/ExtrasMessages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class SessionContext;

/// Small server features that share one decoder: the account's premium state and its foot aura, the offer to
/// teleport to the Suryon event map, the pool of premium points that monsters drop, the PvP ranking line of
/// the event banner, and the draw-lots wheel. Requests go on the field link. Times are unscaled seconds.
class Extras {
public:
    /// The offer waits at least this long after it arrived, so that it does not land in the middle of a load.
    static constexpr float SuryonDelay = 2.5f;
    /// Game seconds a PvP ranking line keeps the event banner before the event's own line comes back.
    static constexpr float RankingSeconds = 5;

    explicit Extras(SessionContext& session);

    /// Shows a pending teleport offer once the HUD and the world are ready and its time has come.
    void FlushPendingSuryonAsk();
    /// Asks for the wheel's state; kind 1 is the Gold draw, 0 the EP draw, -1 keeps the current one.
    void OpenDrawLots(int kind);
    void RequestPoints();
    /// Opens the wheel on what the player state holds, unless it is spinning.
    void ShowDrawLots();
    /// Spins 1..10 times when a spin is allowed.
    void RequestDrawLotsSpin(int times);
    /// What a wheel slot is called in texts.
    std::string PrizeLabel(int slot) const;
    /// The PvP ranking line of the event banner, held there for `RankingSeconds`.
    void OnRanking(const RankingRows& msg);

    /// The wheel: whether it is up, how many times it was asked to open, and the last spin with its count.
    struct Wheel {
        bool Up = false;
        uint32_t Opens = 0;
        uint32_t Spins = 0;
        std::vector<int> Slots;
        std::vector<std::string> Labels;
    };
    const Wheel& LotsWheel() const { return _wheel; }

private:
    void OnPremiumState(const PremiumStateMsg& msg);
    void OnSuryonAsk(const SuryonEventAskMsg& msg);
    void OnVumPointsPool(const VumPointsPoolMsg& msg);
    void OnDrawLotsInfo(const DrawLotsInfoMsg& msg);
    void OnDrawLotsSpin(const DrawLotsSpinMsg& msg);

    SessionContext& _session;
    bool _pendingSuryonAsk = false;
    float _suryonAskReadyAt = 0;
    Wheel _wheel;
};

} // namespace qel
