#pragma once

#include "base/Bytes.h"
#include "gamedata/NpcTalk.h"

#include <cstdint>

namespace qel {

class CrowActor;
class SessionContext;

/// The basic services that a dialogue answer names by number: most send one request to the NPC and show the
/// server's answer as a line; the others open a shop, a locker, a game or a menu tab. Also the answers of the
/// services that no more specific topic owns: save point, healer, reset, item exchange, clubs, EXP recovery, NPC
/// buffs and the quest start.
class NpcServices {
public:
    static constexpr size_t ClubNameBytes = 32;

    explicit NpcServices(SessionContext& session);

    /// Runs the answer's service; false when this client does not know its number (nothing is sent).
    bool RunBasicService(CrowActor& npc, const NpcTalk::Answer& answer);
    /// The NPC body: the NPC's global id.
    void SendNpc(int32_t type, uint32_t npcGlobalId) const;
    /// The answer-and-NPC body.
    void SendTalk(int32_t type, uint32_t answerGlobId, uint32_t npcGlobalId) const;
    /// Service 5: needs the answer's items in the bag.
    void ItemTrade(CrowActor& npc, const NpcTalk::Answer& answer);

private:
    void FoundClub(uint32_t npcGlobalId);
    void AskTaxRate();
    void OnRegenGateFb(ByteSpan message);
    void OnCureFb(ByteSpan message);
    void OnItemTradeFb(ByteSpan message);
    void OnExpRecoveryOffer(ByteSpan message);
    void OnSelfBuffFb(ByteSpan message);

    SessionContext& _session;
};

} // namespace qel
