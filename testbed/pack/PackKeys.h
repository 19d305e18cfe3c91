#pragma once

#include "base/Bytes.h"
#include "platform/Folders.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace qel::testbed {

/// Made-up key material for tests and the practice world: every substitution table the PC data names, each a
/// different permutation for every kind, version and build variant, and the mesh-layer XOR keys. Writers
/// encipher with it, and the client reads it as its key file.
class PackKeys {
public:
    using Table = std::array<uint8_t, 256>;

    /// The same seed gives the same keys.
    explicit PackKeys(uint32_t seed = 20211);

    /// Throws std::out_of_range for a name that it does not make.
    const Table& GetTable(std::string_view name) const;
    ByteSpan GetKey(std::string_view name) const;
    /// Adds or replaces a key of the caller's, such as a text cipher's.
    void SetKey(std::string name, Bytes key) { _keys.insert_or_assign(std::move(name), std::move(key)); }

    /// The key file: {"tables": {name: hex}, "keys": {name: hex}}.
    std::string ToJson() const;
    void Write(const Path& file) const;

    /// The same keys with one table or key left out, to show what a reader does without it.
    PackKeys Without(std::string_view name) const;

    /// Stored bytes from plain ones, table[b] for each byte b.
    static Bytes Encipher(const Table& table, ByteSpan plain);

    /// The shared instance of the tests.
    static const PackKeys& Standard();

private:
    std::map<std::string, Table, std::less<>> _tables;
    std::map<std::string, Bytes, std::less<>> _keys;
};

} // namespace qel::testbed
