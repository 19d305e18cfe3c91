#pragma once

#include "base/Signal.h"
#include "engine/widgets/Selectable.h"

#include <string>

namespace qel {

class TextLabel;
class TextCaret;

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Password };

/// Why editing ended: Return, or the field lost the keyboard (a press elsewhere, Escape, code).
enum class EndReason { Submit, FocusLost };

/// A single line of text that the user edits with the keyboard: caret, selection, a hint while empty, a limit
/// of characters, number filters (applied to text set by code too), masking, and sideways scrolling that keeps
/// the caret in view. A press on it takes the keyboard; a press elsewhere gives it back. The keyboard closes
/// when the field that holds it goes away.
class TextField : public Selectable, public FocusHandler {
public:
    /// What a password shows for each character unless set.
    static constexpr char32_t DefaultMask = U'*';

    explicit TextField(SceneObject& object);
    ~TextField();

    /// UTF-8.
    std::string Text() const;
    /// Filtered and cut to the limit as if typed; raises Changed when it changes and `notify` is true.
    void SetText(std::string_view text, bool notify = true);

    /// The label that shows the text, and the hint shown while it is empty.
    void SetTextLabel(TextLabel* label);
    TextLabel* GetTextLabel() const;
    void SetPlaceholder(Graphic* placeholder);
    Graphic* Placeholder() const;

    ContentType Content() const { return _content; }
    void SetContent(ContentType content);
    char32_t MaskCharacter() const { return _mask; }
    void SetMaskCharacter(char32_t mask);
    /// In characters; 0 is none.
    int CharacterLimit() const { return _limit; }
    void SetCharacterLimit(int limit);

    Color CaretColor() const { return _caretColor; }
    void SetCaretColor(Color color);
    Color SelectionColor() const { return _selectionColor; }
    void SetSelectionColor(Color color);

    bool IsFocused() const { return _focused; }
    /// Takes the keyboard, with the caret at the end.
    void Focus();
    /// Gives the keyboard back and raises Ended with FocusLost.
    void Unfocus();

    /// In characters.
    int CaretPosition() const { return _caret; }
    void SetCaretPosition(int position);
    /// The selected characters lie between the anchor and the caret.
    int SelectionAnchor() const { return _anchor; }
    void Select(int anchor, int caret);
    void SelectAll() { Select(0, static_cast<int>(_chars.size())); }

    /// The characters as shown (masked) and where the shown part begins, for drawing.
    std::u32string Shown() const;
    int ScrollStart() const { return _scroll; }

    Signal<const std::string&> Changed;
    Signal<const std::string&, EndReason> Ended;

    void OnPress(const PointerEvent& event) override;
    void OnFocusLost() override;
    void OnText(std::string_view typed) override;
    void OnKey(const KeyPress& key) override;

protected:
    void OnDisable() override;

private:
    friend class TextCaret;

    std::u32string Filter(std::u32string_view typed, size_t at) const;
    void Insert(std::u32string_view typed);
    void EraseSelection();
    void Edit(const std::function<void()>& change);
    void Refresh();
    void Blur(bool announce);

    std::u32string _chars;
    Handle<TextLabel> _label;
    Handle<Graphic> _placeholder;
    Handle<TextCaret> _caretGraphic;
    ContentType _content = ContentType::Standard;
    char32_t _mask = DefaultMask;
    int _limit = 0;
    int _caret = 0;
    int _anchor = 0;
    int _scroll = 0;
    float _focusTime = 0;
    Color _caretColor{0.2f, 0.2f, 0.2f, 1};
    Color _selectionColor{0.66f, 0.8f, 1, 0.75f};
    bool _focused = false;
    bool _caretWasOn = false;
};

} // namespace qel
