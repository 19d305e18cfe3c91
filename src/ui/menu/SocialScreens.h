#pragma once

#include "ui/menu/MenuScreen.h"

#include <cstdint>
#include <string_view>

namespace qel {

class GameMenu;

/// The party: its loot and gold rules and private flag (the leader changes them), two display choices of
/// this screen, the members, and the party actions.
class PartyScreen : public MenuScreen {
public:
    /// Device preferences, 1 when missing: the members' HP bars, and the detailed member line.
    static constexpr std::string_view BuffKey = "opt.partyBuff";
    static constexpr std::string_view MemberKey = "opt.partyMember";

    explicit PartyScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    uint32_t Selected() const { return _selected; }

private:
    void CheckBox(RectTransform& content, std::string_view name, std::string_view text, float x, bool on,
                  void (*set)(PartyScreen&, bool));
    void Reshow();

    GameMenu& _menu;
    /// Gaea id of the picked member.
    uint32_t _selected = 0;
    float _scrollY = 0;
};

/// The friend list with online state: a tap on a name opens a whisper, "Move" uses a buddy transmission
/// card, and friends are added and removed by name.
class FriendsScreen : public MenuScreen {
public:
    explicit FriendsScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;

private:
    GameMenu& _menu;
};

/// The player's club: its name, rank, master, notice and members. The master removes members, hands the
/// club over, edits the notice and disbands; anyone else may leave.
class ClubScreen : public MenuScreen {
public:
    explicit ClubScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;

private:
    GameMenu& _menu;
};

} // namespace qel
