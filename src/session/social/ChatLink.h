#pragma once

#include "base/ByteReader.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace qel {

struct InvItem;

/// An item carried by a chat line or a shout: a 184-byte record holding the item's 74-byte record in two pieces
/// and a label such as "< +3 Iron Sword >" that the line's text contains. A reader taps the label to see the item.
struct ChatLink {
    static constexpr size_t Size = 184;
    /// Byte 0: 1 while the record travels with a line, 0 while it waits for one; receivers ignore 0.
    static constexpr size_t FlagAt = 0;
    /// Bytes 0-7 of the item record, then bytes 8-73.
    static constexpr size_t HeadAt = 4, HeadSize = 8;
    static constexpr size_t TailAt = 16;
    static constexpr size_t LabelAt = 82, LabelWidth = 100;

    using Record = std::array<uint8_t, Size>;

    Record Data{};
    std::string Label;

    /// A waiting link (flag 0) to a bag item; none for an item without its record or its rule record.
    static std::optional<ChatLink> ToItem(const InvItem& item);
    /// The label written in a record.
    static std::string LabelOf(ByteSpan record);
    /// The item rebuilt from a record; its bag cell stays at the defaults.
    static std::shared_ptr<InvItem> ItemFromLink(ByteSpan record);
};

} // namespace qel
