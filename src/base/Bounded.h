#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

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

/// Keeps the `bound` entries of `list` with the smallest `rank` (a distance, say), in their order; for what is
/// shown of a crowd that a peer can make as large as it likes.
template <class List, class Rank>
void KeepLowest(List& list, size_t bound, Rank rank)
{
    if (list.size() <= bound)
        return;
    if (bound == 0)
        return list.clear();
    std::vector<float> ranks;
    ranks.reserve(list.size());
    for (const auto& entry : list) {
        const auto r = static_cast<float>(rank(entry));
        ranks.push_back(r == r ? r : std::numeric_limits<float>::infinity());
    }
    std::vector<float> sorted = ranks;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<ptrdiff_t>(bound - 1), sorted.end());
    const float last = sorted[bound - 1];
    // Those ranked below the last kept one all stay; of those ranked equal to it, the first ones do.
    const size_t below = static_cast<size_t>(std::ranges::count_if(ranks, [last](float r) { return r < last; }));
    size_t equalRoom = bound - below;
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const bool keep = ranks[i] < last || (ranks[i] == last && equalRoom > 0 && equalRoom--);
        if (keep) {
            if (kept != i)
                list[kept] = std::move(list[i]);
            ++kept;
        }
    }
    list.erase(list.begin() + static_cast<ptrdiff_t>(kept), list.end());
}

/// Seconds from a peer, for a timer or a line: held to `low`..`high`, with NaN taken as `low`. A huge or endless
/// span ends at `high`, a negative one at `low`.
constexpr float BoundedSeconds(float seconds, float low, float high)
{
    if (seconds != seconds)
        return low;
    return std::clamp(seconds, low, high);
}

} // namespace qel
