#pragma once

#include "base/Bytes.h"

#include <array>
#include <string>

namespace qel {

/// The key material of the PC edition's enciphered text files. It belongs to the deployment, not to the code.
struct TextCipherKeys {
    /// One key string per file version 1 to 10; versions 1 and 2 use AES-128, the others AES-256.
    std::array<std::string, 10> Keys;
    /// Version 5 turns each key byte b into (b ^ V5Xor) + V5Add.
    uint8_t V5Xor = 0;
    uint8_t V5Add = 0;
    /// Versions 6 to 9 turn key byte i into ((b ^ Tables[v - 6][i % 256]) - Subtrahend) ^ Finals[v - 6].
    std::array<std::array<uint8_t, 256>, 4> Tables{};
    std::array<uint8_t, 4> Finals{};
    uint8_t Subtrahend = 0;

    /// The key material of one file version from the installed key file, the rest left empty: "TextKey1" to
    /// "TextKey10" (16 bytes for 1 and 2, else 32); for version 5 also "TextKeyV5Xor" and "TextKeyV5Add" (1 byte
    /// each); for 6 to 9 also "TextKeyTable6" to "TextKeyTable9" (256 bytes each), "TextKeyFinals" (4 bytes) and
    /// "TextKeySubtrahend" (1 byte). Throws InvalidData naming a missing or mis-sized entry of that version;
    /// nothing for a version outside 1..10.
    static TextCipherKeys FromKeyFile(int version);
};

/// The text data files of the PC edition: an i32 version from 1 to 10 at the start means AES-ECB ciphertext in
/// whole 16-byte blocks after it, NUL-padded; anything else is plain code page 1252 from the first byte.
namespace TextCipher {

constexpr int VersionCount = 10;
constexpr int BlockSize = 16;

/// The version of an enciphered file, or 0 for a plain one.
int VersionOf(ByteSpan file);

/// The key data of a version: the key string's bytes, transformed for versions 5 to 9. Built afresh on each
/// call, so that the transformed key is never kept.
Bytes RijndaelKeyData(const TextCipherKeys& keys, int version);

/// The AES key of a version: its key data repeated to 16 or 32 bytes.
Bytes KeyFor(const TextCipherKeys& keys, int version);

/// The deciphered bytes of an enciphered file, NUL padding included; the bytes of a plain one as they are.
/// A tail shorter than one block is dropped. Throws InvalidData when the cipher fails.
Bytes DecipherBytes(ByteSpan file, const TextCipherKeys& keys);

/// The whole text as UTF-8; an enciphered file loses its trailing NULs (only those).
std::string Decode(ByteSpan file, const TextCipherKeys& keys);

} // namespace TextCipher
} // namespace qel
