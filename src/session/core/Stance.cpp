#include "session/core/Stance.h"

#include "character/CharacterAnimator.h"
#include "character/WeaponMount.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "session/SessionContext.h"
#include "session/combat/CombatTopics.h"
#include "session/core/MapTravel.h"
#include "ui/hud/ActionBar.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/ModeButtons.h"

namespace qel {

Stance::Stance(SessionContext& session) : _session(session) {}

bool Stance::Drawn() const
{
    return !_session.Travel().Peace() && _session.AttackMode;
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
    if (GameHud* hud = _session.Hud.Get())
        hud->Modes().SetStance(drawn);
}

void Stance::SetAttackMode(bool on)
{
    _session.Combat().Melee.SetAttackMode(on);
}

void Stance::OnMapEntered()
{
    if (_session.Travel().Peace())
        SetAttackMode(false);
    else
        ApplyPeace();
}

void Stance::ToggleStance()
{
    if (!_session.Actors.Avatar || _session.Dead)
        return;
    std::string_view line;
    if (_session.Travel().Peace()) {
        line = "Weapons stay sheathed in a peaceful zone.";
    } else if (_session.AttackMode) {
        _session.Combat().Melee.StopAttack();
        SetAttackMode(false);
        line = "Rest mode -- weapon sheathed.";
    } else {
        SetAttackMode(true);
        line = "Attack mode -- weapon drawn.";
    }
    if (GameHud* hud = _session.Hud.Get())
        hud->AddSystem(line);
}

void Stance::CycleSkillTray()
{
    _skillTrayTab = (_skillTrayTab + 1) % TrayPages;
    if (GameHud* hud = _session.Hud.Get())
        hud->Actions().SetSkillTrayTab(_skillTrayTab);
    // The slots show the page's quick skills.
    _session.Combat().Quick.RefreshSkillBar();
}

} // namespace qel
