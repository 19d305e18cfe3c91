#pragma once

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qel {

/// The link a request goes out on.
enum class Channel { Field, Agent };

/// A message the session receives: a plain struct in the order of its layout, with its type, its minimum size
/// in bytes (the 8-byte header included) and `Read`, which fills the fields from a reader over the whole
/// message, placed just after the header. Offsets in `Read` count from the message's first byte; nothing else
/// in the session reads the message's bytes.
///
/// ```cpp
/// struct UpdateSpMsg {
///     static constexpr int32_t Type = NetConstants::GctrlUpdateSp;
///     static constexpr size_t MinSize = 10;
///     uint16_t SpNow = 0;
///     void Read(ByteReader& r) { SpNow = r.U16At(8); }
/// };
/// ```
template <class M>
concept IncomingMessage = std::default_initializable<M> && requires(M m, ByteReader& r) {
    {
        M::Type
    } -> std::convertible_to<int32_t>;
    {
        M::MinSize
    } -> std::convertible_to<size_t>;
    m.Read(r);
};

/// A request the session sends: its type, its link and `Write`, which lays out the body after the header. The
/// type is a constant, or a field where a table row picks it when the request is made.
template <class M>
concept OutgoingMessage = requires(const M m, ByteWriter& w) {
    {
        m.Type
    } -> std::convertible_to<int32_t>;
    {
        M::Link
    } -> std::convertible_to<Channel>;
    m.Write(w);
};

/// The name of a message struct, for log lines: "UpdateSpMsg".
template <class M>
constexpr std::string_view WireName()
{
    // Both compilers we build with spell the argument out in the function's own signature.
    std::string_view name = __PRETTY_FUNCTION__;
    const size_t start = name.find("M = ") + 4;
    name = name.substr(start, name.find_first_of(";]", start) - start);
    if (const size_t colon = name.rfind("::"); colon != std::string_view::npos)
        name.remove_prefix(colon + 2);
    return name;
}

/// The most gold that a message's amount counts: more than a character gathers, and it still fits its label.
constexpr int64_t MaxGold = 999'999'999'999;

/// An amount of gold held, dropped or offered, from a message: 0 to MaxGold.
constexpr int64_t BoundedGold(int64_t amount)
{
    return std::clamp<int64_t>(amount, 0, MaxGold);
}

/// The most experience that a message's count holds, for the same reasons as gold.
constexpr int64_t MaxExp = 999'999'999'999;

/// The character's experience, or what its level needs, from a message: 0 to MaxExp.
constexpr int64_t BoundedExp(int64_t exp)
{
    return std::clamp<int64_t>(exp, 0, MaxExp);
}

} // namespace qel
