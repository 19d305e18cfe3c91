#include "session/core/WorldReach.h"

#include "engine/scene/SceneObject.h"
#include "gamedata/CrowInfo.h"
#include "session/SessionContext.h"
#include "session/core/Picking.h"
#include "session/items/NpcDialogue.h"
#include "world/CrowActor.h"

namespace qel {

void WorldReach::UpdateReach()
{
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    if (!avatar)
        return;
    // The NPC windows first: which NPC the talk button offers, then those left out of reach.
    _session.Get<NpcDialogue>().UpdateNearby();
    _session.Get<NpcDialogue>().CloseNpcWindowsOutOfReach();
    if (const CrowActor* target = _session.Target()) {
        const bool goneDead = target->Dead && target->Info && target->Info->Kind != CrowKind::Npc;
        const Vec3 d = target->Object().Position() - avatar->Position();
        if (goneDead || LengthSquared(d) > TargetRange * TargetRange)
            _session.SelectTarget(nullptr);
    }
    // The ring follows the target that is left.
    _session.Get<Picking>().UpdateSelectRing();
}

} // namespace qel
