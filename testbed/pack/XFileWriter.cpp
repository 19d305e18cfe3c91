/*
 * Appends the binary tokens of a DirectX mesh to one buffer, each a 16-bit code followed by its
 * data, and wraps finished bytes in a compressed or XOR-ed form. The token methods return the
 * writer, so calls chain in file order, and the caller matches each Open with a Close. Compress
 * and XorLayer are static and work on bytes such as Take returns.
 */
#include "testbed/pack/XFileWriter.h"

#include <stdexcept>
#include <zlib.h>

namespace qel::testbed {

XFileWriter& XFileWriter::Name(std::string_view name)
{
    _out.U16(1).U32(static_cast<uint32_t>(name.size())).Raw(name);
    return *this;
}

XFileWriter& XFileWriter::String(std::string_view text)
{
    _out.U16(2).U32(static_cast<uint32_t>(text.size())).Raw(text).U16(20);
    return *this;
}

XFileWriter& XFileWriter::Ints(std::initializer_list<uint32_t> values)
{
    // One token covers the whole list: Ints({8, 9}) writes 6, 2, 8, 9.
    _out.U16(6).U32(static_cast<uint32_t>(values.size()));
    for (const uint32_t value : values)
        _out.U32(value);
    return *this;
}

XFileWriter& XFileWriter::Floats(std::initializer_list<float> values)
{
    _out.U16(7).U32(static_cast<uint32_t>(values.size()));
    for (const float value : values)
        _out.F32(value);
    return *this;
}

XFileWriter& XFileWriter::Open()
{
    _out.U16(10);
    return *this;
}

XFileWriter& XFileWriter::Close()
{
    _out.U16(11);
    return *this;
}

XFileWriter& XFileWriter::Guid()
{
    _out.U16(5).Zeros(16);
    return *this;
}

XFileWriter& XFileWriter::Code(uint16_t code, ByteSpan data)
{
    _out.U16(code).Raw(data);
    return *this;
}

XFileWriter& XFileWriter::Begin(std::string_view type, std::string_view instance)
{
    Name(type);
    // An unnamed instance writes no token, so the opening brace directly follows the type.
    if (!instance.empty())
        Name(instance);
    return Open();
}

Bytes XFileWriter::Compress(ByteSpan plain, size_t blockSize)
{
    const bool text =
        plain.size() >= 16 && std::string_view(reinterpret_cast<const char*>(plain.data()) + 8, 4) == "txt ";
    ByteWriter out;
    // The size field counts the whole plain file, including its 16-byte header, although packing
    // starts after that header.
    out.Raw(text ? "xof 0303tzip0032" : "xof 0303bzip0032").U32(static_cast<uint32_t>(plain.size()));
    for (size_t at = 16; at < plain.size(); at += blockSize) {
        const size_t length = std::min(blockSize, plain.size() - at);
        z_stream stream{};
        // Negative window bits ask zlib for raw DEFLATE, without its header and checksum.
        if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflateInit2");
        // Each block is a new stream, so the plain bytes before it are supplied as a dictionary,
        // at most 32 KiB and without the file header. The first block has none.
        const size_t history = std::min<size_t>(at - 16, 32 * 1024);
        if (history > 0)
            deflateSetDictionary(&stream, plain.data() + at - history, static_cast<uInt>(history));
        Bytes packed(deflateBound(&stream, static_cast<uLong>(length)));
        stream.next_in = const_cast<Bytef*>(plain.data() + at);
        stream.avail_in = static_cast<uInt>(length);
        stream.next_out = packed.data();
        stream.avail_out = static_cast<uInt>(packed.size());
        deflate(&stream, Z_FINISH);
        packed.resize(packed.size() - stream.avail_out);
        deflateEnd(&stream);
        // The stored size includes the two bytes of "CK" and must fit in 16 bits.
        if (packed.size() + 2 > 0xFFFF)
            throw std::runtime_error("block too large for MSZIP");
        out.U16(static_cast<uint16_t>(length)).U16(static_cast<uint16_t>(packed.size() + 2)).Raw("CK").Raw(packed);
    }
    return out.Take();
}

Bytes XFileWriter::XorLayer(ByteSpan plain, int32_t version, ByteSpan key)
{
    ByteWriter out;
    out.I32(version).I32(static_cast<int32_t>(plain.size())).U32(0);
    for (size_t i = 0; i < plain.size(); ++i) {
        const uint8_t mixed = plain[i] ^ key[i % key.size()];
        // For 513 the reader adds one before the XOR, so one is taken off after it here; 0 wraps
        // to 0xFF.
        out.U8(static_cast<uint8_t>(version == 513 ? mixed - 1 : mixed));
    }
    return out.Take();
}

} // namespace qel::testbed
