#pragma once

#include "ui/menu/MenuScreen.h"

#include <cstdint>
#include <string>

namespace qel {

class GameMenu;
struct QuestEntry;
struct QuestText;

/// The player's quests in two lists, on-going and completed, the picked quest's texts from the game data, and
/// the actions on an on-going one: track it on the HUD's quest card, ask to complete it, give it up. The list
/// choice, the pick and the list's offset last as long as the menu.
class QuestsScreen : public MenuScreen {
public:
    explicit QuestsScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;

    /// The detail pane's rich text for `quest`, `text` being its quest file's texts or null.
    static std::string DetailText(const QuestEntry& quest, const QuestText* text);

    bool ShowsDone() const { return _doneTab; }
    uint32_t Selected() const { return _selected; }

private:
    void Reshow();

    GameMenu& _menu;
    bool _doneTab = false;
    uint32_t _selected = 0;
    /// A row tap keeps the list where it was; any other rebuild starts it at the top.
    bool _keepScroll = false;
    float _scrollY = 0;
};

} // namespace qel
