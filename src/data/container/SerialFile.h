#pragma once

#include "base/Bytes.h"
#include "base/Math.h"
#include "data/container/CryptTables.h"
#include "platform/Folders.h"

#include <memory>
#include <optional>
#include <string>

namespace qel {

/// The reader of the PC file container: a 128-byte type field, a u32 version and a body that may be passed
/// through a byte-substitution table.
///
/// The header is always read in the clear. Once a table is set, every byte handed out is mapped through it; the
/// file's bytes themselves are never changed, so a retry with another table starts from a fresh reader over the
/// same bytes (Reopen), without reading the file again. Every read is checked: one that does not fit throws
/// InvalidData and consumes nothing.
class SerialFile {
public:
    static constexpr int FileTypeSize = 128;
    /// Where the body starts.
    static constexpr int BodyOffset = FileTypeSize + 4;
    /// The longest counted string, in bytes.
    static constexpr uint32_t MaxStringLength = 1'000'000;

    /// Reads the whole file. Throws std::system_error when it cannot be read, InvalidData when it is shorter
    /// than the header or larger than DataFile::MaxSize.
    static SerialFile Open(const Path& path);

    /// With `readFileType` the header is read and reading starts at the body; without it at byte 0, with an
    /// empty type and version 0. Throws InvalidData for data shorter than the header that it is asked to read.
    explicit SerialFile(std::shared_ptr<const Bytes> data, bool readFileType = true);
    explicit SerialFile(Bytes data, bool readFileType = true)
        : SerialFile(std::make_shared<const Bytes>(std::move(data)), readFileType)
    {
    }

    /// A new reader over the same bytes, at the body, without a table.
    SerialFile Reopen() const { return SerialFile(_data, true); }

    /// The type field up to its trailing NULs; bytes above 127 read as "?".
    const std::string& FileType() const { return _fileType; }
    /// The version word of the header.
    uint32_t FileId() const { return _fileId; }

    /// Maps every byte read from now on through `decrypt`, the reading direction; none reads raw bytes again.
    void SetDecryptTable(const std::optional<CryptTables::Inverse>& decrypt) { _decrypt = decrypt; }

    /// `count` bytes; a negative count, or one beyond the end, throws "ReadBuffer(count) at offset of length".
    Bytes ReadBuffer(int64_t count);
    /// Skips `count` bytes with the same check.
    void Skip(int64_t count);
    uint32_t ReadU32();
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
    float ReadF32();
    /// An i32 that is true when it is not 0.
    bool ReadBool32() { return ReadI32() != 0; }
    Vec3 ReadV3();
    /// A u32 byte length and that many bytes, cut at the first NUL, as UTF-8. Longer than MaxStringLength
    /// throws "string length N at offset".
    std::string ReadString();
    std::string ReadCountedBuffer() { return ReadString(); }
    /// The same without the length limit: the length is only checked against the bytes left.
    std::string ReadRawString();
    /// A field of `width` bytes, up to its first NUL, as UTF-8.
    std::string ReadFixedString(int64_t width);

    int64_t Tell() const { return _offset; }
    int64_t Length() const { return static_cast<int64_t>(_data->size()); }
    int64_t Remaining() const { return Length() - _offset; }
    /// Any place; the next read fails if it lies outside the file.
    void SetOffset(int64_t offset) { _offset = offset; }

    /// Whether `count` elements of `size` bytes can follow; call it before allocating for a count from the file.
    bool Holds(int64_t count, int64_t size) const;

    /// Whether a name read from a body is plausible: 1 to 128 characters, all printable ASCII (32 to 126).
    static bool IsPrintableName(std::string_view name);

private:
    /// The next `count` bytes as they stand in the file, after the bounds check.
    ByteSpan Take(int64_t count);

    std::shared_ptr<const Bytes> _data;
    std::optional<CryptTables::Inverse> _decrypt;
    int64_t _offset = 0;
    std::string _fileType;
    uint32_t _fileId = 0;
};

} // namespace qel
