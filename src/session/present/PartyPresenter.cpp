/*
 * Refreshes the party's share of the HUD once the party view is marked: the other members' frames,
 * the party button and the own plate. Everything is read afresh from the session's state, so
 * nothing is kept between frames.
 */
#include "session/present/PartyPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "view/hud/GameHud.h"
#include "view/hud/InfoFrames.h"
#include "view/hud/MenuButtons.h"
#include "view/hud/PlayerFrame.h"

#include <vector>

namespace qel {

void PartyPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::Party))
        return;
    const PlayerState& state = _session.State;
    std::vector<InfoFrames::Member> others;
    for (const PartyMember& member : state.Party)
        if (member.GaeaId != _session.Actors.MyGaeaId)
            others.push_back({.Name = member.Name, .Hp = member.Hp});
    hud.Info().SetParty(others);
    // Both flags follow the party id, not the list: alone in a party, the frames are empty but
    // button and plate still show it.
    hud.Menus().SetPartyButton(state.PartyId != 0);
    hud.Player().SetOwnParty(state.PartyId != 0);
}

} // namespace qel
