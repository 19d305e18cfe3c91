#pragma once

#include "ui/menu/MenuScreen.h"

#include <string>
#include <vector>

namespace qel {

class GameMenu;
class ScrollView;
struct WarRank;

/// The six PvP events, one row each: state and time left, registration, queue and schedule notes, and the
/// buttons to register or cancel, join a team, join the battle, leave the battle map, or see the last results.
class EventsScreen : public MenuScreen {
public:
    explicit EventsScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    /// The last battle's table over the whole menu: players with their schools, or clubs with their revives.
    static void ShowLastTop(GameMenu& menu, const std::string& eventName, const std::vector<WarRank>& rows,
                            bool players);

private:
    GameMenu& _menu;
};

/// The daily login streak with a claim button a day, and the battle pass levels with a normal and a premium
/// claim each. Only the levels in view are built: the level count comes from the server unchecked.
class RewardsScreen : public MenuScreen {
public:
    static constexpr float LevelPitch = 30;

    explicit RewardsScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    /// Levels built now, first and one past the last (1-based).
    int64_t FirstBuilt() const { return _first; }
    int64_t EndBuilt() const { return _end; }

private:
    void ShowLevels(RectTransform& list, float offset, float viewHeight);

    GameMenu& _menu;
    float _scrollY = 0;
    int64_t _first = 0, _end = 0;
};

} // namespace qel
