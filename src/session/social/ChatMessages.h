#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"
#include "session/social/ChatLink.h"

#include <optional>
#include <string>

namespace qel {

/// 3112: a shout through a loudspeaker in the bag; 297 bytes in all.
struct ChatLoudspeakerMsg {
    static constexpr int32_t Type = NetConstants::ChatLoudspeaker;
    static constexpr Channel Link = Channel::Field;
    static constexpr size_t TextWidth = 101;

    int16_t BagX = 0;
    int16_t BagY = 0;
    /// At most 100 bytes leave; the field is NUL-padded.
    std::string Text;
    /// All zero when the shout links no item.
    std::optional<ChatLink::Record> ItemLink;

    void Write(ByteWriter& w) const
    {
        w.I16(BagX).I16(BagY).CStr(Text, TextWidth);
        if (ItemLink)
            w.Raw(*ItemLink);
        else
            w.Zeros(ChatLink::Size);
    }
};

} // namespace qel
