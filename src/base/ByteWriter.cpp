/*
 * Writes reserve their range through Claim, which grows the buffer and moves the position past it.
 */
#include "base/ByteWriter.h"

#include "base/GameEncoding.h"

#include <algorithm>
#include <utility>

namespace qel {

Bytes ByteWriter::Take()
{
    // Otherwise the next write would start at the old position, behind a run of zeros.
    _position = 0;
    return std::exchange(_bytes, {});
}

ByteWriter& ByteWriter::At(size_t offset)
{
    _position = offset;
    // Claiming nothing still grows the buffer up to the offset.
    Claim(0);
    return *this;
}

ByteWriter& ByteWriter::Raw(ByteSpan bytes)
{
    std::ranges::copy(bytes, Claim(bytes.size()).data());
    return *this;
}

ByteWriter& ByteWriter::Zeros(size_t count)
{
    std::ranges::fill(Claim(count), 0);
    return *this;
}

ByteWriter& ByteWriter::CStr(std::string_view text, size_t width)
{
    if (width == 0)
        return *this;
    Bytes field = GameEncoding::Encode(text);
    // Cuts or pads with zeros: "abcdef" in width 4 becomes "abc" and a NUL.
    field.resize(width);
    field.back() = 0;
    return Raw(field);
}

std::span<uint8_t> ByteWriter::Claim(size_t length)
{
    const size_t start = std::exchange(_position, _position + length);
    if (_position > _bytes.size())
        _bytes.resize(_position);
    return std::span(_bytes).subspan(start, length);
}

} // namespace qel
