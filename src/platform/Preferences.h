#pragma once

#include "platform/Folders.h"

#include <map>
#include <string>
#include <variant>

namespace qel {

/// Small typed values that outlive the app. A key that is missing, or holds another type, gives the fallback.
class Preferences {
public:
    /// A missing or damaged file counts as empty.
    explicit Preferences(Path file);

    /// Those of the persistent folder. The frame loop saves them when the app pauses or ends.
    static Preferences& Shared();

    bool Has(std::string_view key) const { return _values.contains(key); }
    int GetInt(std::string_view key, int fallback = 0) const { return Get(key, fallback); }
    float GetFloat(std::string_view key, float fallback = 0) const { return Get(key, fallback); }
    std::string GetString(std::string_view key, std::string fallback = {}) const;

    void SetInt(std::string_view key, int value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
    void Remove(std::string_view key);

    /// Writes the file if anything changed. A failure is logged, and the next call tries again.
    void Save();

private:
    using Value = std::variant<int, float, std::string>;

    template <class T>
    T Get(std::string_view key, T fallback) const
    {
        const auto found = _values.find(key);
        const T* value = found == _values.end() ? nullptr : std::get_if<T>(&found->second);
        return value ? *value : fallback;
    }

    void Set(std::string_view key, Value value);

    Path _file;
    std::map<std::string, Value, std::less<>> _values;
    bool _changed = false;
};

} // namespace qel
