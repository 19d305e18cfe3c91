/*
 * Works out from the map and the session's attack mode whether weapons are drawn, and passes the
 * result to the avatar's weapon mount, its animator and the HUD. Changes of the mode go through
 * MeleeLoop; the code here only reads it. The tray page is separate state, and turning it also
 * refreshes the quick slots.
 */
#include "session/core/Stance.h"

#include "character/CharacterAnimator.h"
#include "character/WeaponMount.h"
#include "engine/scene/SceneObject.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/MeleeLoop.h"
#include "session/combat/QuickSlots.h"
#include "session/core/MapTravel.h"

namespace qel {

Stance::Stance(SessionContext& session) : _session(session) {}

bool Stance::Drawn() const
{
    // The map wins over the player's choice: with attack mode on, a peaceful map still gives
    // false.
    return !_session.Get<MapTravel>().Peace() && _session.AttackMode;
}

void Stance::ApplyPeace()
{
    SceneObject* avatar = _session.Actors.Avatar.Get();
    if (!avatar)
        return;
    const bool drawn = Drawn();
    WeaponMount::SetAttackMode(*avatar, drawn);
    if (auto* animator = avatar->Get<CharacterAnimator>())
        animator->Peace = !drawn;
    _session.Mark(View::Stance);
}

void Stance::SetAttackMode(bool on)
{
    _session.Get<MeleeLoop>().SetAttackMode(on);
}

void Stance::OnMapEntered()
{
    if (_session.Get<MapTravel>().Peace())
        SetAttackMode(false);
    else
        ApplyPeace();
}

void Stance::ToggleStance()
{
    if (!_session.Actors.Avatar || _session.Dead)
        return;
    std::string_view line;
    if (_session.Get<MapTravel>().Peace()) {
        line = "Weapons stay sheathed in a peaceful zone.";
    } else if (_session.AttackMode) {
        _session.Get<MeleeLoop>().StopAttack();
        SetAttackMode(false);
        line = "Rest mode -- weapon sheathed.";
    } else {
        // Drawing the weapon tells the server too, so that it and the others no longer see the character at peace.
        _session.Get<MeleeLoop>().EnterBattle();
        line = "Attack mode -- weapon drawn.";
    }
    _session.Say(line);
}

void Stance::CycleSkillTray()
{
    // Wraps after the last page: from 3, (3 + 1) % 4 gives 0.
    _skillTrayTab = (_skillTrayTab + 1) % TrayPages;
    _session.Mark(View::Stance);
    // The slots show the page's quick skills.
    _session.Get<QuickSlots>().RefreshSkillBar();
}

} // namespace qel
