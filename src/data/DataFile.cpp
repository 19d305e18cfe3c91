/*
 * Reads a whole file into memory under a size limit, checked against the reported size before the
 * file is opened and again as each further block arrives; ReadText builds on Read.
 */
#include "data/DataFile.h"

#include "platform/Files.h"

#include <array>

namespace qel::DataFile {

Bytes Read(const Path& path, uint64_t maxSize)
{
    const std::optional<uint64_t> size = Files::SizeOf(path);
    if (size && *size > maxSize)
        throw InvalidData("{} holds {} bytes, more than the {} a data file may have", path.string(), *size, maxSize);
    File file = File::Open(path);
    // When the size is unknown the buffer starts empty, and the second loop reads everything.
    Bytes bytes(static_cast<size_t>(size.value_or(0)));
    size_t used = 0;
    // A read may return less than asked for; zero means the end, and the resize below then trims a
    // file that shrank.
    while (used < bytes.size()) {
        const size_t got = file.Read(std::span(bytes).subspan(used));
        if (got == 0)
            break;
        used += got;
    }
    bytes.resize(used);
    // A file that grew since its size was taken is read on, but no further than the limit.
    std::array<uint8_t, 64 * 1024> more{};
    while (const size_t got = file.Read(more)) {
        // With a limit of 100, 90 bytes held and 20 more read, this throws before appending;
        // exactly 100 passes.
        if (bytes.size() + got > maxSize)
            throw InvalidData("{} grew past the {} bytes a data file may have", path.string(), maxSize);
        bytes.insert(bytes.end(), more.begin(), more.begin() + static_cast<ptrdiff_t>(got));
    }
    return bytes;
}

std::string ReadText(const Path& path, uint64_t maxSize)
{
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    const Bytes bytes = Read(path, maxSize);
    const std::string_view text = AsText(bytes);
    return std::string(text.substr(text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0));
}

} // namespace qel::DataFile
