/*
 * Copies the player's vital values, experience and level from the session state to the HUD frame
 * whenever the bars are marked as changed.
 */
#include "session/present/BarsPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/StatusUpkeep.h"
#include "session/core/CharacterJoin.h"
#include "view/hud/GameHud.h"
#include "view/hud/PlayerFrame.h"

#include <algorithm>

namespace qel {

void BarsPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::Bars))
        return;
    const PlayerState& state = _session.State;
    PlayerFrame& frame = hud.Player();
    frame.SetHp(state.HpNow, state.HpMax);
    frame.SetMp(state.MpNow, state.MpMax);
    frame.SetSp(state.SpNow, state.SpMax);
    _session.Get<StatusUpkeep>().UpdatePanting();
    // Without a maximum the bar is empty instead of dividing by zero. The division runs in double
    // because large counts would lose digits as floats.
    frame.SetExp(state.ExpMax > 0
                     ? static_cast<float>(static_cast<double>(state.ExpNow) / static_cast<double>(state.ExpMax))
                     : 0.f);
    // Until the state has a level, the one from the join stands in, and the frame never shows less
    // than 1.
    frame.SetLevel(std::max(state.Level > 0 ? state.Level : _session.Get<CharacterJoin>().Level(), 1));
}

} // namespace qel
