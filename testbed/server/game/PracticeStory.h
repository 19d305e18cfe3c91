#pragma once

#include "testbed/server/game/AgentServer.h"
#include "testbed/server/game/Crowd.h"
#include "testbed/server/game/Items.h"
#include "testbed/server/game/PracticeCombat.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace qel::testbed {

/// The practice world's one story, told alike by every stand-in server. Each character has one record (name,
/// class, school, looks, level, gold, experience, points, HP, MP and SP, bag and worn gear) from which the character
/// list, the join burst and the item and fight desks are seated. Gold, experience and level change only at those
/// desks (a purchase, a sale, a kill), and what they hold when the character leaves (at the next join, after a
/// return to character select or a reconnect) is what that join tells.
class PracticeStory {
public:
    /// Where a character stands: a map and a point on it.
    struct Place {
        uint16_t Mid = 0;
        std::array<float, 3> Pos{};
        bool operator==(const Place&) const = default;
    };
    struct Hero {
        AgentServer::Character Card;
        int64_t ExpNow = 0, ExpMax = 1000;
        uint16_t StatPoints = 3;
        uint32_t SkillPoints = 9;
        /// The stat points spent on each stat, over what the class and level give.
        std::array<uint16_t, 6> Spent{};
        /// The level index each skill has risen to, by skill id, over what the join teaches (Skills); and the skill
        /// quick slots as the character last set them, none before it set any (Tray fills them then).
        std::map<uint32_t, uint16_t> SkillLevels;
        std::optional<std::array<uint32_t, 40>> SkillQuick;
        /// The maxima follow from the class, level and stats (PracticeClasses::MaximaOf).
        uint16_t Hp = 0, HpMax = 0, Mp = 0, MpMax = 0, Sp = 0, SpMax = 0;
        ItemDesk::Holdings Holdings;
        /// The record that the ranking boards tell: players killed and killed by, resets and the match rating.
        uint32_t Kills = 0, Deaths = 0, Resets = 0, Mmr = 0;
        /// Where it last walked to or arrived through a gate, where its next join puts it; none for the start.
        std::optional<Place> At;
        bool operator==(const Hero&) const = default;
    };
    /// Where every join begins: the open middle of the campus.
    static constexpr uint16_t StartMid = 2;
    static constexpr std::array<float, 3> Start{200, 0, 200};

    /// The practice account's characters: a brawler of the first school at level 10 and an extreme of the second
    /// at level 3, each with gold, a bag and something worn.
    static std::vector<Hero> Heroes();
    /// A character made while playing: level 1, a little gold, three tonics, nothing worn.
    static Hero Newcomer(const AgentServer::Character& card);
    /// A hero at full strength for its class, level and the points it spent, needing what the experience table
    /// asks of it.
    static Hero AtLevel(AgentServer::Character card, int64_t money, int64_t expNow, std::array<uint16_t, 6> spent = {});

    /// Installs itself on the agent (the list's records and the join burst) and seats each joining character at
    /// the desks; all must outlive it. The account's characters should be Cards(heroes).
    PracticeStory(AgentServer& agent, ItemDesk& items, PracticeCombat& combat, std::vector<Hero> heroes);
    static std::vector<AgentServer::Character> Cards(const std::vector<Hero>& heroes);

    /// Learned at every join, by class index (0 to 15); a class without an entry knows `Skills[-1]`. The ones
    /// in `Tray` also sit in the skill quick slots, in that order.
    std::map<int, std::vector<JoinBurst::Skill>> Skills;
    std::map<int, std::vector<JoinBurst::Skill>> Tray;
    /// Every class's skills of the practice pack, a skill on each tab of its class, and the tray of those that
    /// are cast (the lores are passive).
    void LearnPracticeSkills();
    /// Told of each character about to be seated at the desks, before its join burst is made, on the agent's
    /// thread: the desks put in place what that character has of its own.
    std::function<void(uint32_t charId)> Seating;
    /// What waits in the item bank, told at each join.
    std::function<std::vector<JoinBurst::Charged>()> ItemBank;
    /// Put back to the start map at each join.
    std::shared_ptr<std::atomic<uint16_t>> MapOn;

    /// Who stands on each map, by map id: shown on the start map at each join and on the new map after each gate
    /// (through Show). The monsters among them, by crow main id in MonsterHp, are seated at the fight desk at full
    /// HP (or the HP their drop tells), and each stands again where it was RespawnSeconds after it fell.
    void Populate(StandInServer& field, std::map<uint16_t, Crowd> crowds);
    void Show(Peer& peer, uint16_t mid);
    std::map<uint16_t, std::pair<int32_t, int32_t>> MonsterHpAndExp;
    float RespawnSeconds = 8;
    /// The practice maps' crowds: on the campus the keepers, moths, a golem and three players; on the field
    /// golems and moths by its gate and more on its far meadow to the north.
    static std::map<uint16_t, Crowd> PracticeCrowds();

    /// Told of each character that enters the field, after the start map's crowd came in.
    std::function<void(Peer&)> Joined;
    /// Told of each monster that fell, after its return was set going: a quest counts it, loot drops.
    std::function<void(Peer&, const Crowd::Crow&)> Slain;
    /// Drops gold and now and then an item where a monster fell, by its crow main id: gold between the pair's
    /// bounds, and the items in turn, one every `ItemEvery` kills.
    struct Loot {
        int64_t GoldLow = 0, GoldHigh = 0;
        std::vector<ItemDesk::Item> Items;
        int ItemEvery = 2;
    };
    void DropLoot(Peer& peer, const Crowd::Crow& crow, const Loot& loot);
    /// Answers a potion drunk from the bag: the tonic gives back `TonicHp` HP. The auto-potion drinks the bag's
    /// first tonic for the player when a blow leaves it under the threshold set, once its cool-down is over.
    void AnswerPotions(StandInServer& field);
    int64_t TonicHp = 150;
    /// How long after a tonic the next one may be drunk.
    int64_t TonicCooldownSeconds = 5;
    /// The Pandora box: opening it for gold (one draw or ten) costs PandoraGold a draw and shows prizes from
    /// `PandoraPrizes` in turn, each bought into the bag for its own gold; the points boxes are refused.
    void AnswerPandora(StandInServer& field);
    int64_t PandoraGold = 200;
    struct Prize {
        uint32_t ItemId = 0;
        int64_t Gold = 0;
    };
    std::vector<Prize> PandoraPrizes;

    /// The club a character of this name is in now ("" for none).
    using ClubOf = std::function<std::string(const std::string& name)>;
    /// Answers the character information asked of the joined character with its own sheet (OwnSheet), naming the
    /// club `clubOf` tells; every other character's stays with the answer the agent had before.
    void AnswerOwnSheet(StandInServer& agent, uint32_t gaeaId, ClubOf clubOf = {});
    /// The joined character's information as the server counts it: its stats, the maxima they give, and its
    /// attack, defence, hit and avoid from its class, level, stats and worn gear, and its club. None before the
    /// first join.
    std::optional<Bytes> OwnSheet(uint32_t gaeaId, const std::string& club = {}) const;

    /// Keeps where the joined character walks to (the move requests, which the server answers with nothing), on the
    /// map it is on now.
    void FollowWalks(StandInServer& field);
    /// The joined character came through a gate onto map `mid` at `at`: it stands there, and the map's crowd is
    /// shown.
    void Arrive(Peer& peer, uint16_t mid, std::array<float, 3> at);

    static JoinBurst BurstOf(const Hero& hero, std::vector<JoinBurst::Skill> skills);
    /// The hero as the story has it now, with what the seated one did since its join.
    std::optional<Hero> HeroOf(uint32_t charId) const;
    /// The joined hero as it now stands; none before the first join.
    std::optional<Hero> Seated() const;
    /// Every character the story knows, the joined one as it now stands, by character id.
    std::vector<Hero> Kept() const;

private:
    std::optional<JoinBurst> Join(const AgentServer::Character& card);
    AgentServer::Character Dress(const AgentServer::Character& card) const;
    /// Takes the seated hero's state back from the desks; under the lock.
    void Unseat();
    Hero Live(const Hero& hero) const;
    /// Drinks the tonic at `cell`: one fewer in the bag, the cool-down started and the HP given back, each told to
    /// the client; false when the cell holds no tonic.
    bool DrinkTonic(Peer& peer, ItemDesk::Cell cell);

    ItemDesk& _items;
    PracticeCombat& _combat;
    mutable std::mutex _mutex;
    std::map<uint32_t, Hero> _heroes;
    std::optional<uint32_t> _seated;
    /// Where the seated character stands, when it moved since its join.
    std::optional<Place> _place;
    std::map<uint16_t, Crowd> _crowds;
    std::map<uint16_t, int> _kills;
    std::vector<Prize> _drawn;
    size_t _nextPrize = 0;
    /// When the next tonic may be drunk, on the servers' clock.
    double _tonicReadyAt = 0;
    /// Rises at each showing, so that what was set going for the last map stops.
    std::shared_ptr<std::atomic<int>> _era = std::make_shared<std::atomic<int>>(0);
    /// Last, so that the answers are taken back before what they use goes.
    Answering _answers;
};

} // namespace qel::testbed
