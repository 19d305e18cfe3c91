#pragma once

#include "base/Bytes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qel {

/// The shared shape of the PC edition's binary rule files: a counted run of records, each a lead word, tagged
/// blocks {u32 type, u32 version, u32 size, data} and the end marker. Offsets are 64-bit, so that no size from
/// a file can wrap them.
namespace TaggedRecords {

constexpr uint32_t FileEndData = 0xEDEDEDED;
constexpr int64_t MaxRecordCount = 1'000'000;

struct Block {
    uint32_t Type = 0;
    uint32_t Version = 0;
    /// The block's data, inside the body.
    ByteSpan Data;
    /// The body from the block's data to its end: fixed fields that a short block lacks are read on from here.
    ByteSpan Rest;
};

struct Walker {
    /// Starts a record.
    std::function<void()> Begin;
    /// Hands over a block of a type from 1 to the highest sized type; it may throw InvalidData.
    std::function<void(const Block&)> OnBlock;
    /// Ends a record; false stops the walk as a failure.
    std::function<bool()> End;
};

/// Walks `count` records whose count stands at `countOffset`. A block of an unknown type (0, or above
/// `highestType`) is passed over up to the next end marker followed by the same lead word and a type-1 block;
/// in the last record the body's end will do. False when the count is out of range, a block runs past the body,
/// the body ends early, a record cannot be resynchronised or End refuses one.
bool WalkTaggedRecords(ByteSpan body, int64_t countOffset, uint32_t highestType, const Walker& walker);

/// Whether the record count at `countOffset` is one that the walk goes on with. A body that fails it fails the
/// walk, so a wrong deciphering is told by its first bytes.
bool HoldsPlausibleCount(ByteSpan body, int64_t countOffset);

/// The first offset at or after `from` where `needle` occurs, or -1. An empty needle matches at `from` when
/// `from` lies within the bytes.
int64_t IndexOf(ByteSpan hay, ByteSpan needle, int64_t from);

/// An i32 length and that many bytes, cut at the first NUL, as UTF-8; `offset` moves past them. Throws
/// InvalidData "bad string length {0} at {1}" for a negative length or one that runs past the bytes, and the
/// reader's end-of-data InvalidData when the length word itself does not fit.
std::string ReadString(ByteSpan bytes, int64_t& offset);

/// The bytes from `offset` up to the first NUL, at most `maximum` and never past the end, as UTF-8.
std::string CString(ByteSpan bytes, int64_t offset, int64_t maximum);

/// The first length-prefixed printable name found at one of `window` positions from `start`: a length of 2 to
/// 128 that counts the name's closing NUL. Empty when there is none.
std::string NextString(ByteSpan bytes, int64_t start, int64_t window);

} // namespace TaggedRecords
} // namespace qel
