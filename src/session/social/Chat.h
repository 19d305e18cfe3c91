#pragma once

#include "base/Bytes.h"
#include "base/Color.h"
#include "base/Handle.h"
#include "session/social/ChatFloodGuard.h"
#include "session/social/ChatLink.h"
#include "session/social/ChatMessages.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel {

class CrowActor;
class SceneObject;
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

    /// A line for the chat log, with the item its link opens when tapped.
    struct Line {
        std::string Channel;
        std::string Text;
        Color Tint;
        std::shared_ptr<const InvItem> Item;
    };
    /// A speech bubble over a speaker's head.
    struct Bubble {
        Handle<SceneObject> Speaker;
        float Height = 0;
        std::string Name;
        Color NameColor;
        std::string Text;
    };
    /// What the chat input was last asked to do: take a link's label into the draft (`Replace` is the earlier
    /// link's label, swapped for the new one where the draft still shows it), or open on a whisper to `Name`.
    struct InputAsk {
        int Count = 0;
        std::string Replace;
        std::string Label;
    };
    struct WhisperAsk {
        int Count = 0;
        std::string Name;
    };
    /// The lines and bubbles not yet drawn; the chat's presenter takes them once a frame.
    std::vector<Line> TakeLines() { return std::exchange(_lines, {}); }
    std::vector<Bubble> TakeBubbles() { return std::exchange(_bubbles, {}); }
    const InputAsk& LinkAsked() const { return _linkAsk; }
    const WhisperAsk& WhisperAsked() const { return _whisperAsk; }
    /// The draft with a link's label: in place of the earlier label where it shows, else after the text.
    static std::string DraftWithLabel(std::string draft, std::string_view replace, std::string_view label);
    /// Lines and bubbles kept at most while none is drawn.
    static constexpr size_t MaxPending = 200;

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
    /// The item a line's link opens, when the line's text shows the link's label.
    static std::shared_ptr<const InvItem> LinkTap(const std::optional<ChatLink::Record>& link, std::string_view text);
    /// Queues a line for the log and a bubble; while no HUD shows them, its presenter lets them go.
    void AddLine(std::string channel, std::string text, Color tint, std::shared_ptr<const InvItem> item = {});
    void AddBubble(SceneObject* speaker, float height, std::string name, std::string text);
    void SendLoudspeaker(std::string_view text, const std::optional<ChatLink::Record>& link);
    void System(std::string_view text) const;

    SessionContext& _session;
    std::optional<ChatLink> _chatLink;
    ChatFloodGuard _flood;
    float _playerTop = 20;
    std::vector<Line> _lines;
    std::vector<Bubble> _bubbles;
    InputAsk _linkAsk;
    WhisperAsk _whisperAsk;
};

} // namespace qel
