#pragma once

#include "session/View.h"
#include "session/present/MenuPresenter.h"
#include "session/present/StatsMenuView.h"

namespace qel {

class SessionContext;
struct PlayerState;

/// The Stats tab's model: the server's own report once it has one that a change of gear has not outdated, else
/// the client's ratings from the class, level, base stats and worn gear.
class StatsMenuPresenter : public MenuPresenter {
public:
    explicit StatsMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Stats; }
    View Marked() const override { return View::MenuStats; }
    bool Follows(const ViewMarks& changed) const override;
    void Present(MenuPort& menu) override;

    /// The model of `state`; without a session there is no report, no worn gear and no raise.
    static StatsMenuModel Make(const PlayerState& state, const SessionContext* live);

private:
    SessionContext& _session;
};

} // namespace qel
