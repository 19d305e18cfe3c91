#pragma once

#include "base/ByteWriter.h"

#include <initializer_list>
#include <string_view>

namespace qel::testbed {

/// Writes DirectX mesh files in the binary token form, and wraps them as the PC data does.
class XFileWriter {
public:
    XFileWriter() { _out.Raw("xof 0303bin 0032"); }

    XFileWriter& Name(std::string_view name);
    /// A string and its separator.
    XFileWriter& String(std::string_view text);
    XFileWriter& Ints(std::initializer_list<uint32_t> values);
    XFileWriter& Floats(std::initializer_list<float> values);
    XFileWriter& Open();
    XFileWriter& Close();
    XFileWriter& Guid();
    /// Any code, with the bytes that follow it.
    XFileWriter& Code(uint16_t code, ByteSpan data = {});

    /// `Name(type) [Name(instance)] Open()`.
    XFileWriter& Begin(std::string_view type, std::string_view instance = {});

    Bytes Take() { return _out.Take(); }

    /// The compressed form: "bzip" or "tzip", the size field, and MSZIP blocks of at most `blockSize` input
    /// bytes, each a raw DEFLATE stream that may refer back into the blocks before it.
    static Bytes Compress(ByteSpan plain, size_t blockSize = 32 * 1024);

    /// The PC data's outer layer: {version, length, 0} and the body XOR-ed with `key`, one added first for 513.
    static Bytes XorLayer(ByteSpan plain, int32_t version, ByteSpan key);

private:
    ByteWriter _out;
};

} // namespace qel::testbed
