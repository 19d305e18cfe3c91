/*
 * Keeps received bytes in one buffer, between a start and an end offset, and cuts messages off the
 * front. TryPop either copies the front message out or has Unpack put a combined one's contents in
 * its place and looks again. A list of remaining byte counts, one per open combined message, is
 * adjusted as bytes leave or enter at the front, and its length is the nesting depth.
 */
#include "net/RecvFramer.h"

#include "net/NetConstants.h"

#include <algorithm>
#include <cstring>
#include <lzo/lzo1x.h>

namespace qel {
namespace {

bool LzoReady()
{
    static const bool ready = lzo_init() == LZO_E_OK;
    return ready;
}

} // namespace

RecvFramer::RecvFramer() : _buf(8192) {}

void RecvFramer::Add(ByteSpan data)
{
    if (data.empty())
        return;
    if (_buf.size() - _end < data.size()) {
        // Move the held bytes down before growing: a steady stream then never grows the buffer.
        std::memmove(_buf.data(), _buf.data() + _start, Held());
        _end -= _start;
        _start = 0;
        Ensure(_end + data.size());
    }
    std::memcpy(_buf.data() + _end, data.data(), data.size());
    _end += data.size();
}

bool RecvFramer::TryPop(Bytes& message)
{
    while (true) {
        if (Held() < NetConstants::HeaderSize)
            return false;
        uint32_t size;
        int32_t type;
        std::memcpy(&size, _buf.data() + _start, 4);
        std::memcpy(&type, _buf.data() + _start + 4, 4);
        // Checked before waiting for the rest, since an impossible size could otherwise hold the
        // stream up for bytes that never come.
        if (size < NetConstants::HeaderSize || size > NetConstants::NetDataBufSize) {
            Reset();
            return false;
        }
        if (size > Held())
            return false;
        const ByteSpan held(_buf.data() + _start, size);
        if (type != NetConstants::Compress) {
            message.assign(held.begin(), held.end());
            Consume(size);
            return true;
        }
        // Success puts the inner data at the front, so the loop reads a header again. After a
        // drop, the bytes behind it stay held for a later call.
        if (!Unpack(held))
            return false;
    }
}

bool RecvFramer::Unpack(ByteSpan combined)
{
    const size_t size = combined.size();
    const bool compressed = size > 8 && combined[8] != 0;
    const bool tooDeep = _nesting.size() >= MaxNesting;
    if (!compressed) {
        // The plain data already lies in front of the rest: passing the 12-byte header unpacks it.
        const size_t data = size > CompressHeaderSize ? size - CompressHeaderSize : 0;
        // Consumed before the new count is pushed, so the header comes off the outer counts only:
        // a 52-byte message adds a count of 40.
        Consume(size - data);
        if (tooDeep) {
            Consume(data);
            return false;
        }
        if (data == 0)
            return false;
        _nesting.push_back(data);
        return true;
    }

    // A compressed one needs data behind its 12-byte header; a shorter one is dropped.
    lzo_uint unpacked = _unpacked.size();
    const bool fine = !tooDeep && size > CompressHeaderSize && LzoReady() &&
                      lzo1x_decompress_safe(combined.data() + CompressHeaderSize, size - CompressHeaderSize,
                                            _unpacked.data(), &unpacked, nullptr) == LZO_E_OK;
    if (!fine) {
        Consume(size);
        return false;
    }
    // The unpacked bytes take the combined message's place inside any message that held it.
    GrowNesting(unpacked);
    // The counts had to grow first: an outer count of 100 made up of just this 100-byte message
    // would otherwise reach 0 here and be erased, and a level of depth would be lost.
    Consume(size);
    Insert({_unpacked.data(), unpacked});
    _nesting.push_back(unpacked);
    return true;
}

void RecvFramer::Prepend(ByteSpan inner)
{
    Insert(inner);
    GrowNesting(inner.size());
}

void RecvFramer::Insert(ByteSpan inner)
{
    if (inner.empty())
        return;
    // With start 100, end 150 and 300 bytes to insert, the 50 held bytes move up by 200 to offset
    // 300, and the new ones fill 0 to 299.
    if (_start < inner.size()) {
        const size_t room = inner.size() - _start;
        Ensure(_end + room);
        std::memmove(_buf.data() + _start + room, _buf.data() + _start, Held());
        _start += room;
        _end += room;
    }
    _start -= inner.size();
    std::memcpy(_buf.data() + _start, inner.data(), inner.size());
}

void RecvFramer::Reset()
{
    _start = _end = 0;
    _nesting.clear();
}

void RecvFramer::Ensure(size_t capacity)
{
    size_t length = _buf.size();
    while (length < capacity)
        length *= 2;
    if (length != _buf.size())
        _buf.resize(length);
}

void RecvFramer::Consume(size_t count)
{
    count = std::min(count, Held());
    _start += count;
    ShrinkNesting(count);
    if (_start == _end)
        _start = _end = 0;
}

void RecvFramer::ShrinkNesting(size_t consumed)
{
    // Every open combined message begins at the front of the held bytes, so the same amount comes
    // off each count. One that reaches 0 is used up and frees its level.
    for (size_t& left : _nesting)
        left -= std::min(left, consumed);
    std::erase(_nesting, 0);
}

void RecvFramer::GrowNesting(size_t inserted)
{
    for (size_t& left : _nesting)
        left += inserted;
}

} // namespace qel
