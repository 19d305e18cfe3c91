#pragma once

#include "session/View.h"
#include "session/present/MenuPresenter.h"
#include "session/present/SocialMenuView.h"

namespace qel {

class SessionContext;

/// The Party tab's model: the rules and the members with their levels and places.
class PartyMenuPresenter : public MenuPresenter {
public:
    explicit PartyMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Social; }
    View Marked() const override { return View::MenuParty; }
    void Present(MenuPort& menu) override;

private:
    SessionContext& _session;
};

/// The Friends tab's model: the friend list with who is on.
class FriendsMenuPresenter : public MenuPresenter {
public:
    explicit FriendsMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Friends; }
    View Marked() const override { return View::MenuFriends; }
    void Present(MenuPort& menu) override;

private:
    SessionContext& _session;
};

/// The Club tab's model: the club, its notice and members, and whether the player is its master.
class ClubMenuPresenter : public MenuPresenter {
public:
    explicit ClubMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Club; }
    View Marked() const override { return View::MenuClub; }
    void Present(MenuPort& menu) override;

private:
    SessionContext& _session;
};

} // namespace qel
