#pragma once

#include <cstddef>
#include <utility>

namespace qel {

// Lists that a peer fills hold at most as many entries as their screen and their rules allow; past that, a new
// entry is refused and what the list holds stays. A known key is still updated, so a full list keeps working.

/// Appends `value` unless `list` already holds `bound` entries. Gives whether it went in.
template <class List, class Value>
bool AppendBounded(List& list, size_t bound, Value&& value)
{
    if (list.size() >= bound)
        return false;
    list.push_back(std::forward<Value>(value));
    return true;
}

/// Adds `key` to a set unless it is new and the set already holds `bound` keys. Gives whether the set holds it.
template <class Set, class Key>
bool InsertBounded(Set& set, size_t bound, Key&& key)
{
    if (set.size() >= bound && !set.contains(key))
        return false;
    set.insert(std::forward<Key>(key));
    return true;
}

/// Sets `map[key]` to `value` unless `key` is new and the map already holds `bound` keys. Gives whether it was set.
template <class Map, class Key, class Value>
bool PutBounded(Map& map, size_t bound, const Key& key, Value&& value)
{
    if (const auto found = map.find(key); found != map.end()) {
        found->second = std::forward<Value>(value);
        return true;
    }
    if (map.size() >= bound)
        return false;
    map.emplace(key, std::forward<Value>(value));
    return true;
}

} // namespace qel
