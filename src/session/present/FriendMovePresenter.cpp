/*
 * Puts a waiting friend move on the HUD as a countdown with a cancel callback, and takes it down
 * once the move no longer waits.
 */
#include "session/present/FriendMovePresenter.h"

#include "base/Time.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/present/WhileAlive.h"
#include "session/social/Friends.h"
#include "view/hud/GameHud.h"
#include "view/hud/TimedPanels.h"

#include <algorithm>

namespace qel {

void FriendMovePresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::FriendMove))
        return;
    const Friends& friends = _session.Get<Friends>();
    if (friends.FriendMoveWaiting()) {
        // The rest is worked out afresh from the start stamp: four game seconds after the start,
        // four fewer are left. A late redraw would go negative, hence the floor at zero.
        const float left = Friends::MoveWaitSeconds - (Time::Game() - friends.FriendMoveSince());
        hud.Timed().ShowCountdown("Buddy Transmission", std::max(0.f, left), WhileAlive(_session, [this] {
                                      _session.Get<Friends>().CancelFriendMove("Buddy transmission cancelled.");
                                  }));
        _shown = true;
    } else if (_shown) {
        // Reached only after a countdown put up here, so a mark with no move waiting leaves the
        // HUD's countdown alone.
        hud.Timed().HideCountdown();
        _shown = false;
    }
}

} // namespace qel
