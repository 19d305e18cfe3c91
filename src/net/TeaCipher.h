#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace qel {

/// XXTEA (the corrected block TEA) over fixed-width credential fields, under one key made from a pass phrase.
/// The servers decipher with the same key, so nothing here may vary between messages.
class TeaCipher {
public:
    static constexpr int KeyLength = 16;
    static constexpr uint32_t Delta = 0x9E3779B9;

    using Key = std::array<uint32_t, 4>;

    /// Throws std::invalid_argument for an empty phrase.
    explicit TeaCipher(std::string_view passPhrase) { SetKey(passPhrase); }

    /// The phrase's bytes, repeated to fill 16, or its first 16; read as four little-endian words.
    void SetKey(std::string_view passPhrase);

    /// Enciphers the text's length rounded up to whole words, at least 8 bytes and at most `maxLength` rounded
    /// down; a field too short for 8 bytes is left as it is. The text's length ends at its last non-zero byte.
    void EncryptInPlace(std::span<uint8_t> buffer, size_t maxLength) const;
    /// The inverse of EncryptInPlace for a field whose enciphered bytes end in a non-zero byte.
    void DecryptInPlace(std::span<uint8_t> buffer, size_t maxLength) const;

    /// XXTEA on whole words; fewer than two words are left as they are.
    static void EncryptWords(std::span<uint32_t> words, const Key& key);
    static void DecryptWords(std::span<uint32_t> words, const Key& key);

private:
    void Apply(std::span<uint8_t> buffer, size_t maxLength, size_t minimum, bool encrypt) const;

    Key _key{};
};

} // namespace qel
