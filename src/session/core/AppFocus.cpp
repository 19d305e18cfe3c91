#include "session/core/AppFocus.h"

#include "engine/scene/SceneObject.h"
#include "session/SessionContext.h"
#include "session/core/CharacterJoin.h"
#include "session/core/HudBinding.h"
#include "session/core/LinkWatch.h"
#include "session/core/PrivateStats.h"
#include "settings/GameSettings.h"
#include "view/kit/VirtualJoystick.h"
#include "world/CharacterLocomotion.h"

namespace qel {

void AppFocus::OnPauseChanged(bool paused)
{
    if (paused) {
        GoneAway();
        return;
    }
    // A session that has decided to leave neither applies nor pumps.
    if (_session.Get<LinkWatch>().Disconnected())
        return;
    GameSettings::Apply();
    if (_session.IsWorldReady)
        _session.Get<PrivateStats>().SyncPrivateStats();
    RewireControlsAfterResume();
    // What arrived in the background is handled before the first frame, so that the screen shows it at once.
    _session.PumpAndFeed();
}

void AppFocus::OnFocusChanged(bool focused)
{
    if (!focused) {
        GoneAway();
        return;
    }
    if (!_session.Get<CharacterJoin>().Joined() || _session.Get<LinkWatch>().Disconnected())
        return;
    GameSettings::Apply();
    if (_session.IsWorldReady)
        _session.Get<PrivateStats>().SyncPrivateStats();
    RewireControlsAfterResume();
}

void AppFocus::GoneAway()
{
    GameSettings::Flush();
    if (VirtualJoystick* stick = VirtualJoystick::Instance())
        stick->ResetStick();
}

void AppFocus::RewireControlsAfterResume()
{
    VirtualJoystick::RestoreAfterResume();
    if (SceneObject* avatar = _session.Actors.Avatar.Get())
        if (auto* move = avatar->Get<CharacterLocomotion>())
            move->Joystick = VirtualJoystick::Instance();
    _session.Get<HudBinding>().ShowHud();
}

} // namespace qel
