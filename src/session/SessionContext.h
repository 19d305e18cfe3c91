#pragma once

#include "base/Signal.h"
#include "base/TaskRunner.h"
#include "model/PlayerState.h"
#include "model/WornTable.h"
#include "net/FieldClient.h"
#include "net/LoginClient.h"
#include "session/MessageTable.h"
#include "session/View.h"
#include "session/Wire.h"
#include "world/ActorRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace qel {

class Component;
class CrowActor;
class AskPort;
class ChatPort;
class GameHud;
class MenuPort;
class SceneObject;
class SessionHost;

class CharacterJoin;
struct CombatTopics;
class GateWatch;
class HudBinding;
class LinkWatch;
class MapTravel;
class MovementSync;
class OwnAvatar;
class Picking;
class PingKeepAlive;
class PrivateStats;
class Stance;
class Vitals;

class CrowSpawner;
class OtherPlayers;
class PlayerBroadcasts;
class Weather;
class GameHud;

class Chat;
class Party;
class Friends;
class Follow;
class Inspect;
class Club;
class Account;
class PartyFinder;
class PlayerMenu;
class Vehicle;
class Summons;
class Quests;
class Pets;
class PetBehaviour;
class PetCards;
class BagSync;
class WornSync;
class ItemMoves;
class Equipping;
class SplitDrop;
class Trade;
class GroundLootTable;
class SellQueue;
class ItemUse;
class PinLock;
class ItemCards;
class CardResults;
class Costumes;
class Refining;
class ItemTools;
class Remodel;
class NpcDialogue;
class NpcServices;
class NpcShops;
class PrivateShop;
class MarketSearch;
class WalkPoint;
class Lockers;
class ItemBank;
class Attendance;
class NpcGames;
class SkillShop;
class GatherBar;
class BusTravel;
class TaxiTravel;

class EventRegistry;
class QItemEffect;
class Wars;
class WarMap;
class OpenWars;
class Duel;
class LandRules;
class BonusTime;
class FieldBosses;
class Extras;
class MiniGames;
class Rankings;
class Records;

/// The two links of a stay in the world, handed to the session by whoever joined the character. Either may be
/// missing; a missing link counts as up and is never pumped.
struct SessionLinks {
    std::unique_ptr<LoginClient> Login;
    std::unique_ptr<FieldClient> Field;
};

/// The map whose scene is built.
struct MapId {
    static constexpr uint16_t None = 0xFFFF;

    uint16_t Mid = None;
    uint16_t Sid = None;
};

/// What every topic of the live session shares: the character's state, the links, the message table, the menu
/// and the host. Topics reach each other through it by reference; each header is included only where it is
/// used, so that changing one topic recompiles few files.
class SessionContext {
public:
    SessionContext(Component& owner, SessionLinks links, std::string characterName, SessionHost& host);
    SessionContext(const SessionContext&) = delete;
    SessionContext& operator=(const SessionContext&) = delete;
    ~SessionContext();

    /// The agent link; null when the session has none.
    LoginClient* Login() const { return _links.Login.get(); }
    /// The field link; null when the session has none.
    FieldClient* Field() const { return _links.Field.get(); }
    /// The joined character's name, as the front end chose it.
    const std::string CharacterName;
    PlayerState State;
    MessageTable Messages;
    SessionHost& Host;
    /// Null until the menu exists.
    MenuPort* Menu = nullptr;
    MapId Map;
    /// The items the character wears.
    WornTable Worn;
    /// Every other actor in view; the own avatar is its `Avatar`.
    ActorRegistry Actors;
    /// The avatar must be rebuilt because what it wears changed.
    bool EquipDirty = false;
    /// The own character's model scale.
    float MyScale = 1;
    /// The HUD, from the first bind on; none before.
    Handle<GameHud> Hud;
    /// The actor the player has selected; null when nothing is.
    CrowActor* Target() const { return _target.Get(); }
    /// Makes `actor` the selected target, or clears it with null; the one way to change it. The target frame
    /// follows on the next draw.
    void SelectTarget(CrowActor* actor);
    /// The HUD parts whose state changed since they were drawn (see View).
    ViewMarks Changed;
    void Mark(View view) { Changed.Mark(view); }
    /// The skills offered on the HUD's skill bar, in the order they were learned.
    std::vector<const SkillInfo*> SkillBar;
    /// Set by the join routine once the character stands in the built map; never cleared.
    bool IsWorldReady = false;
    /// An NPC or player the player wants to talk to.
    Handle<CrowActor> TalkTarget;
    /// The player chose battle over rest.
    bool AttackMode = false;
    /// The own character is dead.
    bool Dead = false;

    /// Progress of the join or of a map change: a text and a fraction 0..1.
    Signal<std::string_view, float> Loading;
    /// Raised once per join when the character stands in the built map.
    Signal<> WorldReady;
    /// The party, friends, quests or club changed: whatever shows them redraws.
    Signal<> SocialChanged;

    /// The object the session sits on, and the session's component: callbacks that reach the topics subscribe
    /// with it, so that they end with the session.
    SceneObject& Object() const;
    Component& Owner() const { return _owner; }
    /// Runs a frame-stepped task on the session; it dies with the session.
    TaskHandle StartTask(Task<> task);
    /// Asks the open menu to rebuild its screen; nothing without a menu.
    void RefreshMenu() const;

    CharacterJoin& Join() const { return *Topics.Join; }
    LinkWatch& Links() const { return *Topics.Links; }
    MovementSync& Movement() const { return *Topics.Movement; }
    PingKeepAlive& Ping() const { return *Topics.Ping; }
    PrivateStats& Privacy() const { return *Topics.Privacy; }
    Vitals& Gauges() const { return *Topics.Gauges; }
    CombatTopics& Combat() const { return *Topics.Combat; }
    MapTravel& Travel() const { return *Topics.Travel; }
    OwnAvatar& Avatar() const { return *Topics.Avatar; }
    HudBinding& HudBind() const { return *Topics.HudBind; }
    GateWatch& Gates() const { return *Topics.Gates; }
    Stance& Posture() const { return *Topics.Posture; }
    Picking& Pick() const { return *Topics.Pick; }

    /// Filled by the session once, right after this context; the topics live exactly as long.
    struct TopicSet {
        CharacterJoin* Join = nullptr;
        LinkWatch* Links = nullptr;
        MovementSync* Movement = nullptr;
        PingKeepAlive* Ping = nullptr;
        PrivateStats* Privacy = nullptr;
        Vitals* Gauges = nullptr;
        CombatTopics* Combat = nullptr;
        MapTravel* Travel = nullptr;
        OwnAvatar* Avatar = nullptr;
        HudBinding* HudBind = nullptr;
        GateWatch* Gates = nullptr;
        Stance* Posture = nullptr;
        Picking* Pick = nullptr;
    } Topics;

    CrowSpawner& Spawner() const { return *World.Spawner; }
    OtherPlayers& Players() const { return *World.Players; }
    PlayerBroadcasts& Broadcasts() const { return *World.Broadcasts; }
    Weather& Sky() const { return *World.Sky; }

    /// The topics of the actors in view and the weather, filled alongside Topics.
    struct WorldTopicSet {
        CrowSpawner* Spawner = nullptr;
        OtherPlayers* Players = nullptr;
        PlayerBroadcasts* Broadcasts = nullptr;
        Weather* Sky = nullptr;
    } World;

    Chat& Chats() const { return *Social.Chats; }
    Party& Group() const { return *Social.Group; }
    Friends& Buddies() const { return *Social.Buddies; }
    Follow& Trail() const { return *Social.Trail; }
    Inspect& Looks() const { return *Social.Looks; }
    Club& Clubs() const { return *Social.Clubs; }
    Account& Accounts() const { return *Social.Accounts; }
    PlayerMenu& PlayerActions() const { return *Social.PlayerActions; }
    Vehicle& Ride() const { return *Social.Ride; }
    Summons& Summoned() const { return *Social.Summoned; }
    Quests& Quest() const { return *Social.Quest; }
    Pets& Pet() const { return *Social.Pet; }
    PetBehaviour& PetMoves() const { return *Social.PetMoves; }
    PetCards& PetItems() const { return *Social.PetItems; }

    /// The social topics: chat, party, friends, quests, clubs, pets and the rest, filled alongside Topics.
    struct SocialTopicSet {
        Chat* Chats = nullptr;
        Party* Group = nullptr;
        Friends* Buddies = nullptr;
        Follow* Trail = nullptr;
        Inspect* Looks = nullptr;
        Club* Clubs = nullptr;
        Account* Accounts = nullptr;
        PlayerMenu* PlayerActions = nullptr;
        Vehicle* Ride = nullptr;
        Summons* Summoned = nullptr;
        Quests* Quest = nullptr;
        Pets* Pet = nullptr;
        PetBehaviour* PetMoves = nullptr;
        PetCards* PetItems = nullptr;
    } Social;
    BagSync& Bag() const { return *Items.Bag; }
    WornSync& Wear() const { return *Items.Wear; }
    ItemMoves& Moves() const { return *Items.Moves; }
    Equipping& Equip() const { return *Items.Equip; }
    SplitDrop& Splits() const { return *Items.Splits; }
    Trade& Trading() const { return *Items.Trading; }
    GroundLootTable& Loot() const { return *Items.Loot; }
    SellQueue& Selling() const { return *Items.Selling; }
    ItemUse& Use() const { return *Items.Use; }
    PinLock& Pins() const { return *Items.Pins; }
    ItemCards& Cards() const { return *Items.Cards; }
    CardResults& CardResult() const { return *Items.Results; }
    Costumes& Costume() const { return *Items.Costume; }
    Refining& Refine() const { return *Items.Refine; }
    ItemTools& Tools() const { return *Items.Tools; }
    Remodel& Remodels() const { return *Items.Remodels; }

    /// The topics of the bag, the worn slots and what the character does with items, filled alongside Topics.
    struct ItemTopicSet {
        BagSync* Bag = nullptr;
        WornSync* Wear = nullptr;
        ItemMoves* Moves = nullptr;
        Equipping* Equip = nullptr;
        SplitDrop* Splits = nullptr;
        Trade* Trading = nullptr;
        GroundLootTable* Loot = nullptr;
        SellQueue* Selling = nullptr;
        ItemUse* Use = nullptr;
        PinLock* Pins = nullptr;
        ItemCards* Cards = nullptr;
        CardResults* Results = nullptr;
        Costumes* Costume = nullptr;
        Refining* Refine = nullptr;
        ItemTools* Tools = nullptr;
        Remodel* Remodels = nullptr;
    } Items;

    NpcDialogue& Talk() const { return *Shops.Talk; }
    NpcServices& Services() const { return *Shops.Services; }
    NpcShops& Wares() const { return *Shops.Wares; }
    PrivateShop& MyShop() const { return *Shops.MyShop; }
    MarketSearch& Search() const { return *Shops.Search; }
    WalkPoint& Walk() const { return *Shops.Walk; }
    Lockers& Locker() const { return *Shops.Locker; }
    ItemBank& Bank() const { return *Shops.Bank; }
    Attendance& Calendar() const { return *Shops.Calendar; }
    NpcGames& Games() const { return *Shops.Games; }
    SkillShop& SkillBuy() const { return *Shops.SkillBuy; }
    GatherBar& Gather() const { return *Shops.Gather; }
    BusTravel& Bus() const { return *Shops.Bus; }
    TaxiTravel& Taxi() const { return *Shops.Taxi; }

    /// The NPC dialogue and its services, the shops of NPCs and players, lockers, the item bank and travel,
    /// filled alongside Topics.
    struct ShopTopicSet {
        NpcDialogue* Talk = nullptr;
        NpcServices* Services = nullptr;
        NpcShops* Wares = nullptr;
        PrivateShop* MyShop = nullptr;
        MarketSearch* Search = nullptr;
        WalkPoint* Walk = nullptr;
        Lockers* Locker = nullptr;
        ItemBank* Bank = nullptr;
        Attendance* Calendar = nullptr;
        NpcGames* Games = nullptr;
        SkillShop* SkillBuy = nullptr;
        GatherBar* Gather = nullptr;
        BusTravel* Bus = nullptr;
        TaxiTravel* Taxi = nullptr;
    } Shops;
    /// Raised when the character leaves a map for another, right after the old map's actors are cleared: what
    /// belongs to the old map (known shops, search hits, a pending walk) goes with them.
    Signal<> MapLeft;

    EventRegistry& Events() const { return *EventTopics.Events; }
    QItemEffect& QItems() const { return *EventTopics.QItems; }
    Wars& WarNews() const { return *EventTopics.WarNews; }
    WarMap& WarSide() const { return *EventTopics.WarSide; }
    OpenWars& OpenWar() const { return *EventTopics.OpenWar; }
    Duel& Duels() const { return *EventTopics.Duels; }
    LandRules& Land() const { return *EventTopics.Land; }
    BonusTime& Bonus() const { return *EventTopics.Bonus; }
    FieldBosses& Bosses() const { return *EventTopics.Bosses; }
    Extras& Extra() const { return *EventTopics.Extra; }
    MiniGames& Minigames() const { return *EventTopics.Minigames; }
    Rankings& Ranks() const { return *EventTopics.Ranks; }
    Records& Progress() const { return *EventTopics.Progress; }

    /// The events, wars, duels, land rules, bonus time, extras, games, rankings and records, filled alongside
    /// Topics.
    struct EventTopicSet {
        EventRegistry* Events = nullptr;
        QItemEffect* QItems = nullptr;
        Wars* WarNews = nullptr;
        WarMap* WarSide = nullptr;
        OpenWars* OpenWar = nullptr;
        Duel* Duels = nullptr;
        LandRules* Land = nullptr;
        BonusTime* Bonus = nullptr;
        FieldBosses* Bosses = nullptr;
        Extras* Extra = nullptr;
        MiniGames* Minigames = nullptr;
        Rankings* Ranks = nullptr;
        Records* Progress = nullptr;
    } EventTopics;

    /// The topic of class T. Every topic is provided once, when the session is built, and lives as long as it.
    template <class T>
    T& Get() const
    {
        return *static_cast<T*>(_provided.at(TopicSlot<T>()));
    }
    /// Makes `topic` what Get<T>() gives.
    template <class T>
    void Provide(T& topic)
    {
        const size_t slot = TopicSlot<T>();
        if (_provided.size() <= slot)
            _provided.resize(slot + 1);
        _provided[slot] = &topic;
    }

    /// Sends a request on its link (`M::Link`): nothing without that link, or while the agent link is down.
    /// Gives whether it went.
    template <OutgoingMessage M>
    bool Send(const M& request) const
    {
        ByteWriter body;
        request.Write(body);
        const Bytes bytes = body.Take();
        return M::Link == Channel::Field ? SendField(M::Type, bytes) : SendAgent(M::Type, bytes);
    }

    /// A one-line notice in the HUD's system chat; nothing before the HUD exists.
    void Say(std::string_view text) const;
    /// The player's questions, system lines, banner and toasts; what a topic asks goes through it, never to the
    /// HUD itself.
    AskPort& Ask() const { return *_ask; }
    /// The chat box, for what opens it on a channel.
    ChatPort& ChatBox() const { return *_chatBox; }
    /// Sends a request on the field link; nothing without the link. Gives whether there was a link.
    bool SendField(int32_t type, ByteSpan body = {}) const;
    /// Sends a request on the agent link; nothing without the link or while it is down. Gives whether it went.
    bool SendAgent(int32_t type, ByteSpan body = {}) const;
    /// The joined character's id for requests: negative ids and no agent link give 0.
    uint32_t CharacterId() const;

    /// Closes the field link, then the agent link; neither close may stop the way out.
    void CloseLinks();
    /// Takes every complete message out of the agent link and then the field link, each in arrival order, and
    /// feeds them one by one through the message table's failure boundary.
    void PumpAndFeed();

private:
    static size_t NextTopicSlot();
    /// A small number of its own for each topic class, the same in every file.
    template <class T>
    static size_t TopicSlot()
    {
        static const size_t slot = NextTopicSlot();
        return slot;
    }

    Component& _owner;
    std::unique_ptr<AskPort> _ask;
    std::unique_ptr<ChatPort> _chatBox;
    Handle<CrowActor> _target;
    std::vector<void*> _provided;
    SessionLinks _links;
    /// The messages of the current pump; kept to reuse its memory.
    std::vector<Message> _msgs;
};

} // namespace qel
