#pragma once

#include "base/Bytes.h"
#include "delivery/PackManifest.h"
#include "platform/Folders.h"

#include <optional>

namespace qel {

/// Turns a downloaded zlib copy into an installed file: inflates it, checks its length and CRC-32 against the
/// entry, and only then replaces the installed file in one rename. Slow work: run it on a worker.
///
/// The zlib header's 2 bytes are skipped and the raw DEFLATE data after them is decoded; the Adler-32 trailer
/// is not checked. Inflating stops as soon as the output is longer than the entry says, so that a small
/// stream cannot fill the memory or the disk.
class PackInstaller {
public:
    /// Files below this, whose compressed copy is also below it, are inflated in memory; others are streamed.
    static constexpr int64_t StreamThreshold = 2 << 20;
    /// Bytes of the streaming buffer.
    static constexpr size_t BlockBytes = 64 << 10;

    /// The standard CRC-32, as in zlib and PNG.
    static uint32_t Crc32(ByteSpan bytes, uint32_t crc = 0);

    /// Inflates at most `size` + 1 bytes, so a longer result means the stream held more than promised.
    /// Throws InvalidData on damaged data.
    static Bytes Inflate(ByteSpan compressed, int64_t size);
    /// Streams the inflated copy into a new file at `destination`. False when the length or the CRC differs,
    /// or the stream holds more than `expectSize`. Throws InvalidData on damaged data, std::system_error when
    /// a file cannot be read or written.
    static bool InflateFileTo(const Path& zlib, const Path& destination, int64_t expectSize, uint32_t expectCrc);

    /// Where, in the scratch folder, a file is written before it replaces the installed copy: under its own
    /// path, which no list entry can share.
    static constexpr std::string_view StagingFolder = "staged";

    /// Installs `entry` from its compressed copy under `installRoot`. None on success, else the reason.
    /// An old copy stays in place unless its successor was written and checked in full; no staging file is
    /// left behind. An exception's reason is also logged unless `quiet`.
    static std::optional<std::string> Install(const PackEntry& entry, const Path& zlib, const Path& installRoot,
                                              bool quiet = false);
};

} // namespace qel
