/*
 * Links objects into a tree and keeps what follows from their place in it: active state,
 * destruction, world matrix and revisions. Reparenting runs through Unlink and Link, which raise
 * revisions up the ancestors and push moved and active state down the subtree. Destroying only
 * marks objects and queues them on the scene, which frees them later. Placement setters merely
 * flag a subtree as moved; WorldMatrix computes and clears the flag on demand, parents first.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/Scene.h"

namespace qel {
namespace {

/// Past this many unasked moves the list is dropped, and the next taker hears that it must look at everything.
constexpr size_t MostMovesKept = 1 << 16;

struct MovedList {
    std::vector<Handle<SceneObject>> Objects;
    bool Overflowed = false;
};

MovedList& MovedWatched()
{
    static MovedList moved;
    return moved;
}

uint64_t reparents = 0;

} // namespace

uint64_t SceneObject::ReparentStamp()
{
    return reparents;
}

SceneObject::~SceneObject()
{
    // Last added, first freed: a component may lean on those that were there before it.
    while (!_components.empty()) {
        // Taken out of the vector before it is freed, so a destructor that searches the object
        // does not meet the dying component.
        const std::unique_ptr<Component> last = std::move(_components.back());
        _components.pop_back();
    }
}

SceneObject& SceneObject::Create(std::string name, SceneObject* parent)
{
    Scene& scene = parent ? parent->_scene : Scene::Current();
    SceneObject& object = scene.Own(std::unique_ptr<SceneObject>(new SceneObject(scene, std::move(name))));
    // Top-level objects hang under the hidden root, so code such as SpreadActive can use _parent
    // without a null check.
    object.Link(parent ? *parent : scene._root);
    return object;
}

void SceneObject::Destroy()
{
    if (_destroyed)
        return;
    Unlink();
    MarkDestroyed();
}

void SceneObject::DestroyChildren()
{
    // The list is emptied first because each Destroy erases the child from _children, which would
    // break a loop over it.
    for (SceneObject* child : std::exchange(_children, {}))
        child->Destroy();
}

void SceneObject::MarkDestroyed()
{
    if (std::exchange(_destroyed, true))
        return;
    _active = false;
    _scene._doomedObjects.push_back(this);
    for (const auto& component : _components)
        component->MarkDestroyed();
    for (SceneObject* child : _children)
        child->MarkDestroyed();
}

void SceneObject::SetActive(bool active)
{
    if (std::exchange(_activeSelf, active) == active)
        return;
    Touch();
    RefreshActive();
}

void SceneObject::RefreshActive()
{
    // Hooks run once the whole subtree knows its state, because they may change the subtree.
    std::vector<Component*> affected = std::move(_scene._spareList);
    // A hook may re-enter while the list is lent out; it then finds the scene's list empty and
    // fills its own.
    affected.clear();
    SpreadActive(affected);
    for (Component* component : affected)
        component->RefreshLive();
    _scene._spareList = std::move(affected);
}

void SceneObject::SpreadActive(std::vector<Component*>& affected)
{
    // The parent's state must be settled before its children read it. An unchanged result ends the
    // walk: a child that is itself switched off stays inactive when its parent comes on, and
    // nothing below it can differ.
    const bool active = _activeSelf && !_destroyed && _parent->_active;
    if (std::exchange(_active, active) == active)
        return;
    for (const auto& component : _components)
        affected.push_back(component.get());
    for (SceneObject* child : _children)
        child->SpreadActive(affected);
}

void SceneObject::SetParent(SceneObject* parent, Keep keep)
{
    if (_destroyed)
        return;
    if (parent && parent->IsWithin(*this))
        throw std::logic_error(_name + " cannot become its own descendant");
    // Worked out while the old parent is still linked. With plain offsets, an object at world x 4
    // going under a parent at x 10 gets local x -6.
    if (keep == Keep::World)
        _local = Placement::FromMatrix(parent ? Inverse(parent->WorldMatrix()) * WorldMatrix() : WorldMatrix());
    ++reparents;
    Unlink();
    Link(parent ? *parent : _scene._root);
}

void SceneObject::Link(SceneObject& parent)
{
    _parent = &parent;
    parent._children.push_back(this);
    Touch();
    // Comes before RefreshActive, so that hooks already read the new world placement.
    MarkMoved();
    if (parent._destroyed)
        MarkDestroyed();
    else
        RefreshActive();
}

/// It keeps knowing its parent, so that a destroyed object has its place in the world until it is freed.
void SceneObject::Unlink()
{
    std::erase(_parent->_children, this);
    _parent->Touch();
}

void SceneObject::Touch()
{
    for (SceneObject* object = this; object; object = object->_parent)
        ++object->_revision;
}

bool SceneObject::IsWithin(const SceneObject& ancestor) const
{
    return this == &ancestor || (_parent && _parent->IsWithin(ancestor));
}

int SceneObject::SiblingIndex() const
{
    return static_cast<int>(std::ranges::find(_parent->_children, this) - _parent->_children.begin());
}

void SceneObject::SetSiblingIndex(int index)
{
    auto& siblings = _parent->_children;
    index = Clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (_destroyed || siblings[index] == this)
        return;
    Unlink();
    // The index counts places after the removal: in a, b, c, moving a to 2 leaves b, c and then
    // appends a. The parent is the same, so placement and active state stand.
    siblings.insert(siblings.begin() + index, this);
}

SceneObject* SceneObject::FindChild(std::string_view path) const
{
    const size_t slash = path.find('/');
    // For "a/b" this looks up "a" and passes "b" on; without a slash, npos makes substr take the
    // whole path.
    const auto child = std::ranges::find(_children, path.substr(0, slash), &SceneObject::_name);
    if (child == _children.end())
        return nullptr;
    return slash == std::string_view::npos ? *child : (*child)->FindChild(path.substr(slash + 1));
}

SceneObject* SceneObject::FindDescendant(std::string_view name)
{
    SceneObject* match = _name == name ? this : nullptr;
    for (size_t i = 0; !match && i < _children.size(); ++i)
        match = _children[i]->FindDescendant(name);
    return match;
}

std::optional<std::vector<Handle<SceneObject>>> SceneObject::TakeMovedWatched()
{
    MovedList& moved = MovedWatched();
    std::vector<Handle<SceneObject>> objects = std::exchange(moved.Objects, {});
    if (std::exchange(moved.Overflowed, false))
        return std::nullopt;
    return objects;
}

void SceneObject::SetLocal(const Placement& local)
{
    _local = {local.Position, Normalized(local.Rotation), local.Scale};
    MarkMoved();
}

void SceneObject::SetLocalPosition(Vec3 position)
{
    _local.Position = position;
    MarkMoved();
}

void SceneObject::SetLocalRotation(Quat rotation)
{
    _local.Rotation = Normalized(rotation);
    MarkMoved();
}

void SceneObject::SetLocalScale(Vec3 scale)
{
    _local.Scale = scale;
    MarkMoved();
}

void SceneObject::MarkMoved()
{
    // A set flag means the whole subtree is flagged, so repeated moves between reads cost one walk
    // and list a watched object once.
    if (std::exchange(_moved, true))
        return;
    if (MovedList& moved = MovedWatched(); _moveWatchers > 0 && !moved.Overflowed) {
        if (moved.Objects.size() < MostMovesKept)
            moved.Objects.emplace_back(this);
        else
            moved = {.Objects = {}, .Overflowed = true};
    }
    for (SceneObject* child : _children)
        child->MarkMoved();
}

const Mat4& SceneObject::WorldMatrix() const
{
    if (_moved) {
        // Reading the parent first clears its flag too. A clean object below a flagged parent
        // would miss the next move, as MarkMoved stops at the flag.
        _world = Parent() ? _parent->WorldMatrix() * _local.ToMatrix() : _local.ToMatrix();
        _moved = false;
        ++_placementRevision;
    }
    return _world;
}

Quat SceneObject::Rotation() const
{
    return Parent() ? _parent->Rotation() * _local.Rotation : _local.Rotation;
}

void SceneObject::SetPosition(Vec3 position)
{
    SetLocalPosition(Parent() ? _parent->ToLocal(position) : position);
}

void SceneObject::SetRotation(Quat rotation)
{
    // The conjugate inverts only a unit quaternion, which is why the setters normalize.
    SetLocalRotation(Parent() ? glm::conjugate(_parent->Rotation()) * rotation : rotation);
}

void SceneObject::Attach(std::unique_ptr<Component> component)
{
    Component& added = *_components.emplace_back(std::move(component));
    Touch();
    if (_destroyed)
        added.Destroy();
    else
        added.RefreshLive();
}

} // namespace qel
