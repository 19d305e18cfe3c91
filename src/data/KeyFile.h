#pragma once

#include "base/Bytes.h"
#include "platform/Folders.h"

#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace qel {

/// The secret bytes that a deployment supplies by name: the substitution tables and XOR keys of the PC data,
/// the keys of the text-file cipher, and whatever else a reader must not carry in its source.
///
/// The file is one JSON object with two optional objects of named entries, each value a hexadecimal byte string:
///
///     { "tables": { "SkinCharElse": "9c01…" }, "keys": { "XorKeyV2": "5a…", "TextKey": "00ff…" } }
///
/// A table has 256 bytes that are a permutation of the byte values, the enciphering direction (a plain byte b
/// is stored as table[b]). A key is any non-empty byte string. Both are checked when the file is loaded.
class KeyFile {
public:
    using Table = std::span<const uint8_t, 256>;

    KeyFile() = default;

    /// Throws std::runtime_error naming the file and the entry at fault, never a value.
    static KeyFile Load(const Path& file);
    /// The same from text; `origin` names it in errors.
    static KeyFile Parse(std::string_view json, std::string_view origin);

    /// Adds or replaces an entry; throws std::invalid_argument when a table is no permutation or a key is empty.
    void SetTable(std::string name, ByteSpan table);
    void SetKey(std::string name, ByteSpan key);

    /// The keys that readers use from now on. Not synchronised: install before any reader runs.
    static void Install(KeyFile keys);
    /// The installed keys; empty until Install.
    static const KeyFile& Current();

    bool Has(std::string_view name) const;
    /// A table or a key. Throws InvalidData naming a missing entry.
    ByteSpan Get(std::string_view name) const;
    /// Throws InvalidData when the entry is missing or has another length.
    ByteSpan Get(std::string_view name, size_t length) const;
    /// Throws InvalidData when the entry is missing or is a key rather than a table.
    Table GetTable(std::string_view name) const;

    /// Tables, then keys, as the file form above.
    std::string ToJson() const;

private:
    std::map<std::string, Bytes, std::less<>> _tables;
    std::map<std::string, Bytes, std::less<>> _keys;
};

} // namespace qel
