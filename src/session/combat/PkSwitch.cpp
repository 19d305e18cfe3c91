/*
 * Keeps the PK switch, the attack and the stance in step with what the map allows. Both the button
 * and the refresh ask CanPkToggle and store the answer in PkAllowed before touching PkOn.
 * Switching off an allowed PK, or finding it on where it is no longer allowed, stops the attack
 * first and then returns to peace.
 */
#include "session/combat/PkSwitch.h"

#include "combat/PvpRules.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/combat/MeleeLoop.h"

namespace qel {

PkSwitch::PkSwitch(SessionContext& session, CombatState& combat, MeleeLoop& melee)
    : _session(session), _combat(combat), _melee(melee)
{
}

bool PkSwitch::CanPkToggle() const
{
    // The scene is built from the current state on each call, so a map change counts at once.
    const PvpRules::Scene scene{.State = _combat.Pvp,
                                .Player = _session.State,
                                .Map = _combat.CurrentMap(),
                                .MapPeace = _combat.MapPeace(),
                                .PkSwitchOn = false};
    return PvpRules(scene).CanPkToggle();
}

void PkSwitch::OnPkToggled(bool wanted)
{
    // Whatever the button flipped, it shows the session's switch again on the next draw.
    _session.Mark(View::Pk);
    if (!_combat.Avatar() || _session.Dead)
        return;
    _combat.PkAllowed = CanPkToggle();
    if (!_combat.PkAllowed) {
        _combat.PkOn = false;
        _session.Say(_combat.MapPeace()
                         ? "PK is off in peaceful maps."
                         : "PK is only available in PK zones (outdoor campus Free PK, PK time, or war maps).");
        return;
    }
    _combat.PkOn = wanted;
    if (wanted) {
        _melee.EnterBattle();
        _session.Say("PK on — you can attack eligible players.");
        return;
    }
    _melee.StopAttack();
    _melee.SetAttackMode(false);
    _session.Say("PK off — other players are safe.");
}

void PkSwitch::RefreshPkToggleUi()
{
    _combat.PkAllowed = CanPkToggle();
    // Acts only when PK was on, so repeated refreshes don't interrupt a fight with monsters.
    if (!_combat.PkAllowed && _combat.PkOn) {
        _combat.PkOn = false;
        _melee.StopAttack();
        _melee.SetAttackMode(false);
    }
    _session.Mark(View::Pk);
}

void PkSwitch::RefreshOwnPkVisuals()
{
    _session.Mark(View::Pk);
    // The line is said only when the watch reports a change for this Bright value.
    if (_tier.Update(_session.State.Bright))
        _session.Say(PkTierWatch::StatusLine(_session.State.Bright));
}

} // namespace qel
