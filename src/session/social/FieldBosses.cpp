#include "session/social/FieldBosses.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Time.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"

#include <algorithm>

namespace qel {

FieldBosses::FieldBosses(SessionContext& session) : _session(session)
{
    session.Messages.On(NetConstants::GctrlBossDetailFb, this, &FieldBosses::OnBossDetail);
}

void FieldBosses::RequestBosses(uint32_t mapId)
{
    Bosses.clear();
    BossMapId = mapId;
    ByteWriter w;
    w.I32(0).U32(mapId).I32(-1);
    _session.SendField(NetConstants::GctrlBossDetailReq, w.Data());
}

void FieldBosses::OnBossDetail(ByteSpan msg)
{
    if (msg.size() < 20)
        return;
    const ByteReader r(msg);
    const uint32_t mob = r.U32At(16);
    std::erase_if(Bosses, [mob](const BossInfo& boss) { return boss.MobId == mob; });
    Bosses.push_back({.MobId = mob, .Alive = r.I32At(8) != 0, .RespawnAt = Time::Game() + std::max(0.f, r.F32At(12))});
    _session.RefreshMenu();
    Changed();
}

} // namespace qel
