#pragma once

#include "base/Color.h"
#include "base/Handle.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class GameHud;
class ImageWidget;
class RectTransform;
class ScrollView;
class TextField;
class TextLabel;
enum class EndReason;

/// The chat dock at the bottom centre: the log of the last 100 lines, the channel button, the whisper target,
/// the message field and SEND. A tap on a line of the small log enlarges it (a tap beside the text reaches the
/// world); it moves above the on-screen keyboard while
/// the player types. Sending only raises GameHud::ChatSend; the session echoes the line back. Lines are laid
/// out at most once a frame, however many arrive.
class ChatDock {
public:
    struct Channel {
        std::string_view Name;
        int WireCode;
        Color Tint;
    };
    static const std::array<Channel, 7> ChatChannels;
    static constexpr int WhisperCode = 4;
    static constexpr size_t HistoryLimit = 100;
    static constexpr std::string_view ShownKey = "hud.chatShown";

    explicit ChatDock(GameHud& hud) : _hud(hud) {}

    void BuildChatDock(RectTransform& root);
    /// The show/hide toggle of the bottom row.
    void BuildToggle(RectTransform& root);

    /// Appends "[channel] text" with the channel's name tinted, or the bare text without a channel. The text is
    /// markup as it stands: callers escape what came from outside.
    void AddChat(std::string_view channel, std::string_view text, Color tint, std::function<void()> onTap = {});
    void AddSystem(std::string_view text);
    void SetChatBig(bool big);
    bool IsBig() const { return _big; }
    /// Shows the dock when hidden and focuses the message field.
    void OpenChat();
    void WhisperTo(std::string_view name);
    /// Selects the first channel of that wire code (an unknown one keeps the channel) and opens the chat, with
    /// `text` as the message when given.
    void OpenChatOn(int wireCode, const std::string* text);
    std::string ChatDraft() const;
    /// Whether a window point, pixels from the bottom left, lies on the dock.
    bool ChatPointerInside(Vec2 screen) const;
    void SendChatLine();
    /// The end of an edit of the message field: Return sends the line, a lost focus leaves it.
    void OnChatEndEdit(EndReason reason);
    /// Each frame: the keyboard, and the log when lines came.
    void UpdateChatKeyboard();
    void SetShown(bool shown);
    bool IsShown() const { return _shown; }
    int ChannelIndex() const { return _channel; }
    size_t HistorySize() const { return _history.size(); }

    // The dock's geometry for its current size, in layout units.
    float ChatW() const;
    float ChatH() const;
    float ChatTopY() const;
    float ChatLeftX() const;
    float ChatLogH() const;
    float ChatLogWidth() const;

private:
    struct Entry {
        std::string Text;
        std::function<void()> OnTap;
        /// The line's height at the width and scale it was last measured at: laying out a busy log then
        /// measures only the lines that are new.
        float Height = 0;
        Vec2 MeasuredAt{-1, -1};
        /// Rises by one from entry to entry.
        uint64_t Serial = 0;
    };

    void RefreshChatPanel();
    void LayOutLog();
    void PlaceForSize();
    void ApplyChatMini();
    void StepChannel();
    void OnScrolled();
    void OnLineTapped(size_t k);
    void SetDockFill(Color color);

    GameHud& _hud;
    std::vector<Entry> _history;
    std::vector<Handle<TextLabel>> _lines;
    /// The tap action of the entry each pooled line shows, empty for a plain line.
    std::vector<std::function<void()>> _lineTaps;
    /// The entry each pooled line shows, 0 for none: a line keeps its entry while that stays in view, so that a
    /// new line lays out only its own text.
    std::vector<uint64_t> _lineSerials;
    uint64_t _nextSerial = 1;
    int _channel = 0;
    bool _big = false;
    bool _shown = true;
    bool _stickBottom = true;
    bool _applyingScroll = false;
    bool _logDirty = false;
    float _scrollY = 0;
    float _kbLast = -1;
    Handle<RectTransform> _panel, _log, _content, _channelButton, _send;
    Handle<ImageWidget> _dockFill, _logImage, _tapArea;
    Handle<ScrollView> _scroll;
    Handle<TextLabel> _channelLabel, _toggleLabel;
    Handle<TextField> _to, _input;
};

} // namespace qel
