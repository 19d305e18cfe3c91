#include "gamedata/RuleFile.h"

#include "base/ByteReader.h"

#include <algorithm>

namespace qel::RuleFile {

Bytes Apply(ByteSpan file, const std::optional<CryptTables::Inverse>& decrypt)
{
    if (static_cast<int64_t>(file.size()) < BodyOffset)
        throw InvalidData("file of {} bytes has no body", file.size());
    const ByteSpan stored = file.subspan(BodyOffset);
    if (!decrypt)
        return ToBytes(stored);
    // One pass from the file into the new body; the table is read through a plain reference.
    const CryptTables::Inverse& table = *decrypt;
    Bytes body(stored.size());
    std::ranges::transform(stored, body.begin(), [&](uint8_t b) { return table[b]; });
    return body;
}

uint32_t VersionOf(ByteSpan file, std::string_view name)
{
    if (static_cast<int64_t>(file.size()) < BodyOffset)
        throw InvalidData("{} too short", name);
    return ByteReader(file).U32At(HeadSize);
}

} // namespace qel::RuleFile
