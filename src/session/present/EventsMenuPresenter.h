#pragma once

#include "session/View.h"
#include "session/present/EventsMenuView.h"
#include "session/present/MenuPresenter.h"

#include <string>
#include <vector>

namespace qel {

class SessionContext;
struct WarRank;

/// The Events tab's model: each PvP event's state, time left and notes, and what its buttons offer where the
/// player stands.
class EventsMenuPresenter : public MenuPresenter {
public:
    explicit EventsMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Events; }
    View Marked() const override { return View::MenuEvents; }
    void Present(MenuPort& menu) override;

    /// The last battle's table: players with their schools, or clubs with their revives.
    static EventsMenuModel::Table LastTop(const std::string& eventName, const std::vector<WarRank>& rows, bool players);

private:
    SessionContext& _session;
};

/// The Rewards tab's model: the daily login streak and its wait, and the battle pass's level, experience and
/// claims.
class RewardsMenuPresenter : public MenuPresenter {
public:
    explicit RewardsMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Rewards; }
    View Marked() const override { return View::MenuRewards; }
    void Present(MenuPort& menu) override;

private:
    SessionContext& _session;
};

} // namespace qel
