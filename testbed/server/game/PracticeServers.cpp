#include "testbed/server/game/PracticeServers.h"

#include "testbed/pack/maps/PracticeMaps.h"
#include "testbed/pack/tables/PracticeIds.h"
#include "testbed/pack/tables/PracticeTables.h"
#include "testbed/server/game/Crowd.h"
#include "testbed/server/game/DailyDesk.h"
#include "testbed/server/game/Events.h"
#include "testbed/server/game/GateAnswers.h"
#include "testbed/server/game/Items.h"
#include "testbed/server/game/NpcDesk.h"
#include "testbed/server/game/PetDesk.h"
#include "testbed/server/game/PinLockDesk.h"
#include "testbed/server/game/PracticeCombat.h"
#include "testbed/server/game/PracticeStory.h"
#include "testbed/server/game/QuestDesk.h"
#include "testbed/server/game/Rankings.h"
#include "testbed/server/game/RideDesk.h"
#include "testbed/server/game/ServicesDesk.h"
#include "testbed/server/game/Social.h"
#include "testbed/server/game/TradeDesk.h"

#include <fmt/format.h>
#include <optional>

namespace qel::testbed {

/// Every desk of the field and agent servers, and what the story's callbacks share.
struct PracticeServers::Desks {
    explicit Desks(FieldServer& field)
        : Items(field), Npcs(field, Items), Combat(field, AgentServer::FieldAddress{}.GaeaId), Quests(field, false)
    {
    }

    ItemDesk Items;
    NpcDesk Npcs;
    PracticeCombat Combat;
    QuestDesk Quests;
    std::shared_ptr<std::atomic<uint16_t>> MapOn;
    std::map<uint16_t, PracticeStory::Loot> Loot;
    std::function<std::set<uint32_t>()> PassClaimed;
    std::optional<DailyDesk> Daily;
    std::optional<TradeDesk> Trades;
    std::optional<ServicesDesk> Services;
    std::optional<PetDesk> Pets;
    std::optional<RideDesk> Rides;
    std::optional<PinLockDesk> Pins;
    Events::PassKeeping Pass;
    std::shared_ptr<Social::OwnParty> Party;

    /// What the desks hold for the seated character of its own, and the same put in place for another.
    PlayRecords::Own Owned() const
    {
        return {.Desk = Npcs.Owned(),
                .Points = Services ? Services->Balances->Balance() : std::pair<uint32_t, uint32_t>{},
                .Quest = Quests.Kept(),
                .PassClaimed = Pass.Claimed(),
                .Services = Services ? Services->Owned() : ServicesDesk::Own{},
                .Party = Party ? Party->Keep() : Social::OwnParty::Kept{}};
    }
    void Seat(const PlayRecords::Own& own)
    {
        Npcs.Seat(own.Desk);
        if (Services)
            Services->Balances->Resume(own.Points);
        Quests.Resume(own.Quest);
        Pass.Resume(own.PassClaimed);
        if (Services)
            Services->Seat(own.Services);
        if (Party)
            Party->Resume(own.Party);
    }
    /// The seated character's own stays at the desks; every other's is kept here, by character id. A character
    /// seen first starts with the desks' first state.
    void Seating(uint32_t charId)
    {
        const std::lock_guard lock(Mutex);
        if (Seated == charId)
            return;
        if (Seated)
            Others[*Seated] = Owned();
        const auto kept = Others.find(charId);
        Seat(kept == Others.end() ? Fresh : kept->second);
        if (kept != Others.end())
            Others.erase(kept);
        Seated = charId;
    }
    /// Every character's own, the seated one's as it stands now.
    std::map<uint32_t, PlayRecords::Own> AllOwned() const
    {
        const std::lock_guard lock(Mutex);
        std::map<uint32_t, PlayRecords::Own> all = Others;
        if (Seated)
            all[*Seated] = Owned();
        return all;
    }

    mutable std::mutex Mutex;
    std::optional<uint32_t> Seated;
    std::map<uint32_t, PlayRecords::Own> Others;
    PlayRecords::Own Fresh;
};

PracticeServers::PracticeServers(const wire::Secrets& secrets, Options options) : _options(std::move(options))
{
    std::optional<PlayRecords> records;
    if (!_options.Folder.empty())
        records = PlayRecords::Load(_options.Folder / RecordsFile, _options.Say);
    const auto say = [this](const std::string& line) {
        if (_options.Say)
            _options.Say(line);
    };

    _field = std::make_unique<FieldServer>(secrets);
    FieldServer& field = *_field;
    // What the stand-ins leave unanswered, for whoever extends them.
    field.Unanswered = [say](const wire::Request& request) {
        say(fmt::format("field: no answer to {}", request.Type));
    };
    _desks = std::make_unique<Desks>(field);
    Desks& desks = *_desks;
    // Whoever joins finds the practice maps full of monsters, NPCs and other players, and can walk their gates.
    desks.MapOn =
        AnswerGates(field, PracticeMaps::CampusMapId, PracticeGateRoutes(), [this](Peer& peer, uint16_t mid, Vec3 at) {
            _story->Arrive(peer, mid, {at.x, at.y, at.z});
        });
    // The keepers sell tonics and bus tickets, keep a locker and run the harbor bus.
    ItemDesk& items = desks.Items;
    items.Piles({{PracticeIds::Tonic, PracticeIds::TonicPile}});
    items.AnswerRegionalChat();
    NpcDesk& npcs = desks.Npcs;
    npcs.Sell(0, {0, 0}, {PracticeIds::Tonic, 1}, 25);
    npcs.Sell(0, {1, 0}, {PracticeIds::Ticket, 1}, 10);
    npcs.Sell(0, {2, 0}, {PracticeIds::Boots, 1}, 120);
    npcs.BusTicket(PracticeIds::Ticket);
    // The locker holds a coat and some gold; the item shop and the item bank have a few things.
    npcs.Store(0, {0, 0}, {PracticeIds::Coat, 1});
    npcs.Store(0, {1, 0}, {PracticeIds::Tonic, 10});
    npcs.LockerMoney(2500);
    // The tonics cost vote points, the gear premium points; a newcomer's balances buy either.
    npcs.Catalogue({{"PRACTICE_TONIC_10", PracticeIds::Tonic, 30, 9, Wallet::VotePoints},
                    {"PRACTICE_MAUL", PracticeIds::Maul, 400, 9, Wallet::PremiumPoints},
                    {"PRACTICE_BOOTS", PracticeIds::Boots, 250, 9, Wallet::PremiumPoints}});
    npcs.Bank({{"BANK_TONIC", PracticeIds::Tonic, 0}, {"BANK_BISCUIT", PracticeIds::PetFood, 0}});
    const NpcDesk::Own firstDesk = npcs.Owned();
    if (records)
        npcs.Resume(records->Desk);
    field.Start();
    // Monsters fight back; the agent names the joined character by its default gaea id.
    PracticeCombat& combat = desks.Combat;
    // Each skill takes what the pack's table says it costs, and rises as that table says.
    for (const PracticeSkill& skill : PracticeSkills()) {
        const uint32_t id = PracticeIds::Item(skill.Main, skill.Sub);
        combat.SkillCosts[id] = {skill.UseHp, skill.UseMp, skill.UseSp};
        combat.SkillLadders[id] = {.Levels = static_cast<uint16_t>(skill.MaxLevel),
                                   .FirstLevel = static_cast<uint16_t>(skill.LearnLevel),
                                   .LevelStep = PracticeSkill::LearnLevelStep,
                                   .Points = PracticeSkill::LearnPoints};
    }
    combat.AnswerAutomation(field);
    // A trainer sells the skills of the pack's list for gold.
    std::map<uint32_t, int64_t> onSale;
    for (const PracticeIds::SkillOnSale& skill : PracticeIds::SkillsOnSale)
        onSale[PracticeIds::Item(skill.Main, skill.Sub)] = skill.Gold;
    combat.AnswerSkillPurchases(field, std::move(onSale),
                                [&items](Peer& peer, int64_t gold) { return items.Charge(peer, gold); });
    // MP and SP come back over a few seconds.
    combat.MpPerSecond = 6;
    combat.SpPerSecond = 3;
    const std::vector<PracticeStory::Hero> heroes = records ? records->Heroes : PracticeStory::Heroes();
    const std::vector<PracticeStory::Hero> firstHeroes = PracticeStory::Heroes();
    std::vector<AgentServer::Account> accounts{
        {.User = "practice", .Password = "practice", .Pin = "0000", .Characters = PracticeStory::Cards(firstHeroes)}};
    if (records)
        accounts = records->Accounts;
    _agent = std::make_unique<AgentServer>(secrets, std::move(accounts));
    AgentServer& agent = *_agent;
    agent.SetField({.Port = field.Port()});
    agent.Unanswered = [say](const wire::Request& request) {
        say(fmt::format("agent: no answer to {}", request.Type));
    };
    combat.AnswerRevives(agent, PracticeStory::StartMid, 0, PracticeStory::Start[0], PracticeStory::Start[1],
                         PracticeStory::Start[2]);
    // One story for the list, the join and the desks; every character enters the world, also one made while
    // playing, knowing the practice pack's attack skill, its bolt and its veil.
    _story = std::make_unique<PracticeStory>(agent, items, combat, heroes);
    PracticeStory& story = *_story;
    story.Skills[-1] = {{.Main = 1, .Sub = 1}, {.Main = 1, .Sub = 3}, {.Main = 1, .Sub = 4}};
    story.LearnPracticeSkills();
    story.ItemBank = [&npcs] {
        std::vector<JoinBurst::Charged> waiting;
        for (const NpcDesk::Offer& entry : npcs.BankEntries())
            waiting.push_back({entry.Key, entry.ItemId});
        return waiting;
    };
    story.AnswerPotions(field);
    story.FollowWalks(field);
    story.PandoraPrizes = {{PracticeIds::Tonic, 20},
                           {PracticeIds::Boots, 90},
                           {PracticeIds::PetFood, 5},
                           {PracticeIds::Maul, 300},
                           {PracticeIds::Coat, 150}};
    story.AnswerPandora(field);
    // The harbor quest counts the moths that fall; every monster leaves gold, and now and then something more.
    QuestDesk& quests = desks.Quests;
    if (records)
        quests.Resume(records->Quest);
    desks.Loot = {{PracticeIds::Moth,
                   {.GoldLow = 12,
                    .GoldHigh = 40,
                    .Items = {{.Id = PracticeIds::Boots}, {.Id = PracticeIds::Tonic}},
                    .ItemEvery = 2}},
                  {PracticeIds::Golem,
                   {.GoldLow = 60,
                    .GoldHigh = 140,
                    .Items = {{.Id = PracticeIds::Maul}, {.Id = PracticeIds::Boots}},
                    .ItemEvery = 1}}};
    story.Slain = [&story, &quests, &loot = desks.Loot](Peer& peer, const Crowd::Crow& crow) {
        if (crow.Main == PracticeIds::Moth)
            quests.Kill(peer);
        if (const auto drops = loot.find(crow.Main); drops != loot.end())
            story.DropLoot(peer, crow, drops->second);
    };
    items.SalePrices({{PracticeIds::Blade, 120},
                      {PracticeIds::Coat, 90},
                      {PracticeIds::Tonic, 5},
                      {PracticeIds::PetFood, 2},
                      {PracticeIds::Maul, 160},
                      {PracticeIds::Boots, 40},
                      {PracticeIds::Necklace, 200}});
    // The others of the world: Corrin whispers back and leads a party and a club, Odile takes a duel, the
    // boards, the lots and the daily reward answer; the pet and the ride have their desks.
    const auto joinedCard = Social::JoinedIn(story);
    const auto clubs = Social::Serve(agent, field, "Corrin", AgentServer::FieldAddress{}.GaeaId,
                                     firstHeroes.front().Card.Name, joinedCard);
    if (records)
        clubs->Resume(records->Clubs);
    _clubs = clubs;
    // The world's one account of the joined character: the boards, the war boards and the vote tell it so.
    const auto joined = Rankings::JoinedIn(story, clubs);
    // The joined character's own information is the story's, counted from its class, level, stats and gear, with
    // the club it is in now.
    story.AnswerOwnSheet(agent, AgentServer::FieldAddress{}.GaeaId,
                         [clubs](const std::string& name) { return clubs->ClubOf(name); });
    const auto party =
        Social::AcceptInvitations(agent, AgentServer::FieldAddress{}.GaeaId, firstHeroes.front().Card.Name,
                                  {{8101, "Corrin", 1, 0, 30, 186, 244},
                                   {8102, "Tamsin", 0, 1, 12, 214, 240},
                                   {8103, "Odile", 2, 2, 55, 232, 256}},
                                  joinedCard);
    Social::AnswerPartyOrders(agent, party);
    desks.Party = party;
    Events::Serve(agent, field, 8103, joined);
    // Each landing hears its land's rules; the bonus-time gauge fills for every level of the story.
    Events::AnswerLandings(agent);
    Events::AnswerBonusTime(agent);
    // The boards rank the world's players, the one who plays among them as the story has it now.
    Rankings::Serve(agent, Rankings::PracticePlayers(), Rankings::PracticeClubs(), joined);
    // School Wars takes registrations whenever someone joins, who hears of the daily streak, the battle pass,
    // the quest as it stands and the club the character is in; Tamsin trades a maul for whatever is put in.
    // The battle pass's free rewards come into the bag when claimed.
    desks.Pass =
        records ? Events::AnswerBattlePass(agent, items, records->PassClaimed) : Events::AnswerBattlePass(agent, items);
    desks.PassClaimed = desks.Pass.Claimed;
    // Each day's first join adds to the character's daily login streak, whose days' prizes come into the bag.
    desks.Daily.emplace(agent, items, DailyDesk::PracticePrizes());
    if (records)
        desks.Daily->Resume(records->Daily);
    // Each character may lock its gear, bag and locker with PINs; the practice pack holds no lock cards, so the
    // card's services are refused as they are to anyone without the card.
    desks.Pins.emplace(
        field,
        [&story]() -> std::optional<uint32_t> {
            const std::optional<PracticeStory::Hero> hero = story.Seated();
            return hero ? std::optional(hero->Card.Id) : std::nullopt;
        },
        [](PinLockDesk::Card) { return false; });
    if (records)
        desks.Pins->Resume(records->Pins);
    // School Wars' rounds go on from where they were; a clock that began after them (a machine started again)
    // begins them anew.
    _roundsSince = StandInServer::Now();
    if (records && records->RoundsSince >= 0 && records->RoundsSince <= _roundsSince)
        _roundsSince = records->RoundsSince;
    // A join hears of the party its character made, as it stood.
    story.Joined = [opened = _roundsSince, clubs, joined, passClaimed = desks.PassClaimed, &quests, &story,
                    &daily = *desks.Daily, &pins = *desks.Pins, party](Peer& peer) {
        pins.Joined(peer);
        party->Tell(peer);
        Events::TellRunning(peer, opened);
        const std::optional<PracticeStory::Hero> hero = story.Seated();
        Events::TellRewards(peer, hero ? daily.Joined(hero->Card.Id) : 0, passClaimed());
        quests.Tell(peer);
        if (const std::optional<Rankings::Ranked> me = joined())
            Social::TellClub(peer, *clubs, "Corrin", me->Name);
    };
    desks.Trades.emplace(field, items, AgentServer::FieldAddress{}.GaeaId,
                         std::vector<TradeDesk::Partner>{{.GaeaId = 8102, .Offer = {PracticeIds::Maul, 1}}});
    // Corrin and Tamsin are friends on the campus, Mirela is away; each school chooses its leader among its own
    // players, on the campus and away.
    desks.Services.emplace(
        agent, field,
        std::vector<ServicesDesk::Friend>{{.Name = "Corrin"}, {.Name = "Tamsin"}, {.Name = "Mirela", .Online = false}},
        ServicesDesk::PracticeCandidates(),
        [joined]() -> std::optional<ServicesDesk::Voter> {
            const std::optional<Rankings::Ranked> me = joined();
            if (!me)
                return std::nullopt;
            return ServicesDesk::Voter{.CharNum = me->CharNum, .School = me->School};
        },
        std::vector<int64_t>{});
    desks.Services->InTheWorld = {"Corrin", "Tamsin", "Odile"};
    const std::pair<uint32_t, uint32_t> firstPoints = desks.Services->Balances->Balance();
    const ServicesDesk::Own firstServices = desks.Services->Owned();
    if (records) {
        desks.Services->Balances->Resume(records->Points);
        desks.Services->Resume(records->Services);
    }
    // The item shop takes from the balances that the points answer tells; a top-up code adds to them.
    npcs.PayWith(desks.Services->Balances);
    agent.TopUpCodes = {{std::string(TopUpCode), TopUpPoints}};
    agent.Credit = [balances = desks.Services->Balances](uint32_t points) {
        balances->Add(Wallet::PremiumPoints, points);
    };
    // The draw-lots wheel takes its points or gold and puts what it lands on in the bag.
    Events::AnswerDrawLots(field, items, desks.Services->Balances);
    // Each character keeps its own locker, item bank, points, quest, battle pass rewards, friends, check-ins,
    // deposits and party: a new one starts as
    // the practice world first stood, or, from records of a run that kept them for all characters alike, as
    // those stood.
    if (records && !records->Owned.empty()) {
        desks.Others = records->Owned;
        desks.Fresh = {.Desk = firstDesk,
                       .Points = firstPoints,
                       .PassClaimed = Events::FirstPassClaims,
                       .Services = firstServices};
    } else {
        desks.Fresh = desks.Owned();
    }
    story.Seating = [&desks](uint32_t charId) { desks.Seating(charId); };
    desks.Pets.emplace(field, items);
    desks.Rides.emplace(field);
    story.MapOn = desks.MapOn;
    story.Populate(field, PracticeStory::PracticeCrowds());
    agent.Start();
    _login =
        std::make_unique<LoginServer>(secrets, std::vector<LoginServer::Agent>{{.Port = agent.Port(), .Number = 1}});
    _login->Start(_options.LoginPort);
    _relay = std::make_unique<TunnelRelay>(
        std::map<std::string, uint16_t>{{"login", _login->Port()}, {"agent", agent.Port()}, {"field", field.Port()}});
    _relay->Start();
    // What was read is what stands: the first Keep writes only what changed since.
    _kept = Gather().Text();
}

PracticeServers::~PracticeServers()
{
    try {
        Keep();
    } catch (const std::exception& error) {
        if (_options.Say)
            _options.Say(fmt::format("the practice world's records were not written: {}", error.what()));
    }
}

PlayRecords PracticeServers::Gather() const
{
    // Every desk stands once the servers are built.
    const Desks& desks = *_desks;
    const std::optional<ServicesDesk>& services = desks.Services;
    return {.Accounts = _agent->Accounts(),
            .Heroes = _story->Kept(),
            .Desk = desks.Npcs.Keep(),
            .Points = services ? services->Balances->Balance() : std::pair<uint32_t, uint32_t>{},
            .Quest = desks.Quests.Kept(),
            .PassClaimed = desks.PassClaimed(),
            .Daily = desks.Daily ? desks.Daily->Kept() : std::map<uint32_t, DailyDesk::Streak>{},
            .Services = services ? services->Keep() : ServicesDesk::Kept{},
            .Owned = _desks->AllOwned(),
            .Clubs = _clubs->Members(),
            .Pins = desks.Pins ? desks.Pins->Kept() : std::map<uint32_t, PinLockDesk::Locks>{},
            .RoundsSince = _roundsSince};
}

void PracticeServers::Keep()
{
    if (_options.Folder.empty())
        return;
    const std::lock_guard lock(_keeping);
    std::string text = Gather().Text();
    if (text == _kept)
        return;
    PlayRecords::Store(_options.Folder / RecordsFile, text);
    _kept = std::move(text);
}

} // namespace qel::testbed
