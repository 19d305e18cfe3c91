#pragma once

#include "base/Bytes.h"
#include "platform/Folders.h"

#include <cstdint>
#include <string>

namespace qel {

/// The whole-file read of the data readers. The installed data is only half trusted, so a file larger than any
/// the PC edition ships is refused before it is read, rather than taken whole into memory.
namespace DataFile {

/// Above the largest picture the texture decoder takes (8192 x 8192 pixels of four bytes) and any map or table.
constexpr uint64_t MaxSize = uint64_t{320} << 20;

/// The file's bytes. Throws std::system_error when it cannot be read and InvalidData when it holds more than
/// `maxSize` bytes, also when it grows past that while it is read.
Bytes Read(const Path& path, uint64_t maxSize = MaxSize);
/// The same as text, less a UTF-8 byte order mark.
std::string ReadText(const Path& path, uint64_t maxSize = MaxSize);

} // namespace DataFile
} // namespace qel
