/*
 * Creates the HUD and stands the session's player on map 2/0 with the avatar, HUD and full 500 HP.
 */
#include "tests/session/CombatRig.h"

#include "view/hud/GameHud.h"

namespace qel::testing_session {

GameHud& CombatRig::MakeHud()
{
    return GameHud::Create();
}

void CombatRig::Stand()
{
    Context().Map = {2, 0};
    Context().Actors.MyGaeaId = MyId;
    Context().Actors.Avatar = avatar;
    Context().Hud = hud;
    Context().State.HpNow = Context().State.HpMax = 500;
}

} // namespace qel::testing_session
