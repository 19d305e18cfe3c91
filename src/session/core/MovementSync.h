#pragma once

#include "base/Bytes.h"
#include "base/Math.h"

#include <optional>

namespace qel {

struct PositionCorrectionMsg;

class SessionContext;

/// The field server learns of the avatar's walking only through goto requests. This topic sends them and keeps
/// an estimate of where the server believes the character to be, which decides whether a target is in reach.
/// Server and world coordinates are the same; distances are flat (x and z).
class MovementSync {
public:
    explicit MovementSync(SessionContext& session);

    /// Seconds between goto requests while moving.
    float GotoInterval = 0.35f;
    /// The speed factor of status effects; 1 is normal.
    float MoveScale = 1;

    /// Server and world coordinates are the same.
    static Vec3 ToServer(Vec3 position) { return position; }

    /// Units a second, from the class constants.
    static float WalkSpeed();
    static float RunSpeed();

    /// Sends a goto from `from` to `to` and follows it in the estimate; nothing without a field link. Runs unless
    /// the player chose to walk.
    void SendGotoTracked(Vec3 from, Vec3 to);
    /// Whether gotos go out as running: 1, or 0 once the player has chosen to walk.
    uint32_t RunFlag() const { return _walking ? 0 : 1; }
    void SetWalking(bool walking) { _walking = walking; }

    /// Anchors the estimate on the avatar after the server or a rebuild placed it, and forgets the paths that
    /// the chase and the follow planned from where it stood; with no avatar the estimate is forgotten.
    void ResetServerPos(std::optional<Vec3> avatar);
    /// Moves the estimate towards the last goal by one frame of the goto's speed.
    void UpdateServerPos();
    /// The flat distance from `point` to the estimate; to the avatar when there is no estimate; else 0.
    float ServerDistTo(Vec3 point, std::optional<Vec3> avatar) const;

    /// The per-frame report of the avatar's walking under the stick: a goto every GotoInterval while it moves,
    /// aimed two intervals ahead, then one stop where it stands. Moving cancels a waiting buddy transmission.
    void SyncMovement();

    bool ServerPosKnown() const { return _srvKnown; }
    Vec3 ServerPos() const { return _srvPos; }

private:
    /// The server puts the avatar somewhere else.
    void OnPositionCorrection(const PositionCorrectionMsg& message);

    SessionContext& _session;
    bool _walking = false;
    bool _srvKnown = false;
    Vec3 _srvPos{};
    Vec3 _srvGoal{};
    float _srvSpeed = 0;
    float _nextGoto = 0;
    bool _wasMoving = false;
};

} // namespace qel
