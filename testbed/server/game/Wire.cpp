#include "testbed/server/game/Wire.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <lzo/lzo1x.h>
#include <stdexcept>

namespace qel::testbed::wire {
namespace {

using Key = std::array<uint32_t, 4>;

// Repeats the phrase to fill 16 bytes and cuts a longer one: "abc" gives "abcabcabcabcabca". The
// phrase must not be empty, as its size is the divisor.
Key KeyOf(std::string_view phrase)
{
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(phrase[i % phrase.size()]);
    Key key;
    std::memcpy(key.data(), bytes.data(), 16);
    return key;
}

// Block TEA decryption, corrected form, as published by its authors.
void DecryptBlock(std::vector<uint32_t>& v, const Key& k)
{
    const uint32_t n = static_cast<uint32_t>(v.size());
    // Needs two words at least. Short blocks get more rounds: 2 words take 6 + 26 = 32, while 53
    // or more take 6.
    uint32_t rounds = 6 + 52 / n;
    uint32_t sum = rounds * 0x9E3779B9u;
    uint32_t y = v[0];
    while (rounds-- > 0) {
        const uint32_t e = (sum >> 2) & 3;
        for (uint32_t p = n; p-- > 0;) {
            // The words are undone from last to first, and the left neighbour of the first is the
            // last.
            const uint32_t z = v[p > 0 ? p - 1 : n - 1];
            y = v[p] -= ((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
        }
        sum -= 0x9E3779B9u;
    }
}

size_t TextEnd(ByteSpan bytes)
{
    size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == 0)
        --end;
    return end;
}

} // namespace

Bytes Message(int32_t type, const std::function<void(ByteWriter&)>& body)
{
    ByteWriter writer;
    writer.U32(0).I32(type);
    if (body)
        body(writer);
    // Only now is the size known; it counts the header, so a body of 4 bytes gives 12.
    writer.At(0).U32(static_cast<uint32_t>(writer.Size()));
    return writer.Take();
}

Bytes Combine(ByteSpan inner, bool compress)
{
    Bytes data(inner.begin(), inner.end());
    if (compress) {
        if (lzo_init() != LZO_E_OK)
            throw std::runtime_error("liblzo2 does not start");
        std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
        // LZO's worst case, for data that does not shrink: 3200 bytes need room for 3200 + 200 +
        // 67 = 3467.
        data.assign(inner.size() + inner.size() / 16 + 67, 0);
        lzo_uint length = 0;
        lzo1x_1_compress(inner.data(), inner.size(), data.data(), &length, work.data());
        data.resize(length);
    }
    return Message(Combined, [&](ByteWriter& w) { w.U8(compress ? 1 : 0).Zeros(3).Raw(data); });
}

std::string Request::Text(size_t offset, size_t width) const
{
    std::string text;
    for (size_t i = offset; i < std::min(Body.size(), offset + width) && Body[i] != 0; ++i) {
        const uint8_t b = Body[i];
        if (b < 0x80) {
            text += static_cast<char>(b);
        } else {
            // A Latin-1 byte from 0x80 up takes two bytes in UTF-8: 0xE9 becomes 0xC3 0xA9.
            text += static_cast<char>(0xC0 | b >> 6);
            text += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return text;
}

// A field that does not fit wholly in the body reads as zero, so a short request does not fail
// here. Copying the bytes lets a field lie at an unaligned offset.
template <class T>
T At(const Bytes& body, size_t offset)
{
    T value{};
    if (offset + sizeof(T) <= body.size())
        std::memcpy(&value, body.data() + offset, sizeof(T));
    return value;
}

uint32_t Request::U32(size_t offset) const
{
    return At<uint32_t>(Body, offset);
}

int32_t Request::I32(size_t offset) const
{
    return At<int32_t>(Body, offset);
}

uint16_t Request::U16(size_t offset) const
{
    return At<uint16_t>(Body, offset);
}

float Request::F32(size_t offset) const
{
    return At<float>(Body, offset);
}

std::optional<Request> Cut(Bytes& stream, bool padded, const std::vector<std::string>& paddings)
{
    if (stream.size() < 8)
        return std::nullopt;
    uint32_t size;
    std::memcpy(&size, stream.data(), 4);
    // Checked before waiting for the rest, so a bad size fails at once instead of stalling the
    // stream.
    if (size < 8 || size > 3072 + 16)
        throw std::runtime_error("a request of " + std::to_string(size) + " bytes");
    if (stream.size() < size)
        return std::nullopt;
    Request request;
    std::memcpy(&request.Type, stream.data() + 4, 4);
    size_t from = 8;
    if (padded) {
        // The longest string that matches, so that one string being the start of another does no harm.
        const std::string_view rest(reinterpret_cast<const char*>(stream.data() + 8), size - 8);
        for (const std::string& padding : paddings) {
            if (rest.starts_with(padding) && padding.size() > request.Padding.size())
                request.Padding = padding;
        }
        if (request.Padding.empty())
            throw std::runtime_error("a request without padding, type " + std::to_string(request.Type));
        from += request.Padding.size();
    }
    request.Body.assign(stream.begin() + static_cast<ptrdiff_t>(from), stream.begin() + size);
    // Only a whole, accepted request is removed; after a throw or an empty result the stream is
    // unchanged.
    stream.erase(stream.begin(), stream.begin() + size);
    return request;
}

std::string Decipher(ByteSpan field, std::string_view passPhrase)
{
    const Key key = KeyOf(passPhrase);
    // The sender enciphered the text's length in whole words, 8 at least: find the length that fits.
    for (size_t length = 8; length <= field.size() / 4 * 4; length += 4) {
        // This length would leave out ciphertext that is not zero.
        if (TextEnd(field) > length)
            continue;
        std::vector<uint32_t> words(length / 4);
        std::memcpy(words.data(), field.data(), length);
        DecryptBlock(words, key);
        Bytes plain(length);
        std::memcpy(plain.data(), words.data(), length);
        // The text's size, rounded up to whole words with 8 as the least, must give the length
        // tried: 3 characters give 8, 9 give 12.
        if ((std::max<size_t>(TextEnd(plain), 5) + 3) / 4 * 4 == length)
            return {plain.begin(), plain.begin() + static_cast<ptrdiff_t>(TextEnd(plain))};
    }
    // Too short for the cipher: sent as written.
    return {field.begin(), field.begin() + static_cast<ptrdiff_t>(TextEnd(field))};
}

} // namespace qel::testbed::wire
