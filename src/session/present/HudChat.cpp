/*
 * Opens the HUD's chat dock on the given wire code, or does nothing without a HUD.
 */
#include "session/present/HudChat.h"

#include "session/SessionContext.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"

namespace qel {

void HudChat::OpenChatOn(int wireCode)
{
    if (GameHud* hud = _session.Hud.Get())
        hud->Chat().OpenChatOn(wireCode, nullptr);
}

} // namespace qel
