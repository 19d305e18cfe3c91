#pragma once

#include "base/Signal.h"
#include "screens/menu/MenuScreen.h"
#include "session/present/SkillsMenuView.h"

#include <cstdint>
#include <optional>

namespace qel {

class GameMenu;

/// The skill tree of the player's class in four categories, what the next level of each skill needs, the
/// selected skill's full text, and the strip of the server's 40 skill quick slots (four trays of ten) where
/// the selected learned skill is put. It draws the model its presenter hands it; the category, the pick, the
/// tray and the list's offset last as long as the menu.
class SkillsScreen : public MenuScreen, public SkillsMenuView {
public:
    explicit SkillsScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    void Present(SkillsMenuModel model) override;
    int Category() const override { return _category; }
    uint32_t Picked() const override { return _selected; }

    int TrayPage() const { return _trayPage; }

    /// The "+" of a row, by skill key: the binding asks first, then raises a learned skill or buys an
    /// unlearned one.
    Signal<uint32_t> RaiseTapped;
    /// A quick slot's "Set": the slot and the learned skill to put there.
    Signal<int, uint32_t> SetTapped;

private:
    void BuildQuickSkillStrip(RectTransform& content, float topY);
    void Reshow();

    GameMenu& _menu;
    SkillsMenuModel _model;
    int _category = 0;
    uint32_t _selected = 0;
    /// The last picked skill that was learned, which a tray's "Set" puts on its slot.
    std::optional<uint32_t> _selectedLearned;
    float _scrollY = 0;
    int _trayPage = 0;
};

} // namespace qel
