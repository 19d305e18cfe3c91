#include "session/core/AppFocus.h"

#include "session/SessionContext.h"
#include "session/core/CharacterJoin.h"
#include "session/core/LinkWatch.h"
#include "session/core/PrivateStats.h"
#include "settings/GameSettings.h"

namespace qel {

void AppFocus::OnPauseChanged(bool paused)
{
    if (paused) {
        GameSettings::Flush();
        return;
    }
    // A session that has decided to leave neither applies nor pumps.
    if (_session.Links().Disconnected())
        return;
    GameSettings::Apply();
    if (_session.IsWorldReady)
        _session.Privacy().SyncPrivateStats();
    // What arrived in the background is handled before the first frame, so that the screen shows it at once.
    _session.PumpAndFeed();
}

void AppFocus::OnFocusChanged(bool focused)
{
    if (!focused) {
        GameSettings::Flush();
        return;
    }
    if (!_session.Join().Joined() || _session.Links().Disconnected())
        return;
    GameSettings::Apply();
    if (_session.IsWorldReady)
        _session.Privacy().SyncPrivateStats();
}

} // namespace qel
