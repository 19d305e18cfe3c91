/*
 * Stores actors by key and resolves the crow type and id of a message to a live one. CrowById and
 * Pc turn the id into a key and go through Find, which filters with Alive, so a key may be present
 * while its lookup gives null. Register, RemoveCrow and ClearCrows are the places that change the
 * map, and they keep the player count in step with it.
 */
#include "world/ActorRegistry.h"

#include "engine/scene/SceneObject.h"
#include "world/CrowActor.h"

#include <algorithm>

namespace qel {
namespace {

bool Alive(const CrowActor* actor)
{
    return actor && !actor->IsDestroyed() && !actor->Object().IsDestroyed();
}

// Makes the root again when the old one has been destroyed, so callers shouldn't hold the
// reference for long.
SceneObject& RootNamed(Handle<SceneObject>& root, const char* name)
{
    SceneObject* live = root.Get();
    if (!live || live->IsDestroyed()) {
        live = &SceneObject::Create(name);
        root = live;
    }
    return *live;
}

} // namespace

int ActorRegistry::CrowTypeOf(const CrowActor* actor)
{
    // An actor without a record falls through to 2, like a monster.
    if (actor && actor->Info) {
        if (actor->Info->Kind == CrowKind::Npc)
            return 1;
        if (actor->Info->Kind == CrowKind::Pc)
            return 0;
    }
    return 2;
}

Vec3 ActorRegistry::HeadOf(const Component& component, float above)
{
    return component.Object().Position() + Axis::Up * above;
}

CrowActor* ActorRegistry::Find(uint32_t key) const
{
    const Handle<CrowActor>* entry = _crows.Find(key);
    CrowActor* actor = entry ? entry->Get() : nullptr;
    return Alive(actor) ? actor : nullptr;
}

CrowActor* ActorRegistry::CrowById(int crowType, uint32_t id) const
{
    switch (crowType) {
    // Monsters and NPCs share one id space without a kind bit, so the id is already the key.
    case 1:
    case 2:
        return Find(id);
    case 6:
        return Find(SummonKey(id));
    case 0:
        return Find(PcKey(id));
    default:
        // Loot lives in its own table, and pets are found by their key.
        return nullptr;
    }
}

CrowActor* ActorRegistry::Pc(uint32_t gaeaId) const
{
    return Find(PcKey(gaeaId));
}

CrowActor* ActorRegistry::Anyone(int crowType, uint32_t id) const
{
    return crowType == 0 ? Pc(id) : CrowById(crowType, id);
}

SceneObject* ActorRegistry::CrowTransform(int crowType, uint32_t id) const
{
    if (IsMe(crowType, id)) {
        SceneObject* avatar = Avatar.Get();
        return avatar && !avatar->IsDestroyed() ? avatar : nullptr;
    }
    CrowActor* actor = CrowById(crowType, id);
    return actor ? &actor->Object() : nullptr;
}

std::vector<CrowActor*> ActorRegistry::Crows() const
{
    std::vector<CrowActor*> live;
    live.reserve(_crows.Size());
    for (const auto& [key, handle] : _crows) {
        if (CrowActor* actor = handle.Get(); Alive(actor))
            live.push_back(actor);
    }
    return live;
}

void ActorRegistry::Register(uint32_t key, CrowActor* actor)
{
    // Checked before Set, because registering a key again replaces its actor and must not count
    // the player twice.
    if ((key & PcKeyBit) != 0 && !_crows.Contains(key))
        ++_pcs;
    _crows.Set(key, actor);
}

bool ActorRegistry::QueueCrow(const PendingCrow& pending)
{
    return _pendingCrows.Push(pending.GlobId, pending, MaxPendingCrows);
}

void ActorRegistry::RemoveCrow(uint32_t key, bool playDeathFx)
{
    // Done before the early return, so a key that is only queued and has no entry yet is cleaned
    // up too.
    PurgePendingCrow(key);
    _crowMoves.erase(key);
    const Handle<CrowActor>* entry = _crows.Find(key);
    if (!entry)
        return;
    // Read before Erase, which destroys the handle that `entry` points to.
    CrowActor* actor = entry->Get();
    _crows.Erase(key);
    if ((key & PcKeyBit) != 0)
        --_pcs;
    // A placeholder or an actor already destroyed needs no more than losing its entry.
    if (!Alive(actor))
        return;
    if (playDeathFx)
        actor->ReleaseAfterDeathFx();
    else
        actor->Object().Destroy();
}

void ActorRegistry::ClearCrows(bool clearPending)
{
    for (const auto& [key, handle] : _crows) {
        if (CrowActor* actor = handle.Get(); Alive(actor))
            actor->Object().Destroy();
    }
    _crows.Clear();
    _pcs = 0;
    _crowMoves.clear();
    // Otherwise the queued builds survive, although their waiting moves are gone.
    if (clearPending)
        _pendingCrows.Clear();
}

SceneObject& ActorRegistry::CrowRoot()
{
    return RootNamed(_crowRoot, "Crows");
}

SceneObject& ActorRegistry::PcRoot()
{
    return RootNamed(_pcRoot, "Players");
}

} // namespace qel
