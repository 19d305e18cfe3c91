#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qel {

/// A first-in-first-out queue of values, each under a key, from which every entry of a key can be taken out at
/// once without walking the queue. A key may stand in it more than once. What is taken out stays behind as a
/// dead entry that the next take skips; the dead are swept out once they outnumber the living, so the queue's
/// memory follows what it holds.
template <class Key, class Value>
class KeyedQueue {
public:
    /// Living entries.
    size_t Size() const { return _live; }
    bool Empty() const { return _live == 0; }
    /// How many living entries stand under `key`.
    size_t Count(const Key& key) const
    {
        const auto found = _keys.find(key);
        return found == _keys.end() ? 0 : found->second.Count;
    }
    bool Contains(const Key& key) const { return _keys.contains(key); }

    /// Appends `value` under `key` unless the queue already holds `bound` living entries. Gives whether it went in.
    bool Push(const Key& key, Value value, size_t bound)
    {
        if (_live >= bound)
            return false;
        const uint64_t serial = _next++;
        ++_keys.try_emplace(key, Place{.Count = 0, .From = serial}).first->second.Count;
        _entries.push_back({.Id = key, .Serial = serial, .Held = std::move(value)});
        ++_live;
        return true;
    }

    /// Takes the first living entry out; none when there is none.
    std::optional<Value> Take()
    {
        while (!_entries.empty()) {
            Entry entry = std::move(_entries.front());
            _entries.pop_front();
            const auto place = _keys.find(entry.Id);
            if (place == _keys.end() || entry.Serial < place->second.From)
                continue;
            if (--place->second.Count == 0)
                _keys.erase(place);
            --_live;
            return std::move(entry.Held);
        }
        return std::nullopt;
    }

    /// Takes every entry of `key` out; the others keep their order.
    void Erase(const Key& key)
    {
        const auto place = _keys.find(key);
        if (place == _keys.end())
            return;
        _live -= place->second.Count;
        _keys.erase(place);
        if (_entries.size() > 2 * _live + 32)
            Sweep();
    }

    void Clear()
    {
        _entries.clear();
        _keys.clear();
        _live = 0;
    }

    /// The living values, in their order; a copy.
    std::vector<Value> Values() const
    {
        std::vector<Value> values;
        values.reserve(_live);
        for (const Entry& entry : _entries) {
            if (Living(entry))
                values.push_back(entry.Held);
        }
        return values;
    }

private:
    struct Entry {
        Key Id;
        uint64_t Serial;
        Value Held;
    };
    /// A key's living entries are those of its serial `From` on: taking the key out and pushing it again
    /// leaves the older ones dead.
    struct Place {
        size_t Count;
        uint64_t From;
    };

    bool Living(const Entry& entry) const
    {
        const auto place = _keys.find(entry.Id);
        return place != _keys.end() && entry.Serial >= place->second.From;
    }

    void Sweep()
    {
        std::erase_if(_entries, [this](const Entry& entry) { return !Living(entry); });
    }

    std::deque<Entry> _entries;
    std::unordered_map<Key, Place> _keys;
    size_t _live = 0;
    uint64_t _next = 0;
};

} // namespace qel
