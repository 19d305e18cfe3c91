/*
 * Builds the container that the skin and animation writers wrap their bodies in; only the body
 * goes through the substitution table, so the type, the version and the optional body version stay
 * readable.
 */
#include "testbed/pack/PcContainer.h"

namespace qel::testbed {

ByteWriter& CountedString(ByteWriter& writer, std::string_view text)
{
    return writer.U32(static_cast<uint32_t>(text.size())).Raw(text);
}

Bytes PcContainer(std::string_view type, uint32_t version, ByteSpan body, const PackKeys::Table* table,
                  std::optional<uint32_t> bodyVersion)
{
    ByteWriter file;
    file.Raw(type.substr(0, 128)).At(128).U32(version);
    if (bodyVersion)
        file.U32(*bodyVersion);
    file.Raw(table ? PackKeys::Encipher(*table, body) : ToBytes(body));
    return file.Take();
}

} // namespace qel::testbed
