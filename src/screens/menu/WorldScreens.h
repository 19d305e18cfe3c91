#pragma once

#include "base/Signal.h"
#include "screens/menu/MenuScreen.h"
#include "session/present/BossesMenuView.h"
#include "session/present/RankingsMenuView.h"
#include "session/present/RecordsMenuView.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace qel {

class GameMenu;

/// The server's twelve ranking boards behind chips, each a table of up to ten rows, and a refresh that
/// waits as long as the server asks; drawn from the model its presenter hands it.
class RankingsScreen : public MenuScreen, public RankingsMenuView {
public:
    explicit RankingsScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    void Present(RankingsMenuModel model) override;
    /// Coming from another screen asks for the boards, once the server's wait has passed.
    void OnOpen() override { Opened(); }
    int Board() const { return _rankBoard; }

    /// The menu opened on the screen from another one.
    Signal<> Opened;
    /// The player asks for the boards again.
    Signal<> RefreshTapped;

private:
    GameMenu& _menu;
    RankingsMenuModel _model;
    int _rankBoard = 0;
};

/// The activity records or the codex: progress, reward points, wearing a record's title, and registering
/// the items a codex entry asks for; drawn from the model its presenter hands it.
class RecordsScreen : public MenuScreen, public RecordsMenuView {
public:
    explicit RecordsScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    void Present(RecordsMenuModel model) override;

    /// The player wears the title of that record (true) or takes the worn one off.
    Signal<uint32_t, bool> TitleTapped;
    /// The player registers the item of that codex entry's slot.
    Signal<uint32_t, int> RegisterTapped;

private:
    GameMenu& _menu;
    RecordsMenuModel _model;
    bool _recordsCodex = false;
    float _scrollY = 0;
};

/// The boss maps of the game data as chips and, for the chosen one, its field bosses and their respawns, drawn
/// from the model its presenter hands it.
class BossesScreen : public MenuScreen, public BossesMenuView {
public:
    explicit BossesScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    void Present(BossesMenuModel model) override;

    /// The player asks for the bosses of that map.
    Signal<uint32_t> MapTapped;

private:
    GameMenu& _menu;
    BossesMenuModel _model;
};

} // namespace qel
