#pragma once

#include "base/Bytes.h"
#include "base/Math.h"

#include <cstring>
#include <string>

namespace qel {

/// Reads little-endian values from bytes that it does not own: in sequence, or at a given offset.
///
/// Every read is checked. One that does not fit throws InvalidData and leaves the position where it was.
/// Offsets and lengths are signed 64-bit, so that any 32-bit value from a file can be passed as it is.
class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(ByteSpan bytes) : _bytes(bytes) {}
    explicit ByteReader(Bytes&&) = delete;

    ByteSpan All() const { return _bytes; }
    int64_t Size() const { return static_cast<int64_t>(_bytes.size()); }
    int64_t Position() const { return _position; }
    int64_t Remaining() const { return Size() - _position; }
    bool AtEnd() const { return Remaining() == 0; }

    /// Whether `length` bytes lie at `offset`.
    bool Holds(int64_t offset, int64_t length) const { return offset >= 0 && length >= 0 && length <= Size() - offset; }

    void Seek(int64_t position);
    void Skip(int64_t length) { Take(length); }

    /// Gives `count` back if that many elements of at least `elementSize` bytes can still follow.
    /// Call it before allocating for a count that came from outside.
    size_t CheckCount(int64_t count, int64_t elementSize) const;

    uint8_t U8() { return Read<uint8_t>(); }
    int8_t I8() { return Read<int8_t>(); }
    uint16_t U16() { return Read<uint16_t>(); }
    int16_t I16() { return Read<int16_t>(); }
    uint32_t U32() { return Read<uint32_t>(); }
    int32_t I32() { return Read<int32_t>(); }
    uint64_t U64() { return Read<uint64_t>(); }
    int64_t I64() { return Read<int64_t>(); }
    float F32() { return Read<float>(); }
    double F64() { return Read<double>(); }
    Vec2 V2() { return Read<Vec2>(); }
    Vec3 V3() { return Read<Vec3>(); }
    Vec4 V4() { return Read<Vec4>(); }
    /// Stored x, y, z, w; not normalised.
    Quat Quaternion();
    /// Sixteen floats in storage order.
    Mat4 Matrix() { return Read<Mat4>(); }
    ByteSpan Take(int64_t length);
    /// A reader over the next `length` bytes, which this one then passes.
    ByteReader Block(int64_t length) { return ByteReader(Take(length)); }
    /// A code page 1252 field of `width` bytes, up to its first NUL, as UTF-8.
    std::string CStr(int64_t width);

    uint8_t U8At(int64_t offset) const { return ReadAt<uint8_t>(offset); }
    int8_t I8At(int64_t offset) const { return ReadAt<int8_t>(offset); }
    uint16_t U16At(int64_t offset) const { return ReadAt<uint16_t>(offset); }
    int16_t I16At(int64_t offset) const { return ReadAt<int16_t>(offset); }
    uint32_t U32At(int64_t offset) const { return ReadAt<uint32_t>(offset); }
    int32_t I32At(int64_t offset) const { return ReadAt<int32_t>(offset); }
    uint64_t U64At(int64_t offset) const { return ReadAt<uint64_t>(offset); }
    int64_t I64At(int64_t offset) const { return ReadAt<int64_t>(offset); }
    float F32At(int64_t offset) const { return ReadAt<float>(offset); }
    Vec3 V3At(int64_t offset) const { return ReadAt<Vec3>(offset); }
    /// A code page 1252 field of `width` bytes at `offset`, up to its first NUL, as UTF-8. A field that the data's end
    /// cuts holds the bytes that are there; one that starts at or past the end, or has no width, is "". Throws
    /// InvalidData for a negative offset.
    std::string CStrAt(int64_t offset, int64_t width) const;

    ByteSpan BytesAt(int64_t offset, int64_t length) const
    {
        if (!Holds(offset, length))
            ThrowOutside(offset, length);
        return _bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(length));
    }

    /// `count` packed numbers or vectors.
    template <class T>
    std::vector<T> Array(int64_t count)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        std::vector<T> values(CheckCount(count, sizeof(T)));
        if (const ByteSpan source = Take(count * int64_t{sizeof(T)}); !source.empty())
            std::memcpy(values.data(), source.data(), source.size());
        return values;
    }

private:
    template <class T>
    T ReadAt(int64_t offset) const
    {
        T value;
        std::memcpy(&value, BytesAt(offset, sizeof(T)).data(), sizeof(T));
        return value;
    }

    template <class T>
    T Read()
    {
        const T value = ReadAt<T>(_position);
        _position += sizeof(T);
        return value;
    }

    [[noreturn]] void ThrowOutside(int64_t offset, int64_t length) const;

    ByteSpan _bytes;
    int64_t _position = 0;
};

} // namespace qel
