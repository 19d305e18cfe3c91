#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qel {

/// What a reply to a request tells the player: the text of its success and the texts of its failures by result
/// code (an empty one has no text of its own). A topic keeps one row per reply message type in a table.
struct Told {
    int32_t Type = 0;
    std::string_view Success;
    std::span<const std::string_view> Failures;
};

/// The row of `table` for the reply `Reply`. A reply without a row does not compile.
template <class Reply, size_t Rows>
consteval const Told& ToldOf(const Told (&table)[Rows])
{
    for (const Told& row : table) {
        if (row.Type == Reply::Type)
            return row;
    }
    throw "the reply has no row in its table";
}

} // namespace qel
