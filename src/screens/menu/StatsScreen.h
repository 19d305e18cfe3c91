#pragma once

#include "base/Signal.h"
#include "screens/menu/MenuScreen.h"
#include "session/present/StatsMenuView.h"

namespace qel {

class GameMenu;

/// Three columns of numbers about the character: base stats and powers, attack and gauges, resistances
/// and purse: the server's own report once it has one, else worked out from the class, level, base stats
/// and worn gear. It draws the model its presenter hands it.
class StatsScreen : public MenuScreen, public StatsMenuView {
public:
    explicit StatsScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    void Present(StatsMenuModel model) override;

    /// "Upgrade": open the HUD's stat raise window.
    Signal<> RaiseTapped;

private:
    GameMenu& _menu;
    StatsMenuModel _model;
};

} // namespace qel
