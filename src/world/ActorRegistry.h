#pragma once

#include "base/Handle.h"
#include "base/KeyedQueue.h"
#include "base/Math.h"
#include "base/OrderedMap.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qel {

class Component;
class CrowActor;
class SceneObject;

/// Every monster, NPC, pet, summon and other player in view, by a 32-bit key whose high bits tell the kind:
/// the global id for monsters and NPCs, the gaea id with PcKeyBit for players, the pet id with PetKeyBit, the
/// summon id with SummonKeyBit. The own avatar is not in it; the lookups that take any crow type answer for it
/// where they say so. It also keeps the actors reported but not built yet and their waiting move orders.
///
/// Messages name actors by crow type: 0 player, 1 NPC, 2 monster, 3 and 4 ground loot (not here), 5 pet,
/// 6 summon. The session owns one; it clears the status-effect visuals before ClearCrows and the ground loot
/// after it. Main thread only.
class ActorRegistry {
public:
    static constexpr uint32_t PcKeyBit = 0x80000000;
    static constexpr uint32_t SummonKeyBit = 0x40000000;
    static constexpr uint32_t PetKeyBit = 0x20000000;
    /// Builds waiting at once: far more than a map shows, so only a flood of made-up ids before the world is
    /// ready meets the bound.
    static constexpr size_t MaxPendingCrows = 1000;

    /// A monster, NPC, pet or summon waiting to be built, as it was reported.
    struct PendingCrow {
        /// Queued by the pet and summon code.
        bool Summon = false;
        /// The registry key.
        uint32_t GlobId = 0;
        uint16_t Mid = 0;
        uint16_t Sid = 0;
        Vec3 Pos{};
        Vec3 Dir{};
        float Scale = 1;
        /// 0: the record's maximum.
        uint32_t Hp = 0;
        bool Dead = false;
        /// Tar, and Next when HasNext, are valid.
        bool Walking = false;
        bool Running = false;
        bool HasNext = false;
        Vec3 Tar{};
        Vec3 Next{};
    };

    /// The latest move order for a monster or NPC that is not built yet.
    struct CrowMove {
        Vec3 Cur{};
        Vec3 Tar{};
        bool Running = false;
    };

    ActorRegistry() = default;
    ActorRegistry(const ActorRegistry&) = delete;
    ActorRegistry& operator=(const ActorRegistry&) = delete;

    static uint32_t PcKey(uint32_t gaeaId) { return gaeaId | PcKeyBit; }
    static uint32_t SummonKey(uint32_t id) { return id | SummonKeyBit; }
    /// The crow type that messages use for an actor: 1 for an NPC record, 0 for a player's, else 2.
    static int CrowTypeOf(const CrowActor* actor);
    /// The actor's position raised by `above` along the world's up axis.
    static Vec3 HeadOf(const Component& component, float above);

    /// The own character: its gaea id and its avatar, which the session sets.
    uint32_t MyGaeaId = 0;
    Handle<SceneObject> Avatar;

    bool IsMe(int crowType, uint32_t id) const { return crowType == 0 && id == MyGaeaId; }
    /// By crow type 0, 1, 2 or 6; none for any other type, an unknown key, a placeholder or a destroyed actor.
    CrowActor* CrowById(int crowType, uint32_t id) const;
    /// The other player of that gaea id.
    CrowActor* Pc(uint32_t gaeaId) const;
    /// Pc for crow type 0, else CrowById; never the own avatar.
    CrowActor* Anyone(int crowType, uint32_t id) const;
    /// The own avatar for (0, own gaea id), else the actor's object; none when there is none.
    SceneObject* CrowTransform(int crowType, uint32_t id) const;

    /// Every live actor, in the order registered; empty entries and destroyed actors are left out. A copy, so
    /// the registry may change while it is walked.
    std::vector<CrowActor*> Crows() const;
    /// The actor under a key, by the key itself (pets are found this way); none as CrowById gives none.
    CrowActor* Find(uint32_t key) const;
    bool Contains(uint32_t key) const { return _crows.Contains(key); }
    size_t Size() const { return _crows.Size(); }
    /// Of Size, the keys of other players.
    size_t PcCount() const { return _pcs; }

    /// Registers a built actor; none keeps the key taken (an actor whose record is unknown), so that it is
    /// not tried again until it is removed or the map changes.
    void Register(uint32_t key, CrowActor* actor);
    /// Drops a key's waiting build and move, then its entry; the actor plays its death and fades out on its own
    /// (playDeathFx) or is destroyed at once. The entry leaves at once either way.
    void RemoveCrow(uint32_t key, bool playDeathFx);
    /// Destroys every actor at once and empties the registry and the waiting moves; the build queue too when
    /// `clearPending` (the first map of a session keeps what was reported before it).
    void ClearCrows(bool clearPending);

    /// Queues a build unless MaxPendingCrows wait already. Gives whether it went in.
    bool QueueCrow(const PendingCrow& pending);
    /// The next waiting build, taken out of the queue.
    std::optional<PendingCrow> TakePendingCrow() { return _pendingCrows.Take(); }
    size_t PendingCrowCount() const { return _pendingCrows.Size(); }
    /// The waiting builds in their order; a copy.
    std::vector<PendingCrow> PendingCrows() const { return _pendingCrows.Values(); }
    /// Removes every queued build of that key, keeping the others' order, without walking the queue.
    void PurgePendingCrow(uint32_t key) { _pendingCrows.Erase(key); }
    std::unordered_map<uint32_t, CrowMove>& CrowMoves() { return _crowMoves; }

    /// "Crows", the parent of built monsters, NPCs, pets and summons; made on first use.
    SceneObject& CrowRoot();
    /// "Players", the parent of other players; made on first use.
    SceneObject& PcRoot();

private:
    OrderedMap<uint32_t, Handle<CrowActor>> _crows;
    std::unordered_map<uint32_t, CrowMove> _crowMoves;
    KeyedQueue<uint32_t, PendingCrow> _pendingCrows;
    size_t _pcs = 0;
    Handle<SceneObject> _crowRoot;
    Handle<SceneObject> _pcRoot;
};

} // namespace qel
