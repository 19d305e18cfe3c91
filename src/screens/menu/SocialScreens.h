#pragma once

#include "base/Signal.h"
#include "screens/menu/MenuScreen.h"
#include "session/present/SocialMenuView.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

class GameMenu;

/// The party: its loot and gold rules and private flag (the leader changes them), two display choices of
/// this screen, the members, and the party actions. It draws the model its presenter hands it.
class PartyScreen : public MenuScreen, public PartyMenuView {
public:
    /// Device preferences, 1 when missing: the members' HP bars, and the detailed member line.
    static constexpr std::string_view BuffKey = "opt.partyBuff";
    static constexpr std::string_view MemberKey = "opt.partyMember";

    explicit PartyScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    void Present(PartyMenuModel model) override;
    uint32_t Selected() const { return _selected; }

    /// The leader steps the item or the gold rule on, or sets the private flag.
    Signal<> ItemRuleTapped;
    Signal<> GoldRuleTapped;
    Signal<bool> PrivateTapped;
    /// The picked member's gaea id.
    Signal<uint32_t> InfoTapped;
    Signal<uint32_t> KickTapped;
    Signal<uint32_t> DelegateTapped;
    Signal<> LeaveTapped;
    Signal<> DisbandTapped;

private:
    void CheckBox(RectTransform& content, std::string_view name, std::string_view text, float x, bool on,
                  void (*set)(PartyScreen&, bool));
    void Reshow();

    GameMenu& _menu;
    PartyMenuModel _model;
    /// Gaea id of the picked member.
    uint32_t _selected = 0;
    float _scrollY = 0;
};

/// The friend list with online state: a tap on a name opens a whisper, "Move" uses a buddy transmission
/// card, and friends are added and removed by name. It draws the model its presenter hands it.
class FriendsScreen : public MenuScreen, public FriendsMenuView {
public:
    explicit FriendsScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    void Present(FriendsMenuModel model) override;

    /// A friend's name, once the menu is closed so that the chat input shows.
    Signal<std::string> WhisperTapped;
    Signal<std::string> MoveTapped;
    Signal<> AddTapped;
    Signal<> RemoveTapped;

private:
    GameMenu& _menu;
    FriendsMenuModel _model;
};

/// The player's club: its name, rank, master, notice and members. The master removes members, hands the
/// club over, edits the notice and disbands; anyone else may leave. It draws the model its presenter hands it.
class ClubScreen : public MenuScreen, public ClubMenuView {
public:
    explicit ClubScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    void Present(ClubMenuModel model) override;

    /// A member's character id and name.
    Signal<uint32_t, std::string> KickTapped;
    Signal<uint32_t, std::string> LeadTapped;
    Signal<> NoticeTapped;
    Signal<> DisbandTapped;
    Signal<> LeaveTapped;

private:
    GameMenu& _menu;
    ClubMenuModel _model;
};

} // namespace qel
