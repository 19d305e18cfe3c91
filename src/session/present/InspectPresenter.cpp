/*
 * Opens the inspect window when the inspect topic's Shown number moves, and otherwise only
 * refreshes the player's own values in a window already open. The number last acted on is kept in
 * _shown, which Drop also sets.
 */
#include "session/present/InspectPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "session/present/WhileAlive.h"
#include "session/social/Friends.h"
#include "session/social/Inspect.h"
#include "session/social/Party.h"
#include "view/hud/GameHud.h"
#include "view/hud/InspectWindow.h"

#include <optional>

namespace qel {

void InspectPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::Inspect))
        return;
    Inspect& looks = _session.Get<Inspect>();
    const InspectInfo* self = looks.SelfStats();
    InspectWindow::Mine mine = InspectWindow::Mine::From(&_session.State, &_session.Worn,
                                                         self ? std::optional<InspectInfo>(*self) : std::nullopt);
    // Without a sheet the new number is not recorded, so the window still opens on a later mark
    // once the sheet is there.
    if (looks.Shown() == _shown || !looks.Inspected()) {
        hud.RefreshInspectIfOpen(std::move(mine));
        return;
    }
    _shown = looks.Shown();
    // The callbacks capture the session rather than this presenter, so the session's life, which
    // WhileAlive watches, is the one they depend on.
    SessionContext& s = _session;
    InspectWindow::Actions actions{
        .AddFriend = WhileAlive(s, [&s](const std::string& name) { s.Get<Friends>().AddFriend(name); }),
        .InviteParty = WhileAlive(s, [&s](uint32_t gaeaId) { s.Get<Party>().InviteParty(gaeaId); }),
        .Refresh = WhileAlive(s, [&s](uint32_t gaeaId) { s.Get<Inspect>().RefreshInspect(gaeaId); }),
    };
    hud.ShowInspect(*looks.Inspected(), std::move(mine), std::move(actions));
}

// Counts the current sheet as already shown, so later marks refresh instead of opening it again.
void InspectPresenter::Drop()
{
    _shown = _session.Get<Inspect>().Shown();
}

} // namespace qel
