/*
 * Strips the head and version from a rule file and substitutes the body's bytes through a table.
 * Apply and ApplyHead work on a copy and leave the file's bytes as they were, while ApplyInPlace
 * overwrites its input and must therefore run just once per body.
 */
#include "gamedata/RuleFile.h"

#include "base/ByteReader.h"

#include <algorithm>

namespace qel::RuleFile {

namespace {

Bytes Substitute(ByteSpan stored, const std::optional<CryptTables::Inverse>& decrypt)
{
    if (!decrypt)
        return ToBytes(stored);
    Bytes body = ToBytes(stored);
    ApplyInPlace(body, *decrypt);
    return body;
}

ByteSpan StoredBody(ByteSpan file)
{
    // A file of exactly 132 bytes passes and has an empty body.
    if (static_cast<int64_t>(file.size()) < BodyOffset)
        throw InvalidData("file of {} bytes has no body", file.size());
    return file.subspan(BodyOffset);
}

} // namespace

void ApplyInPlace(std::span<uint8_t> body, const CryptTables::Inverse& table)
{
    // Eight bytes a round: the table is read through a plain reference and the loop's own cost is shared by
    // eight lookups.
    uint8_t* bytes = body.data();
    const size_t size = body.size();
    size_t i = 0;
    // Written as `i + 8 <= size` because `size - 8` would wrap for bodies under 8 bytes. A body of
    // 20 bytes takes two rounds and leaves 4 to the loop below.
    for (; i + 8 <= size; i += 8) {
        const uint8_t a = table[bytes[i]], b = table[bytes[i + 1]], c = table[bytes[i + 2]], d = table[bytes[i + 3]];
        const uint8_t e = table[bytes[i + 4]], f = table[bytes[i + 5]], g = table[bytes[i + 6]],
                      h = table[bytes[i + 7]];
        bytes[i] = a, bytes[i + 1] = b, bytes[i + 2] = c, bytes[i + 3] = d;
        bytes[i + 4] = e, bytes[i + 5] = f, bytes[i + 6] = g, bytes[i + 7] = h;
    }
    for (; i < size; ++i)
        bytes[i] = table[bytes[i]];
}

Bytes Apply(ByteSpan file, const std::optional<CryptTables::Inverse>& decrypt)
{
    return Substitute(StoredBody(file), decrypt);
}

Bytes ApplyHead(ByteSpan file, const std::optional<CryptTables::Inverse>& decrypt, int64_t size)
{
    const ByteSpan stored = StoredBody(file);
    // A negative size gives an empty copy, and one beyond the body gives the whole body.
    return Substitute(stored.first(static_cast<size_t>(std::clamp<int64_t>(size, 0, std::ssize(stored)))), decrypt);
}

uint32_t VersionOf(ByteSpan file, std::string_view name)
{
    if (static_cast<int64_t>(file.size()) < BodyOffset)
        throw InvalidData("{} too short", name);
    return ByteReader(file).U32At(HeadSize);
}

} // namespace qel::RuleFile
