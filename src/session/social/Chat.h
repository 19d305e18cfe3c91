#pragma once

#include "base/Bytes.h"
#include "base/Color.h"
#include "session/social/ChatFloodGuard.h"
#include "session/social/ChatLink.h"
#include "session/social/ChatMessages.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

class CrowActor;
class SessionContext;
struct InvItem;

/// The chat: sends the player's lines by channel on the agent or field link, guards the public channels
/// against flooding, charges the region channel, sends shouts as loudspeaker uses, and shows the servers' lines
/// in the chat log and as speech bubbles. Lines may carry an item link that every reader can tap.
class Chat {
public:
    /// Channel wire codes.
    enum Channel : int32_t {
        Notice = 1,
        Normal = 2,
        Party = 3,
        Whisper = 4,
        Club = 5,
        Shout = 6,
        Alliance = 7,
        Region = 8,
    };
    /// What a region line costs, in gold.
    static constexpr uint32_t RegionPrice = 5000;
    /// The loudspeaker's item type.
    static constexpr uint32_t LoudspeakerType = 14;

    explicit Chat(SessionContext& session);

    /// Sends one line typed on `channel`; `to` is the whisper target. The HUD's chat send lands here.
    void SendChat(int channel, const std::string& to, const std::string& text);
    /// Puts a link to a bag item into the chat draft; the next sent line carries it.
    void LinkItemInChat(const InvItem& item);
    /// Opens the chat on the whisper channel to `name`.
    void WhisperTo(std::string_view name);

    /// The colour of a channel's lines.
    static Color ChatColor(int channel);
    /// The colour of a server banner by its kind.
    static Color BannerColor(int32_t kind);
    /// The colour of a player's name over a speech bubble: party green, else the PK colour of the player's
    /// brightness, else a pale gold for a name seen nowhere.
    Color NameColor(std::string_view name) const;
    /// The first active player in view with exactly that name; none for an empty name.
    CrowActor* FindPc(std::string_view name) const;

    /// The own speech bubble's height above the avatar's feet.
    void SetPlayerTop(float top) { _playerTop = top; }

private:
    void OnChatFb(const ChatFbMsg& msg);
    void OnChatCtrlFb(const ChatCtrlFbMsg& msg);
    /// A received line into the chat, with its speaker's bubble.
    void ShowLine(int channel, const std::string& sender, const std::string& raw,
                  const std::optional<ChatLink::Record>& link);
    void OnPrivateFail(const ChatPrivateFailMsg& msg);
    void OnLoudspeakerFb(const ChatLoudspeakerFbMsg& msg);
    void OnChatBlock(const ChatBlockMsg& msg);
    void OnGeneralFail(const ChatGeneralFailMsg& msg);
    void OnServerGeneralChat(const ServerGeneralChatMsg& msg);

    bool Flooding(std::string_view text);
    std::optional<ChatLink::Record> TakeLink(std::string_view text);
    /// The tap that opens a linked item, when the line's text shows the link's label.
    std::function<void()> LinkTap(const std::optional<ChatLink::Record>& link, std::string_view text) const;
    void SendLoudspeaker(std::string_view text, const std::optional<ChatLink::Record>& link);
    void System(std::string_view text) const;

    SessionContext& _session;
    std::optional<ChatLink> _chatLink;
    ChatFloodGuard _flood;
    float _playerTop = 20;
};

} // namespace qel
