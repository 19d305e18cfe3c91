#pragma once

#include <bit>
#include <cstdint>
#include <fmt/format.h>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace qel {

static_assert(std::endian::native == std::endian::little, "files and messages are copied as little-endian");

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;

/// A file or a message is not what its format promises. Readers throw it; whoever asked for the data catches it.
class InvalidData : public std::runtime_error {
public:
    template <class... Args>
    explicit InvalidData(fmt::format_string<Args...> format, Args&&... args)
        : std::runtime_error(fmt::format(format, std::forward<Args>(args)...))
    {
    }
};

/// The same bytes seen as characters, with no change of encoding.
inline std::string_view AsText(ByteSpan bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline ByteSpan AsBytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline Bytes ToBytes(ByteSpan bytes)
{
    return {bytes.begin(), bytes.end()};
}

inline Bytes ToBytes(std::string_view text)
{
    return ToBytes(AsBytes(text));
}

} // namespace qel
