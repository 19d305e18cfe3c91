#pragma once

#include "model/MenuTab.h"
#include "session/MenuPort.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

/// What the Party tab shows, every text made: the rules, and each member with both the short and the detailed
/// line, since which one shows is the screen's own display choice.
struct PartyMenuModel {
    struct Member {
        uint32_t GaeaId = 0;
        bool Leader = false;
        /// The own character.
        bool Self = false;
        /// The class whose picture stands in the face box; -1 for none.
        int ClassIndex = -1;
        /// HP 0..1 for the bar.
        float Hp = 0;
        /// "Lv37", or empty while the level is not known.
        std::string Level;
        /// Safe for a rich label.
        std::string Name;
        /// The map by its record's name and the grid place on it; either may be empty.
        std::string Map;
        std::string Coord;
    };

    /// Whether there is a session and a party to show.
    bool InParty = false;
    /// Whether the player leads the party: only the leader changes its rules and members.
    bool Leader = false;
    /// The item and gold rules' captions, and the private flag.
    std::string ItemRule = "Alternate";
    std::string GoldRule = "Even Share";
    bool Private = false;
    /// The leader first, then the others in the server's order.
    std::vector<Member> Members;
};

/// The Party screen, as its presenter hands it the model; its taps leave as signals, which the menu's binding
/// takes to the party topic.
class PartyMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Social;

    virtual void Present(PartyMenuModel model) = 0;
};

/// What the Friends tab shows: the friends not blocked, those on first, then by name.
struct FriendsMenuModel {
    struct Friend {
        /// The name as typed, which a whisper and a move name.
        std::string Name;
        /// The name safe for a rich label.
        std::string Shown;
        bool Online = false;
    };

    /// "Friends (2 online / 5)".
    std::string Title = "Friends (0 online / 0)";
    std::vector<Friend> Friends;
    /// Whether the actions reach a session.
    bool Live = false;
};

/// The Friends screen, as its presenter hands it the model; its taps leave as signals.
class FriendsMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Friends;

    virtual void Present(FriendsMenuModel model) = 0;
};

/// What the Club tab shows, every text made: the club, its notice and its members, those on first.
struct ClubMenuModel {
    struct Member {
        uint32_t CharId = 0;
        /// The name as typed, which the questions name.
        std::string Name;
        /// The name safe for a rich label, "(master)" after the master's.
        std::string Shown;
        bool Online = false;
        bool Master = false;
    };

    /// Whether the player is in a club.
    bool InClub = false;
    /// Safe for a rich label: the name, "Rank 2 · Master name · 3/5 online", and the notice.
    std::string Name;
    std::string Meta;
    std::string Notice;
    std::vector<Member> Members;
    /// Whether the player is the club's master, who removes members, hands the club over, edits the notice and
    /// disbands.
    bool Master = false;
    /// Whether the actions reach a session.
    bool Live = false;
};

/// The Club screen, as its presenter hands it the model; its taps leave as signals.
class ClubMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Club;

    virtual void Present(ClubMenuModel model) = 0;
};

} // namespace qel
