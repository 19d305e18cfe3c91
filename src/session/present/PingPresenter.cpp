/*
 * Copies the measured round trip and the link's tag into the HUD's public fields, only on frames
 * where the ping view is marked.
 */
#include "session/present/PingPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "session/core/PingKeepAlive.h"
#include "view/hud/GameHud.h"

namespace qel {

void PingPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::Ping))
        return;
    const PingKeepAlive& ping = _session.Get<PingKeepAlive>();
    hud.PingMs = ping.PingMs();
    hud.NetTag = std::string(ping.NetTag());
}

} // namespace qel
