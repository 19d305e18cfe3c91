/*
 * Compresses every regular file under the source folder into the layout that the patch server
 * hands out, and gathers a list of them on the way. The list is written last, so a run cut short
 * in a new folder leaves no list behind.
 */
#include "testbed/server/http/PackPublisher.h"

#include "platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <zlib.h>

namespace qel::testbed {

void PublishPack(const Path& source, const Path& served)
{
    std::string list = "# path\tzip\tsize\tcrc32\r\n";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = std::filesystem::relative(entry.path(), source).generic_string();
        const Bytes content = Files::Read(entry.path());
        // compressBound gives the most room zlib can need; compress2 then sets `length` to what it
        // used, and the resize drops the rest.
        uLongf length = compressBound(static_cast<uLong>(content.size()));
        Bytes zipped(length);
        compress2(zipped.data(), &length, content.data(), static_cast<uLong>(content.size()), 6);
        zipped.resize(length);
        const std::string zip = "files/" + relative + ".zlib";
        const Path target = served / "patch/mobile" / zip;
        std::filesystem::create_directories(target.parent_path());
        Files::Write(target, zipped);
        // Only the first column takes backslashes: maps/a.dat is listed as maps\a.dat beside
        // files/maps/a.dat.zlib. Size and checksum are those of the unpacked content.
        std::string pcPath = relative;
        std::ranges::replace(pcPath, '/', '\\');
        list += fmt::format("{}\t{}\t{}\t{}\r\n", pcPath, zip, content.size(),
                            crc32(0, content.data(), static_cast<uInt>(content.size())));
    }
    // With an empty source the loop has made no folder, and the list still needs one.
    std::filesystem::create_directories(served / "patch/mobile");
    Files::Write(served / "patch/mobile/mobile-files.log", AsBytes(list));
}

} // namespace qel::testbed
