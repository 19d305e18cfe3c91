#include "gamedata/RuleFile.h"

#include "base/ByteReader.h"

namespace qel::RuleFile {

Bytes Apply(ByteSpan file, const std::optional<CryptTables::Inverse>& decrypt)
{
    if (static_cast<int64_t>(file.size()) < BodyOffset)
        throw InvalidData("file of {} bytes has no body", file.size());
    Bytes body(file.begin() + BodyOffset, file.end());
    if (decrypt)
        for (uint8_t& b : body)
            b = (*decrypt)[b];
    return body;
}

uint32_t VersionOf(ByteSpan file, std::string_view name)
{
    if (static_cast<int64_t>(file.size()) < BodyOffset)
        throw InvalidData("{} too short", name);
    return ByteReader(file).U32At(HeadSize);
}

} // namespace qel::RuleFile
