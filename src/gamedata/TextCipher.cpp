/*
 * Tells enciphered text files from plain ones by their first word and turns either into text. The
 * version read there selects a key string, which is transformed where the version asks for it,
 * repeated to the AES key's length and used to decipher the blocks behind the word. Plain files
 * skip the key steps, so they can be read with empty key material.
 */
#include "gamedata/TextCipher.h"

#include "base/ByteReader.h"
#include "base/GameEncoding.h"

#include <memory>
#include <openssl/evp.h>

namespace qel {
namespace TextCipher {

// Four printable characters read as a number lie far above 10, so ordinary text is taken as plain.
int VersionOf(ByteSpan file)
{
    if (file.size() < 4)
        return 0;
    const int32_t version = ByteReader(file).I32At(0);
    return version >= 1 && version <= VersionCount ? version : 0;
}

Bytes RijndaelKeyData(const TextCipherKeys& keys, int version)
{
    if (version < 1 || version > VersionCount)
        throw InvalidData("text cipher version {} has no key", version);
    Bytes data = ToBytes(keys.Keys[static_cast<size_t>(version - 1)]);
    // Also protects KeyFor, which takes a remainder by this size.
    if (data.empty())
        throw InvalidData("text cipher version {} has an empty key", version);
    if (version == 5) {
        // The sum is cut to a byte: with made-up values, 0xF0 ^ 0x0F is 0xFF, and adding 2 gives
        // 0x01.
        for (uint8_t& b : data)
            b = static_cast<uint8_t>((b ^ keys.V5Xor) + keys.V5Add);
    } else if (version >= 6 && version <= 9) {
        const auto& table = keys.Tables[static_cast<size_t>(version - 6)];
        const uint8_t final = keys.Finals[static_cast<size_t>(version - 6)];
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<uint8_t>(((data[i] ^ table[i % 256]) - keys.Subtrahend) ^ final);
    }
    return data;
}

Bytes KeyFor(const TextCipherKeys& keys, int version)
{
    const Bytes data = RijndaelKeyData(keys, version);
    Bytes key(version <= 2 ? 16 : 32);
    // Shorter key data starts over from its first byte; longer data is cut at the key's size.
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = data[i % data.size()];
    return key;
}

Bytes DecipherBytes(ByteSpan file, const TextCipherKeys& keys)
{
    const int version = VersionOf(file);
    if (version == 0)
        return ToBytes(file);
    const Bytes key = KeyFor(keys, version);
    // A file of 41 bytes has 37 after the version word, of which 32 are deciphered and 5 dropped.
    const size_t length = (file.size() - 4) / BlockSize * BlockSize;
    // One block more than the input, since OpenSSL may ask for that much room when deciphering.
    Bytes plain(length + BlockSize);
    if (length == 0)
        return {};

    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const EVP_CIPHER* cipher = key.size() == 16 ? EVP_aes_128_ecb() : EVP_aes_256_ecb();
    int written = 0;
    int last = 0;
    // Padding is switched off because the files end in NULs; with it on, the final call would look
    // for PKCS padding and fail on them. The context is freed by its owner even when this throws.
    if (!context || EVP_DecryptInit_ex(context.get(), cipher, nullptr, key.data(), nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
        EVP_DecryptUpdate(context.get(), plain.data(), &written, file.data() + 4, static_cast<int>(length)) != 1 ||
        EVP_DecryptFinal_ex(context.get(), plain.data() + written, &last) != 1)
        throw InvalidData("text cipher version {} failed", version);
    plain.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
    return plain;
}

std::string Decode(ByteSpan file, const TextCipherKeys& keys)
{
    if (VersionOf(file) == 0)
        return GameEncoding::Decode(file);
    Bytes plain = DecipherBytes(file, keys);
    while (!plain.empty() && plain.back() == 0)
        plain.pop_back();
    return GameEncoding::Decode(plain);
}

} // namespace TextCipher
} // namespace qel
