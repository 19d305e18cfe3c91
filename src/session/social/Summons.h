#pragma once

#include "base/Bytes.h"
#include "base/Math.h"

namespace qel {

class SessionContext;

/// The creatures that skills summon: the server reports each as an actor of its own, kept in the registry under
/// its summon id with ActorRegistry::SummonKeyBit and built from monster records. This topic queues them, moves
/// them, plays their swings and shows their hits and misses. The client sends no summon requests itself.
class Summons {
public:
    /// A drop record's size.
    static constexpr size_t DropSize = 76;

    explicit Summons(SessionContext& session);

    /// Moves a summon that is already built, or queues it for the builder.
    void QueueSummon(uint32_t guid, uint32_t crowId, Vec3 position, Vec3 direction, uint32_t hp);
    /// 20 units above the actor under `key`; the origin without one.
    Vec3 CrowPos(uint32_t key) const;

private:
    void OnOwnSummon(ByteSpan msg);
    void OnSummonDrop(ByteSpan msg, size_t at);
    void OnRemove(ByteSpan msg);
    void OnGoto(ByteSpan msg);
    void OnStop(ByteSpan msg);
    void OnAttack(ByteSpan msg);
    void OnAvoid(ByteSpan msg);
    void OnDamage(ByteSpan msg);

    SessionContext& _session;
};

} // namespace qel
