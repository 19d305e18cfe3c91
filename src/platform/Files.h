#pragma once

#include "base/Bytes.h"
#include "platform/Folders.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

// Failures throw std::system_error, whose text names the file.
namespace qel {

/// A file that is read or written from start to end.
class File {
public:
    static File Open(const Path& path);
    /// Creates the file, or empties it.
    static File Create(const Path& path);
    /// Writes go after what the file holds; a missing file is created.
    static File Append(const Path& path);

    /// Gives how many bytes were read; 0 at the end.
    size_t Read(std::span<uint8_t> buffer);
    void Write(ByteSpan bytes);
    /// Waits until what was written is on the disk.
    void Sync();
    /// Unlike the destructor, this reports a write that failed late.
    void Close();

private:
    File(Path path, const char* mode);
    [[noreturn]] void Fail(std::string_view action) const;

    Path _path;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> _stream;
};

namespace Files {

// These three never throw: what cannot be looked at is not there.
bool IsFile(const Path& path);
bool IsFolder(const Path& path);
std::optional<uint64_t> SizeOf(const Path& path);

Bytes Read(const Path& path);
/// The bytes as they are, less a UTF-8 byte order mark.
std::string ReadText(const Path& path);

/// Writes in place, creating the folder if need be.
void Write(const Path& path, ByteSpan bytes);
/// Writes so that a crash or a failure leaves either the old file or the whole new one. The new bytes are staged
/// beside the file as NAME.new.PID, so that two processes never write into each other's copy; what a dead process
/// staged there goes. Replacements within the process take turns.
void Replace(const Path& path, ByteSpan bytes);

/// Moves a file that could not be read as what it should hold to the same name with ".bad" (replacing an older
/// one), so that what replaces it loses nothing unseen. Gives a note for the log line: " (kept as NAME.bad)", or
/// "" when it could not be moved.
std::string KeepDamaged(const Path& path);

/// Removes a file or a tree if it can.
void Remove(const Path& path);

} // namespace Files
} // namespace qel
