/*
 * Edits one line of text held as UTF-32 characters, so caret, anchor and scroll are plain indexes
 * into it. Typed text and erasing keys run through Edit, which applies the change, refreshes the
 * label and then raises Changed. Refresh gives the label just the stretch of text that fits beside
 * the caret, and the caret graphic subtracts that scroll when it draws. Focus and Blur keep the
 * focused flag, the event system's focus and the keyboard in step.
 */
#include "engine/widgets/TextField.h"

#include "base/Time.h"
#include "base/Utf8.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/TextLabel.h"

namespace qel {

/// Draws a focused field's selection and blinking caret over its label.
class TextCaret : public Graphic {
public:
    TextCaret(SceneObject& object, TextField& field) : Graphic(object), _field(field) { SetRaycastTarget(false); }

    /// Blinks 0.85 times a second, and shows at once after each change.
    bool CaretOn() const
    {
        constexpr float Period = 1 / 0.85f;
        // The time since _focusTime decides the phase, so resetting that field restarts the
        // visible half: a period is about 1.18 s, and the caret is on for the first 0.59 s.
        return std::fmod(Time::Unscaled() - _field->_focusTime, Period) < Period / 2;
    }

    void Build(UiGeometry& out, float pixelsPerUnit) override
    {
        TextField* field = _field.Get();
        TextLabel* label = field ? field->GetTextLabel() : nullptr;
        if (!field || !label || !field->_focused)
            return;
        const Rect box = Layout().LocalRect();
        const TextLayout& layout = label->CurrentLayout();
        // The label holds only the text from _scroll on, so indexes are shifted and clamped to it:
        // with a scroll of 7, a selection from 2 to 9 is drawn from shown position 0 to 2.
        const auto xAt = [&](int index) {
            const int shown = std::clamp(index - field->_scroll, 0, static_cast<int>(layout.CaretX.size()) - 1);
            return box.X + layout.CaretX[static_cast<size_t>(shown)];
        };
        const float height = std::min(layout.FirstLineHeight, box.Height);
        const Rect line{box.X, box.Y + (box.Height - height) / 2, 0, height};
        const SpritePtr& white = ImageWidget::WhiteSprite();
        const Vec2 middle = white->Slot().Uv.Center();
        const Rect uv{middle.x, middle.y, 0, 0};
        const void* page = white->Slot().Page;
        if (field->_anchor != field->_caret) {
            const float a = xAt(std::min(field->_anchor, field->_caret)),
                        b = xAt(std::max(field->_anchor, field->_caret));
            out.Quad(page, {a, line.Y, b - a, line.Height}, uv, (field->_selectionColor * Tint()).ToBytes());
        } else if (CaretOn()) {
            // One window pixel, but at least half a unit: a scale of 1 gives 1 unit, a scale of 4
            // gives 0.5 instead of 0.25. The inner max keeps a scale of 0 from dividing by zero.
            const float width = std::max(1.f / std::max(pixelsPerUnit, 0.01f), 0.5f);
            out.Quad(page, {xAt(field->_caret), line.Y, width, line.Height}, uv,
                     (field->_caretColor * Tint()).ToBytes());
        }
    }

private:
    Handle<TextField> _field;
};

TextField::TextField(SceneObject& object) : Selectable(object)
{
    EachFrame(Phase::Logic, [this] {
        if (!_focused)
            return;
        // Touches the look only on a frame where the blink flips, not on each frame of focus.
        if (TextCaret* caret = _caretGraphic.Get(); caret && caret->CaretOn() != _caretWasOn) {
            _caretWasOn = !_caretWasOn;
            Graphic::TouchLook(Object());
        }
    });
}

TextField::~TextField()
{
    if (_focused && Input::Exists())
        Input::Current().CloseKeyboard();
}

std::string TextField::Text() const
{
    return Utf8::Encode(_chars);
}

void TextField::SetTextLabel(TextLabel* label)
{
    _label = label;
    if (TextCaret* old = _caretGraphic.Get())
        old->Object().Destroy();
    _caretGraphic = nullptr;
    if (label) {
        auto& caret = label->Object().CreateChild("Caret").Add<TextCaret>(*this);
        // Full-stretch anchors and no size delta give the caret graphic the label's own box, which
        // its Build needs to place the label's caret positions.
        caret.Layout().SetAnchors({0, 0}, {1, 1});
        caret.Layout().SetSizeDelta({});
        _caretGraphic = &caret;
    }
    Refresh();
}

TextLabel* TextField::GetTextLabel() const
{
    return _label.Get();
}

void TextField::SetPlaceholder(Graphic* placeholder)
{
    _placeholder = placeholder;
    Refresh();
}

Graphic* TextField::Placeholder() const
{
    return _placeholder.Get();
}

void TextField::SetContent(ContentType content)
{
    _content = content;
    SetText(Text());
    Refresh();
}

void TextField::SetMaskCharacter(char32_t mask)
{
    _mask = mask;
    Refresh();
}

void TextField::SetCharacterLimit(int limit)
{
    _limit = std::max(limit, 0);
    SetText(Text());
}

void TextField::SetCaretColor(Color color)
{
    _caretColor = color;
    Graphic::TouchLook(Object());
}

void TextField::SetSelectionColor(Color color)
{
    _selectionColor = color;
    Graphic::TouchLook(Object());
}

std::u32string TextField::Filter(std::u32string_view typed, size_t at) const
{
    std::u32string kept;
    bool hasPoint = _chars.find(U'.') != std::u32string::npos;
    for (const char32_t c : typed) {
        // The index where c would land, counting what was kept so far: as an integer, "-1-2.5" at
        // 0 in an empty field becomes "-125", because the second sign would land at 2 and the
        // point is refused.
        const size_t place = at + kept.size();
        if (c == '\n' || c == '\r' || c < 0x20)
            continue; // One line only.
        if (_content == ContentType::IntegerNumber || _content == ContentType::DecimalNumber) {
            const bool digit = c >= '0' && c <= '9';
            const bool sign = c == '-' && place == 0 && (_chars.empty() || _chars[0] != '-');
            const bool point = _content == ContentType::DecimalNumber && c == '.' && !hasPoint;
            if (!digit && !sign && !point)
                continue;
            hasPoint = hasPoint || point;
        }
        kept += c;
    }
    if (_limit > 0) {
        // Callers remove what is being replaced before filtering, so _chars holds only what stays:
        // with a limit of 5 and 3 characters left, the first 2 typed are kept.
        const size_t room = _chars.size() < static_cast<size_t>(_limit) ? _limit - _chars.size() : 0;
        kept.resize(std::min(kept.size(), room));
    }
    return kept;
}

void TextField::SetText(std::string_view text, bool notify)
{
    const std::u32string before = _chars;
    _chars.clear();
    _chars = Filter(Utf8::Decode(text), 0);
    _caret = _anchor = std::min(_caret, static_cast<int>(_chars.size()));
    Refresh();
    if (notify && _chars != before)
        Changed(Text());
}

// Runs one user edit. Changed is raised after Refresh and only for a real difference, so Backspace
// at the start of the text stays silent.
void TextField::Edit(const std::function<void()>& change)
{
    const std::u32string before = _chars;
    change();
    _focusTime = Time::Unscaled(); // The caret shows at once after a change.
    Refresh();
    if (_chars != before)
        Changed(Text());
}

void TextField::EraseSelection()
{
    const int from = std::min(_anchor, _caret), to = std::max(_anchor, _caret);
    _chars.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    _caret = _anchor = from;
}

void TextField::Insert(std::u32string_view typed)
{
    EraseSelection();
    const std::u32string kept = Filter(typed, static_cast<size_t>(_caret));
    _chars.insert(static_cast<size_t>(_caret), kept);
    _caret = _anchor = _caret + static_cast<int>(kept.size());
}

void TextField::OnText(std::string_view typed)
{
    if (_focused)
        Edit([&] { Insert(Utf8::Decode(typed)); });
}

void TextField::OnKey(const KeyPress& key)
{
    if (!_focused)
        return;
    const int length = static_cast<int>(_chars.size());
    const bool selected = _anchor != _caret;
    // Moves the caret; with Shift the anchor stays behind, which is what makes or extends a
    // selection.
    const auto move = [&](int to) {
        _caret = std::clamp(to, 0, length);
        if (!key.Shift)
            _anchor = _caret;
        _focusTime = Time::Unscaled();
        Refresh();
    };
    switch (key.Which) {
    case Key::Backspace:
        Edit([&] {
            // With no selection, the character before the caret is selected first, so both cases
            // end in the same erase.
            if (!selected && _caret > 0)
                _anchor = _caret - 1;
            EraseSelection();
        });
        break;
    case Key::Delete:
        Edit([&] {
            if (!selected && _caret < length)
                _anchor = _caret + 1;
            EraseSelection();
        });
        break;
    case Key::Left:
        move(!key.Shift && selected ? std::min(_anchor, _caret) : _caret - 1);
        break;
    case Key::Right:
        move(!key.Shift && selected ? std::max(_anchor, _caret) : _caret + 1);
        break;
    case Key::Home:
        move(0);
        break;
    case Key::End:
        move(length);
        break;
    case Key::SelectAll:
        SelectAll();
        break;
    case Key::Return:
        // Blurs without announcing, so that Return raises Ended once, as Submit, and not as
        // FocusLost too.
        Blur(false);
        Ended(Text(), EndReason::Submit);
        break;
    case Key::Escape:
        Unfocus();
        break;
    }
}

void TextField::SetCaretPosition(int position)
{
    Select(position, position);
}

void TextField::Select(int anchor, int caret)
{
    const int length = static_cast<int>(_chars.size());
    _anchor = std::clamp(anchor, 0, length);
    _caret = std::clamp(caret, 0, length);
    Refresh();
}

std::u32string TextField::Shown() const
{
    // One mask for each character keeps indexes into the shown text equal to indexes into _chars.
    return _content == ContentType::Password ? std::u32string(_chars.size(), _mask) : _chars;
}

void TextField::Refresh()
{
    Graphic::TouchLook(Object());
    if (Graphic* placeholder = _placeholder.Get())
        placeholder->SetEnabled(_chars.empty());
    TextLabel* label = _label.Get();
    if (!label)
        return;
    // Lay the whole line out once, then show the stretch of it that holds the caret.
    const std::u32string shown = Shown();
    TextSettings settings = label->Settings();
    // The layout must yield one caret position for each character plus one, which x relies on:
    // markup would swallow characters, and truncating to the height of 0 given below would leave
    // no line to measure.
    settings.Wrap = settings.Truncate = settings.RichText = false;
    const float ppu = label->PixelsPerUnit();
    const TextLayout whole = TextLayout::Make(Utf8::Encode(shown), settings, {Infinity, 0}, ppu);
    const float width = label->Layout().Size().x;
    const auto x = [&](int i) {
        return whole.CaretX[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(shown.size())))];
    };
    _scroll = std::clamp(_scroll, 0, static_cast<int>(shown.size()));
    if (_caret < _scroll)
        _scroll = _caret;
    // With characters 10 wide, a width of 35 and the caret at 10 of 10, the start moves to 7, as
    // 100 - 70 fits. Cut the text to 8 characters and the next loop pulls the start back to 5, as
    // 80 - 50 still fits.
    while (_scroll < _caret && x(_caret) - x(_scroll) > width)
        ++_scroll;
    // Show as much as fits when the end of the text comes into view.
    while (_scroll > 0 && x(static_cast<int>(shown.size())) - x(_scroll - 1) <= width)
        --_scroll;
    int end = _scroll;
    while (end < static_cast<int>(shown.size()) && x(end + 1) - x(_scroll) <= width)
        ++end;
    label->SetText(Utf8::Encode(
        std::u32string_view(shown).substr(static_cast<size_t>(_scroll), static_cast<size_t>(end - _scroll))));
}

void TextField::Focus()
{
    if (!IsLive())
        return;
    // The event system hands the keyboard's text and keys to the focus, in the order they were typed.
    EventSystem::EnsureExists().SetFocus(this);
    // Comes after SetFocus, because a field that gives up focus there closes the keyboard in its
    // own Blur, which would undo an earlier OpenKeyboard. A repeated call leaves the caret alone.
    if (!_focused) {
        _focused = true;
        _caret = _anchor = static_cast<int>(_chars.size());
        if (Input::Exists())
            Input::Current().OpenKeyboard();
    }
    _focusTime = Time::Unscaled();
    Refresh();
}

void TextField::Blur(bool announce)
{
    if (!_focused)
        return;
    // Cleared before SetFocus, so that an OnFocusLost coming back from it finds the field
    // unfocused and returns, and Ended is not raised twice.
    _focused = false;
    _anchor = _caret;
    if (EventSystem* events = EventSystem::Current(); events && events->Focus() == this)
        events->SetFocus(nullptr);
    if (Input::Exists())
        Input::Current().CloseKeyboard();
    Refresh();
    if (announce)
        Ended(Text(), EndReason::FocusLost);
}

void TextField::Unfocus()
{
    Blur(true);
}

void TextField::OnFocusLost()
{
    Blur(true);
}

void TextField::OnPress(const PointerEvent& event)
{
    Selectable::OnPress(event);
    // Read before Focus, which sets the flag: the first press only takes focus, with the caret at
    // the end.
    const bool wasFocused = _focused;
    Focus();
    TextLabel* label = _label.Get();
    if (!wasFocused || !label)
        return;
    // A press on a focused field moves the caret to the nearest character boundary.
    const auto local = label->Layout().ScreenToLocal(event.Position);
    if (!local)
        return;
    const TextLayout& layout = label->CurrentLayout();
    const float x = local->x - label->Layout().LocalRect().X;
    size_t best = 0;
    for (size_t i = 0; i < layout.CaretX.size(); ++i) {
        if (std::abs(layout.CaretX[i] - x) < std::abs(layout.CaretX[best] - x))
            best = i;
    }
    // The positions count from the start of the shown stretch: boundary 2 with a scroll of 7 is
    // index 9 of the text.
    SetCaretPosition(_scroll + static_cast<int>(best));
}

void TextField::OnDisable()
{
    Selectable::OnDisable();
    Blur(true);
}

} // namespace qel
