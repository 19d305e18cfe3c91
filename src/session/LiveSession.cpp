/*
 * Runs one stay in the game world: it owns the session context, the topics that handle messages
 * and state, and the presenters that feed the screens. Each frame's logic phase pumps the
 * messages, runs the tick and then checks the link; the presenters follow in a late phase. The
 * tick does nothing but finish the join until the character is in the world, then calls a fixed
 * table of updaters in order. World taps and the scene's pause and focus changes arrive as events,
 * outside that tick. The topics reach shared state and one another through the context, so it has
 * to exist before them.
 */
#include "session/LiveSession.h"

#include "base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/EventSystem.h"
#include "session/combat/CombatTopics.h"
#include "session/core/AppFocus.h"
#include "session/core/CharacterJoin.h"
#include "session/core/CombinedMessages.h"
#include "session/core/GateWatch.h"
#include "session/core/HudBinding.h"
#include "session/core/LinkWatch.h"
#include "session/core/MapTravel.h"
#include "session/core/MinimapFeed.h"
#include "session/core/MovementSync.h"
#include "session/core/OwnAvatar.h"
#include "session/core/Picking.h"
#include "session/core/PingKeepAlive.h"
#include "session/core/PrivateStats.h"
#include "session/core/Stance.h"
#include "session/core/Vitals.h"
#include "session/core/WorldReach.h"
#include "session/items/Attendance.h"
#include "session/items/BagSync.h"
#include "session/items/BusTravel.h"
#include "session/items/CardResults.h"
#include "session/items/Costumes.h"
#include "session/items/Equipping.h"
#include "session/items/GroundLootTable.h"
#include "session/items/ItemBank.h"
#include "session/items/ItemCards.h"
#include "session/items/ItemMoves.h"
#include "session/items/ItemTools.h"
#include "session/items/ItemUse.h"
#include "session/items/Lockers.h"
#include "session/items/MarketSearch.h"
#include "session/items/NpcDialogue.h"
#include "session/items/NpcGames.h"
#include "session/items/NpcServices.h"
#include "session/items/NpcShops.h"
#include "session/items/PinLock.h"
#include "session/items/PrivateShop.h"
#include "session/items/Refining.h"
#include "session/items/Remodel.h"
#include "session/items/SellQueue.h"
#include "session/items/SkillShop.h"
#include "session/items/SplitDrop.h"
#include "session/items/TaxiTravel.h"
#include "session/items/Trade.h"
#include "session/items/WalkPoint.h"
#include "session/items/WornSync.h"
#include "session/present/Presenters.h"
#include "session/social/Account.h"
#include "session/social/BonusTime.h"
#include "session/social/Chat.h"
#include "session/social/Club.h"
#include "session/social/Duel.h"
#include "session/social/EventRegistry.h"
#include "session/social/Extras.h"
#include "session/social/FieldBosses.h"
#include "session/social/Follow.h"
#include "session/social/Friends.h"
#include "session/social/Inspect.h"
#include "session/social/LandRules.h"
#include "session/social/MiniGames.h"
#include "session/social/OpenWars.h"
#include "session/social/Party.h"
#include "session/social/PartyFinder.h"
#include "session/social/PetBehaviour.h"
#include "session/social/PetCards.h"
#include "session/social/Pets.h"
#include "session/social/PlayerMenu.h"
#include "session/social/QItemEffect.h"
#include "session/social/Quests.h"
#include "session/social/Rankings.h"
#include "session/social/Records.h"
#include "session/social/Summons.h"
#include "session/social/Vehicle.h"
#include "session/social/WarMap.h"
#include "session/social/Wars.h"
#include "session/world/CrowSpawner.h"
#include "session/world/OtherPlayers.h"
#include "session/world/PlayerBroadcasts.h"
#include "session/world/Weather.h"
#include "settings/GameSettings.h"

#include <array>

namespace qel {

/// Every topic of the session, built in this order; each registers its messages in its constructor.
struct LiveSession::Topics {
    // Members are constructed in the order of their declarations below, whatever the order of this
    // list. Keep the two in step, so that the order read here is the real one, and add a new topic
    // in three places: the declaration, this list and the Provide calls.
    explicit Topics(SessionContext& session)
        : Combined(session),
          Join(session),
          Gauges(session),
          Movement(session),
          Links(session),
          Ping(session),
          Privacy(session),
          Focus(session),
          Travel(session),
          Avatar(session),
          HudBind(session),
          Radar(session),
          Reach(session),
          Gates(session),
          Posture(session),
          Pick(session),
          Spawner(session),
          Players(session),
          Broadcasts(session),
          Sky(session),
          Combat(session),
          Chats(session),
          Group(session),
          Buddies(session),
          Trail(session),
          Looks(session),
          Clubs(session),
          Accounts(session),
          Finder(session),
          PlayerActions(session),
          Ride(session),
          Summoned(session),
          Quest(session),
          Pet(session),
          PetMoves(session),
          PetItems(session),
          Registry(session),
          QBox(session),
          WarNews(session),
          WarSide(session),
          OpenWar(session),
          Duels(session),
          Land(session),
          Bonus(session),
          Bosses(session),
          Extra(session),
          Minigame(session),
          Ranks(session),
          Progress(session),
          Bag(session),
          Wear(session),
          Moves(session),
          Equip(session),
          Splits(session),
          Trading(session),
          Loot(session),
          Selling(session),
          Use(session),
          Pins(session),
          Cards(session),
          Results(session),
          Costume(session),
          Refine(session),
          Tools(session),
          Remodels(session),
          Talk(session),
          Services(session),
          Wares(session),
          MyShop(session),
          Search(session),
          Walk(session),
          Locker(session),
          Bank(session),
          Calendar(session),
          Games(session),
          SkillBuy(session),
          Gather(session),
          Bus(session),
          Taxi(session)
    {
        // This body starts only when every member has been constructed. While a topic's
        // constructor runs, none of the calls below has been made, so a constructor must not count
        // on finding another topic through them; lookups belong in later calls.
        session.Provide(Combined);
        session.Provide(Join);
        session.Provide(Gauges);
        session.Provide(Movement);
        session.Provide(Links);
        session.Provide(Ping);
        session.Provide(Privacy);
        session.Provide(Focus);
        session.Provide(Travel);
        session.Provide(Avatar);
        session.Provide(HudBind);
        session.Provide(Radar);
        session.Provide(Reach);
        session.Provide(Gates);
        session.Provide(Posture);
        session.Provide(Pick);
        session.Provide(Spawner);
        session.Provide(Players);
        session.Provide(Broadcasts);
        session.Provide(Sky);
        session.Provide(Combat);
        session.Provide(Chats);
        session.Provide(Group);
        session.Provide(Buddies);
        session.Provide(Trail);
        session.Provide(Looks);
        session.Provide(Clubs);
        session.Provide(Accounts);
        session.Provide(Finder);
        session.Provide(PlayerActions);
        session.Provide(Ride);
        session.Provide(Summoned);
        session.Provide(Quest);
        session.Provide(Pet);
        session.Provide(PetMoves);
        session.Provide(PetItems);
        session.Provide(Registry);
        session.Provide(QBox);
        session.Provide(WarNews);
        session.Provide(WarSide);
        session.Provide(OpenWar);
        session.Provide(Duels);
        session.Provide(Land);
        session.Provide(Bonus);
        session.Provide(Bosses);
        session.Provide(Extra);
        session.Provide(Minigame);
        session.Provide(Ranks);
        session.Provide(Progress);
        session.Provide(Bag);
        session.Provide(Wear);
        session.Provide(Moves);
        session.Provide(Equip);
        session.Provide(Splits);
        session.Provide(Trading);
        session.Provide(Loot);
        session.Provide(Selling);
        session.Provide(Use);
        session.Provide(Pins);
        session.Provide(Cards);
        session.Provide(Results);
        session.Provide(Costume);
        session.Provide(Refine);
        session.Provide(Tools);
        session.Provide(Remodels);
        session.Provide(Talk);
        session.Provide(Services);
        session.Provide(Wares);
        session.Provide(MyShop);
        session.Provide(Search);
        session.Provide(Walk);
        session.Provide(Locker);
        session.Provide(Bank);
        session.Provide(Calendar);
        session.Provide(Games);
        session.Provide(SkillBuy);
        session.Provide(Gather);
        session.Provide(Bus);
        session.Provide(Taxi);
        // Combat was provided as a whole above; its parts are members of CombatTopics, not of this
        // struct, so they are handed over one by one. A part added there is not provided from here
        // until it gets its own line.
        session.Provide(Combat.State);
        session.Provide(Combat.Effects);
        session.Provide(Combat.Lasting);
        session.Provide(Combat.Melee);
        session.Provide(Combat.Skills);
        session.Provide(Combat.Status);
        session.Provide(Combat.StatusNews);
        session.Provide(Combat.Death);
        session.Provide(Combat.Replies);
        session.Provide(Combat.Pk);
        session.Provide(Combat.Extras);
        session.Provide(Combat.Potion);
        session.Provide(Combat.Hunt);
        session.Provide(Combat.Quick);
        session.Provide(Combat.Progress);
        session.Provide(Combat.Others);
        session.Provide(Combat.Plates);
    }

    // Declaration order is construction order, and destruction runs in reverse: Taxi goes first
    // and Combined last. Moving a line therefore changes both when a topic registers its messages
    // and which topics still exist when it is destroyed.
    CombinedMessages Combined;
    CharacterJoin Join;
    Vitals Gauges;
    MovementSync Movement;
    LinkWatch Links;
    PingKeepAlive Ping;
    PrivateStats Privacy;
    AppFocus Focus;
    MapTravel Travel;
    OwnAvatar Avatar;
    HudBinding HudBind;
    MinimapFeed Radar;
    WorldReach Reach;
    GateWatch Gates;
    Stance Posture;
    Picking Pick;
    CrowSpawner Spawner;
    OtherPlayers Players;
    PlayerBroadcasts Broadcasts;
    Weather Sky;
    // Holds the combat parts as one member, so all of them are built at this point, after the
    // players and weather and before the chat.
    CombatTopics Combat;
    Chat Chats;
    Party Group;
    Friends Buddies;
    Follow Trail;
    Inspect Looks;
    Club Clubs;
    Account Accounts;
    PartyFinder Finder;
    PlayerMenu PlayerActions;
    Vehicle Ride;
    Summons Summoned;
    Quests Quest;
    Pets Pet;
    PetBehaviour PetMoves;
    PetCards PetItems;
    EventRegistry Registry;
    QItemEffect QBox;
    Wars WarNews;
    WarMap WarSide;
    OpenWars OpenWar;
    Duel Duels;
    LandRules Land;
    BonusTime Bonus;
    FieldBosses Bosses;
    Extras Extra;
    MiniGames Minigame;
    Rankings Ranks;
    Records Progress;
    BagSync Bag;
    WornSync Wear;
    ItemMoves Moves;
    Equipping Equip;
    SplitDrop Splits;
    Trade Trading;
    GroundLootTable Loot;
    SellQueue Selling;
    ItemUse Use;
    PinLock Pins;
    ItemCards Cards;
    CardResults Results;
    Costumes Costume;
    Refining Refine;
    ItemTools Tools;
    Remodel Remodels;
    NpcDialogue Talk;
    NpcServices Services;
    NpcShops Wares;
    PrivateShop MyShop;
    MarketSearch Search;
    WalkPoint Walk;
    Lockers Locker;
    ItemBank Bank;
    Attendance Calendar;
    NpcGames Games;
    SkillShop SkillBuy;
    GatherBar Gather;
    BusTravel Bus;
    TaxiTravel Taxi;
};

// The topics and the presenters are handed _context in their constructors, so it must be built
// before both and destroyed after them. The order of the members in the class decides that, not
// the order written here.
LiveSession::LiveSession(SceneObject& object, SessionLinks links, std::string characterName, SessionHost& host)
    : Component(object),
      _context(*this, std::move(links), std::move(characterName), host),
      _topics(std::make_unique<Topics>(_context)),
      _presenters(std::make_unique<Presenters>(_context))
{
    // World taps are heard with the frame's other input, in order among the widgets' taps, so that the messages
    // and the tick of the same frame already see what a tap chose.
    EventSystem::World().Connect(*this, [this](const WorldPointerEvent& event) { ReadWorldTap(event); });
    EachFrame(Phase::Logic, [this] { FrameStep(); });
    // Late, so that what the frame's tasks and movers changed is drawn in the same frame.
    EachFrame(Phase::LateWidgets, [this] { _presenters->Present(); });
    // The scene that is current at construction is the one whose pause and focus changes are
    // heard.
    Scene& scene = Scene::Current();
    // Both handlers go straight to the topic and not through the tick, so they are heard while a
    // join is still pending as well.
    scene.PauseChanged.Connect(*this, [this](bool paused) { _topics->Focus.OnPauseChanged(paused); });
    scene.FocusChanged.Connect(*this, [this](bool focused) { _topics->Focus.OnFocusChanged(focused); });
}

// OnDestroy does the same check earlier; this one covers a session that is deleted without it. The
// comparison matters because another session may already be the current one, and its entry must
// stay.
LiveSession::~LiveSession()
{
    if (_current == this)
        _current = nullptr;
}

// Called by the event system and not by FrameStep, so the tick's wait for the join does not cover
// it and it has to test for the avatar itself.
void LiveSession::ReadWorldTap(const WorldPointerEvent& event)
{
    // Nothing in the world can be tapped before the join has put the character in it.
    if (_context.Actors.Avatar)
        _topics->Pick.HandleTap(event);
}

// The order carries the frame: messages first, then the tick that works on what they changed, then
// the link check, which must be reached even when the tick fails.
void LiveSession::FrameStep()
{
    // Comes before the tick, so that the updaters work with what this frame's messages brought
    // instead of lagging a frame behind.
    _context.PumpAndFeed();
    // An updater that fails every frame must not keep the session from noticing a dead link, or it could never
    // leave the world.
    try {
        // An exception from one updater ends the tick for this frame and skips the self stats too.
        // If UpdateCombat throws, UpdateFollow and everything after it, the ping and the HUD
        // included, wait; the next frame starts again from the first step.
        Tick();
        // After the tick, so that it sees this frame's requests.
        _topics->Looks.TickSelfStats();
    } catch (const std::exception& error) {
        // Logged for every failing frame, so an updater that keeps failing repeats this line. Only
        // exceptions derived from std::exception stop here.
        Log::Error("[LIVE] tick failed: {}", error.what());
    }
    // Outside the try and after it, so it runs both after a failed tick and while a join is
    // pending.
    _topics->Links.CheckConnection();
}

// The per-frame updaters, in their fixed order. Each tests its own conditions.
namespace {

/// One per-frame updater of the tick.
struct TickStep {
    // Views the string literal the macro makes from the method's name, which lives as long as the
    // program, so the names can be passed on without copies. Run is a plain function pointer,
    // which a lambda without captures converts to; that lets the table be constexpr.
    std::string_view Name;
    void (*Run)(LiveSession::Topics& topics);
};

/// The per-frame updaters, in the order they run after the join. Each step's name is its method's, spelled once, so
/// that the order read by name is the order of the calls.
#define QEL_TICK_STEP(topic, method)                                                                                   \
    {                                                                                                                  \
        #method, [](LiveSession::Topics& t) { t.topic.method(); }                                                      \
    }
// The topic argument may be a path: Combat.Melee with UpdateCombat gives the name "UpdateCombat"
// and a call to t.Combat.Melee.UpdateCombat(). A topic can have several steps at different points:
// Movement runs UpdateServerPos before combat, following and the walk point, and SyncMovement
// after them. The HUD, minimap and plates come last and so see what the earlier steps changed in
// this frame.
constexpr TickStep TickSteps[] = {
    QEL_TICK_STEP(Duels, DuelTick),
    QEL_TICK_STEP(Avatar, RespawnIfDirty),
    QEL_TICK_STEP(Avatar, UpdatePremiumAura),
    // Monsters first: the players' builder runs after them in the same tick.
    QEL_TICK_STEP(Spawner, BuildPendingCrows),
    QEL_TICK_STEP(Players, BuildPendingPcs),
    QEL_TICK_STEP(Extra, FlushPendingSuryonAsk),
    QEL_TICK_STEP(Combat.Status, UpdateStatus),
    QEL_TICK_STEP(Combat.Hunt, UpdateAutoHunt),
    QEL_TICK_STEP(Registry, UpdateEvents),
    QEL_TICK_STEP(WarSide, UpdateWars),
    QEL_TICK_STEP(Gather, UpdateParity),
    QEL_TICK_STEP(Movement, UpdateServerPos),
    QEL_TICK_STEP(Combat.Melee, UpdateCombat),
    QEL_TICK_STEP(Trail, UpdateFollow),
    QEL_TICK_STEP(Gates, UpdateGates),
    QEL_TICK_STEP(Selling, UpdateSellQueue),
    QEL_TICK_STEP(Privacy, FlushPrivateStats),
    QEL_TICK_STEP(Walk, UpdateWalkPoint),
    QEL_TICK_STEP(Loot, UpdateLoot),
    QEL_TICK_STEP(Combat.Effects, UpdateFx),
    QEL_TICK_STEP(PetMoves, UpdatePetFollow),
    QEL_TICK_STEP(Movement, SyncMovement),
    QEL_TICK_STEP(Ping, UpdatePing),
    QEL_TICK_STEP(Bonus, UpdateBonusTime),
    QEL_TICK_STEP(Spawner, RegenCrowHp),
    QEL_TICK_STEP(Loot, UpdateLootList),
    QEL_TICK_STEP(Reach, UpdateReach),
    QEL_TICK_STEP(HudBind, UpdateHud),
    QEL_TICK_STEP(Radar, UpdateMinimapFeed),
    QEL_TICK_STEP(Combat.Plates, UpdatePlates),
};
#undef QEL_TICK_STEP

} // namespace

// Reads the same table that Tick runs, so the two cannot drift apart. The names are the methods'
// without their topics, and the calls made outside the table, BeginFinishJoin and TickSelfStats,
// are not among them.
std::vector<std::string_view> LiveSession::TickOrder()
{
    std::vector<std::string_view> names;
    names.reserve(std::size(TickSteps));
    for (const TickStep& step : TickSteps)
        names.push_back(step.Name);
    return names;
}

// BeginFinishJoin is asked every frame; as long as it returns true the whole table is skipped.
// This is an ordinary return, so FrameStep still goes on to the self stats and the link check.
void LiveSession::Tick()
{
    // While a join is pending nothing else may run: the world it needs is not there yet.
    if (_topics->Join.BeginFinishJoin())
        return;
    // Nothing is caught between steps: an exception leaves the loop, and FrameStep catches it.
    for (const TickStep& step : TickSteps)
        step.Run(*_topics);
}

// The topics still exist here, since they are only freed with the session itself, so the HUD and
// the map can be let go through them. That has to happen now and not in the destructor of a topic
// that others may already have outlived.
void LiveSession::OnDestroy()
{
    // Cleared before the rest is torn down, so that code run by the calls below no longer finds
    // this session as the current one.
    if (_current == this)
        _current = nullptr;
    // A scene reload takes all of these anyway; a session ended on its own must not leave a menu bound to its
    // state, or a HUD and a map that nothing drives any more. The avatar may be someone else's, so it stays.
    _topics->HudBind.Release();
    // There is no root when no map was built, for example when the session ends before its join is
    // finished.
    if (SceneObject* map = _topics->Travel.Root())
        map->Destroy();
    // The flag belongs to the settings and not to the session, so it would stay set after the
    // session is gone unless it is cleared here.
    GameSettings::SetPlaying(false);
}

} // namespace qel
