#include "session/combat/CombatTopics.h"

#include "engine/widgets/RectTransform.h"
#include "ui/hud/GameHud.h"

namespace qel {

CombatTopics::CombatTopics(SessionContext& session)
    : State(session),
      Effects(session, State),
      Lasting(session, State, Effects),
      Melee(session, State),
      Skills(session, State, Melee),
      Status(session, State, Melee),
      StatusNews(session, State, Melee),
      Death(session, State, Melee, Status, StatusNews),
      Replies(session, State, Melee, Death),
      Pk(session, State, Melee),
      Extras(session, Pk),
      Potion(session),
      Hunt(session, State, Melee),
      Quick(session, State),
      Progress(session, State, Status, Quick),
      Others(session, State, Effects),
      Plates(session, State)
{
    Melee.SetSkills(Skills);
    Status.SetMessages(StatusNews);
    Effects.SetLasting(Lasting);
}

void CombatTopics::AvatarRebuilt()
{
    Status.ApplyBlows();
    Lasting.RestoreOwnFx();
}

void CombatTopics::BindHud(GameHud& hud)
{
    hud.AttackPressed.Connect(*this, [this] { Melee.OnAttackPressed(); });
    hud.SkillSlotPressed.Connect(*this, [this](int slot) { Skills.OnSkillPressed(slot); });
    // The button flips the HUD's own switch first; the session's switch follows the wish, or refuses it.
    hud.PkToggled.Connect(*this, [this, &hud] { Pk.OnPkToggled(hud.PkOn); });
    hud.RevivePressed.Connect(*this, [this] { Death.RequestRevive(); });
    hud.MenuPressed.Connect(*this, [this](const std::string& id) {
        if (id == "auto")
            Potion.OpenAutoMenu();
    });
}

void CombatTopics::RefreshHud()
{
    Pk.RefreshPkToggleUi();
    Pk.RefreshOwnPkVisuals();
    Quick.RefreshSkillBar();
}

} // namespace qel
