/*
 * Sequential reads borrow a view through Take, offset reads go through BytesAt, and both fail
 * through ThrowOutside.
 */
#include "base/ByteReader.h"

#include "base/GameEncoding.h"

namespace qel {

void ByteReader::Seek(int64_t position)
{
    // Length 0 lets the position equal the size, so seeking to the very end is allowed.
    if (!Holds(position, 0))
        ThrowOutside(position, 0);
    _position = position;
}

size_t ByteReader::CheckCount(int64_t count, int64_t elementSize) const
{
    // Dividing avoids the overflow that multiplying could cause: with 10 bytes left and elements
    // of 4, 10 / 4 = 2, so a count of 3 throws.
    if (count < 0 || count > Remaining() / std::max<int64_t>(elementSize, 1))
        throw InvalidData("{} elements of {} bytes do not fit in the {} bytes left", count, elementSize, Remaining());
    return static_cast<size_t>(count);
}

Quat ByteReader::Quaternion()
{
    const Vec4 stored = V4();
    return {stored.w, stored.x, stored.y, stored.z};
}

ByteSpan ByteReader::Take(int64_t length)
{
    // BytesAt throws before the position moves.
    const ByteSpan taken = BytesAt(_position, length);
    _position += length;
    return taken;
}

std::string ByteReader::CStr(int64_t width)
{
    return GameEncoding::DecodeToNul(Take(width));
}

std::string ByteReader::CStrAt(int64_t offset, int64_t width) const
{
    if (offset < 0)
        ThrowOutside(offset, width);
    if (width <= 0 || offset >= Size())
        return {};
    // With 12 bytes of data, offset 8 and width 16 read 4 bytes.
    return GameEncoding::DecodeToNul(BytesAt(offset, std::min(width, Size() - offset)));
}

void ByteReader::ThrowOutside(int64_t offset, int64_t length) const
{
    throw InvalidData("{} bytes at offset {} lie outside the {} bytes of data", length, offset, Size());
}

} // namespace qel
