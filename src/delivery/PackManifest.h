#pragma once

#include "base/CaseBlindMap.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

/// One file of the data pack, as a line of the server's file list names it.
struct PackEntry {
    /// The file's place inside the install root, spelt as the list spells it.
    std::string Path;
    /// The compressed copy's address, relative to the pack's base address.
    std::string Zip;
    /// Bytes of the uncompressed file; never negative.
    int64_t Size = 0;
    /// CRC-32 of the uncompressed file.
    uint32_t Crc = 0;

    bool operator==(const PackEntry&) const = default;
};

/// The server's file list ("mobile-files.log") and the local record of what is installed ("installed.log").
///
/// The list is UTF-8, one entry a line: path, zip, size and crc32 separated by TABs, the numbers in decimal.
/// Empty lines and lines starting with "#" are comments. A line that is short, has a bad number, a negative
/// size, or a path that is empty, rooted, climbs out of the install root or names the install's own bookkeeping
/// (the two lists and the scratch folder), is skipped.
struct PackManifest {
    static constexpr std::string_view ListName = "mobile-files.log";
    static constexpr std::string_view RecordName = "installed.log";
    /// Where downloads lie until they are installed; emptied at every check.
    static constexpr std::string_view ScratchFolder = ".tmp";

    std::vector<PackEntry> Entries;
    /// Lines that are neither empty nor comments, valid or not.
    int ContentLines = 0;
    /// The paths, as the list spells them, of entries skipped because the path is empty, rooted, climbs out
    /// of the install root or names the bookkeeping; each once, in the list's order.
    std::vector<std::string> Refused;

    /// A text with content but no valid entry is something else, like a sign-in page of a public network.
    bool IsFileList() const { return ContentLines == 0 || !Entries.empty(); }

    static PackManifest Parse(std::string_view text);
    /// Turns backslashes into "/"; nothing else.
    static std::string Normalize(std::string_view path);
    /// Whether a normalised path stays inside the folder that it is joined to.
    static bool IsContained(std::string_view normalized);
    /// Whether a normalised path names one of the two lists or lies in the scratch folder, letter case ignored.
    static bool IsBookkeeping(std::string_view normalized);

    /// The installed record: path to CRC, the last line of a path winning; letter case does not matter.
    static CaseBlindMap<uint32_t> ReadInstalled(std::string_view text);
    /// One line of the installed record.
    static std::string InstalledLine(const PackEntry& entry);
};

} // namespace qel
