#pragma once

#include <cstdint>
#include <iterator>

namespace qel {

/// The value that a standard map holds for `key`, or null.
template <class Map, class Key>
auto* FindValue(Map& map, const Key& key)
{
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

template <class Map, class Key>
typename Map::mapped_type ValueOr(const Map& map, const Key& key, typename Map::mapped_type fallback = {})
{
    const auto* value = FindValue(map, key);
    return value ? *value : fallback;
}

/// The element at an index that came from outside, or null.
template <class List>
auto* ElementAt(List& list, int64_t index)
{
    return index >= 0 && index < std::ssize(list) ? &list[static_cast<size_t>(index)] : nullptr;
}

template <class List>
std::ranges::range_value_t<List> ElementOr(const List& list, int64_t index,
                                           std::ranges::range_value_t<List> fallback = {})
{
    const auto* element = ElementAt(list, index);
    return element ? *element : fallback;
}

} // namespace qel
