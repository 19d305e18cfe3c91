/*
 * Keeps a chat history, shows its tail in pooled text lines and sends what the player types on the
 * chosen channel. AddChat only stores a line and raises _logDirty; UpdateChatKeyboard later calls
 * LayOutLog, which assigns entries to the pooled labels. The dock has a small and a large size,
 * whose geometry comes from the record Of returns for _big. A change of size or channel goes
 * through RefreshChatPanel, which places the text fields and lays out the log. Until BuildChatDock
 * has run the handles are empty and lines are just collected.
 */
#include "view/hud/ChatDock.h"

#include "base/Text.h"
#include "engine/Engine.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/Mask.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Shadow.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "platform/Preferences.h"
#include "view/hud/GameHud.h"
#include "view/hud/MenuButtons.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

namespace qel {
namespace {

// Geometry of one dock size. TopLeft is the resting place on the layout, the other positions are
// relative to the dock. RowY is the top of the bottom row, FieldEnd the right edge of the message
// field, and Lines the most entries laid out at once.
struct Size {
    Vec2 TopLeft;
    Vec2 Dock;
    Vec2 Log;
    float RowY;
    float FieldEnd;
    float SendX;
    size_t Lines;
    Color Fill;
};
// The numbers depend on each other: in the small size the log ends at 5 + 69 = 74, the row runs
// from 79 to 101 and the dock ends at 106. Both sizes share their bottom edge, 280 + 106 = 156 +
// 230 = 386, and their centre, so the dock grows upwards and evenly to both sides.
const Size Small{{378, 280}, {260, 106}, {250, 69}, 79, 205, 209, 60, {0.12f, 0.12f, 0.12f, 0.45f}};
const Size Large{{298, 156}, {420, 230}, {410, 193}, 203, 365, 369, 100, {0.08f, 0.08f, 0.08f, 0.82f}};
constexpr Color TypingFill{0.08f, 0.08f, 0.08f, 0.92f};
constexpr float Catch = 0.003f;
const Color SystemTint = UiKit::Hex("9DB8E8");

const Size& Of(bool big)
{
    return big ? Large : Small;
}

// Gives the six digits for a colour tag and drops alpha. Components are clamped first, so each
// stays two digits; 0.5 becomes 127.5, rounds to 128 and prints as 80.
std::string HexOf(Color c)
{
    const auto byte = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255)); };
    return fmt::format("{:02X}{:02X}{:02X}", byte(c.R), byte(c.G), byte(c.B));
}

} // namespace

// The order is the one StepChannel cycles through, and WhisperTo selects Whisper by its index 3,
// so moving rows means changing that too. The index is not the wire code: Club is index 2 with
// code 5.
const std::array<ChatDock::Channel, 7> ChatDock::ChatChannels{{
    {"Normal", 2, UiKit::Hex("F2EBDD")},
    {"Party", 3, UiKit::Hex("5AA9F0")},
    {"Club", 5, UiKit::Hex("5CCB6E")},
    {"Whisper", 4, UiKit::Hex("E58ED6")},
    {"Alliance", 7, UiKit::Hex("5CCB6E")},
    {"Region", 8, UiKit::Hex("F1C232")},
    {"Shout", 6, UiKit::Hex("FF8C40")},
}};

void ChatDock::BuildChatDock(RectTransform& root)
{
    RectTransform& panel = UiKit::Panel(root, "ChatDock", 6, Small.Fill, Color{0.91f, 0.76f, 0.42f, 0.1f});
    _panel = panel;
    _dockFill = panel.Object().FindDescendant("Fill")->Get<ImageWidget>();

    // The small log's whole area enlarges it on a tap; links on it take their own taps above it.
    ImageWidget& tapArea = UiKit::Image(panel, "TapArea", nullptr, Color::Black.WithAlpha(Catch), true);
    UiKit::Clickable(tapArea.Layout(), [this] { SetChatBig(!_big); });
    _tapArea = tapArea;
    ImageWidget& logImage = UiKit::Image(panel, "Log", nullptr, Color::Black.WithAlpha(Catch), false);
    logImage.Object().Add<RectMask>();
    RectTransform& content = UiKit::Rect("Lines", logImage.Layout());
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetAnchoredPosition({});
    content.SetSizeDelta({0, Small.Log.y});
    ScrollView& scroll = logImage.Object().Add<ScrollView>();
    scroll.SetContent(&content);
    // The small log does not scroll; SetChatBig turns on the vertical axis for the large one.
    scroll.SetAxes(false, false);
    scroll.SetWheelSensitivity(28);
    scroll.Changed.Connect([this](Vec2) { OnScrolled(); });
    _log = logImage.Layout();
    _logImage = logImage;
    _content = content;
    _scroll = scroll;

    RectTransform& channel = UiKit::Panel(panel, "Channel", 5, Color{0.1f, 0.09f, 0.07f, 0.85f}, UiKit::GoldLineFaint);
    TextLabel& channelLabel = UiKit::Label(channel, "T", "", 7.5f, UiKit::TextMain, TextAnchor::MiddleCenter, true);
    UiKit::Fill(channelLabel.Layout());
    UiKit::Clickable(channel, [this] { StepChannel(); });
    _channelButton = channel;
    _channelLabel = channelLabel;

    const auto field = [&](std::string name, std::string placeholder) -> TextField& {
        TextField& made = UiKit::Input(panel, std::move(name), std::move(placeholder), false);
        for (const char* part : {"Text", "Placeholder"}) {
            TextLabel& label = *made.Object().FindDescendant(part)->Get<TextLabel>();
            label.SetFontSize(9);
            label.Layout().SetOffsetMin({6, 0});
        }
        return made;
    };
    _to = field("To", "Name");
    TextField& input = field("Msg", "Say something...");
    input.SetCharacterLimit(99);
    input.Ended.Connect([this](const std::string&, EndReason reason) { OnChatEndEdit(reason); });
    _input = input;

    Button& send = UiKit::GoldButton(panel, "Send", "SEND", 8);
    send.Clicked.Connect([this] { SendChatLine(); });
    _send = send.Object().Get<RectTransform>();

    _shown = Preferences::Shared().GetInt(ShownKey, 1) == 1;
    // PlaceForSize leaves out the two text fields, whose place depends on the channel;
    // RefreshChatPanel sets them and lays out any lines that arrived before the dock was built.
    PlaceForSize();
    RefreshChatPanel();
    ApplyChatMini();
}

void ChatDock::BuildToggle(RectTransform& root)
{
    RectTransform& toggle = UiKit::Panel(root, "ShowChat", 6, Color{0.1f, 0.09f, 0.06f, 0.78f}, UiKit::GoldLine);
    UiKit::Place(toggle, GameHud::BC, 662, 394, 58, 24);
    TextLabel& label = UiKit::Label(toggle, "T", "", 7.5f, UiKit::TextMain, TextAnchor::MiddleCenter, true);
    UiKit::Fill(label.Layout());
    UiKit::Clickable(toggle, [this] { SetShown(!_shown); });
    _toggleLabel = label;
    // Needed here as well as in BuildChatDock: the label gets its first text from this call, and
    // either part may be built first because ApplyChatMini checks both handles.
    ApplyChatMini();
}

void ChatDock::SetShown(bool shown)
{
    _shown = shown;
    Preferences::Shared().SetInt(ShownKey, shown ? 1 : 0);
    ApplyChatMini();
}

void ChatDock::ApplyChatMini()
{
    if (RectTransform* panel = _panel.Get())
        panel->Object().SetActive(_shown);
    if (TextLabel* label = _toggleLabel.Get())
        label->SetText(_shown ? "Hide Chat" : "Show Chat");
    // Lines that arrive while the dock is hidden do not raise the flag, so showing it has to ask
    // for a fresh layout.
    if (_shown)
        _logDirty = true;
}

void ChatDock::AddChat(std::string_view channel, std::string_view text, Color tint, std::function<void()> onTap)
{
    std::string line =
        channel.empty() ? std::string(text) : fmt::format("<color=#{}>[{}]</color> {}", HexOf(tint), channel, text);
    _history.push_back({.Text = std::move(line), .OnTap = std::move(onTap), .Serial = _nextSerial++});
    // Entries leave only from the front, so the serials in the history stay consecutive. LayOutLog
    // depends on that to turn a serial into an index by subtraction.
    if (_history.size() > HistoryLimit)
        _history.erase(_history.begin(), _history.end() - HistoryLimit);
    if (_panel && _shown)
        _logDirty = true;
}

void ChatDock::AddSystem(std::string_view text)
{
    AddChat("System", text, SystemTint);
}

void ChatDock::PlaceForSize()
{
    RectTransform* panel = _panel.Get();
    if (!panel)
        return;
    const Size& size = Of(_big);
    UiKit::Place(*panel, GameHud::BC, size.TopLeft.x, size.TopLeft.y, size.Dock.x, size.Dock.y);
    UiKit::Place(*_log, GameHud::TL, 5, 5, size.Log.x, size.Log.y);
    UiKit::Place(_tapArea->Layout(), GameHud::TL, 5, 5, size.Log.x, size.Log.y);
    UiKit::Place(*_channelButton, GameHud::TL, 5, size.RowY, 44, 22);
    UiKit::Place(*_send, GameHud::TL, size.SendX, size.RowY, 46, 22);
}

void ChatDock::SetDockFill(Color color)
{
    if (ImageWidget* fill = _dockFill.Get())
        fill->SetColor(color);
}

void ChatDock::SetChatBig(bool big)
{
    if (big == _big || !_panel)
        return;
    _big = big;
    // PlaceForSize puts the dock at its resting place even while the keyboard is up. The
    // impossible height -1 makes the next UpdateChatKeyboard position it again.
    _kbLast = -1;
    PlaceForSize();
    SetDockFill(Of(big).Fill);
    if (big)
        _panel->Object().SetAsLastSibling();
    // The two images swap roles: the large log takes drags itself, while in the small size the tap
    // area takes the tap that enlarges it.
    _logImage->SetRaycastTarget(big);
    _tapArea->SetRaycastTarget(!big);
    _scroll->SetAxes(false, big);
    if (big)
        _stickBottom = true;
    // The large log covers the party button's place; back to small it shows again while in a party.
    _hud.Menus().SetPartyButtonCovered(big);
    RefreshChatPanel();
}

void ChatDock::StepChannel()
{
    _channel = (_channel + 1) % static_cast<int>(ChatChannels.size());
    RefreshChatPanel();
}

void ChatDock::RefreshChatPanel()
{
    if (!_panel)
        return;
    const Channel& channel = ChatChannels[_channel];
    _channelLabel->SetText(std::string(channel.Name));
    _channelLabel->SetColor(channel.Tint);
    const Size& size = Of(_big);
    const bool whisper = channel.WireCode == WhisperCode;
    _to->Object().SetActive(whisper);
    if (whisper)
        UiKit::Place(*_to->Object().Get<RectTransform>(), GameHud::TL, 53, size.RowY, 54, 22);
    // The name field covers 53 to 107, so the message field moves to 111 and keeps its right edge.
    // In the small size its width goes from 205 - 53 = 152 to 205 - 111 = 94.
    const float x = whisper ? 111 : 53;
    UiKit::Place(*_input->Object().Get<RectTransform>(), GameHud::TL, x, size.RowY, size.FieldEnd - x, 22);
    LayOutLog();
}

// Shows the newest entries, oldest on top. Labels still showing an entry in view keep it, the rest
// are handed to new entries, and the pool grows only when none is free. Heights are then stacked
// and the scroll offset is set.
void ChatDock::LayOutLog()
{
    _logDirty = false;
    RectTransform* content = _content.Get();
    if (!content)
        return;
    const Size& size = Of(_big);
    // With 100 entries the small log starts at index 40 and shows the last 60.
    const size_t first = _history.size() > size.Lines ? _history.size() - size.Lines : 0;
    const size_t count = _history.size() - first;
    const uint64_t firstSerial = count > 0 ? _history[first].Serial : 0;
    // The pooled line that shows each entry in view: one that showed it before keeps it, the others are free.
    constexpr size_t None = SIZE_MAX;
    std::vector<size_t> shownBy(count, None);
    std::vector<size_t> spare;
    for (size_t k = 0; k < _lines.size(); ++k) {
        const uint64_t serial = _lineSerials[k];
        // The first test keeps the unsigned subtraction from wrapping. Free lines carry serial 0,
        // below any real one, and so land in the spare list; with an empty history count is 0 and
        // every line does.
        if (serial >= firstSerial && serial - firstSerial < count)
            shownBy[serial - firstSerial] = k;
        else
            spare.push_back(k);
    }
    // Reversed so that pop_back hands out the lowest free index first.
    std::ranges::reverse(spare);
    float y = 0;
    float pixelsPerUnit = 0;
    for (size_t n = 0; n < count; ++n) {
        Entry& entry = _history[first + n];
        size_t k = shownBy[n];
        if (k == None && !spare.empty()) {
            k = spare.back();
            spare.pop_back();
        }
        if (k == None) {
            k = _lines.size();
            TextLabel& made = UiKit::Label(*content, "Line", "", 8.5f, UiKit::TextMain, TextAnchor::UpperLeft);
            made.SetWrap(true);
            Shadow& shadow = made.Object().Add<Shadow>();
            shadow.SetColor(Color::Black.WithAlpha(0.8f));
            Button& button = made.Object().Add<Button>();
            button.SetTargetGraphic(nullptr);
            // The handler captures the index, not the action, because a label changes entries over
            // time. The index stays valid since the pool never shrinks, and the three vectors
            // below must grow together for it to fit them all.
            button.Clicked.Connect([this, k] { OnLineTapped(k); });
            _lines.emplace_back(made);
            _lineTaps.emplace_back();
            _lineSerials.push_back(0);
        }
        TextLabel& line = *_lines[k];
        _lineSerials[k] = entry.Serial;
        line.Object().SetActive(true);
        line.SetText(entry.Text);
        RectTransform& rt = line.Layout();
        rt.SetAnchors({0, 1}, {0, 1});
        rt.SetPivot({0, 1});
        if (pixelsPerUnit == 0)
            pixelsPerUnit = line.PixelsPerUnit(); // one canvas holds them all
        // The height holds only for the width and scale it was measured at. Going from small to
        // large changes the width from 250 to 410, so each entry shown is measured again. The
        // width is set first because the wrapping, and with it the height, depends on it.
        if (const Vec2 at{size.Log.x, pixelsPerUnit}; entry.MeasuredAt != at) {
            rt.SetSizeDelta({size.Log.x, 14});
            entry.Height = std::max(14.f, line.PreferredHeight());
            entry.MeasuredAt = at;
        }
        const float height = entry.Height;
        rt.SetSizeDelta({size.Log.x, height});
        rt.SetAnchoredPosition({4, -y});
        _lineTaps[k] = entry.OnTap;
        // Only links take taps: elsewhere the small log's tap area enlarges it, and the large one drags.
        line.SetRaycastTarget(entry.OnTap != nullptr);
        y += height + 1;
    }
    // Lines left over drop their action, releasing what it captured, and are marked free for the
    // next layout.
    for (const size_t k : spare) {
        _lineTaps[k] = nullptr;
        _lineSerials[k] = 0;
        if (TextLabel* unused = _lines[k].Get())
            unused->Object().SetActive(false);
    }
    content->SetSizeDelta({0, std::max(size.Log.y, y)});
    const float furthest = std::max(0.f, y - size.Log.y);
    // The small log always rests at the end. The large one does so only while the reader is at the
    // bottom; otherwise it keeps the offset, clamped to the new content.
    const float offset = !_big || _stickBottom ? furthest : std::clamp(_scrollY, 0.f, furthest);
    // The guard keeps OnScrolled from taking this move for the reader's own scrolling.
    _applyingScroll = true;
    content->SetAnchoredPosition({0, offset});
    _applyingScroll = false;
    _scrollY = offset;
}

void ChatDock::OnLineTapped(size_t k)
{
    // A copy: the action may add lines, which lays the log out again.
    const std::function<void()> action = k < _lineTaps.size() ? _lineTaps[k] : nullptr;
    if (action)
        action();
}

void ChatDock::OnScrolled()
{
    RectTransform* content = _content.Get();
    if (_applyingScroll || !_big || !content)
        return;
    _scrollY = content->AnchoredPosition().y;
    // Within 14 units of the end, the least height of a line, counts as being at the bottom. For
    // 500 units of content in the large log the furthest offset is 500 - 193 = 307, so new lines
    // are followed from 293 on.
    const float furthest = std::max(0.f, content->SizeDelta().y - Of(_big).Log.y);
    _stickBottom = _scrollY >= furthest - 14;
}

void ChatDock::OpenChat()
{
    if (!_shown)
        SetShown(true);
    if (TextField* input = _input.Get())
        input->Focus();
}

// The focus goes to the message field, as the name is already filled in. The refresh is what makes
// the name field appear for the new channel.
void ChatDock::WhisperTo(std::string_view name)
{
    _channel = 3;
    OpenChat();
    if (TextField* to = _to.Get())
        to->SetText(name);
    RefreshChatPanel();
}

void ChatDock::OpenChatOn(int wireCode, const std::string* text)
{
    for (size_t i = 0; i < ChatChannels.size(); ++i) {
        if (ChatChannels[i].WireCode == wireCode) {
            _channel = static_cast<int>(i);
            break;
        }
    }
    OpenChat();
    if (TextField* input = _input.Get()) {
        // Without a text the current draft stays. In both cases the caret goes to the end, so
        // typing continues after what is there.
        if (text)
            input->SetText(*text);
        RefreshChatPanel();
        input->SetCaretPosition(static_cast<int>(input->Shown().size()));
    }
}

std::string ChatDock::ChatDraft() const
{
    const TextField* input = _input.Get();
    return input ? input->Text() : std::string();
}

bool ChatDock::ChatPointerInside(Vec2 screen) const
{
    const RectTransform* panel = _panel.Get();
    return panel && panel->ContainsScreenPoint(screen);
}

// Blank messages are ignored. A whisper without a name only adds a system line and keeps the
// draft, so the player can fill in the name and send again.
void ChatDock::SendChatLine()
{
    TextField* input = _input.Get();
    if (!input)
        return;
    const std::string message(Trim(input->Text()));
    if (message.empty())
        return;
    const int code = ChatChannels[_channel].WireCode;
    const TextField* to = _to.Get();
    const std::string target = to ? std::string(Trim(to->Text())) : std::string();
    if (code == WhisperCode && target.empty()) {
        AddSystem("Type who to whisper.");
        return;
    }
    // The name field's text goes along on every channel, even when the field is hidden, so the
    // code tells whether it matters.
    _hud.ChatSend(code, target, message);
    input->SetText("");
    if (input->IsFocused())
        input->Unfocus();
}

void ChatDock::OnChatEndEdit(EndReason reason)
{
    // Only Return sends: losing the focus leaves the line for later.
    if (reason == EndReason::Submit)
        SendChatLine();
}

float ChatDock::ChatW() const
{
    return Of(_big).Dock.x;
}

float ChatDock::ChatH() const
{
    return Of(_big).Dock.y;
}

// The resting position for the current size; the lift above the keyboard is not included.
float ChatDock::ChatTopY() const
{
    return Of(_big).TopLeft.y;
}

float ChatDock::ChatLeftX() const
{
    return Of(_big).TopLeft.x;
}

float ChatDock::ChatLogH() const
{
    return Of(_big).Log.y;
}

float ChatDock::ChatLogWidth() const
{
    return Of(_big).Log.x;
}

void ChatDock::UpdateChatKeyboard()
{
    RectTransform* panel = _panel.Get();
    TextField* input = _input.Get();
    if (!panel || !input)
        return;
    const TextField* to = _to.Get();
    const bool typing = input->IsFocused() || (to && to->IsFocused());
    float keyboard = 0;
    if (Engine::Exists()) {
        const Input& in = Engine::Current().GetInput();
        if (in.IsKeyboardVisible()) {
            const float screenHeight = Canvas::ScreenSize().y;
            const float pixels = in.KeyboardHeight();
            // Converts pixels to layout units as a share of the screen: 400 of 1000 pixels is 0.4
            // of the reference height. A visible keyboard that reports no usable height is taken
            // to cover half the screen.
            keyboard = (pixels <= 1 ? 0.5f : pixels / (screenHeight < 2 ? 1 : screenHeight)) * UiKit::Reference.y;
        }
        // The large dock never stays open over the keyboard: typing shrinks it, and so does a
        // press that begins outside it.
        if (_big) {
            if (typing) {
                SetChatBig(false);
            } else {
                const auto& pointers = in.Pointers();
                if (!pointers.empty() && pointers.front().Phase == PointerPhase::Began &&
                    !ChatPointerInside(pointers.front().Position))
                    SetChatBig(false);
                keyboard = 0;
            }
        }
    }
    // A keyboard raised for some other field must not lift the dock.
    if (!typing)
        keyboard = 0;
    // Has to come before the return below, which is taken on each frame where the keyboard height
    // stays the same.
    if (_logDirty && _shown)
        LayOutLog();
    if (std::abs(keyboard - _kbLast) < 0.5f)
        return;
    _kbLast = keyboard;
    const Size& size = Of(_big);
    // Puts the dock's lower edge 2 units above the keyboard, but its top no higher than 4. With a
    // keyboard of 200 the small dock's top is the reference height less 200 + 106 + 2 = 308.
    const float top = keyboard > 0 ? std::max(4.f, UiKit::Reference.y - keyboard - size.Dock.y - 2) : size.TopLeft.y;
    UiKit::Place(*panel, GameHud::BC, size.TopLeft.x, top, size.Dock.x, size.Dock.y);
    SetDockFill(keyboard > 0 ? TypingFill : size.Fill);
    if (keyboard > 0)
        panel->Object().SetAsLastSibling();
}

} // namespace qel
