#pragma once

#include "base/ByteWriter.h"
#include "base/Bytes.h"

#include <optional>
#include <string_view>

namespace qel::testbed {

/// A tagged-record body: records of a lead word, blocks and the end marker, behind a u32 count (and, for the
/// monster file, one more word in front).
class TaggedBody {
public:
    explicit TaggedBody(bool leadingWord = false) : _leadingWord(leadingWord) {}

    TaggedBody& Record(uint32_t lead = 0x1234);
    TaggedBody& Block(uint32_t type, uint32_t version, ByteSpan data);
    /// Bytes that are not a block, such as an unknown block type.
    TaggedBody& Raw(ByteSpan bytes);
    TaggedBody& EndRecord();
    /// The body; `count` overrides the number of records written.
    Bytes Build(std::optional<int32_t> count = std::nullopt) const;

private:
    bool _leadingWord;
    int32_t _records = 0;
    ByteWriter _out;
};

/// A u32 length, the code page 1252 bytes of a text and its NUL, as the rule files store names.
ByteWriter& GameString(ByteWriter& out, std::string_view text);

} // namespace qel::testbed
