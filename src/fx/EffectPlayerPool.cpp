/*
 * Raises the live count when a start succeeds, and lowers it when the ticket put on that player's
 * object is destroyed, so a failed start takes no place.
 */
#include "fx/EffectPlayerPool.h"

namespace qel {

EffectPlayer* EffectPlayerPool::Play(const EffectPlay& play)
{
    // A forced or targeted play passes at any count, so the count can exceed the cap.
    if (!play.ForceFly && !play.Target && _live >= SoftCap)
        return nullptr;
    EffectPlay request = play;
    request.MoveRotateWorldPlusX.reset();
    EffectPlayer* player = EffectPlayer::Play(request);
    if (!player)
        return nullptr;
    ++_live;
    player->Object().Add<EffectPlayerPoolTicket>();
    return player;
}

void EffectPlayerPool::NotifyDestroyed()
{
    _live = std::max(0, _live - 1);
}

void EffectPlayerPoolTicket::OnDestroy()
{
    if (_told)
        return;
    _told = true;
    EffectPlayerPool::NotifyDestroyed();
}

} // namespace qel
