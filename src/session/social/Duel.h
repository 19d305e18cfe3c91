#pragma once

#include "base/Handle.h"
#include "base/Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class CrowActor;
class EffectPlayer;
struct ConfrontClbStart2CltMsg;
struct ConfrontFbMsg;
struct ConfrontFight2CltMsg;
struct ConfrontPtyStart2CltMsg;
struct ConfrontRecoveMsg;
struct ConfrontStart2CltMsg;
struct ConfrontTarMsg;
struct ConfrontClbEnd2CltMsg;
struct ConfrontEnd2CltMsg;
struct ConfrontPtyEnd2CltMsg;
struct DuelStart;
class SessionContext;

/// Duels: one-to-one, party and club. The challenge with its rules form, the answer to a challenge, the
/// countdown, the fight, the end with its result, the boundary ring and the recovery-item count. It keeps the
/// duel facts that the PvP rules and the item use read: who the foes are, and only once the fight has begun.
/// Times are game seconds.
class Duel {
public:
    static constexpr std::array<uint16_t, 10> DuelRecoverOpts = {0, 4, 6, 8, 10, 12, 16, 20, 30, 65535};
    static constexpr std::array<std::string_view, 10> DuelRecoverLabels = {"0",  "4",  "6",  "8",  "10",
                                                                           "12", "16", "20", "30", "Unlimited"};
    static constexpr std::array<float, 8> DuelHpRateOpts = {1.0f, 1.2f, 1.5f, 1.6f, 2.0f, 2.5f, 3.0f, 4.0f};
    static constexpr std::array<std::string_view, 8> DuelHpRateLabels = {"1.0x", "1.2x", "1.5x", "1.6x",
                                                                         "2.0x", "2.5x", "3.0x", "4.0x"};
    static constexpr uint16_t Unlimited = 65535;
    static constexpr float CountdownSeconds = 5;
    /// The longest wait that a refused challenge reads: a day.
    static constexpr float MaxWaitSeconds = 86400;
    static constexpr int RingMarkers = 24;
    enum Kind : int32_t { OneToOne = 1, Party = 2, Club = 3 };

    explicit Duel(SessionContext& session);
    ~Duel();

    /// The player menu's duel buttons: the rules form, then the challenge.
    void ChallengeDuel(CrowActor* pc, bool party);
    void SendConfrontReq(uint32_t targetId, std::string_view targetName, bool party, uint16_t recover, float myHp,
                         float hisHp);
    /// Ends the local duel state; also on entering a map.
    void DuelReset();
    /// Once a frame, first of all: the countdown.
    void DuelTick();
    void DuelBeginFight();
    void AddDuelFoe(uint32_t id);
    void DuelRingShow(Vec3 centre, int32_t kind);
    void DuelRingHide();

    /// The texts of the challenge replies, by result code.
    static std::string DuelFbText(int32_t result, float seconds);

    bool Fighting() const;
    int32_t Type() const;
    const std::string& OpponentName() const { return _duelName; }
    size_t RingSize() const { return _duelRing.size(); }

private:
    void OnDuelAsk(const ConfrontTarMsg& msg);
    void OnDuelFb(const ConfrontFbMsg& msg);
    void OnDuelStart(const ConfrontStart2CltMsg& msg);
    void OnDuelStart(const ConfrontPtyStart2CltMsg& msg);
    void OnDuelStart(const ConfrontClbStart2CltMsg& msg);
    void DuelStarted(const DuelStart& msg, int32_t kind);
    void OnDuelFight(const ConfrontFight2CltMsg& msg);
    void OnDuelEnd(const ConfrontEnd2CltMsg& msg);
    void OnDuelEnd(const ConfrontPtyEnd2CltMsg& msg);
    void OnDuelEnd(const ConfrontClbEnd2CltMsg& msg);
    void DuelEnded(int32_t reason);
    void OnDuelRecover(const ConfrontRecoveMsg& msg);
    Vec3 HeadPoint() const;
    void Mark(std::string text, float size, bool win) const;

    SessionContext& _session;
    std::string _duelName = "your opponent";
    float _duelFightAt = 0;
    int32_t _duelShown = 0;
    std::vector<Handle<EffectPlayer>> _duelRing;
    int32_t _duelRecoverIdx = 2, _duelMyHpIdx = 0, _duelHisHpIdx = 0;
};

} // namespace qel
