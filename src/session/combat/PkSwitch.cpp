#include "session/combat/PkSwitch.h"

#include "combat/PvpRules.h"
#include "engine/widgets/RectTransform.h"
#include "session/SessionContext.h"
#include "session/combat/CombatState.h"
#include "session/combat/MeleeLoop.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/ModeButtons.h"
#include "ui/hud/PlayerFrame.h"

namespace qel {

PkSwitch::PkSwitch(SessionContext& session, CombatState& combat, MeleeLoop& melee)
    : _session(session), _combat(combat), _melee(melee)
{
}

bool PkSwitch::CanPkToggle() const
{
    const PvpRules::Scene scene{.State = _combat.Pvp,
                                .Player = _session.State,
                                .Map = _combat.CurrentMap(),
                                .MapPeace = _combat.MapPeace(),
                                .PkSwitchOn = false};
    return PvpRules(scene).CanPkToggle();
}

void PkSwitch::OnPkToggled()
{
    GameHud* hud = _combat.Hud();
    if (!hud || !_combat.Avatar() || _session.Dead)
        return;
    if (!CanPkToggle()) {
        hud->Modes().SetPkOn(false);
        hud->AddSystem(_combat.MapPeace()
                           ? "PK is off in peaceful maps."
                           : "PK is only available in PK zones (outdoor campus Free PK, PK time, or war maps).");
        return;
    }
    if (hud->PkOn) {
        _melee.EnterBattle();
        hud->AddSystem("PK on — you can attack eligible players.");
        return;
    }
    _melee.StopAttack();
    _melee.SetAttackMode(false);
    hud->AddSystem("PK off — other players are safe.");
}

void PkSwitch::RefreshPkToggleUi()
{
    GameHud* hud = _combat.Hud();
    if (!hud)
        return;
    const bool allowed = CanPkToggle();
    if (!allowed && hud->PkOn) {
        hud->Modes().SetPkOn(false);
        _melee.StopAttack();
        _melee.SetAttackMode(false);
    }
    hud->Modes().SetPkAllowed(allowed);
}

void PkSwitch::RefreshOwnPkVisuals()
{
    const int32_t bright = _session.State.Bright;
    GameHud* hud = _combat.Hud();
    if (hud) {
        const auto rgba = PkLogic::GetPkColor(bright);
        hud->Player().SetOwnPkNameColor(Color{rgba[0], rgba[1], rgba[2], rgba[3]});
    }
    if (_tier.Update(bright))
        _combat.Say(PkTierWatch::StatusLine(bright));
}

} // namespace qel
