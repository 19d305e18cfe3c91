/*
 * Collects records in _out and puts their count in front only in Build, once it is known. The
 * caller keeps the order: Record, then Block or Raw, then EndRecord.
 */
#include "testbed/pack/tables/TaggedBody.h"

#include "base/GameEncoding.h"

namespace qel::testbed {

TaggedBody& TaggedBody::Record(uint32_t lead)
{
    _out.U32(lead);
    ++_records;
    return *this;
}

TaggedBody& TaggedBody::Block(uint32_t type, uint32_t version, ByteSpan data)
{
    _out.U32(type).U32(version).U32(static_cast<uint32_t>(data.size())).Raw(data);
    return *this;
}

TaggedBody& TaggedBody::Raw(ByteSpan bytes)
{
    _out.Raw(bytes);
    return *this;
}

TaggedBody& TaggedBody::EndRecord()
{
    _out.U32(0xEDEDEDED);
    return *this;
}

Bytes TaggedBody::Build(std::optional<int32_t> count) const
{
    ByteWriter out;
    if (_leadingWord)
        out.U32(0);
    // The count comes from the Record calls, whether or not EndRecord followed; a given `count`
    // replaces it and leaves the records as they are.
    out.I32(count.value_or(_records)).Raw(_out.Data());
    return out.Take();
}

ByteWriter& GameString(ByteWriter& out, std::string_view text)
{
    const Bytes bytes = GameEncoding::Encode(text);
    return out.U32(static_cast<uint32_t>(bytes.size() + 1)).Raw(bytes).U8(0);
}

} // namespace qel::testbed
