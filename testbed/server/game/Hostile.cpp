#include "testbed/server/game/Hostile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>

namespace qel::testbed {
namespace {

constexpr size_t Header = 8;

uint32_t SizeOf(ByteSpan bytes, size_t at)
{
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at, 4);
    return size;
}

void SetSize(Bytes& message, uint32_t size)
{
    std::memcpy(message.data(), &size, 4);
}

template <typename T>
void Put(Bytes& message, size_t at, T value)
{
    if (at + sizeof(T) <= message.size())
        std::memcpy(message.data() + at, &value, sizeof(T));
}

constexpr std::array<float, 6> BadFloats{std::numeric_limits<float>::quiet_NaN(),
                                         std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity(),
                                         1e30f,
                                         -1e30f,
                                         std::numeric_limits<float>::denorm_min()};
constexpr std::array<uint32_t, 6> HugeCounts{0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFu, 0x10000u, 100000000u};
constexpr std::array<std::string_view, 5> Markup{"<color=#FF0000>", "<size=999>", "<b><b><b><b>", "</color></size>",
                                                 "<color=#zz><size=-5><"};

} // namespace

Bytes Hostile::Damage(ByteSpan bytes)
{
    Bytes out;
    out.reserve(bytes.size());
    size_t at = 0;
    while (at + Header <= bytes.size()) {
        const uint32_t size = SizeOf(bytes, at);
        if (size < Header || size > bytes.size() - at)
            break; // Not a whole message: passed on as it came.
        const Bytes damaged = DamageOne(bytes.subspan(at, size));
        out.insert(out.end(), damaged.begin(), damaged.end());
        at += size;
    }
    out.insert(out.end(), bytes.begin() + static_cast<ptrdiff_t>(at), bytes.end());
    return out;
}

Bytes Hostile::DamageOne(ByteSpan original)
{
    const std::lock_guard lock(_mutex);
    Bytes message(original.begin(), original.end());
    ++_damaged;
    auto pick = [this](size_t count) { return static_cast<size_t>(_random() % count); };
    // A place in the body, on a four-byte step as most fields are, or anywhere.
    const size_t body = message.size() - Header;
    auto place = [&](size_t width) -> size_t {
        if (body < width)
            return message.size();
        const size_t span = body - width + 1;
        const size_t at = pick(span);
        return Header + (pick(2) == 0 ? at - at % 4 : at);
    };

    if (BreakEvery != 0 && pick(BreakEvery) == 0) {
        ++_broken;
        switch (pick(4)) {
        case 0: // Claims more than it holds: the rest of the stream is read as its body.
            SetSize(message, static_cast<uint32_t>(message.size() + 1 + pick(64)));
            break;
        case 1: // Claims less than a header.
            SetSize(message, static_cast<uint32_t>(pick(Header)));
            break;
        case 2: // A size that no message may have.
            SetSize(message, HugeCounts[pick(HugeCounts.size())]);
            break;
        default: // Cut off mid-message, with the next one's bytes read as its end.
            message.resize(Header + body / 2);
            break;
        }
        return message;
    }

    // Several hits on one message now and then, as a fault rarely comes alone.
    const size_t hits = pick(4) == 0 ? 2 + pick(4) : 1;
    for (size_t hit = 0; hit < hits; ++hit) {
        switch (pick(8)) {
        case 0:
        case 1:
            Put(message, place(4), BadFloats[pick(BadFloats.size())]);
            break;
        case 2:
            Put(message, place(4), HugeCounts[pick(HugeCounts.size())]);
            break;
        case 3:
            Put(message, place(2), static_cast<uint16_t>(0xFFFF - pick(2)));
            break;
        case 4: { // Text with no end: every byte from a place to the end is a letter.
            const size_t from = place(1);
            for (size_t i = from; i < message.size(); ++i)
                message[i] = static_cast<uint8_t>('A' + pick(26));
            break;
        }
        case 5: { // Markup where text or numbers were.
            const std::string_view tag = Markup[pick(Markup.size())];
            const size_t from = place(1);
            for (size_t i = 0; i < tag.size() && from + i < message.size(); ++i)
                message[from + i] = static_cast<uint8_t>(tag[i]);
            break;
        }
        case 6: // Cut short, with a size that says so.
            message.resize(Header + pick(body + 1));
            break;
        default: { // Run long: junk after the body, the size grown to hold it.
            const size_t extra = 1 + pick(pick(8) == 0 ? 4096 : 64);
            for (size_t i = 0; i < extra; ++i)
                message.push_back(static_cast<uint8_t>(pick(3) == 0 ? 0xFF : 'A' + pick(26)));
            break;
        }
        }
    }
    SetSize(message, static_cast<uint32_t>(message.size()));
    return message;
}

uint64_t Hostile::Damaged() const
{
    const std::lock_guard lock(_mutex);
    return _damaged;
}

uint64_t Hostile::Broken() const
{
    const std::lock_guard lock(_mutex);
    return _broken;
}

} // namespace qel::testbed
