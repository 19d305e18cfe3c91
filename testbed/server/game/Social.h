#pragma once

#include "testbed/server/game/StandInServer.h"

#include <string>
#include <vector>

namespace qel::testbed {

/// The practice world's social side: the agent server hands every chat line back as the room would hear it,
/// and the field server answers a shout with its success and the shout itself. `speaker` is the name the lines
/// come back under.
///
/// The speaker also leads a party: whispered "party?", it invites the player (gaea id `playerId`, named
/// `playerName`); once the player accepts, the server sends the whole party, and then the speaker's HP falls
/// by a tenth every HpStepSeconds, five times.
///
/// The speaker also runs a club: whispered "club?", he invites the player; once the player accepts, the club
/// record and its members follow. The club saves a notice and tells it back, and lets the player leave.
///
/// Character information: the speaker's is refused with a cool-down the first time it is asked for within
/// CoolDownSeconds of the one before, as the server does; the player's own is always given.
struct Social {
    static constexpr uint32_t PartyId = 77;
    static constexpr uint32_t SpeakerId = 8101;
    static constexpr float HpStepSeconds = 0.2f;
    static constexpr float CoolDownSeconds = 1;
    static constexpr uint32_t ClubId = 31;

    static void Serve(StandInServer& agent, StandInServer& field, std::string speaker, uint32_t playerId = 7001,
                      std::string playerName = "Ayla");

    /// Another player of the world, by gaea id, who accepts the player's party invitation at once.
    struct Joiner {
        uint32_t GaeaId = 0;
        std::string Name;
        uint32_t ClassIndex = 0;
    };
    /// Answers the player's invitations on the agent link: an invitee among `joiners` joins, and the server sends
    /// the whole party with the player leading it; anyone else refuses.
    static void AcceptInvitations(StandInServer& agent, uint32_t playerId, std::string playerName,
                                  std::vector<Joiner> joiners);
};

} // namespace qel::testbed
