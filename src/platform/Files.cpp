/*
 * Reads and writes whole files over C streams, turning failures into std::system_error with the
 * path in its text. File owns one stream, and the functions in Files build on it. Replace is the
 * careful path: it stages the new bytes beside the target, syncs them, and renames the copy over
 * the old file.
 */
#include "platform/Files.h"

#include "base/ScopeExit.h"
#include "base/Text.h"

#include <cerrno>
#include <csignal>
#include <fmt/format.h>
#include <mutex>
#include <unistd.h>

namespace qel {
namespace {

/// A staging file is named for its process, so that two processes replacing one file never write into each
/// other's copy; within the process, replacements take turns.
Path StagingFor(const Path& path)
{
    // For "save.dat" in process 1234 this gives "save.dat.new.1234".
    return Path(path) += fmt::format(".new.{}", getpid());
}

std::mutex replacing;

/// Removes what a process that died in the middle of replacing `path` left beside it (a living process's
/// copy is its own), and the single staging name of older builds.
void RemoveOrphans(const Path& path)
{
    std::error_code ignored;
    std::filesystem::remove(Path(path) += ".new", ignored);
    const std::string prefix = path.filename().string() + ".new.";
    const Path folder = path.has_parent_path() ? path.parent_path() : Path(".");
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        const auto pid = ParseNumber<pid_t>(std::string_view(name).substr(prefix.size()));
        // Signal 0 delivers nothing and only tests that the process exists. Other errors, such as
        // EPERM for another user's process, mean it may be alive, so only ESRCH counts as dead.
        // Zero and negative numbers would address process groups.
        if (pid && *pid > 0 && *pid != getpid() && kill(*pid, 0) != 0 && errno == ESRCH)
            std::filesystem::remove(entry.path(), ignored);
    }
}

} // namespace

// The stream opens from _path, not from the moved-from parameter, so _path has to stay declared
// before _stream.
File::File(Path path, const char* mode) : _path(std::move(path)), _stream(std::fopen(_path.c_str(), mode), std::fclose)
{
    if (!_stream)
        Fail("open");
}

File File::Open(const Path& path)
{
    // The "e" opens the file close-on-exec, so programs started by this one do not inherit it.
    return {path, "rbe"};
}

File File::Create(const Path& path)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    return {path, "wbe"};
}

File File::Append(const Path& path)
{
    return {path, "abe"};
}

size_t File::Read(std::span<uint8_t> buffer)
{
    const size_t count = buffer.empty() ? 0 : std::fread(buffer.data(), 1, buffer.size(), _stream.get());
    if (std::ferror(_stream.get()))
        Fail("read");
    return count;
}

void File::Write(ByteSpan bytes)
{
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), _stream.get()) != bytes.size())
        Fail("write");
}

void File::Sync()
{
    // The flush has to come first: fdatasync knows nothing of bytes still in the stream's own
    // buffer.
    if (std::fflush(_stream.get()) != 0 || fdatasync(fileno(_stream.get())) != 0)
        Fail("write");
}

void File::Close()
{
    // Releasing first keeps the destructor from closing the stream again, even when fclose fails.
    // A second Close does nothing, but Read, Write and Sync need an open stream.
    if (_stream && std::fclose(_stream.release()) != 0)
        Fail("write");
}

void File::Fail(std::string_view action) const
{
    // Saved first, because building the message may change errno.
    const int error = errno;
    throw std::system_error(error, std::generic_category(), fmt::format("cannot {} {}", action, _path.string()));
}

bool Files::IsFile(const Path& path)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

bool Files::IsFolder(const Path& path)
{
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

std::optional<uint64_t> Files::SizeOf(const Path& path)
{
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(path, error);
    return error ? std::nullopt : std::optional(size);
}

Bytes Files::Read(const Path& path)
{
    File file = File::Open(path);
    Bytes bytes(std::filesystem::file_size(path));
    // Trims the buffer if the file shrank after its size was taken; bytes added since then are not
    // read.
    bytes.resize(file.Read(bytes));
    return bytes;
}

std::string Files::ReadText(const Path& path)
{
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    const Bytes bytes = Read(path);
    const std::string_view text = AsText(bytes);
    return std::string(text.substr(text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0));
}

void Files::Write(const Path& path, ByteSpan bytes)
{
    File file = File::Create(path);
    file.Write(bytes);
    file.Close();
}

void Files::Replace(const Path& path, ByteSpan bytes)
{
    // Threads share a process number and thus a staging name, so they must not overlap here.
    const std::lock_guard turn(replacing);
    RemoveOrphans(path);
    const Path staging = StagingFor(path);
    // Runs on every way out. After a successful rename the staging name is gone and the unlink
    // finds nothing.
    const ScopeExit tidy([&] { unlink(staging.c_str()); });
    File file = File::Create(staging);
    file.Write(bytes);
    // Without this the rename could reach the disk before the bytes, and a crash could leave a
    // short file under the real name.
    file.Sync();
    file.Close();
    std::filesystem::rename(staging, path);
}

std::string Files::KeepDamaged(const Path& path)
{
    const Path kept = Path(path) += ".bad";
    std::error_code error;
    std::filesystem::rename(path, kept, error);
    return error ? std::string() : fmt::format(" (kept as {})", kept.filename().string());
}

void Files::Remove(const Path& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

} // namespace qel
