/*
 * Requests the bosses of one map and gathers the answers, which arrive one boss at a time, into a
 * bounded list with respawn times.
 */
#include "session/social/FieldBosses.h"

#include "base/Bounded.h"
#include "base/Math.h"
#include "base/Time.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/social/FieldBossesMessages.h"

#include <algorithm>

namespace qel {

FieldBosses::FieldBosses(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &FieldBosses::OnBossDetail);
}

void FieldBosses::RequestBosses(uint32_t mapId)
{
    Bosses.clear();
    BossMapId = mapId;
    _session.Send(BossDetailReqMsg{.MapId = mapId});
}

void FieldBosses::OnBossDetail(const BossDetailFbMsg& msg)
{
    // Removing the old entry first keeps one per monster; a repeated answer moves it to the end.
    std::erase_if(Bosses, [mob = msg.MobId](const BossInfo& boss) { return boss.MobId == mob; });
    // Remaining seconds become a fixed game time, held between now and 30 days ahead.
    AppendBounded(Bosses, MaxBosses,
                  BossInfo{.MobId = msg.MobId,
                           .Alive = msg.Alive,
                           .RespawnAt = Time::Game() + Clamp(msg.Seconds, 0, MaxRespawnSeconds)});
    _session.Mark(View::MenuBosses);
    Changed();
}

} // namespace qel
