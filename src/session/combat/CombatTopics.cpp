#include "session/combat/CombatTopics.h"

namespace qel {

CombatTopics::CombatTopics(SessionContext& session)
    : State(session),
      Melee(session, State),
      Skills(session, State, Melee),
      Status(session, State, Melee),
      StatusNews(session, State, Melee),
      Death(session, State, Melee, Status, StatusNews),
      Replies(session, State, Melee, Death),
      Pk(session, State, Melee),
      Extras(session, Pk),
      Potion(session),
      Hunt(session, State, Melee)
{
    Melee.SetSkills(Skills);
    Status.SetMessages(StatusNews);
}

} // namespace qel
