#pragma once

#include "base/Signal.h"
#include "screens/menu/MenuScreen.h"
#include "session/present/AttendanceMenuView.h"
#include "session/present/MarketMenuView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class GameMenu;
class TextField;
struct PlayerState;

/// The search of the map's private shops: a name field, one page of hits with shop, price and a walk there.
class MarketScreen : public MenuScreen, public MarketMenuView {
public:
    explicit MarketScreen(GameMenu& menu) : _menu(menu) {}
    void Build(RectTransform& content) override;
    bool ChipVisible() const override { return false; }
    void Present(MarketMenuModel model) override;

    const std::string& SearchText() const { return _searchText; }

    /// Search the map's shops for the typed name.
    Signal<std::string> SearchTapped;
    /// Ask for another page of the search.
    Signal<int32_t> PageTapped;
    /// Walk to the shop of the hit in that row, which showed that item.
    Signal<size_t, uint32_t> WalkTapped;

private:
    GameMenu& _menu;
    MarketMenuModel _model;
    std::string _searchText;
    TextField* _searchInput = nullptr;
};

/// The player's own private shop while a permit is in use: title, state, listings and the open/close buttons.
class MyShopScreen : public MenuScreen, public MyShopMenuView {
public:
    explicit MyShopScreen(GameMenu& menu) : _menu(menu) {}
    void Build(RectTransform& content) override;
    void Present(MyShopMenuModel model) override;

    /// Take the listing at that sale position off the shop.
    Signal<uint32_t> RemoveTapped;
    Signal<> OpenTapped;
    /// Close the open shop, or cancel the one being set up.
    Signal<> CloseTapped;

private:
    GameMenu& _menu;
    MyShopMenuModel _model;
};

/// This month's calendar with the check-in days, the streak and the check-in button, drawn from its model.
class AttendanceScreen : public MenuScreen, public AttendanceMenuView {
public:
    explicit AttendanceScreen(GameMenu& menu) : _menu(menu) {}
    void Build(RectTransform& content) override;
    void Present(AttendanceMenuModel model) override;

    Signal<> CheckInTapped;

private:
    GameMenu& _menu;
    AttendanceMenuModel _model;
};

/// The school's duzo election: its state, the current duzo and one row per candidate with a vote button, drawn
/// from its model.
class VoteScreen : public MenuScreen, public VoteMenuView {
public:
    explicit VoteScreen(GameMenu& menu) : _menu(menu) {}
    void Build(RectTransform& content) override;
    void Present(VoteMenuModel model) override;

    /// A vote for the candidate of that number.
    Signal<uint32_t> VoteTapped;

private:
    GameMenu& _menu;
    VoteMenuModel _model;
};

} // namespace qel
