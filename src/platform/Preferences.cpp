/*
 * Keeps typed values in a map that is loaded from a JSON file once, at construction. Setters
 * change only the map and mark it as changed; Save writes the whole map back.
 */
#include "platform/Preferences.h"

#include "base/Log.h"
#include "platform/Files.h"

#include <nlohmann/json.hpp>

namespace qel {

Preferences::Preferences(Path file) : _file(std::move(file))
{
    if (!Files::IsFile(_file))
        return;
    try {
        const auto stored = nlohmann::json::parse(Files::ReadText(_file));
        // A root that is no object throws here and counts as damage. Booleans, nulls and nested
        // values are passed over.
        for (const auto& [key, value] : stored.get_ref<const nlohmann::json::object_t&>()) {
            if (value.is_number_integer())
                _values[key] = value.get<int>();
            else if (value.is_number_float())
                _values[key] = value.get<float>();
            else if (value.is_string())
                _values[key] = value.get<std::string>();
        }
    } catch (const std::exception&) {
        // Drops what was read before the error, so that a damaged file never counts in part.
        _values.clear();
        Log::Warning("[PREFS] {} is damaged; using the defaults{}", _file.string(), Files::KeepDamaged(_file));
    }
}

Preferences& Preferences::Shared()
{
    static std::optional<Preferences> shared;
    // A changed persistent folder makes the next call load that folder's file instead.
    if (const Path file = Folders::Persistent() / "preferences.json"; !shared || shared->_file != file)
        shared.emplace(file);
    return *shared;
}

std::string Preferences::GetString(std::string_view key, std::string fallback) const
{
    return Get(key, std::move(fallback));
}

void Preferences::Set(std::string_view key, Value value)
{
    const auto [place, added] = _values.try_emplace(std::string(key));
    // A new entry starts as the integer 0, so storing 0 under a new key would look unchanged
    // without `added`. The type counts too: 1 and 1.0 differ.
    _changed = _changed || added || place->second != value;
    place->second = std::move(value);
}

void Preferences::Remove(std::string_view key)
{
    // The erase stands first because `||` would skip it once _changed is true.
    _changed = _values.erase(std::string(key)) > 0 || _changed;
}

void Preferences::Save()
{
    if (!_changed)
        return;
    auto stored = nlohmann::json::object();
    for (const auto& entry : _values)
        std::visit([&](const auto& value) { stored[entry.first] = value; }, entry.second);
    try {
        // Invalid UTF-8 in a string is replaced; by default dump would throw and nothing would be
        // saved.
        Files::Replace(_file, AsBytes(stored.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)));
        _changed = false;
    } catch (const std::exception& error) {
        Log::Warning("[PREFS] not saved: {}", error.what());
    }
}

} // namespace qel
