#pragma once

#include "ui/menu/MenuScreen.h"

#include <cstdint>
#include <string_view>

namespace qel {

class GameMenu;
class TextField;

/// The open locker (own, club or remote) beside the bag: five pages of cells that items are dragged to and
/// from, and the locker's gold with an amount field.
class LockerScreen : public MenuScreen {
public:
    explicit LockerScreen(GameMenu& menu) : _menu(menu) {}
    void Build(RectTransform& content) override;

    /// The amount field's text as gold; 0 without a field or for text that is not a whole number.
    int64_t GoldAmount() const;
    static int64_t ParseAmount(std::string_view text);
    int32_t Page() const { return _lockerPage; }

private:
    void BuildLockerSide(RectTransform& content, int32_t page);
    void BuildGoldSide(RectTransform& content, bool usable);

    GameMenu& _menu;
    int32_t _lockerPage = 0;
    TextField* _goldInput = nullptr;
};

} // namespace qel
