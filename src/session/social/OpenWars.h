#pragma once

#include "session/social/OpenWarsMessages.h"

#include <cstdint>

namespace qel {

class SessionContext;

/// The open war events: School Wars, Capture the Flag, PBG and War of Emperium. Their battle information sets
/// the registry entries; their scores, flag and tower news, rejoin replies and rankings are told. The PBG
/// registration reply is left to the event registry.
class OpenWars {
public:
    explicit OpenWars(SessionContext& session);

    bool PbgQueued = false;
    int32_t PbgQueueNum = 0;

private:
    void Refreshed() const;
    void OnSwBattleInfo(const SchoolWarsBattleInfoMsg& msg);
    void OnCtfBattleInfo(const CtfBattleInfoMsg& msg);
    void OnPbgBattleInfo(const PbgBattleInfoMsg& msg);
    void OnWoeBattleInfo(const WoeBattleInfoMsg& msg);
    template <class M>
    void OnSchedule(const M& msg);
    template <class M>
    void OnRejoinFb(const M& msg);
    template <class M>
    void OnScore(const M& msg);
    template <class M>
    void OnRanking(const M& msg);
    template <class M>
    void OnRankingEnd(const M& msg);
    template <class M>
    void OnQuiet(const M& msg);
    void OnCtfCapture(const CtfCaptureUpdateMsg& msg);
    template <class M>
    void OnFlagHold(const M& msg);
    void OnPbgQueueMoved(const PbgQueueMovedMsg& msg);
    void OnPbgQueueUpdate(const PbgQueueUpdateMsg& msg);
    void OnPbgScore(const PbgPlayerScoreUpdateMsg& msg);
    void OnTowerCapture(const WoeTowerCaptureMsg& msg);
    void OnTowerInfo(const WoeTowerInfoMsg& msg);
    void OnTowerWinner(const WoeTowerWinnerMsg& msg);

    SessionContext& _session;
};

} // namespace qel
