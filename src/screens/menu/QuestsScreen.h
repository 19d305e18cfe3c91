#pragma once

#include "base/Signal.h"
#include "screens/menu/MenuScreen.h"
#include "session/present/QuestsMenuView.h"

#include <cstdint>

namespace qel {

class GameMenu;

/// The player's quests in two lists, on-going and completed, the picked quest's texts, and the actions on an
/// on-going one: track it on the HUD's quest card, ask to complete it, give it up. It draws the model its
/// presenter hands it; the list choice, the pick and the list's offset last as long as the menu.
class QuestsScreen : public MenuScreen, public QuestsMenuView {
public:
    explicit QuestsScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    void Present(QuestsMenuModel model) override;

    bool ShowsDone() const { return _doneTab; }
    uint32_t Selected() const { return _selected; }

    /// The player asks to show the quest on the HUD's card (true) or to take it off.
    Signal<uint32_t, bool> TrackTapped;
    Signal<uint32_t> CompleteTapped;
    Signal<uint32_t> GiveUpTapped;

private:
    void Reshow();

    GameMenu& _menu;
    QuestsMenuModel _model;
    bool _doneTab = false;
    uint32_t _selected = 0;
    /// A row tap keeps the list where it was; any other rebuild starts it at the top.
    bool _keepScroll = false;
    float _scrollY = 0;
};

} // namespace qel
