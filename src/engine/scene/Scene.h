#pragma once

#include "base/Signal.h"
#include "engine/scene/SceneObject.h"

#include <array>

namespace qel {

/// Owns every scene object and runs their frame. There is one at a time; it needs no window.
class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    /// Throws std::logic_error when there is none.
    static Scene& Current();
    static bool Exists();

    const std::vector<SceneObject*>& TopLevel() const { return _root.Children(); }
    /// The first object of that name, active or not.
    SceneObject* Find(std::string_view name) { return _root.FindDescendant(name); }
    template <class T>
    T* Find(Inactive inactive = Inactive::Skip) const
    {
        return _root.GetInChildren<T>(inactive);
    }
    template <class T>
    std::vector<T*> FindAll(Inactive inactive = Inactive::Skip) const
    {
        return _root.GetAllInChildren<T>(inactive);
    }
    /// Those destroyed in this frame still count.
    size_t ObjectCount() const { return _objects.size(); }
    /// See SceneObject::Revision.
    uint64_t Revision() const { return _root.Revision(); }

    /// Starts the new components and runs the phases.
    void Update();
    /// Runs the last hooks of what was destroyed and frees it; then reloads, if that was asked for.
    void EndFrame();

    /// At the frame's end, destroys everything that is not marked to survive and raises Reloaded.
    void Reload() { _reloadWanted = true; }
    /// Destroys and frees everything, now. Not from inside a frame.
    void Clear();

    Signal<> Reloaded;
    /// The app went to the background (true) or came back. Raised between frames, like FocusChanged.
    Signal<bool> PauseChanged;
    Signal<bool> FocusChanged;

private:
    friend class Component;
    friend class SceneObject;

    struct Step {
        Phase When;
        Handle<Component> Owner;
        std::function<void()> Run;
    };

    SceneObject& Own(std::unique_ptr<SceneObject> object);
    void StartNewComponents();
    void RunSteps(std::vector<Step>& steps);
    void StepTasks();
    void FreeDestroyed();
    void RunLastHooks();
    void Free(SceneObject& object);

    SceneObject _root;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::array<std::vector<Step>, PhaseCount> _steps;
    std::vector<Step> _newSteps;
    std::vector<Handle<Component>> _unstarted;
    std::vector<Handle<Component>> _taskOwners;
    std::vector<SceneObject*> _doomedObjects;
    std::vector<Component*> _doomedComponents;
    /// Lent out so that switching an object on or off does not allocate.
    std::vector<Component*> _spareList;
    bool _reloadWanted = false;
};

} // namespace qel
