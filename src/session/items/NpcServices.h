#pragma once

#include "gamedata/NpcTalk.h"

#include <cstdint>

namespace qel {

class CrowActor;
class SessionContext;
struct CharResetFbMsg;
struct ClubCdCertifyFbMsg;
struct ClubCommissionFbMsg;
struct ClubNewFbMsg;
struct ClubRankFbMsg;
struct CureFbMsg;
struct GetExpRecoveryNpcFbMsg;
struct NpcItemTradeFbMsg;
struct RecoveryNpcFbMsg;
struct RegenGateFbMsg;
struct ReqQuestStartFbMsg;

/// The basic services that a dialogue answer names by number: most send one request to the NPC and show the
/// server's answer as a line; the others open a shop, a locker, a game or a menu tab. Also the answers of the
/// services that no more specific topic owns: save point, healer, reset, item exchange, clubs, EXP recovery, NPC
/// buffs and the quest start.
class NpcServices {
public:
    explicit NpcServices(SessionContext& session);

    /// Runs the answer's service; false when this client does not know its number (nothing is sent).
    bool RunBasicService(CrowActor& npc, const NpcTalk::Answer& answer);
    /// Service 5: needs the answer's items in the bag.
    void ItemTrade(CrowActor& npc, const NpcTalk::Answer& answer);

private:
    void FoundClub(uint32_t npcGlobalId);
    void AskTaxRate();
    /// A request of type `T` that names only the NPC.
    template <int32_t T>
    void SendNpc(uint32_t npcGlobalId) const;
    /// A request of type `T` that names the answer and the NPC.
    template <int32_t T>
    void SendTalk(uint32_t answerGlobId, uint32_t npcGlobalId) const;

    void OnRegenGateFb(const RegenGateFbMsg& msg);
    void OnCureFb(const CureFbMsg& msg);
    void OnItemTradeFb(const NpcItemTradeFbMsg& msg);
    void OnExpRecoveryOffer(const GetExpRecoveryNpcFbMsg& msg);
    void OnTableFb(const CharResetFbMsg& msg);
    void OnTableFb(const ClubNewFbMsg& msg);
    void OnTableFb(const ClubRankFbMsg& msg);
    void OnTableFb(const ClubCdCertifyFbMsg& msg);
    void OnTableFb(const ClubCommissionFbMsg& msg);
    void OnTableFb(const RecoveryNpcFbMsg& msg);
    void OnTableFb(const ReqQuestStartFbMsg& msg);
    template <class M>
    void OnSelfBuffFb(const M& msg);

    SessionContext& _session;
};

} // namespace qel
