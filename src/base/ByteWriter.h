#pragma once

#include "base/Bytes.h"
#include "base/Math.h"

#include <cstring>

namespace qel {

/// Builds little-endian bytes. Calls chain: `writer.U32(id).F32(speed)`.
class ByteWriter {
public:
    ByteWriter() = default;

    size_t Size() const { return _bytes.size(); }
    const Bytes& Data() const { return _bytes; }
    /// Hands the bytes over and leaves the writer empty.
    Bytes Take();

    /// Moves the place of the next write, to patch a field or to lay a record out by offsets.
    /// A place beyond the end is reached by adding zeros.
    ByteWriter& At(size_t offset);
    ByteWriter& AtEnd() { return At(Size()); }

    ByteWriter& U8(uint8_t value) { return Write(value); }
    ByteWriter& I8(int8_t value) { return Write(value); }
    ByteWriter& U16(uint16_t value) { return Write(value); }
    ByteWriter& I16(int16_t value) { return Write(value); }
    ByteWriter& U32(uint32_t value) { return Write(value); }
    ByteWriter& I32(int32_t value) { return Write(value); }
    ByteWriter& U64(uint64_t value) { return Write(value); }
    ByteWriter& I64(int64_t value) { return Write(value); }
    ByteWriter& F32(float value) { return Write(value); }
    ByteWriter& F64(double value) { return Write(value); }
    ByteWriter& V2(Vec2 value) { return Write(value); }
    ByteWriter& V3(Vec3 value) { return Write(value); }
    ByteWriter& V4(Vec4 value) { return Write(value); }
    ByteWriter& Quaternion(Quat value) { return V4({value.x, value.y, value.z, value.w}); }
    ByteWriter& Matrix(const Mat4& value) { return Write(value); }

    ByteWriter& Raw(ByteSpan bytes);
    ByteWriter& Raw(std::string_view bytes) { return Raw(AsBytes(bytes)); }
    ByteWriter& Zeros(size_t count);
    /// A code page 1252 field of `width` bytes, cut so that at least one NUL ends it.
    ByteWriter& CStr(std::string_view text, size_t width);

private:
    template <class T>
    ByteWriter& Write(const T& value)
    {
        std::memcpy(Claim(sizeof(T)).data(), &value, sizeof(T));
        return *this;
    }

    std::span<uint8_t> Claim(size_t length);

    Bytes _bytes;
    size_t _position = 0;
};

} // namespace qel
