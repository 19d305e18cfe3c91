#pragma once

#include "base/Bytes.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel::testbed {

/// Invented key material for enciphered text files, laid out as the deployment's key file stores it.
struct TextKeySet {
    std::string Keys[10];
    uint8_t V5Xor = 0x5A;
    uint8_t V5Add = 0x17;
    uint8_t Tables[4][256];
    uint8_t Finals[4] = {0x11, 0x22, 0x33, 0x44};
    uint8_t Subtrahend = 0x29;

    /// Keys of the right shapes: 16 lower-case letters and digits for versions 1 and 2, 32 printable for the rest.
    static TextKeySet Practice();
    /// The AES key of a version, built independently of the client.
    Bytes AesKey(int version) const;
    /// The key file's entries for this material.
    std::vector<std::pair<std::string, Bytes>> Entries() const;
};

/// Writes a text data file: code page 1252 text, NUL-padded to whole blocks, enciphered with AES-ECB under
/// `version` (1 to 10), behind the i32 version. `tail` bytes of garbage may follow the last block.
Bytes EncipherText(std::string_view utf8, const TextKeySet& keys, int version, int tail = 0);

} // namespace qel::testbed
