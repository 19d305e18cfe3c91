#pragma once

#include "model/MenuTab.h"
#include "session/MenuPort.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qel {

/// What the Events tab shows, every text made: the six PvP events in the registry's order.
struct EventsMenuModel {
    /// The last battle's table, as the HUD's war table draws it; every cell plain text.
    struct Table {
        std::string Title;
        std::vector<std::string> Heads;
        std::vector<std::vector<std::string>> Cells;
    };
    /// What a row's main button does.
    enum class Action : uint8_t {
        /// Out of the event's own land.
        Leave,
        /// Into the running battle.
        Join,
        Register,
        Cancel,
        /// Capture the Flag's two teams.
        Teams,
    };
    struct Row {
        std::string Name;
        /// State and time left, and the notes: registered, queue, club needs, next run, last winner.
        std::string Status;
        /// Whether the event runs.
        bool On = false;
        Action Act = Action::Register;
        /// Whether the main button (or both teams) may be tapped.
        bool Enabled = false;
        /// The last results, offered while no battle or reward runs once a table is known.
        std::optional<Table> Last;
    };

    std::vector<Row> Rows;
    /// Whether there is a session; without one the screen says the events wait for the world.
    bool Live = false;
};

/// The Events screen, as its presenter hands it the model. Its taps leave as signals of the screen, which the
/// menu's binding takes to the event topics.
class EventsMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Events;

    virtual void Present(EventsMenuModel model) = 0;
};

/// What the Rewards tab shows: the daily login streak and the battle pass. The level count is the server's, so
/// the screen builds only the levels in view from the claims.
struct RewardsMenuModel {
    struct Claims {
        bool Free = false;
        bool Premium = false;
    };

    /// "Streak 3 day(s) · today counts in 12 min".
    std::string Daily;
    /// One caption a day button, the first week first; at least one.
    std::vector<std::string> Days;
    /// The streak: the days up to it may be claimed.
    int32_t Streak = 0;
    /// "Level 4 · 1,200 EXP · Premium".
    std::string Pass;
    int32_t Levels = 0;
    bool Premium = false;
    /// The levels the server told about; the others are unclaimed.
    std::map<uint32_t, Claims> Claimed;
    /// Whether there is a session; without one the screen says the rewards wait for the world.
    bool Live = false;
};

/// The Rewards screen, as its presenter hands it the model; its claims leave as signals.
class RewardsMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Rewards;

    virtual void Present(RewardsMenuModel model) = 0;
};

} // namespace qel
