#pragma once

#include "base/Handle.h"
#include "base/TaskRunner.h"
#include "engine/scene/Phase.h"

namespace qel {

class Scene;
class SceneObject;

/// A piece of behaviour on a scene object, made with SceneObject::Add:
///
///     class Spinner : public Component {
///     public:
///         Spinner(SceneObject& object, float speed) : Component(object)
///         {
///             EachFrame(Phase::Movement, [this, speed] { ... });
///         }
///     };
///
/// An exception in a hook, a frame callback or a task is logged and ends only that call.
class Component : public Tracked {
public:
    virtual ~Component() = default;

    SceneObject& Object() const { return _object; }

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, not destroyed and on an active object. Only then is it updated, drawn or hit.
    bool IsLive() const { return _live; }

    /// Takes it out of everything at once; its hooks run and its memory goes at the frame's end.
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }

    /// Runs the task to its first wait and then once a frame, live or not, until this component is destroyed.
    TaskHandle StartTask(Task<> task);
    void StopAllTasks() { _tasks.StopAll(); }

protected:
    explicit Component(SceneObject& object) : _object(object) {}

    /// Calls `step` in that phase of each frame in which this component is live, from the next frame on.
    void EachFrame(Phase phase, std::function<void()> step);

    /// At the start of the first frame in which it is live, before any frame callback.
    virtual void Start() {}
    /// Each time it becomes live, right after construction too.
    virtual void OnEnable() {}
    /// Each time it stops being live; after Destroy, at the frame's end.
    virtual void OnDisable() {}
    /// At the frame's end, while everything else that was destroyed with it still exists.
    virtual void OnDestroy() {}

private:
    friend class Scene;
    friend class SceneObject;

    void RefreshLive();
    void MarkDestroyed();
    void RunLastHooks();

    SceneObject& _object;
    TaskRunner _tasks;
    bool _enabled = true;
    bool _live = false;
    /// OnEnable has run without its OnDisable.
    bool _announced = false;
    bool _started = false;
    bool _stepsTasks = false;
    bool _destroyed = false;
    bool _ended = false;
};

} // namespace qel
