#pragma once

#include "base/Signal.h"
#include "screens/menu/MenuScreen.h"
#include "session/present/EventsMenuView.h"

#include <string>

namespace qel {

class GameMenu;

/// The six PvP events, one row each: state and time left, registration, queue and schedule notes, and the
/// buttons to register or cancel, join a team, join the battle, leave the battle map, or see the last results.
/// It draws the model its presenter hands it.
class EventsScreen : public MenuScreen, public EventsMenuView {
public:
    explicit EventsScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    void Present(EventsMenuModel model) override;
    /// The last battle's table over the whole menu.
    static void ShowLastTop(GameMenu& menu, const EventsMenuModel::Table& table);

    /// Register, cancel, or join a team (0 or 1) of the event of that name.
    Signal<std::string, int> RegisterTapped;
    Signal<std::string> JoinTapped;
    Signal<> LeaveTapped;

private:
    GameMenu& _menu;
    EventsMenuModel _model;
};

/// The daily login streak with a claim button a day, and the battle pass levels with a normal and a premium
/// claim each. Only the levels in view are built: the level count comes from the server unchecked.
class RewardsScreen : public MenuScreen, public RewardsMenuView {
public:
    static constexpr float LevelPitch = 30;

    explicit RewardsScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    void Present(RewardsMenuModel model) override;
    /// Levels built now, first and one past the last (1-based).
    int64_t FirstBuilt() const { return _first; }
    int64_t EndBuilt() const { return _end; }

    Signal<int32_t> DayTapped;
    /// A level's normal (false) or premium (true) claim.
    Signal<int32_t, bool> ClaimTapped;

private:
    void ShowLevels(RectTransform& list, float offset, float viewHeight);

    GameMenu& _menu;
    RewardsMenuModel _model;
    float _scrollY = 0;
    int64_t _first = 0, _end = 0;
};

} // namespace qel
