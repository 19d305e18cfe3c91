#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"
#include "session/social/ChatLink.h"
#include "session/social/SocialWire.h"

#include <algorithm>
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

/// 3109: a chat line; 336 bytes in all.
struct ChatMsg {
    static constexpr int32_t Type = NetConstants::Chat;
    static constexpr Channel Link = Channel::Agent;
    static constexpr size_t BodySize = 328;
    static constexpr size_t NameAt = 4, NameWidth = 34;
    static constexpr size_t TextAt = 38, TextWidth = 100;
    static constexpr size_t LinkAt = 144;

    int32_t Code = 0;
    /// The whisper's addressee, or the own name on the normal channel; empty otherwise.
    std::string Name;
    std::string Text;
    std::optional<ChatLink::Record> ItemLink;

    void Write(ByteWriter& w) const
    {
        w.Zeros(BodySize);
        w.At(0).I32(Code);
        w.At(NameAt).CStr(Name, NameWidth);
        w.At(TextAt).CStr(Text, TextWidth);
        if (ItemLink)
            w.At(LinkAt).Raw(*ItemLink);
    }
};

/// 4706: pays for a line on the region channel.
struct RegionalChatPayMsg {
    static constexpr int32_t Type = NetConstants::GctrlRegionalChatPay;
    static constexpr Channel Link = Channel::Field;

    uint32_t Price = 0;

    void Write(ByteWriter& w) const { w.U32(Price); }
};

/// A received chat line: the channel code at 8, the sender at 12, the text from 46 and the item link after it.
/// The long form (4478) carries a text of up to 982 bytes.
template <int32_t MessageType, size_t TextWidthBytes, size_t LinkAtByte>
struct ChatLineMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 46;
    static constexpr size_t NameWidth = 34;

    int32_t Code = 0;
    std::string Sender;
    /// What the message holds of the text, up to its first NUL.
    std::string Text;
    /// Only a link that the message holds whole and whose flag is set.
    std::optional<ChatLink::Record> ItemLink;

    void Read(ByteReader& r)
    {
        Code = r.I32At(8);
        Sender = TextUpTo(r, 12, NameWidth);
        Text = TextUpTo(r, 46, TextWidthBytes);
        ItemLink.reset();
        if (r.Holds(LinkAtByte, ChatLink::Size) && r.U8At(LinkAtByte + ChatLink::FlagAt) != 0) {
            ItemLink.emplace();
            std::ranges::copy(r.BytesAt(LinkAtByte, ChatLink::Size), ItemLink->begin());
        }
    }
};
using ChatFbMsg = ChatLineMsg<NetConstants::ChatFb, 101, 152>;
using ChatCtrlFbMsg = ChatLineMsg<NetConstants::ChatCtrlFb, 982, 1032>;

/// 3111: the whisper's addressee is not online.
struct ChatPrivateFailMsg {
    static constexpr int32_t Type = NetConstants::ChatPrivateFail;
    static constexpr size_t MinSize = 8;

    std::string Target;

    void Read(ByteReader& r) { Target = TextUpTo(r, 8, 34); }
};

/// 3114: how the loudspeaker went; 1 is success, 0 when the message stops before the code.
struct ChatLoudspeakerFbMsg {
    static constexpr int32_t Type = NetConstants::ChatLoudspeakerFb;
    static constexpr size_t MinSize = 8;

    int32_t Result = 0;

    void Read(ByteReader& r) { Result = r.Size() >= 12 ? r.I32At(8) : 0; }
};

/// A chat refusal that is its header alone: 3115 chat blocked, 5609 the general channel refused.
template <int32_t MessageType>
struct ChatNoticeMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};
using ChatBlockMsg = ChatNoticeMsg<NetConstants::ChatBlock>;
using ChatGeneralFailMsg = ChatNoticeMsg<NetConstants::ChatGeneralFail>;

/// 3956: a line from the server to everyone, shown in the chat, as a banner or both.
struct ServerGeneralChatMsg {
    static constexpr int32_t Type = NetConstants::ServerGeneralChat;
    static constexpr size_t MinSize = 21;
    static constexpr int64_t TextAt = 20;

    bool Banner = false;
    int32_t Kind = 0;
    /// Its length at 8, or the rest of the message when that is 0 or less.
    std::string Text;

    void Read(ByteReader& r)
    {
        const int32_t length = r.I32At(8);
        Banner = r.I32At(12) != 0;
        Kind = r.I32At(16);
        Text = TextUpTo(r, TextAt, length > 0 ? length : r.Size() - TextAt);
    }
};

} // namespace qel
