/*
 * Loads named byte strings from JSON and hands them to readers by name. Parse turns each
 * hexadecimal value into bytes and passes it to SetTable or SetKey, which do the checking, so
 * entries set from code obey the same rules. Install then makes one KeyFile the shared one that
 * Current returns.
 */
#include "data/KeyFile.h"

#include "platform/Files.h"

#include <nlohmann/json.hpp>

namespace qel {
namespace {

using Json = nlohmann::json;

KeyFile installed;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Empty text gives an empty byte string rather than a failure; SetTable and SetKey refuse it
// later.
std::optional<Bytes> FromHex(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    Bytes bytes(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "9c" gives 9 and 12, so 9 * 16 + 12 = 156.
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return bytes;
}

std::string ToHex(ByteSpan bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const uint8_t byte : bytes)
        fmt::format_to(std::back_inserter(text), "{:02x}", byte);
    return text;
}

// With exactly 256 entries and no repeat, every byte value must occur, so no second pass is
// needed.
bool IsPermutation(ByteSpan table)
{
    if (table.size() != 256)
        return false;
    std::array<bool, 256> seen{};
    for (const uint8_t byte : table) {
        if (seen[byte])
            return false;
        seen[byte] = true;
    }
    return true;
}

} // namespace

KeyFile KeyFile::Load(const Path& file)
{
    return Parse(Files::ReadText(file), file.string());
}

KeyFile KeyFile::Parse(std::string_view json, std::string_view origin)
{
    Json top;
    try {
        top = Json::parse(json);
    } catch (const Json::parse_error& error) {
        // Only the position is reported: the parser's own message quotes text it has read, which
        // could include key bytes.
        throw std::runtime_error(fmt::format("{}: not valid JSON at byte {}", origin, error.byte));
    }
    if (!top.is_object())
        throw std::runtime_error(fmt::format("{}: must hold one JSON object", origin));

    KeyFile keys;
    // A missing section is skipped. Errors name the section and the entry but leave out the value.
    const auto section = [&](std::string_view name, auto add) {
        if (!top.contains(name))
            return;
        const Json& entries = top.at(name);
        if (!entries.is_object())
            throw std::runtime_error(fmt::format("{}: \"{}\" must be an object", origin, name));
        for (const auto& [entry, value] : entries.items()) {
            const auto bytes = value.is_string() ? FromHex(value.get<std::string>()) : std::nullopt;
            if (!bytes)
                throw std::runtime_error(
                    fmt::format("{}: {}.{} must be a hexadecimal byte string", origin, name, entry));
            try {
                (keys.*add)(entry, *bytes);
            } catch (const std::invalid_argument& error) {
                throw std::runtime_error(fmt::format("{}: {}", origin, error.what()));
            }
        }
    };
    // Tables go first, so a name present in both sections ends up as a key.
    section("tables", &KeyFile::SetTable);
    section("keys", &KeyFile::SetKey);
    return keys;
}

void KeyFile::SetTable(std::string name, ByteSpan table)
{
    if (!IsPermutation(table))
        throw std::invalid_argument(
            fmt::format("tables.{} must be 256 bytes that hold every byte value once ({} bytes)", name, table.size()));
    // A name lives in one map only, so Get and GetTable cannot disagree about it. The check comes
    // first, so a refused table leaves the old entry in place.
    _keys.erase(name);
    _tables.insert_or_assign(std::move(name), ToBytes(table));
}

void KeyFile::SetKey(std::string name, ByteSpan key)
{
    if (key.empty())
        throw std::invalid_argument(fmt::format("keys.{} must not be empty", name));
    _tables.erase(name);
    _keys.insert_or_assign(std::move(name), ToBytes(key));
}

// Replaces the stored maps, so spans taken earlier from Current must not be used afterwards.
void KeyFile::Install(KeyFile keys)
{
    installed = std::move(keys);
}

const KeyFile& KeyFile::Current()
{
    return installed;
}

bool KeyFile::Has(std::string_view name) const
{
    return _tables.contains(name) || _keys.contains(name);
}

// The span points into this object and lasts only while the entry is neither replaced nor removed.
ByteSpan KeyFile::Get(std::string_view name) const
{
    if (const auto table = _tables.find(name); table != _tables.end())
        return table->second;
    if (const auto key = _keys.find(name); key != _keys.end())
        return key->second;
    throw InvalidData("the key file has no entry \"{}\"", name);
}

ByteSpan KeyFile::Get(std::string_view name, size_t length) const
{
    const ByteSpan bytes = Get(name);
    if (bytes.size() != length)
        throw InvalidData("the key file's entry \"{}\" must have {} bytes, not {}", name, length, bytes.size());
    return bytes;
}

KeyFile::Table KeyFile::GetTable(std::string_view name) const
{
    const auto table = _tables.find(name);
    // The fixed length holds because SetTable, the only way into this map, admits nothing but 256
    // bytes.
    if (table != _tables.end())
        return Table(table->second.data(), 256);
    if (_keys.contains(name))
        throw InvalidData("the key file's entry \"{}\" is a key, not a substitution table", name);
    throw InvalidData("the key file has no entry \"{}\"", name);
}

// Both sections are written even when empty, with lower-case digits that Parse reads back.
std::string KeyFile::ToJson() const
{
    Json top = {{"tables", Json::object()}, {"keys", Json::object()}};
    for (const auto& [name, bytes] : _tables)
        top["tables"][name] = ToHex(bytes);
    for (const auto& [name, bytes] : _keys)
        top["keys"][name] = ToHex(bytes);
    return top.dump(1);
}

} // namespace qel
