#include "session/combat/CombatTopics.h"

namespace qel {

CombatTopics::CombatTopics(SessionContext& session)
    : State(session),
      Melee(session, State),
      Status(session, State, Melee),
      StatusNews(session, State, Melee),
      Death(session, State, Melee, Status, StatusNews),
      Replies(session, State, Melee, Death),
      Pk(session, State, Melee),
      Extras(session, Pk),
      Potion(session),
      Hunt(session, State, Melee)
{
    Status.SetMessages(StatusNews);
}

} // namespace qel
