#pragma once

#include <iterator>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qel {

/// A hash map that is walked in insertion order and may be changed while it is walked.
///
/// A walk skips entries erased meanwhile and reaches entries added meanwhile. Values never move, and one
/// that is erased during a walk stays alive until the last walk ends.
template <class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<>>
class OrderedMap {
    struct Slot {
        std::unique_ptr<std::pair<const Key, Value>> Entry;
        bool Erased = false;
    };

    template <class Entry>
    class Walk {
    public:
        explicit Walk(const OrderedMap& map) : _map(map)
        {
            ++_map._walks;
            SkipErased();
        }
        Walk(const Walk&) = delete;
        ~Walk()
        {
            --_map._walks;
            _map.Settle();
        }

        Entry& operator*() const { return *_map._slots[_index].Entry; }
        Entry* operator->() const { return &**this; }
        bool operator==(std::default_sentinel_t) const { return _index >= _map._slots.size(); }
        void operator++()
        {
            ++_index;
            SkipErased();
        }

    private:
        void SkipErased()
        {
            while (_index < _map._slots.size() && _map._slots[_index].Erased)
                ++_index;
        }

        const OrderedMap& _map;
        size_t _index = 0;
    };

public:
    OrderedMap() = default;
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(OrderedMap&&) noexcept = default;
    OrderedMap(const OrderedMap& other)
    {
        for (const auto& [key, value] : other)
            Set(key, value);
    }
    OrderedMap& operator=(const OrderedMap& other) { return *this = OrderedMap(other); }

    size_t Size() const { return _places.size(); }
    bool Empty() const { return _places.empty(); }
    bool Contains(const Key& key) const { return _places.contains(key); }

    Value* Find(const Key& key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }
    const Value* Find(const Key& key) const
    {
        const auto place = _places.find(key);
        return place == _places.end() ? nullptr : &_slots[place->second].Entry->second;
    }

    /// Adds at the end, or replaces the value where it stands.
    Value& Set(const Key& key, Value value)
    {
        if (Value* held = Find(key))
            return *held = std::move(value);
        _slots.push_back({std::make_unique<std::pair<const Key, Value>>(key, std::move(value))});
        _places.emplace(key, _slots.size() - 1);
        return _slots.back().Entry->second;
    }

    Value& operator[](const Key& key)
    {
        Value* held = Find(key);
        return held ? *held : Set(key, Value());
    }

    bool Erase(const Key& key)
    {
        const auto place = _places.find(key);
        if (place == _places.end())
            return false;
        _slots[place->second].Erased = true;
        _places.erase(place);
        Settle();
        return true;
    }

    void Clear()
    {
        for (Slot& slot : _slots)
            slot.Erased = true;
        _places.clear();
        Settle();
    }

    auto begin() { return Walk<std::pair<const Key, Value>>(*this); }
    auto begin() const { return Walk<const std::pair<const Key, Value>>(*this); }
    std::default_sentinel_t end() const { return {}; }

private:
    /// Drops the erased entries, once nobody is walking.
    void Settle() const
    {
        if (_walks > 0 || _slots.size() == _places.size())
            return;
        std::vector<Slot> erased; // Their destructors run last, when the map is whole again.
        size_t kept = 0;
        for (size_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i].Erased) {
                erased.push_back(std::move(_slots[i]));
            } else if (kept++ != i) {
                _places.find(_slots[i].Entry->first)->second = kept - 1;
                _slots[kept - 1] = std::move(_slots[i]);
            }
        }
        _slots.resize(kept);
    }

    mutable std::vector<Slot> _slots;
    mutable std::unordered_map<Key, size_t, Hash, Equal> _places;
    mutable int _walks = 0;
};

} // namespace qel
