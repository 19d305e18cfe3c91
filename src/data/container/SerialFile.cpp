/*
 * Reads a container held in memory through one moving offset. Every read goes through Take, which
 * checks the bounds and advances, and only afterwards are the copied bytes mapped through the
 * table, if one is set. The wider reads are built on ReadU32 and ReadBuffer, so both have to apply
 * the table themselves.
 */
#include "data/container/SerialFile.h"

#include "base/GameEncoding.h"
#include "data/DataFile.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstring>

namespace qel {

SerialFile SerialFile::Open(const Path& path)
{
    return SerialFile(DataFile::Read(path), true);
}

SerialFile::SerialFile(std::shared_ptr<const Bytes> data, bool readFileType) : _data(std::move(data))
{
    if (!_data)
        throw std::invalid_argument("data");
    if (!readFileType)
        return;
    if (_data->size() < BodyOffset)
        throw InvalidData("a container of {} bytes has no room for its {}-byte header", _data->size(), BodyOffset);

    std::string type(_data->begin(), _data->begin() + FileTypeSize);
    std::ranges::replace_if(
        type, [](char c) { return static_cast<uint8_t>(c) > 127; }, '?');
    // For a field of NULs alone the search gives npos, and npos + 1 wraps to 0, so the whole text
    // is erased.
    type.erase(type.find_last_not_of('\0') + 1);
    _fileType = std::move(type);
    std::memcpy(&_fileId, _data->data() + FileTypeSize, 4);
    _offset = BodyOffset;
}

ByteSpan SerialFile::Take(int64_t count)
{
    // Comparing with the bytes left avoids the sum _offset + count, which could overflow. The
    // offset is tested too because SetOffset accepts any value.
    if (count < 0 || _offset < 0 || _offset > Length() || count > Length() - _offset)
        throw InvalidData("ReadBuffer({}) at {} of {}", count, _offset, Length());
    const ByteSpan bytes = ByteSpan(*_data).subspan(static_cast<size_t>(_offset), static_cast<size_t>(count));
    _offset += count;
    return bytes;
}

Bytes SerialFile::ReadBuffer(int64_t count)
{
    Bytes bytes = ToBytes(Take(count));
    if (_decrypt)
        for (uint8_t& byte : bytes)
            byte = (*_decrypt)[byte];
    return bytes;
}

void SerialFile::Skip(int64_t count)
{
    Take(count);
}

uint32_t SerialFile::ReadU32()
{
    const ByteSpan raw = Take(4);
    uint32_t value = 0;
    // Runs from the last byte to the first, as the lowest byte is stored first: 01 02 00 00 gives
    // 513.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | (_decrypt ? (*_decrypt)[raw[i]] : raw[i]);
    return value;
}

float SerialFile::ReadF32()
{
    const uint32_t bits = ReadU32();
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

Vec3 SerialFile::ReadV3()
{
    const float x = ReadF32();
    const float y = ReadF32();
    return {x, y, ReadF32()};
}

std::string SerialFile::ReadString()
{
    const uint32_t length = ReadU32();
    if (length > MaxStringLength)
        throw InvalidData("string length {} at {}", length, _offset);
    return GameEncoding::DecodeToNul(ReadBuffer(length));
}

std::string SerialFile::ReadRawString()
{
    const int64_t start = _offset;
    const uint32_t length = ReadU32();
    if (length > Remaining()) {
        // Steps back over the length word, so that a failed call leaves the offset where it began.
        _offset = start;
        throw InvalidData("ReadBuffer({}) at {} of {}", length, start + 4, Length());
    }
    return GameEncoding::DecodeToNul(ReadBuffer(length));
}

std::string SerialFile::ReadFixedString(int64_t width)
{
    return GameEncoding::DecodeToNul(ReadBuffer(width));
}

bool SerialFile::Holds(int64_t count, int64_t size) const
{
    // Divides instead of multiplying, so a huge count cannot overflow. With 100 bytes left and a
    // size of 12, 8 elements fit and 9 do not.
    return count >= 0 && size >= 0 && (size == 0 || count <= Remaining() / size);
}

bool SerialFile::IsPrintableName(std::string_view name)
{
    return !name.empty() && name.size() <= 128 && std::ranges::all_of(name, [](char c) { return c >= 32 && c <= 126; });
}

} // namespace qel
