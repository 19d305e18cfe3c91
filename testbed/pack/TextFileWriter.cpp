/*
 * Makes invented text keys, derives an AES key from them for each version and enciphers text with
 * it. Entries lists the material before derivation, while EncipherText goes through AesKey, so a
 * reader of both must repeat the derivation. Versions count from 1 and index Keys at version - 1.
 */
#include "testbed/pack/TextFileWriter.h"

#include "base/GameEncoding.h"

#include <fmt/format.h>

#include <memory>
#include <openssl/evp.h>
#include <stdexcept>

namespace qel::testbed {

TextKeySet TextKeySet::Practice()
{
    TextKeySet keys;
    const std::string shortKeys[2] = {"k3yf0rvers1on0ne", "s3c0ndt3xtk3y2xq"};
    keys.Keys[0] = shortKeys[0];
    keys.Keys[1] = shortKeys[1];
    for (int v = 3; v <= 10; ++v) {
        std::string key;
        // The remainder keeps each character within printable ASCII, 33 to 126: v = 3, i = 0 gives
        // 33 + 21 = 54, which is '6'.
        for (int i = 0; i < 32; ++i)
            key += static_cast<char>(33 + (v * 7 + i * 13) % 94);
        keys.Keys[v - 1] = key;
    }
    // The factors 3, 5, 7 and 9 are odd, so each table is a permutation modulo 256. Table 1 maps 2
    // to 10 + 91 + 5 = 106.
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 256; ++i)
            keys.Tables[t][i] = static_cast<uint8_t>(i * (2 * t + 3) + 91 * t + 5);
    return keys;
}

Bytes TextKeySet::AesKey(int version) const
{
    Bytes data(Keys[version - 1].begin(), Keys[version - 1].end());
    // Versions 1 to 4 and 10 use their bytes unchanged. For 6 to 9 the table is read at the byte's
    // position, not its value.
    for (size_t i = 0; i < data.size(); ++i) {
        if (version == 5)
            data[i] = static_cast<uint8_t>((data[i] ^ V5Xor) + V5Add);
        else if (version >= 6 && version <= 9)
            data[i] =
                static_cast<uint8_t>(((data[i] ^ Tables[version - 6][i % 256]) - Subtrahend) ^ Finals[version - 6]);
    }
    // Shorter material repeats to fill the key and longer material is cut; it must not be empty,
    // because its size is the divisor.
    Bytes key(version <= 2 ? 16 : 32);
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = data[i % data.size()];
    return key;
}

std::vector<std::pair<std::string, Bytes>> TextKeySet::Entries() const
{
    std::vector<std::pair<std::string, Bytes>> entries;
    for (int v = 1; v <= 10; ++v)
        entries.emplace_back(fmt::format("TextKey{}", v), Bytes(Keys[v - 1].begin(), Keys[v - 1].end()));
    entries.emplace_back("TextKeyV5Xor", Bytes{V5Xor});
    entries.emplace_back("TextKeyV5Add", Bytes{V5Add});
    for (int t = 0; t < 4; ++t)
        entries.emplace_back(fmt::format("TextKeyTable{}", t + 6), Bytes(std::begin(Tables[t]), std::end(Tables[t])));
    entries.emplace_back("TextKeyFinals", Bytes(std::begin(Finals), std::end(Finals)));
    entries.emplace_back("TextKeySubtrahend", Bytes{Subtrahend});
    return entries;
}

Bytes EncipherText(std::string_view utf8, const TextKeySet& keys, int version, int tail)
{
    Bytes plain = GameEncoding::Encode(utf8);
    // Rounds up to whole blocks: 17 bytes become 32, and 32 stay 32. With OpenSSL's padding
    // switched off below, a partial block would make the final call fail.
    plain.resize((plain.size() + 15) / 16 * 16, 0);
    const Bytes key = keys.AesKey(version);
    Bytes out(4 + plain.size() + 16);
    // The other three bytes of the version word stay zero, which makes it a little-endian i32.
    out[0] = static_cast<uint8_t>(version);
    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int written = 0;
    int last = 0;
    if (EVP_EncryptInit_ex(context.get(), key.size() == 16 ? EVP_aes_128_ecb() : EVP_aes_256_ecb(), nullptr, key.data(),
                           nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
        EVP_EncryptUpdate(context.get(), out.data() + 4, &written, plain.data(), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out.data() + 4 + written, &last) != 1)
        throw std::runtime_error("cannot encipher");
    out.resize(4 + static_cast<size_t>(written + last));
    for (int i = 0; i < tail; ++i)
        out.push_back(static_cast<uint8_t>(0xA0 + i));
    return out;
}

} // namespace qel::testbed
