#pragma once

#include "base/Bytes.h"

#include <array>
#include <vector>

namespace qel {

/// Cuts one connection's received bytes into messages, and unpacks combined messages (type Compress) in place.
///
/// Messages come out one at a time, in arrival order; those inside a combined message come before anything
/// that arrived after it. A header whose size is below 8 or above 3072 means the stream is out of step: every
/// held byte is dropped and framing starts afresh with the next bytes. A combined message that cannot be
/// unpacked (corrupt data, more than 3072 bytes unpacked, nested too deep) is dropped alone. Nothing is
/// reported and nothing blocks. A read offset moves over the held bytes, so handing out a message copies only
/// that message.
class RecvFramer {
public:
    /// Where the data of a combined message starts.
    static constexpr int CompressHeaderSize = 12;
    /// How many combined messages may lie one inside the other.
    static constexpr int MaxNesting = 4;

    RecvFramer();

    void Add(ByteSpan data);
    /// Gives the next complete message, or false when none can be handed out now.
    bool TryPop(Bytes& message);
    /// Puts bytes in front of those held, as if they had arrived first.
    void Prepend(ByteSpan inner);
    /// Forgets every held byte. A connection calls it before it connects again.
    void Reset();

    /// Makes room for at least `capacity` bytes; the buffer doubles, and never shrinks.
    void Ensure(size_t capacity);
    /// Drops `count` held bytes from the front.
    void Consume(size_t count);

    size_t Held() const { return _end - _start; }
    size_t Capacity() const { return _buf.size(); }

private:
    // Bytes of each unpacked combined message that are still held, outermost first.
    void ShrinkNesting(size_t consumed);
    void GrowNesting(size_t inserted);
    bool Unpack(ByteSpan message);
    void Insert(ByteSpan inner);

    std::vector<uint8_t> _buf;
    size_t _start = 0;
    size_t _end = 0;
    std::vector<size_t> _nesting;
    std::array<uint8_t, 3072> _unpacked{};
};

} // namespace qel
