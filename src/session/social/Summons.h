#pragma once

#include "base/Math.h"

namespace qel {

class SessionContext;
struct ReqUseSummonFbMsg;
struct SummonAttackAvoidMsg;
struct SummonAttackDamageMsg;
struct SummonGotoBrdMsg;

/// The creatures that skills summon: the server reports each as an actor of its own, kept in the registry under
/// its summon id with ActorRegistry::SummonKeyBit and built from monster records. This topic queues them, moves
/// them, plays their swings and shows their hits and misses. The client sends no summon requests itself.
class Summons {
public:
    explicit Summons(SessionContext& session);

    /// Moves a summon that is already built, or queues it for the builder.
    void QueueSummon(uint32_t guid, uint32_t crowId, Vec3 position, Vec3 direction, uint32_t hp);
    /// 20 units above the actor under `key`; the origin without one.
    Vec3 CrowPos(uint32_t key) const;

private:
    void OnOwnSummon(const ReqUseSummonFbMsg& msg);
    template <class M>
    void OnSummonDrop(const M& msg);
    template <class M>
    void OnRemove(const M& msg);
    void OnGoto(const SummonGotoBrdMsg& msg);
    template <class M>
    void OnStop(const M& msg);
    template <class M>
    void OnQuiet(const M& msg);
    template <class M>
    void OnAttack(const M& msg);
    void OnAvoid(const SummonAttackAvoidMsg& msg);
    void OnDamage(const SummonAttackDamageMsg& msg);

    SessionContext& _session;
};

} // namespace qel
