#pragma once

#include "session/ViewMarks.h"

#include <cstddef>
#include <cstdint>

namespace qel {

/// The parts of the HUD and the menu's screens that show the session's state. A topic that changes such state
/// marks its part; the part's presenter draws it once, after the frame's tick, so no change can forget its screen.
enum class View : uint8_t {
    // The character and the links.
    /// HP, MP and SP, the experience fraction and the level.
    Bars,
    /// The round trip and the field link's transport.
    Ping,
    /// The selected actor: name, level, health and whether it is an NPC.
    Target,
    /// The weather's name in the player frame and its effects over the screen.
    Weather,
    /// Weapons drawn or sheathed on the stance button, and the skill tray's page.
    Stance,
    /// The map the character stands in: the minimap's drawn map and the map's name over the HUD.
    Map,
    /// The minimap's dots for the actors round the avatar and its badges for the party.
    Minimap,
    /// The gate prompt: the exits of the gate or the stops of the bus where the avatar stands, or none.
    GatePrompt,

    // Fighting.
    /// The map window's mark of the point the character walks to.
    MapDestination,
    /// The Auto window: opened when asked, and whether auto-hunt is on and its range.
    AutoWindow,
    /// The player frame's auto-potion line.
    AutoPotionLabel,
    /// The death panel.
    Death,
    /// The security check's prompt.
    Captcha,
    /// The PK switch (on, and allowed here) and the own name's PK colour.
    Pk,
    /// The buff row: the held buffs and the status effects.
    Buffs,
    /// The stat upgrade window, closed once several stats were raised.
    StatUpgrade,
    /// The skill and item quick slots as a whole: what each holds and how many of each slot's item the bag has
    /// (their cool-down sweeps are compared each frame).
    SkillSlots,
    /// The player frame's status strip: the day period, the gathering line and the point counters.
    StatusStrip,
    /// A lightning flash over the screen, once for each the sky asked for.
    Lightning,
    /// The plates over the heads of the actors and the ground items near the avatar.
    Plates,

    // Items.
    /// The NPC dialogue panel: a speaker, a text and the answers, or closed.
    Talk,
    /// The talk button over the nearest NPC worth talking to, or none.
    NpcInteract,
    /// The loot list of the nearest drops and the drop the loot button picks up.
    LootList,

    // Social and events.
    /// The player frame's duel bars: up while a duel runs.
    Duel,
    /// The event banner's line: an event's countdown or a PvP ranking.
    EventBanner,
    /// The premium badge of the player frame and the pool of premium points.
    Premium,
    /// The bonus-time gauge (it also follows the clock).
    BonusTime,
    /// The party frames with each member's HP, the party button and the own plate's party colour.
    Party,
    /// The action bar's skills of the summoned pet.
    PetSkills,
    /// The draw-lots wheel: up or down, and its spins.
    DrawLots,
    /// The buddy transmission's countdown box.
    FriendMove,
    /// The chat: new lines for the log, speech bubbles, and what the chat input was asked to take.
    Chat,
    /// The HUD quest card: the tracked quest's title, its progress line and the count of open quests.
    QuestCard,
    /// The Q-box button's lock.
    QBox,
    /// The ride button (shown with a vehicle where riding is allowed, lit while riding) and the fuel line.
    Ride,
    /// The question-item effect: its banner, the Q-box button's share, its lasting picture and the pick-up's word.
    QItem,
    /// The small score board of the war land the player stands on, or none.
    WarBoard,
    /// A full score table of a war, opened once each time it is asked for.
    WarTable,
    /// The death panel's hint while an event map's automatic revive counts down.
    EventRevive,
    /// The inspect window: opened on an inspected player's sheet, and refreshed when the own values change.
    Inspect,

    /// The gold the player carries: every screen that shows it or weighs a price against it.
    Purse,

    // The menu's screens, one a tab; each is handed its model whether it is shown or not.
    /// The Quests tab: both lists, the picked quest's texts, the registration count and the quest on the card.
    MenuQuests,
    FirstMenu = MenuQuests,
    /// The bag as every screen beside it draws it: the items by cell, the open rows, those in the sale queue.
    MenuBag,
    /// The Inventory tab's own part: the quick slots, the picked item's pane and what it offers now.
    MenuInventory,
    /// The Character tab's worn gear: what each slot holds, its grade and its charges, and which left hand is in use.
    MenuCharacter,
    /// The Stats tab's own part: the stat and skill points, the base stats, the server's report and the gold.
    MenuStats,
    /// The Trade tab: both offers, their gold and locks, and which bag items are offered.
    MenuTrade,
    /// The Locker tab: the open locker, its pages and gold, and the gold carried.
    MenuLocker,
    /// The Item Bank tab: the bought items waiting to be taken into the bag.
    MenuItemBank,
    /// The Item Shop tab: the point balances and the catalogue's offers.
    MenuItemShop,
    /// The Upgrade tab: the chosen gear, stone and necklace as the bag holds them, and whether a try runs.
    MenuUpgrade,
    /// The Market tab: the search of the map's private shops, its hits and its pages.
    MenuMarket,
    /// The My Shop tab: the own private shop's title, whether it is open, and its listings.
    MenuMyShop,
    /// The Shop tab: the shop open and its wares, the sell list and the gold carried.
    MenuShop,
    /// The Settings tab: whether its account and session rows reach a session. No topic changes it; it is
    /// presented when the screen is built.
    MenuSettings,
    /// The Games tab: the Pandora box's prices, wait and prizes, and the Mines board with its winnings.
    MenuGames,
    /// The Pet tab: the pet out (name, kind, fullness, skill slots) or, without one, the bag's pet cards.
    MenuPet,
    /// The Bosses tab: the chosen boss map and its bosses' states and respawns.
    MenuBosses,
    /// The Rankings tab: the twelve boards and the server's wait before they may be asked for again.
    MenuRankings,
    /// The Record tab: the activity records, the worn title and the codex with its registered items.
    MenuRecords,
    /// The Skills tab: the class's tree with each skill's need, the picked skill's text and the skill quick slots.
    MenuSkills,
    /// The Events tab: each PvP event's state, time left, notes and buttons, and the last battles' tables.
    MenuEvents,
    /// The Rewards tab: the daily login streak and its wait, and the battle pass's level, experience and claims.
    MenuRewards,
    /// The Attendance tab: this month's calendar with the check-ins, the streak and the minutes a day asks for.
    MenuAttendance,
    /// The DUZO Vote tab: the school's election as the server last told it.
    MenuVote,
    /// The Party tab: the party's rules and its members with their HP, levels and places.
    MenuParty,
    /// The Friends tab: the friend list and who is on.
    MenuFriends,
    /// The Club tab: the club, its notice and its members, and whether the player is its master.
    MenuClub,

    Count
};

static_assert(static_cast<size_t>(View::Count) <= ViewMarks::Capacity, "ViewMarks has no room for every view");

} // namespace qel
