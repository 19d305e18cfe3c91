/*
 * Walks counted records of tagged blocks and reads the strings stored in such data. The walk
 * checks the count, then calls Begin, OnBlock for each sized block, and End for one record after
 * another, while the caller's callbacks gather the results. Each offset is checked against the
 * body before it is read. The string readers stand apart from the walk and work on whatever bytes
 * they are handed.
 */
#include "gamedata/TaggedRecords.h"

#include "base/ByteReader.h"
#include "base/GameEncoding.h"
#include "data/container/SerialFile.h"

#include <algorithm>
#include <array>

namespace qel::TaggedRecords {

bool HoldsPlausibleCount(ByteSpan body, int64_t countOffset)
{
    const ByteReader in(body);
    if (!in.Holds(countOffset, 4))
        return false;
    const auto count = static_cast<int64_t>(in.I32At(countOffset));
    return count > 0 && count <= MaxRecordCount;
}

// A failure inside a record returns before End is called for it, so the caller may be left with a
// record begun but not ended, and with earlier ones already delivered.
bool WalkTaggedRecords(ByteSpan body, int64_t countOffset, uint32_t highestType, const Walker& walker)
{
    const ByteReader in(body);
    const int64_t size = in.Size();
    if (!HoldsPlausibleCount(body, countOffset))
        return false;
    const auto count = static_cast<int64_t>(in.I32At(countOffset));

    int64_t p = countOffset + 4;
    // The record number moves on at the bottom, after End has accepted the record; running out of
    // bytes first leads to the false at the end.
    for (int64_t i = 0; p + 4 <= size;) {
        const uint32_t lead = in.U32At(p);
        int64_t q = p + 4;
        walker.Begin();
        while (true) {
            if (q + 4 > size)
                return false;
            const uint32_t type = in.U32At(q);
            // Tested before the type range, as the marker stands where a block's type would.
            if (type == FileEndData) {
                p = q + 4;
                break;
            }
            if (type >= 1 && type <= highestType) {
                if (q + 12 > size)
                    return false;
                const uint32_t version = in.U32At(q + 4);
                // Widened to 64 bits before it is added to the offset, so a size near 4 GiB fails
                // the bounds check instead of wrapping.
                const int64_t blockSize = in.U32At(q + 8);
                if (q + 12 + blockSize > size)
                    return false;
                walker.OnBlock({.Type = type,
                                .Version = version,
                                .Data = in.BytesAt(q + 12, blockSize),
                                .Rest = in.BytesAt(q + 12, size - (q + 12))});
                q += 12 + blockSize;
                continue;
            }
            // A block of an unknown type has no size to trust, so its end is searched for as
            // twelve bytes: the end marker, this record's own lead word again, and the type 1 of
            // the next record's first block.
            std::array<uint8_t, 12> pattern{};
            const std::array<uint32_t, 3> words = {FileEndData, lead, 1};
            std::memcpy(pattern.data(), words.data(), pattern.size());
            if (const int64_t found = IndexOf(body, pattern, q); found >= 0) {
                // Steps over the marker alone, so that the next round reads the lead word that was
                // part of the pattern.
                p = found + 4;
                break;
            }
            // No record follows the last one, so the pattern cannot be expected there and the rest
            // of the body counts as its end.
            if (i + 1 != count)
                return false;
            p = size;
            break;
        }
        if (!walker.End())
            return false;
        if (++i == count)
            return true;
    }
    return false;
}

int64_t IndexOf(ByteSpan hay, ByteSpan needle, int64_t from)
{
    const auto size = static_cast<int64_t>(hay.size());
    if (from < 0 || from > size)
        return -1;
    if (needle.empty())
        return from;
    const auto found = std::search(hay.begin() + from, hay.end(), needle.begin(), needle.end());
    return found == hay.end() ? -1 : static_cast<int64_t>(found - hay.begin());
}

std::string ReadString(ByteSpan bytes, int64_t& offset)
{
    const ByteReader in(bytes);
    // A length word cut by the end of the bytes is the reader's end of data; only a length read is a bad one.
    const int32_t length = in.I32At(offset);
    // Checked before the offset moves, so a caller that catches the error still has the position
    // of the bad string.
    if (length < 0 || !in.Holds(offset + 4, length))
        throw InvalidData("bad string length {} at {}", length, offset);
    const ByteSpan stored = in.BytesAt(offset + 4, length);
    // Moves by the stored length, not by the text's: length 4 with the bytes 'a', 'b', 0, 'x'
    // gives "ab" and moves 8 bytes on.
    offset += 4 + length;
    // Most strings of the tables are short and plain ASCII (many empty): those are copied as they stand.
    size_t plain = 0;
    while (plain < stored.size() && stored[plain] != 0 && stored[plain] < 0x80)
        ++plain;
    // Reached a NUL or the end without a byte from 0x80 up; otherwise the whole string is decoded
    // from its start.
    if (plain == stored.size() || stored[plain] == 0)
        return {reinterpret_cast<const char*>(stored.data()), plain}; // NOLINT: bytes as characters
    return GameEncoding::DecodeToNul(stored);
}

std::string CString(ByteSpan bytes, int64_t offset, int64_t maximum)
{
    const auto size = static_cast<int64_t>(bytes.size());
    if (offset < 0 || offset >= size || maximum <= 0)
        return {};
    return GameEncoding::DecodeToNul(
        bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(std::min(maximum, size - offset))));
}

std::string NextString(ByteSpan bytes, int64_t start, int64_t window)
{
    const ByteReader in(bytes);
    // The window counts from the given start even when that is negative: start -2 with window 4
    // tries positions 0 and 1.
    for (int64_t p = std::max<int64_t>(start, 0); p < start + window && p + 4 < in.Size(); ++p) {
        const int32_t n = in.I32At(p);
        if (n < 2 || n > 128 || !in.Holds(p + 4, n))
            continue;
        const ByteSpan text = in.BytesAt(p + 4, n);
        // The first NUL must be the last byte counted, so length 5 with "Fire" and its NUL passes,
        // while a NUL any earlier rejects the position.
        if (text[static_cast<size_t>(n - 1)] != 0 || std::find(text.begin(), text.end(), 0) != text.end() - 1)
            continue;
        std::string name = GameEncoding::Decode(text.first(static_cast<size_t>(n - 1)));
        if (SerialFile::IsPrintableName(name))
            return name;
    }
    return {};
}

} // namespace qel::TaggedRecords
