#pragma once

#include "base/Math.h"
#include "engine/scene/Component.h"

#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace qel {

/// Whether a search also looks at objects that are not active.
enum class Inactive { Skip, Include };

/// Which placement stays as it is when an object gets another parent.
enum class Keep { Local, World };

/// A node of the scene: a name, a placement, ordered children and components.
///
/// The scene owns it. Keep a Handle to an object that somebody else may destroy; a plain pointer is enough for
/// your own children.
class SceneObject final : public Tracked {
public:
    ~SceneObject();

    /// At its parent's origin, as the last child; without a parent, at the top of the current scene.
    static SceneObject& Create(std::string name, SceneObject* parent = nullptr);
    SceneObject& CreateChild(std::string name) { return Create(std::move(name), this); }

    /// Takes it and its subtree out of the hierarchy, of drawing and of hit tests at once. Hooks run and memory
    /// goes at the frame's end. Destroying twice is harmless.
    void Destroy();
    void DestroyChildren();
    bool IsDestroyed() const { return _destroyed; }
    /// Lets a top-level object outlive scene reloads.
    void SurviveReloads() { _survivesReloads = true; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// 0 to 31; cameras and rays choose by a mask of layers. Not inherited.
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = Clamp(layer, 0, 31); }

    /// Its own switch.
    bool IsActiveSelf() const { return _activeSelf; }
    /// Switched on, with all its ancestors, and not destroyed.
    bool IsActive() const { return _active; }
    void SetActive(bool active);

    // Hierarchy

    /// None at the top of the scene.
    SceneObject* Parent() const { return _parent && _parent->_parent ? _parent : nullptr; }
    /// Changes with the hierarchy: copy it before a loop that adds, moves or destroys children.
    const std::vector<SceneObject*>& Children() const { return _children; }
    /// Makes it the last child. Throws std::logic_error for a parent inside its own subtree.
    void SetParent(SceneObject* parent, Keep keep = Keep::Local);
    /// Rises each time an object moves to another parent, so that what is kept about an object's ancestors
    /// knows when to look again. A new object's first parent does not count.
    static uint64_t ReparentStamp();
    /// Also true of the object itself.
    bool IsWithin(const SceneObject& ancestor) const;

    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

    /// The first child of that name, active or not; "a/b" goes down two levels.
    SceneObject* FindChild(std::string_view path) const;
    /// The first of that name in the subtree, depth-first, the object itself included.
    SceneObject* FindDescendant(std::string_view name);

    /// Rises whenever the subtree's shape changes: a child or a component comes, goes, moves or is switched.
    uint64_t Revision() const { return _revision; }

    // Placement

    const Placement& Local() const { return _local; }
    Vec3 LocalPosition() const { return _local.Position; }
    Quat LocalRotation() const { return _local.Rotation; }
    Vec3 LocalScale() const { return _local.Scale; }
    void SetLocal(const Placement& local);
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);

    const Mat4& WorldMatrix() const;
    Vec3 Position() const { return WorldMatrix()[3]; }
    Quat Rotation() const;
    /// As near as three numbers come to it.
    Vec3 WorldScale() const { return Placement::FromMatrix(WorldMatrix()).Scale; }
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);

    Vec3 Right() const { return Rotation() * Axis::Right; }
    Vec3 Up() const { return Rotation() * Axis::Up; }
    Vec3 Forward() const { return Rotation() * Axis::Forward; }
    void LookAt(Vec3 point) { SetRotation(LookRotation(point - Position())); }
    Vec3 ToWorld(Vec3 localPoint) const { return TransformPoint(WorldMatrix(), localPoint); }
    Vec3 ToLocal(Vec3 worldPoint) const { return TransformPoint(Inverse(WorldMatrix()), worldPoint); }

    /// Differs from its last value whenever the world matrix may have changed.
    uint32_t PlacementRevision() const
    {
        WorldMatrix();
        return _placementRevision;
    }
    /// Counted. While watched, the object is listed for `TakeMovedWatched` whenever it or an ancestor moves after
    /// its world placement was last read, so that a watcher need not look at every object it watches.
    void WatchMoves(bool watch) { _moveWatchers += watch ? 1 : -1; }
    /// The watched objects that moved since the last call, in the order they moved; one may stand twice. None
    /// when more moves came than the list keeps (nobody asked for a long time): then any of them may have moved.
    static std::optional<std::vector<Handle<SceneObject>>> TakeMovedWatched();

    // Components. Searches go depth-first, begin with the object itself and pass over what is destroyed.

    /// Constructs `T(*this, args...)`.
    template <std::derived_from<Component> T, class... Args>
    T& Add(Args&&... args)
    {
        auto component = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    /// `T` may be any base or interface of the component.
    template <class T>
    T* Get() const
    {
        for (const auto& component : _components) {
            if (T* match = As<T>(*component))
                return match;
        }
        return nullptr;
    }

    template <class T>
    T& GetOrAdd()
    {
        T* existing = Get<T>();
        return existing ? *existing : Add<T>();
    }

    template <class T>
    T* GetInParents(Inactive inactive = Inactive::Skip) const
    {
        for (const SceneObject* object = this; object; object = object->Parent()) {
            if (T* match = object->IsSearched(inactive) ? object->Get<T>() : nullptr)
                return match;
        }
        return nullptr;
    }

    template <class T>
    T* GetInChildren(Inactive inactive = Inactive::Skip) const
    {
        T* match = IsSearched(inactive) ? Get<T>() : nullptr;
        for (size_t i = 0; !match && i < _children.size(); ++i)
            match = _children[i]->GetInChildren<T>(inactive);
        return match;
    }

    template <class T>
    std::vector<T*> GetAllInChildren(Inactive inactive = Inactive::Skip) const
    {
        std::vector<T*> matches;
        ForEachInChildren<T>([&](T& match) { matches.push_back(&match); }, inactive);
        return matches;
    }

    /// Without allocating. `visit` must not move or destroy objects of the subtree.
    template <class T, class Visit>
    void ForEachInChildren(Visit&& visit, Inactive inactive = Inactive::Skip) const
    {
        if (!IsSearched(inactive))
            return;
        ForEach<T>(visit);
        for (size_t i = 0; i < _children.size(); ++i)
            _children[i]->ForEachInChildren<T>(visit, inactive);
    }

    /// This object's own components of a kind.
    template <class T, class Visit>
    void ForEach(Visit&& visit) const
    {
        for (size_t i = 0; i < _components.size(); ++i) {
            if (T* match = As<T>(*_components[i]))
                visit(*match);
        }
    }

private:
    friend class Component;
    friend class Scene;

    SceneObject(Scene& scene, std::string name) : _scene(scene), _name(std::move(name)) {}

    /// Most searches name the component's own class: that is settled by its type alone, and for a final class a
    /// mismatch too, both far cheaper than a cast through the hierarchy. The program is linked from static
    /// libraries, so each class has one type record, and its address tells it: comparing records by name costs a
    /// string comparison for every mismatch.
    template <class T>
    static T* As(Component& component)
    {
        if (component.IsDestroyed())
            return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            if (&typeid(component) == &typeid(T))
                return static_cast<T*>(&component);
            if constexpr (std::is_final_v<T>)
                return nullptr;
        }
        return dynamic_cast<T*>(&component);
    }

    bool IsSearched(Inactive inactive) const { return _active || inactive == Inactive::Include; }
    void Attach(std::unique_ptr<Component> component);
    void Link(SceneObject& parent);
    void Unlink();
    void Touch();
    void RefreshActive();
    void SpreadActive(std::vector<Component*>& affected);
    void MarkMoved();
    void MarkDestroyed();

    Scene& _scene;
    std::string _name;
    /// The scene's hidden root stands above the top-level objects.
    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Placement _local;
    mutable Mat4 _world{1};
    mutable uint32_t _placementRevision = 0;
    /// When set, it is set on the whole subtree.
    mutable bool _moved = true;
    int _moveWatchers = 0;
    uint64_t _revision = 0;
    /// Its place in the scene's list of owned objects.
    size_t _slot = 0;
    int _layer = 0;
    bool _activeSelf = true;
    bool _active = true;
    bool _destroyed = false;
    bool _survivesReloads = false;
};

} // namespace qel
