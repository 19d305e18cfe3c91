/*
 * Builds the combat topics and then joins those that need each other. A topic takes references to
 * ones built earlier; the setters in the constructor's body supply what is built later. Members
 * are built in the order the struct declares them, whatever the initializer list says.
 */
#include "session/combat/CombatTopics.h"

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

} // namespace qel
