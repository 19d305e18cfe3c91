#pragma once

#include "base/Bytes.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace qel {

/// One framed message: u32 total size (the 8-byte header included), i32 type, then the payload, all
/// little-endian; at most NetConstants::NetDataBufSize bytes.
using Message = Bytes;

/// The message frame: headers, fixed-width text fields, the heartbeat answer and the padding strings that the
/// agent and field links carry.
namespace PacketIO {

/// A new message of `body` behind an 8-byte header.
Message WithHeader(int32_t type, ByteSpan body = {});
/// Writes the packet's own length and `type` into its first 8 bytes; the payload stays as it is.
/// Throws std::invalid_argument for a packet shorter than a header.
void WriteHeader(std::span<uint8_t> packet, int32_t type);

/// The type at 4 and the size at 0. Throw InvalidData for fewer than 8 bytes.
int32_t ReadType(ByteSpan message);
uint32_t ReadSize(ByteSpan message);

/// Clears `length` bytes at `offset`, then writes at most length - 1 characters of `value` (UTF-8), so that a
/// NUL always ends the field. Fixed fields are 7-bit ASCII: any other character goes out as "?".
/// Throws std::out_of_range when the field does not lie inside `dest`.
void WriteCString(std::span<uint8_t> dest, size_t offset, size_t length, std::string_view value);
/// The code page 1252 text at `offset`, up to the first NUL, the field's end or the message's end, as UTF-8.
/// An offset beyond the message gives "".
std::string ReadCString(ByteSpan source, size_t offset, size_t length);

/// The answer to a heartbeat request: 24 bytes of type HeartbeatClientAns, payload zero.
Message HeartbeatAns();

/// The padding strings of the last two messages of one link, as its server has seen them.
struct PaddingRing {
    std::array<std::string, 2> Last;
    int Slot = 0;

    bool Holds(const std::string& padding) const { return padding == Last[0] || padding == Last[1]; }
    void Push(const std::string& padding)
    {
        Last[static_cast<size_t>(Slot)] = padding;
        Slot = (Slot + 1) % 2;
    }
};

/// The packet with a padding string between header and payload; the packet itself is unchanged. Each call
/// picks a string that differs from those of the two calls before it, whatever link they went on.
/// Main thread only. Throws std::invalid_argument for a packet shorter than a header.
Message AddGarbage(ByteSpan packet);
/// The same for a message that `link`'s connection is about to carry: its string also differs from the two
/// before it on that connection, which the two calls before it on all links together do not promise when the
/// links take turns. Should the strings be too few for both, the link's own two win, since they are what its
/// server checks.
Message AddGarbage(ByteSpan packet, PaddingRing& link);

} // namespace PacketIO
} // namespace qel
