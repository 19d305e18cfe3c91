// qel-testbed: the stand-in servers of the practice world, for playing the client by hand or from scripts.
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/PracticePack.h"
#include "testbed/pack/maps/PracticeMaps.h"
#include "testbed/pack/tables/PracticeIds.h"
#include "testbed/pack/tables/PracticeTables.h"
#include "testbed/server/game/AgentServer.h"
#include "testbed/server/game/Crowd.h"
#include "testbed/server/game/Events.h"
#include "testbed/server/game/FieldServer.h"
#include "testbed/server/game/GateAnswers.h"
#include "testbed/server/game/Hostile.h"
#include "testbed/server/game/Items.h"
#include "testbed/server/game/LoginServer.h"
#include "testbed/server/game/NpcDesk.h"
#include "testbed/server/game/PetDesk.h"
#include "testbed/server/game/PracticeCombat.h"
#include "testbed/server/game/PracticeStory.h"
#include "testbed/server/game/QuestDesk.h"
#include "testbed/server/game/Rankings.h"
#include "testbed/server/game/RideDesk.h"
#include "testbed/server/game/ServicesDesk.h"
#include "testbed/server/game/Social.h"
#include "testbed/server/game/TradeDesk.h"
#include "testbed/server/game/TunnelRelay.h"
#include "testbed/server/http/PackPublisher.h"
#include "testbed/server/http/PatchServer.h"
#include "testbed/server/http/RegistrationEndpoint.h"

#include <filesystem>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

namespace {

constexpr std::string_view Usage =
    "usage: qel-testbed [--config DEPLOYMENT_FILE] [--login-port N] [--certificate FILE] [--play FOLDER]\n"
    "                   [--hostile SEED]\n"
    "Serves login, agent and field servers and the tunnel on 127.0.0.1 until stopped. With --play it also\n"
    "serves the practice data pack and the registration service, and writes FOLDER/deployment.json for the client.\n"
    "With --hostile the game servers damage every message they send, as the seed decides; SIGUSR2 holds the\n"
    "damage, SIGUSR1 brings it back, and each prints how many messages were damaged so far.";

volatile std::sig_atomic_t stopping = 0;
volatile std::sig_atomic_t hostileSwitch = 0; // 1: on, 2: held.

qel::testbed::wire::Secrets ReadSecrets(const std::string& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(fmt::format("{}: cannot be read", file));
    const auto net = nlohmann::json::parse(in, nullptr, false).value("net", nlohmann::json::object());
    if (!net.is_object() || !net.contains("passPhrase") || !net.contains("paddings") || !net.contains("versionKey"))
        throw std::runtime_error(fmt::format("{}: needs net.passPhrase, net.paddings and net.versionKey", file));
    return {net["passPhrase"].get<std::string>(), net["paddings"].get<std::vector<std::string>>(),
            net["versionKey"].get<uint32_t>()};
}

/// The client's deployment for a local play: the given one, pointed at the stand-ins.
void WritePlayDeployment(const std::string& config, const std::filesystem::path& folder, uint16_t loginPort,
                         const std::string& patchServer, const std::string& registerUrl)
{
    std::ifstream in(config);
    nlohmann::json deployment = nlohmann::json::parse(in);
    std::ofstream(folder / "keys.json") << qel::testbed::PackKeys::Standard().ToJson();
    deployment["keyFile"] = "keys.json";
    deployment["net"]["loginPort"] = loginPort;
    deployment["delivery"]["patchServer"] = patchServer;
    deployment["frontend"]["registerUrl"] = registerUrl;
    const auto written = folder / "deployment.json.part";
    std::ofstream(written) << deployment.dump(2);
    std::filesystem::rename(written, folder / "deployment.json");
}

} // namespace

int main(int argc, char** argv)
try {
    std::string config = "assets/deployment.json";
    std::string certificate = "qel-testbed-tunnel.pem";
    uint16_t loginPort = 0;
    std::string play;
    std::optional<uint64_t> hostileSeed;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            fmt::print("{}\n", Usage);
            return EXIT_SUCCESS;
        }
        if (i + 1 >= argc)
            throw std::runtime_error(fmt::format("{} needs a value\n{}", argument, Usage));
        const std::string value = argv[++i];
        if (argument == "--config")
            config = value;
        else if (argument == "--login-port")
            loginPort = static_cast<uint16_t>(std::stoi(value));
        else if (argument == "--certificate")
            certificate = value;
        else if (argument == "--play")
            play = value;
        else if (argument == "--hostile")
            hostileSeed = std::stoull(value);
        else
            throw std::runtime_error(fmt::format("unknown option {}\n{}", argument, Usage));
    }

    using namespace qel::testbed;
    const wire::Secrets secrets = ReadSecrets(config);
    FieldServer field(secrets);
    // What the stand-ins leave unanswered, for whoever extends them.
    field.Unanswered = [](const wire::Request& request) {
        fmt::print("field: no answer to {}\n", request.Type);
        std::fflush(stdout);
    };
    // Whoever joins finds the practice maps full of monsters, NPCs and other players, and can walk their gates.
    PracticeStory* told = nullptr;
    const auto mapOn = AnswerGates(field, PracticeMaps::CampusMapId, PracticeGateRoutes(),
                                   [&told](Peer& peer, uint16_t mid) { told->Show(peer, mid); });
    // The keepers sell tonics and bus tickets, keep a locker and run the harbor bus.
    ItemDesk items(field);
    items.Piles({{PracticeIds::Tonic, PracticeIds::TonicPile}});
    NpcDesk npcs(field, items);
    npcs.Sell(0, {0, 0}, {PracticeIds::Tonic, 1}, 25);
    npcs.Sell(0, {1, 0}, {PracticeIds::Ticket, 1}, 10);
    npcs.Sell(0, {2, 0}, {PracticeIds::Boots, 1}, 120);
    npcs.BusTicket(PracticeIds::Ticket);
    // The locker holds a coat and some gold; the item shop and the item bank have a few things.
    npcs.Store(0, {0, 0}, {PracticeIds::Coat, 1});
    npcs.Store(0, {1, 0}, {PracticeIds::Tonic, 10});
    npcs.LockerMoney(2500);
    npcs.Catalogue({{"PRACTICE_TONIC_10", PracticeIds::Tonic, 30},
                    {"PRACTICE_MAUL", PracticeIds::Maul, 400},
                    {"PRACTICE_BOOTS", PracticeIds::Boots, 250}});
    npcs.Bank({{"BANK_TONIC", PracticeIds::Tonic, 0}, {"BANK_BISCUIT", PracticeIds::PetFood, 0}});
    field.Start();
    // Monsters fight back; the agent names the joined character by its default gaea id.
    PracticeCombat combat(field, AgentServer::FieldAddress{}.GaeaId);
    // Each skill takes what the pack's table says it costs, and rises as that table says.
    for (const PracticeSkill& skill : PracticeSkills()) {
        const uint32_t id = PracticeIds::Item(skill.Main, skill.Sub);
        combat.SkillCosts[id] = {skill.UseHp, skill.UseMp, skill.UseSp};
        combat.SkillLadders[id] = {.Levels = static_cast<uint16_t>(skill.MaxLevel),
                                   .FirstLevel = static_cast<uint16_t>(skill.LearnLevel),
                                   .LevelStep = PracticeSkill::LearnLevelStep,
                                   .Points = PracticeSkill::LearnPoints};
    }
    // MP and SP come back over a few seconds.
    combat.MpPerSecond = 6;
    combat.SpPerSecond = 3;
    const std::vector<PracticeStory::Hero> heroes = PracticeStory::Heroes();
    AgentServer agent(
        secrets,
        {{.User = "practice", .Password = "practice", .Pin = "0000", .Characters = PracticeStory::Cards(heroes)}});
    agent.SetField({.Port = field.Port()});
    agent.Unanswered = [](const wire::Request& request) {
        fmt::print("agent: no answer to {}\n", request.Type);
        std::fflush(stdout);
    };
    combat.AnswerRevives(agent, PracticeStory::StartMid, 0, PracticeStory::Start[0], PracticeStory::Start[1],
                         PracticeStory::Start[2]);
    // One story for the list, the join and the desks; every character enters the world, also one made while
    // playing, knowing the practice pack's attack skill, its bolt and its veil.
    PracticeStory story(agent, items, combat, heroes);
    story.Skills[-1] = {{.Main = 1, .Sub = 1}, {.Main = 1, .Sub = 3}, {.Main = 1, .Sub = 4}};
    story.LearnPracticeSkills();
    story.ItemBank = [&npcs] {
        std::vector<JoinBurst::Charged> waiting;
        for (const NpcDesk::Offer& entry : npcs.BankEntries())
            waiting.push_back({entry.Key, entry.ItemId});
        return waiting;
    };
    story.AnswerPotions(field);
    story.PandoraPrizes = {{PracticeIds::Tonic, 20},
                           {PracticeIds::Boots, 90},
                           {PracticeIds::PetFood, 5},
                           {PracticeIds::Maul, 300},
                           {PracticeIds::Coat, 150}};
    story.AnswerPandora(field);
    // The harbor quest counts the moths that fall; every monster leaves gold, and now and then something more.
    QuestDesk quests(field, false);
    const std::map<uint16_t, PracticeStory::Loot> loot{
        {PracticeIds::Moth,
         {.GoldLow = 12,
          .GoldHigh = 40,
          .Items = {{.Id = PracticeIds::Boots}, {.Id = PracticeIds::Tonic}},
          .ItemEvery = 2}},
        {PracticeIds::Golem,
         {.GoldLow = 60,
          .GoldHigh = 140,
          .Items = {{.Id = PracticeIds::Maul}, {.Id = PracticeIds::Boots}},
          .ItemEvery = 1}}};
    story.Slain = [&](Peer& peer, const Crowd::Crow& crow) {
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
    const auto clubs =
        Social::Serve(agent, field, "Corrin", AgentServer::FieldAddress{}.GaeaId, heroes.front().Card.Name, joinedCard);
    // The world's one account of the joined character: the boards, the war boards and the vote tell it so.
    const auto joined = Rankings::JoinedIn(story, clubs);
    // The joined character's own information is the story's, counted from its class, level, stats and gear, with
    // the club it is in now.
    story.AnswerOwnSheet(agent, AgentServer::FieldAddress{}.GaeaId,
                         [clubs](const std::string& name) { return clubs->ClubOf(name); });
    Social::AcceptInvitations(agent, AgentServer::FieldAddress{}.GaeaId, heroes.front().Card.Name,
                              {{8101, "Corrin", 1, 0, 30, 186, 244},
                               {8102, "Tamsin", 0, 1, 12, 214, 240},
                               {8103, "Odile", 2, 2, 55, 232, 256}},
                              joinedCard);
    Events::Serve(agent, field, 8103, joined);
    // Each landing hears its land's rules; the bonus-time gauge fills for every level of the story.
    Events::AnswerLandings(agent);
    Events::AnswerBonusTime(agent);
    // The boards rank the world's players, the one who plays among them as the story has it now.
    Rankings::Serve(agent, Rankings::PracticePlayers(), Rankings::PracticeClubs(), joined);
    // School Wars takes registrations whenever someone joins, who hears of the daily streak, the battle pass and
    // the club the character is in; Tamsin trades a maul for whatever is put in.
    // The battle pass's free rewards come into the bag when claimed.
    const auto passClaimed = Events::AnswerBattlePass(agent, items);
    story.Joined = [opened = StandInServer::Now(), clubs, joined, passClaimed](Peer& peer) {
        Events::TellRunning(peer, opened);
        Events::TellRewards(peer, passClaimed());
        if (const std::optional<Rankings::Ranked> me = joined())
            Social::TellClub(peer, *clubs, "Corrin", me->Name);
    };
    TradeDesk trades(field, items, AgentServer::FieldAddress{}.GaeaId,
                     {{.GaeaId = 8102, .Offer = {PracticeIds::Maul, 1}}});
    // Corrin and Tamsin are friends on the campus, Mirela is away; each school chooses its leader among its own
    // players, on the campus and away.
    ServicesDesk services(agent, field, {{.Name = "Corrin"}, {.Name = "Tamsin"}, {.Name = "Mirela", .Online = false}},
                          ServicesDesk::PracticeCandidates(),
                          [joined]() -> std::optional<ServicesDesk::Voter> {
                              const std::optional<Rankings::Ranked> me = joined();
                              if (!me)
                                  return std::nullopt;
                              return ServicesDesk::Voter{.CharNum = me->CharNum, .School = me->School};
                          },
                          {});
    // The item shop takes from the balances that the points answer tells.
    npcs.PayWith(services.Balances);
    // The draw-lots wheel takes its points or gold and puts what it lands on in the bag.
    Events::AnswerDrawLots(field, items, services.Balances);
    PetDesk pets(field, items);
    RideDesk rides(field);
    story.MapOn = mapOn;
    story.Populate(field, PracticeStory::PracticeCrowds());
    told = &story;
    agent.Start();
    LoginServer login(secrets, {{.Port = agent.Port(), .Number = 1}});
    login.Start(loginPort);
    std::shared_ptr<Hostile> hostile;
    if (hostileSeed) {
        hostile = std::make_shared<Hostile>(*hostileSeed);
        login.Damage(hostile);
        agent.Damage(hostile);
        field.Damage(hostile);
    }
    TunnelRelay relay({{"login", login.Port()}, {"agent", agent.Port()}, {"field", field.Port()}});
    relay.Start();
    std::ofstream(certificate) << relay.CertificatePem();

    std::optional<PatchServer> patch;
    std::optional<RegistrationEndpoint> registration;
    if (!play.empty()) {
        const std::filesystem::path folder = play;
        const auto source = folder / "pack", served = folder / "patch";
        if (!std::filesystem::exists(served / "patch/mobile/mobile-files.log")) {
            std::filesystem::remove_all(source);
            WritePracticePack(source);
            PublishPack(source, served);
        }
        patch.emplace(served);
        registration.emplace();
        registration->Registered = [&agent](const std::string& user, const std::string& password,
                                            const std::string& pin) {
            agent.AddAccount({.User = user, .Password = password, .Pin = pin});
        };
        WritePlayDeployment(config, folder, login.Port(), patch->Url(""), registration->Url());
        fmt::print("patch {}\nregistration {}\nclient deployment {}\n", patch->Url(""), registration->Url(),
                   (folder / "deployment.json").string());
    }

    fmt::print("login 127.0.0.1:{}\nagent 127.0.0.1:{}\nfield 127.0.0.1:{}\ntunnel localhost:{} (trust {})\n",
               login.Port(), agent.Port(), field.Port(), relay.Port(), certificate);
    fmt::print("account practice, password practice, PIN 0000\n");
    std::fflush(stdout);

    std::signal(SIGINT, [](int) { stopping = 1; });
    std::signal(SIGTERM, [](int) { stopping = 1; });
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGUSR1, [](int) { hostileSwitch = 1; });
    std::signal(SIGUSR2, [](int) { hostileSwitch = 2; });
    auto tellHostile = [&hostile] {
        fmt::print("hostile {}: {} messages damaged, {} of them with broken framing\n", hostile->Active ? "on" : "held",
                   hostile->Damaged(), hostile->Broken());
        std::fflush(stdout);
    };
    while (!stopping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const int change = hostileSwitch;
        hostileSwitch = 0;
        if (change != 0 && hostile) {
            hostile->Active = change == 1;
            tellHostile();
        }
    }
    if (hostile)
        tellHostile();
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    fmt::print(stderr, "qel-testbed: {}\n", error.what());
    return EXIT_FAILURE;
}
