#pragma once

#include <concepts>
#include <memory>
#include <stdexcept>

namespace qel {

/// The base of anything that handles and signals may refer to without keeping it alive. It has an identity,
/// so it is neither copied nor moved. Main thread only.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    /// Expires when this object dies.
    std::weak_ptr<const void> Life() const
    {
        if (!_life && !_ended)
            _life = std::make_shared<char>();
        return _life;
    }

protected:
    ~Tracked() = default;

    /// Counts as dead from now on, ahead of the destructor.
    void EndLife()
    {
        _ended = true;
        _life.reset();
    }

private:
    mutable std::shared_ptr<const void> _life;
    bool _ended = false;
};

/// A weak reference to a Tracked object: it reads as none once the object is gone.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T& target) : _target(&target), _life(target.Life()) {}
    Handle(T* target) : Handle(target ? Handle(*target) : Handle()) {}
    template <class Derived>
        requires std::convertible_to<Derived*, T*>
    Handle(const Handle<Derived>& other) : Handle(other.Get())
    {
    }

    T* Get() const { return _life.expired() ? nullptr : _target; }
    explicit operator bool() const { return Get() != nullptr; }

    /// These throw when the object is gone, which ends the callback that forgot to ask.
    T* operator->() const { return &**this; }
    T& operator*() const
    {
        if (_life.expired())
            throw std::logic_error("the object behind a handle is gone");
        return *_target;
    }

    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* _target = nullptr;
    std::weak_ptr<const void> _life;
};

} // namespace qel
