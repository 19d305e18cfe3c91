#pragma once

#include "testbed/server/game/PracticeStory.h"
#include "testbed/server/game/StandInServer.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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
/// record and its members follow. The club saves a notice and tells it back, and lets the player leave. Who is
/// in it is kept by character name in the roll that Serve returns, for whoever else tells of the character.
///
/// Character information: another player's is refused with a cool-down the first time it is asked for within
/// CoolDownSeconds of the one before, as the server does; the player's own is always given. The other players of
/// the practice campus are told as the crowd shows them; the speaker is its swordsman of the first school at
/// level 30.
struct Social {
    static constexpr uint32_t PartyId = 77;
    static constexpr uint32_t SpeakerId = 8101;
    static constexpr uint32_t SpeakerClass = 1;
    static constexpr uint16_t SpeakerSchool = 0, SpeakerLevel = 30;
    /// Where the speaker stands on the campus (x, z), as a party member's place tells it.
    static constexpr float SpeakerX = 186, SpeakerZ = 244;
    static constexpr float HpStepSeconds = 0.2f;
    static constexpr float CoolDownSeconds = 1;
    static constexpr uint32_t ClubId = 31;
    static constexpr const char* ClubName = "Lanterns";

    /// What character information tells of who a character is.
    struct Card {
        std::string Name;
        uint16_t Level = 1;
        uint32_t ClassIndex = 0;
        uint16_t School = 0;
    };
    /// The story's joined hero as its information tells it; `story` must outlive the answer.
    static std::function<std::optional<Card>()> JoinedIn(const PracticeStory& story);

    /// The club each character is in, by name; the agent and field links change and read it from their own
    /// threads.
    class Roll {
    public:
        /// The club of `name`; empty when in none.
        std::string ClubOf(const std::string& name) const;
        void Join(const std::string& name, std::string club);
        void Leave(const std::string& name);
        /// Who is in which club, by character name, for the records; and the same put back.
        std::map<std::string, std::string> Members() const;
        void Resume(std::map<std::string, std::string> members);

    private:
        mutable std::mutex _mutex;
        std::map<std::string, std::string> _clubs;
    };

    /// `joined` tells the joined character as it now stands, for its own information and its place in a party or
    /// the club; without it (or before a join) that is `playerName`, an archer of the second school at level 42.
    /// Returns the club's roll, which the servers' handlers share.
    static std::shared_ptr<Roll> Serve(StandInServer& agent, StandInServer& field, std::string speaker,
                                       uint32_t playerId = 7001, std::string playerName = "Ayla",
                                       std::function<std::optional<Card>()> joined = {});

    /// Another player of the world, by gaea id, who accepts the player's party invitation at once.
    struct Joiner {
        uint32_t GaeaId = 0;
        std::string Name;
        uint32_t ClassIndex = 0;
        uint16_t School = 0;
        uint16_t Level = 1;
        /// Where on the campus they stand, x and z.
        float X = 0, Z = 0;
    };
    /// Tells a client that has just joined its club as the roll has it, as the club's answer told it when the
    /// character joined: the record, both members and who of them is on. Nothing for one in no club.
    static void TellClub(Peer& peer, const Roll& roll, const std::string& speaker, const std::string& name);

    /// The party the player made: who of the joiners is in it, by gaea id, in the order they joined, who leads it
    /// and its rules. Under Mutex.
    struct OwnParty {
        std::mutex Mutex;
        std::vector<uint32_t> Members;
        /// The leader's gaea id, the player's or a member's; 0 without a party.
        uint32_t Leader = 0;
        /// The item drop and gold share rules, and whether the party is private.
        int32_t ItemRule = 0, GoldRule = 0;
        uint8_t Private = 0;

        /// What a party keeps between joins and runs of the servers, and the same put back.
        struct Kept {
            std::vector<uint32_t> Members;
            uint32_t Leader = 0;
            int32_t ItemRule = 0, GoldRule = 0;
            uint8_t Private = 0;
            bool operator==(const Kept&) const = default;
        };
        Kept Keep();
        void Resume(const Kept& kept);
        /// Tells a client that has just joined the party as it stands, as a new party is told: the whole of it
        /// and each joiner's place. Nothing without a party. Set by AcceptInvitations.
        std::function<void(Peer&)> Tell;
    };
    /// Answers the player's invitations on the agent link: an invitee among `joiners` joins. The first makes the
    /// party, and the server sends it whole with the player leading it; each later one joins it, and the server
    /// tells of the new member alone. Each joiner's place, HP and level follow, which the party record does not
    /// hold. Anyone else refuses, and so does a joiner already in the party or one past its eighth member. Every
    /// member stands on the practice campus; `joined` is as for Serve.
    static std::shared_ptr<OwnParty> AcceptInvitations(StandInServer& agent, uint32_t playerId,
                                                       const std::string& playerName, std::vector<Joiner> joiners,
                                                       const std::function<std::optional<Card>()>& joined = {});

    /// Answers what the player asks of a party on the agent link, as the party's server tells its members: a
    /// member who leaves or is removed leaves, a new leader leads, the rules change and a dissolved party ends;
    /// `own` (when given) follows what becomes of the party the player leads.
    static void AnswerPartyOrders(StandInServer& agent, const std::shared_ptr<OwnParty>& own = {});
};

} // namespace qel::testbed
