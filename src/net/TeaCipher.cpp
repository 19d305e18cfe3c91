/*
 * Enciphers and deciphers the text part of a fixed-width byte field in place. Both directions go
 * through Apply, which works out how many whole words to treat, copies them out, runs the word
 * routine and copies them back. The two word routines share Mix and undo each other only with the
 * same key and word count.
 */
#include "net/TeaCipher.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace qel {
namespace {

uint32_t Mix(uint32_t sum, uint32_t y, uint32_t z, size_t p, uint32_t e, const TeaCipher::Key& key)
{
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
}

} // namespace

void TeaCipher::SetKey(std::string_view passPhrase)
{
    if (passPhrase.empty())
        throw std::invalid_argument("the cipher's pass phrase is empty");
    std::array<uint8_t, KeyLength> bytes{};
    // The modulo repeats a short phrase: "abc" fills the key as abcabcabcabcabca. Bytes after the
    // sixteenth of a long phrase have no effect.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(passPhrase[i % passPhrase.size()]);
    std::memcpy(_key.data(), bytes.data(), bytes.size());
}

void TeaCipher::EncryptInPlace(std::span<uint8_t> buffer, size_t maxLength) const
{
    Apply(buffer, maxLength, 5, true);
}

void TeaCipher::DecryptInPlace(std::span<uint8_t> buffer, size_t maxLength) const
{
    Apply(buffer, maxLength, 0, false);
}

void TeaCipher::Apply(std::span<uint8_t> buffer, size_t maxLength, size_t minimum, bool encrypt) const
{
    maxLength = std::min(maxLength, buffer.size());
    const auto field = buffer.first(maxLength);
    const auto last = std::find_if(field.rbegin(), field.rend(), [](uint8_t b) { return b != 0; });
    const size_t textLength = static_cast<size_t>(field.rend() - last);
    // Ten text bytes round up to 12. In a 10-byte field, 9 round up to 12 and are then cut to 8.
    // The enciphering minimum of 5 rounds up to 8, the two words that the cipher needs.
    size_t length = (std::max(textLength, minimum) + 3) / 4 * 4;
    if (length > maxLength)
        length = maxLength / 4 * 4;
    if (length < 8)
        return;
    std::vector<uint32_t> words(length / 4);
    std::memcpy(words.data(), field.data(), length);
    if (encrypt)
        EncryptWords(words, _key);
    else
        DecryptWords(words, _key);
    std::memcpy(field.data(), words.data(), length);
}

void TeaCipher::EncryptWords(std::span<uint32_t> v, const Key& key)
{
    const size_t n = v.size();
    if (n < 2)
        return;
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    // Short inputs get more rounds: 2 words take 32, 8 words take 12.
    for (size_t rounds = 6 + 52 / n; rounds > 0; --rounds) {
        sum += Delta;
        const uint32_t e = (sum >> 2) & 3;
        for (size_t p = 0; p < n; ++p) {
            const uint32_t y = v[(p + 1) % n];
            z = v[p] += Mix(sum, y, z, p, e, key);
        }
    }
}

void TeaCipher::DecryptWords(std::span<uint32_t> v, const Key& key)
{
    const size_t n = v.size();
    if (n < 2)
        return;
    const size_t rounds = 6 + 52 / n;
    // The sum that enciphering ended on, modulo 2^32; the rounds count it back down to 0.
    uint32_t sum = static_cast<uint32_t>(rounds * Delta);
    uint32_t y = v[0];
    for (size_t round = 0; round < rounds; ++round) {
        const uint32_t e = (sum >> 2) & 3;
        // Runs backwards because enciphering changed the last word last, using a first word that
        // was already new. Testing before the decrement lets the unsigned p reach 0 and still
        // stop.
        for (size_t p = n; p-- > 0;) {
            const uint32_t z = v[(p + n - 1) % n];
            y = v[p] -= Mix(sum, y, z, p, e, key);
        }
        sum -= Delta;
    }
}

} // namespace qel
