#pragma once

#include "base/Handle.h"
#include "base/Math.h"
#include "combat/ChasePath.h"

namespace qel {

class CrowActor;
class SessionContext;

/// Makes the own avatar follow another player: once a frame it chases the target over the navigation mesh
/// when the target is too far, keeps a distance behind it, and reports the walk to the field server. Following
/// ends when the target goes or dies, when the player touches the stick, and when the player falls. Distances
/// are flat (x and z) world units; times are game-clock seconds.
class Follow {
public:
    /// Beyond this the avatar starts chasing; within StopDistance it stops.
    static constexpr float StartDistance = 52;
    static constexpr float StopDistance = 36;
    /// The avatar stops this far short of where it aims.
    static constexpr float KeepBack = 18;

    explicit Follow(SessionContext& session);

    /// Starts following a player's actor.
    void FollowPlayer(CrowActor* pc);
    /// The per-frame follow step.
    void UpdateFollow();
    /// Ends a chase: the avatar stands, and the server hears that it stopped.
    void EndFollowMove();

    /// Forgets the path round obstacles; the next step plans anew.
    void ForgetPath() { _chasePath.Reset(); }

    bool Following() const { return _following; }
    bool Chasing() const { return _chasing; }

private:
    void Drop(bool tell);
    void SetMoving(bool moving) const;

    SessionContext& _session;
    Handle<CrowActor> _target;
    bool _following = false;
    bool _chasing = false;
    float _nextGoto = 0;
    /// The aim itself when the way is clear; otherwise the next corner of a kept path round what is in the way.
    ChasePath _chasePath;
};

} // namespace qel
