/*
 * Copies the selected actor's details into a plain value each frame and sends it to the target
 * frame when it differs from the last one sent, or when the target mark is set.
 */
#include "session/present/TargetPresenter.h"

#include "gamedata/CrowInfo.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "view/hud/GameHud.h"
#include "view/hud/InfoFrames.h"
#include "world/CrowActor.h"

namespace qel {

void TargetPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    Shown now;
    if (const CrowActor* target = _session.Target(); target && target->Info)
        now = {.Name = target->Info->Name(),
               .Level = target->Info->Level,
               // A dead target is empty, also one whose maximum nobody knows.
               .Hp = target->Dead ? 0.f : target->HpFraction(),
               .Npc = target->Info->Kind == CrowKind::Npc};
    // The mark forces a redraw even for equal values, as when the selection moves between two
    // actors of the same name, level and health.
    if (now == _shown && !changed.Has(View::Target))
        return;
    _shown = now;
    hud.Info().SetTarget(now.Name, now.Level, now.Hp, now.Npc);
}

} // namespace qel
