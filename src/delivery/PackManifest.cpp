/*
 * Parses the server's file list and reads and writes the record of installed files. Parse keeps
 * only entries whose normalised path stays inside the install root and avoids the install's own
 * files; paths that fail this test are collected apart from lines that are merely malformed. The
 * installed record is a simpler format of path and CRC, written by InstalledLine and read back by
 * ReadInstalled.
 */
#include "delivery/PackManifest.h"

#include "base/Text.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

PackManifest PackManifest::Parse(std::string_view text)
{
    PackManifest manifest;
    for (std::string_view line : Split(text, "\n")) {
        line = TrimEnd(line, "\r");
        if (line.empty() || line.starts_with('#'))
            continue;
        // Counted before the line is checked, so that IsFileList can tell an empty list from a
        // text in which no line was valid.
        ++manifest.ContentLines;
        const auto fields = Split(line, "\t");
        // Fields beyond the fourth are ignored.
        if (fields.size() < 4)
            continue;
        // The numbers are plain decimal: the numeric parser's leniency (white space, "+") is not the format's.
        const auto decimal = [](std::string_view field) { return !field.empty() && field == Trim(field); };
        const auto size = ParseNumber<int64_t>(fields[2]);
        const auto crc = ParseNumber<uint32_t>(fields[3]);
        if (!decimal(fields[2]) || !decimal(fields[3]) || !size || !crc || *size < 0)
            continue;
        // Only the check uses the normalised path. The entry keeps the list's spelling, so whoever
        // joins it to a folder must normalise it again.
        if (const std::string path = Normalize(fields[0]); !IsContained(path) || IsBookkeeping(path)) {
            manifest.Refused.emplace_back(fields[0]);
            continue;
        }
        manifest.Entries.push_back(
            {.Path = std::string(fields[0]), .Zip = std::string(fields[1]), .Size = *size, .Crc = *crc});
    }
    return manifest;
}

std::string PackManifest::Normalize(std::string_view path)
{
    return ReplaceAll(path, "\\", "/");
}

bool PackManifest::IsContained(std::string_view normalized)
{
    if (normalized.empty() || normalized.starts_with('/') || normalized.find('\0') != std::string_view::npos)
        return false;
    // "C:/a" and "C:a" do not start with "/", so the test above lets them through.
    if (normalized.size() >= 2 && normalized[1] == ':') // A drive letter roots a path elsewhere.
        return false;
    // Compares whole parts: "a..b" is accepted, while "a/../b" is refused even though it would end
    // up inside.
    return std::ranges::none_of(Split(normalized, "/"), [](std::string_view part) { return part == ".."; });
}

bool PackManifest::IsBookkeeping(std::string_view normalized)
{
    // "./a" and "a//b" name what "a" and "a/b" do.
    std::vector<std::string_view> parts;
    for (const std::string_view part : Split(normalized, "/"))
        if (!part.empty() && part != ".")
            parts.push_back(part);
    if (parts.empty())
        return false;
    if (EqualsIgnoreCase(parts.front(), ScratchFolder))
        return true;
    // The two lists count only at the top of the install root: "./Installed.log" is bookkeeping,
    // "data/installed.log" is an ordinary file. The scratch folder above covers everything beneath
    // it.
    return parts.size() == 1 &&
           (EqualsIgnoreCase(parts.front(), ListName) || EqualsIgnoreCase(parts.front(), RecordName));
}

CaseBlindMap<uint32_t> PackManifest::ReadInstalled(std::string_view text)
{
    CaseBlindMap<uint32_t> installed;
    for (const std::string_view line : Split(text, "\r\n")) {
        const auto fields = Split(line, "\t");
        if (fields.size() != 2 || fields[1] != Trim(fields[1]))
            continue;
        // A later line replaces an earlier one: "a" with 1 and then "A" with 2 leaves a single
        // entry of 2.
        if (const auto crc = ParseNumber<uint32_t>(fields[1]); crc && !fields[1].starts_with('+'))
            installed.insert_or_assign(std::string(fields[0]), *crc);
    }
    return installed;
}

std::string PackManifest::InstalledLine(const PackEntry& entry)
{
    // ReadInstalled does not normalise, so the path is written normalised here and must be looked
    // up in that form.
    return fmt::format("{}\t{}\n", Normalize(entry.Path), entry.Crc);
}

} // namespace qel
