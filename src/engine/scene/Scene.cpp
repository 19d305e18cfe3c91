/*
 * Owns the scene's objects and drives their frame. Update starts new components, then walks the
 * phases in order, stepping tasks just before the callbacks of Phase::Tasks. EndFrame frees what
 * was destroyed and carries out a wanted reload. Destroying only lists objects and components as
 * doomed; FreeDestroyed runs their last hooks, ends their lives and then releases the memory,
 * round by round until nothing is left.
 */
#include "engine/scene/Scene.h"

namespace qel {
namespace {

Scene* current = nullptr;

} // namespace

Scene::Scene() : _root(*this, "")
{
    if (current)
        throw std::logic_error("there is a scene already");
    current = this;
}

Scene::~Scene()
{
    // Runs while current is still set, so hooks and destructors can call Scene::Current().
    Clear();
    current = nullptr;
}

Scene& Scene::Current()
{
    if (!current)
        throw std::logic_error("there is no scene");
    return *current;
}

bool Scene::Exists()
{
    return current != nullptr;
}

SceneObject& Scene::Own(std::unique_ptr<SceneObject> object)
{
    object->_slot = _objects.size();
    return *_objects.emplace_back(std::move(object));
}

void Scene::Update()
{
    StartNewComponents();
    for (size_t phase = 0; phase < PhaseCount; ++phase) {
        if (static_cast<Phase>(phase) == Phase::Tasks)
            StepTasks();
        RunSteps(_steps[phase]);
    }
}

void Scene::StartNewComponents()
{
    for (const Handle<Component>& handle : std::exchange(_unstarted, {})) {
        Component* component = handle.Get();
        // _started is set only if the component is live; otherwise RefreshLive queues it again
        // when it next becomes live. It is set before the call, so a Start that throws is not
        // repeated.
        if (component && component->IsLive() && !std::exchange(component->_started, true))
            Guarded("start hook", [&] { component->Start(); });
    }
    for (Step& step : std::exchange(_newSteps, {}))
        _steps[static_cast<size_t>(step.When)].push_back(std::move(step));
}

void Scene::RunSteps(std::vector<Step>& steps)
{
    bool anyGone = false;
    for (const Step& step : steps) {
        const Component* owner = step.Owner.Get();
        anyGone = anyGone || !owner;
        // A component enabled in mid-frame waits until its Start has run. Steps of one that is not
        // live stay listed for its return.
        if (owner && owner->IsLive() && owner->_started)
            Guarded("frame step", step.Run);
    }
    if (anyGone)
        std::erase_if(steps, [](const Step& step) { return !step.Owner; });
}

void Scene::StepTasks()
{
    // Walked by index, since a task may start one on another component and so lengthen the list.
    for (size_t i = 0; i < _taskOwners.size(); ++i) {
        if (Component* owner = _taskOwners[i].Get(); owner && !owner->IsDestroyed())
            owner->_tasks.Step();
    }
    std::erase(_taskOwners, Handle<Component>());
}

void Scene::EndFrame()
{
    FreeDestroyed();
    if (!std::exchange(_reloadWanted, false))
        return;
    for (SceneObject* object : std::vector(TopLevel())) {
        if (!object->_survivesReloads)
            object->Destroy();
    }
    FreeDestroyed();
    Reloaded();
}

void Scene::Clear()
{
    // Hooks and destructors may create new top-level objects, so this repeats until none remain.
    do {
        _root.DestroyChildren();
        FreeDestroyed();
    } while (!TopLevel().empty());
}

void Scene::FreeDestroyed()
{
    // Destructors may destroy more, which then gets its own round.
    while (!_doomedObjects.empty() || !_doomedComponents.empty()) {
        RunLastHooks();
        const std::vector<Component*> components = std::exchange(_doomedComponents, {});
        const std::vector<SceneObject*> objects = std::exchange(_doomedObjects, {});

        // Every life in the round ends, and the links between its objects are cut, before any
        // destructor runs.
        for (Component* component : components)
            component->EndLife();
        for (SceneObject* object : objects) {
            object->EndLife();
            object->_parent = nullptr;
            object->_children.clear();
            for (const auto& component : object->_components)
                component->EndLife();
        }

        for (Component* component : components) {
            auto& siblings = component->Object()._components;
            const auto place = std::ranges::find(siblings, component, &std::unique_ptr<Component>::get);
            // Taken out first, so that the destructor runs at the end of this pass, when the list
            // no longer holds an empty place. Components go before objects because the list
            // belongs to their object.
            const std::unique_ptr<Component> freed = std::move(*place);
            siblings.erase(place);
        }
        for (auto object = objects.rbegin(); object != objects.rend(); ++object)
            Free(**object);
    }
}

void Scene::RunLastHooks()
{
    // Hooks may destroy more, so the lists grow while they are walked.
    size_t nextComponent = 0;
    size_t nextObject = 0;
    while (nextComponent < _doomedComponents.size() || nextObject < _doomedObjects.size()) {
        if (nextComponent < _doomedComponents.size()) {
            _doomedComponents[nextComponent++]->RunLastHooks();
            continue;
        }
        // A component destroyed both by itself and with its object is met twice; its _ended flag
        // keeps the hooks to one run.
        const SceneObject& object = *_doomedObjects[nextObject++];
        for (size_t i = 0; i < object._components.size(); ++i)
            object._components[i]->RunLastHooks();
    }
}

// Fills the gap with the last object, so nothing else shifts: freeing slot 1 of 5 moves the object
// of slot 4 there. The destructor runs on return, after the list and slots agree again.
void Scene::Free(SceneObject& object)
{
    const size_t slot = object._slot;
    std::swap(_objects[slot], _objects.back());
    _objects[slot]->_slot = slot;
    const std::unique_ptr<SceneObject> freed = std::move(_objects.back());
    _objects.pop_back();
}

} // namespace qel
