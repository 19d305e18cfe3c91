/*
 * Builds and reads framed messages at fixed offsets: size at 0, type at 4, payload from 8.
 * WithHeader and HeartbeatAns allocate a message and let WriteHeader fill in the frame; both
 * AddGarbage overloads go through Padded, which builds a longer copy. Padded keeps its history and
 * random generator in one process-wide state without a lock, so its callers have to share one
 * thread.
 */
#include "net/PacketIO.h"

#include "base/ByteReader.h"
#include "base/GameEncoding.h"
#include "base/Random.h"
#include "base/Utf8.h"
#include "net/NetConstants.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace qel::PacketIO {
namespace {

void CheckHeader(size_t size)
{
    if (size < NetConstants::HeaderSize)
        throw std::invalid_argument(fmt::format("a message of {} bytes has no room for its header", size));
}

// The padding ring is shared by every link: no message carries the string of either of the two before it.
struct GarbageState {
    PaddingRing LastGarbage;
    Random Rng{static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
};

// Built on the first call, so the clock seeds the generator then and not at program start.
GarbageState& Garbage()
{
    static GarbageState state;
    return state;
}

// A 24-byte packet with a 10-byte string becomes 34 bytes: the size field says 34, the string lies
// at 8 to 17 and the payload starts at 18. With a null link, only the shared ring restricts the
// choice.
Message Padded(ByteSpan packet, PaddingRing* link)
{
    CheckHeader(packet.size());
    const std::vector<std::string>& strings = NetConstants::Settings().GarbageData;
    GarbageState& state = Garbage();
    // Configure has made sure of three different strings, so the draw ends.
    if (strings.size() < 3)
        throw std::logic_error("the padding strings are not configured");
    const auto own = [&](const std::string& padding) { return link && link->Holds(padding); };
    const auto fits = [&](const std::string& padding) { return !own(padding) && !state.LastGarbage.Holds(padding); };
    // Decided before drawing, because the loop would never end on a condition that no string
    // meets. With strings A, B and C, a shared ring of A and B and a link ring of C and A leave
    // nothing that fits, so only the link's ring counts and B goes out.
    const bool both = std::ranges::any_of(strings, fits);
    const std::string* chosen;
    do
        chosen = &strings[static_cast<size_t>(state.Rng.Range(0, static_cast<int>(strings.size())))];
    while (both ? !fits(*chosen) : own(*chosen));
    state.LastGarbage.Push(*chosen);
    if (link)
        link->Push(*chosen);

    const size_t length = chosen->size();
    Message padded(packet.size() + length);
    const auto size = static_cast<uint32_t>(padded.size());
    std::memcpy(padded.data(), &size, 4);
    std::memcpy(padded.data() + 4, packet.data() + 4, 4);
    std::memcpy(padded.data() + 8, chosen->data(), length);
    std::ranges::copy(packet.subspan(8), padded.begin() + 8 + static_cast<ptrdiff_t>(length));
    return padded;
}

} // namespace

Message WithHeader(int32_t type, ByteSpan body)
{
    Message message(NetConstants::HeaderSize + body.size());
    WriteHeader(message, type);
    std::ranges::copy(body, message.begin() + NetConstants::HeaderSize);
    return message;
}

void WriteHeader(std::span<uint8_t> packet, int32_t type)
{
    CheckHeader(packet.size());
    const auto size = static_cast<uint32_t>(packet.size());
    std::memcpy(packet.data(), &size, 4);
    std::memcpy(packet.data() + 4, &type, 4);
}

int32_t ReadType(ByteSpan message)
{
    return ByteReader(message).I32At(4);
}

uint32_t ReadSize(ByteSpan message)
{
    return ByteReader(message).U32At(0);
}

void WriteCString(std::span<uint8_t> dest, size_t offset, size_t length, std::string_view value)
{
    if (offset > dest.size() || length > dest.size() - offset)
        throw std::out_of_range(
            fmt::format("a field of {} bytes at {} lies outside {} bytes", length, offset, dest.size()));
    const std::span<uint8_t> field = dest.subspan(offset, length);
    std::ranges::fill(field, 0);
    size_t written = 0;
    // Stopping one byte short leaves a zero from the fill as the terminator: a length of 4 takes
    // three characters, a length of 1 or 0 takes none.
    while (!value.empty() && written + 1 < length) {
        const char32_t character = Utf8::Next(value);
        field[written++] = character < 0x80 ? static_cast<uint8_t>(character) : '?';
        // The PC edition counts a character beyond U+FFFF as two.
        if (character > 0xFFFF && written + 1 < length)
            field[written++] = '?';
    }
}

std::string ReadCString(ByteSpan source, size_t offset, size_t length)
{
    if (offset >= source.size())
        return {};
    // Cuts the field at the end of the message: offset 16 and length 10 in a 20-byte message read
    // 4 bytes.
    return GameEncoding::DecodeToNul(source.subspan(offset, std::min(length, source.size() - offset)));
}

Message HeartbeatAns()
{
    Message answer(24);
    WriteHeader(answer, NetConstants::HeartbeatClientAns);
    return answer;
}

Message AddGarbage(ByteSpan packet)
{
    return Padded(packet, nullptr);
}

Message AddGarbage(ByteSpan packet, PaddingRing& link)
{
    return Padded(packet, &link);
}

} // namespace qel::PacketIO
