/*
 * Keeps a component's live state in step with its flags and its object, and queues its start,
 * frame steps, tasks and end with the scene, which runs them at fixed points.
 */
#include "engine/scene/Component.h"

#include "base/Log.h"
#include "engine/scene/Scene.h"

namespace qel {

void Component::SetEnabled(bool enabled)
{
    _enabled = enabled;
    RefreshLive();
}

void Component::Destroy()
{
    if (_destroyed)
        return;
    MarkDestroyed();
    _object.Touch();
    _object._scene._doomedComponents.push_back(this);
}

TaskHandle Component::StartTask(Task<> task)
{
    if (_destroyed)
        return {};
    // Listed once, however many tasks it starts, as the scene steps them all through one entry.
    if (!std::exchange(_stepsTasks, true))
        _object._scene._taskOwners.emplace_back(this);
    return _tasks.Start(std::move(task));
}

void Component::EachFrame(Phase phase, std::function<void()> step)
{
    // Queued apart, because a running step may call this while the scene walks the phase's list.
    _object._scene._newSteps.push_back({phase, this, std::move(step)});
}

void Component::RefreshLive()
{
    const bool live = _enabled && !_destroyed && _object.IsActive();
    if (live == _live)
        return;
    _live = _announced = live;
    _object.Touch();
    if (live && !_started)
        _object._scene._unstarted.emplace_back(this);
    Guarded("enable hook", [&] { live ? OnEnable() : OnDisable(); });
}

// Leaves _announced set, so that RunLastHooks still calls OnDisable for a component that was live.
void Component::MarkDestroyed()
{
    _destroyed = true;
    _live = false;
}

void Component::RunLastHooks()
{
    if (std::exchange(_ended, true))
        return;
    _tasks.StopAll();
    if (std::exchange(_announced, false))
        Guarded("disable hook", [this] { OnDisable(); });
    Guarded("destroy hook", [this] { OnDestroy(); });
}

} // namespace qel
