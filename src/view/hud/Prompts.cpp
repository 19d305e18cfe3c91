/*
 * Builds and drives the prompts on panels taken from one ModalStack. The confirm and input boxes
 * are laid out once, with each Show call refilling their texts and storing its callback in a
 * member until a button takes it out. The action, icon and rules boxes are destroyed and laid out
 * afresh on each call that has rows, because their row count varies, and their callbacks live in
 * the button handlers instead. ShowActions and ShowIconChoices share one panel and one box through
 * ListBox, so either replaces the other's content. Handlers copy or move out what they need, close
 * the panel, and only then call back.
 */
#include "view/hud/Prompts.h"

#include "base/Text.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/HudLayout.h"
#include "view/hud/ModalStack.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

namespace qel {
namespace {

constexpr Vec2 TL = HudLayout::TL;

/// Whether the text is a number that a decimal field would accept as it stands.
bool IsNumber(std::string_view text)
{
    // One leading minus is dropped before the scan, so a second one fails as an ordinary
    // character. "-1.5" and ".5" pass; "1.2.3", "+5", "-" and an empty text do not, the last two
    // because no digit was seen.
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    bool digits = false, point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

// Destroys the box if it still exists and clears the handle, so a rebuild starts without the
// previous rows. An empty handle is fine, as on the first show.
void Destroy(Handle<RectTransform>& box)
{
    if (RectTransform* old = box.Get())
        old->Object().Destroy();
    box = nullptr;
}

TextLabel& PlacedLabel(RectTransform& parent, std::string name, std::string text, float size, Color color,
                       TextAnchor align, bool bold, float x, float y, float w, float h)
{
    TextLabel& label = UiKit::Label(parent, std::move(name), std::move(text), size, color, align, bold);
    UiKit::Place(label.Layout(), TL, x, y, w, h);
    return label;
}

// Places the button by its top-left corner and hands it back, so that a caller can connect Clicked
// in the same expression.
Button& PlacedButton(Button& button, float x, float y, float w, float h)
{
    UiKit::Place(*button.Object().Get<RectTransform>(), TL, x, y, w, h);
    return button;
}

} // namespace

void Prompts::BuildConfirm()
{
    // The shade takes the callback out of _confirmOk before answering, just as the buttons do, so
    // one question gets at most one answer.
    RectTransform& panel = _modals.MakePanel("Confirm", {.ShadeAlpha = 0.45f, .OnShade = [this] {
                                                             if (auto ok = std::exchange(_confirmOk, {}))
                                                                 ok(false);
                                                         }});
    RectTransform& box = ModalStack::Box(panel, 360, 150, 40, true);
    _confirmTitle = PlacedLabel(box, "Title", "", 14, UiKit::TextMain, TextAnchor::MiddleLeft, true, 16, 10, 328, 22);
    TextLabel& body = PlacedLabel(box, "Body", "", 10, UiKit::TextMain, TextAnchor::UpperLeft, false, 16, 36, 328, 60);
    body.SetWrap(true);
    _confirmBody = body;
    // Shared by YES and NO. The callback is moved to a local before anything else: if it asks a
    // new question from inside, ShowConfirm finds _confirmOk empty and does not take the question
    // just answered for a covered one.
    const auto answer = [this](bool yes) {
        auto ok = std::exchange(_confirmOk, {});
        HideConfirm();
        if (ok)
            ok(yes);
    };
    PlacedButton(UiKit::GoldButton(box, "Yes", "YES", 11), 140, 106, 88, 28).Clicked.Connect([answer] {
        answer(true);
    });
    PlacedButton(UiKit::MetalButton(box, "No", "NO", 11), 240, 106, 88, 28).Clicked.Connect([answer] {
        answer(false);
    });
    _confirm = panel;
}

// Fills the single confirm box, building it on the first call. The new callback is stored only
// after the covered one has been answered, since both use _confirmOk.
void Prompts::ShowConfirm(std::string title, std::string body, std::function<void(bool)> ok)
{
    if (!_confirm)
        BuildConfirm();
    // A question shown over an open one would otherwise take the YES meant for the one it covers; the covered
    // one is answered NO before the new one shows.
    if (auto covered = std::exchange(_confirmOk, {}))
        covered(false);
    _confirmTitle->SetText(std::move(title));
    _confirmBody->SetText(std::move(body));
    _confirmOk = std::move(ok);
    _modals.Open(*_confirm);
}

// Closes the panel without answering. A callback still waiting stays in _confirmOk and is called
// with false by the next ShowConfirm.
void Prompts::HideConfirm()
{
    if (RectTransform* panel = _confirm.Get())
        ModalStack::Close(*panel);
}

void Prompts::BuildInput()
{
    RectTransform& panel = _modals.MakePanel("Prompt", {.ShadeAlpha = 0.35f, .OnShade = [this] { CloseInput(); }});
    RectTransform& box = ModalStack::Box(panel, 320, 120, 40, false);
    _inputTitle = PlacedLabel(box, "Title", "", 14, UiKit::Gold, TextAnchor::MiddleLeft, true, 16, 10, 288, 22);
    TextField& field = UiKit::Input(box, "Field", "", false);
    UiKit::Place(*field.Object().Get<RectTransform>(), TL, 16, 40, 288, 30);
    _field = field;
    // The text must be copied before CloseInput, which wipes the field. Blank input still closes
    // the prompt, but the callback is dropped without being called; otherwise it gets the
    // untrimmed text.
    PlacedButton(UiKit::GoldButton(box, "Ok", "OK", 11), 120, 80, 88, 28).Clicked.Connect([this] {
        auto ok = std::exchange(_inputOk, {});
        const std::string text = _field ? _field->Text() : std::string();
        CloseInput();
        if (ok && !Trim(text).empty())
            ok(text);
    });
    PlacedButton(UiKit::GoldButton(box, "Cancel", "CANCEL", 11), 216, 80, 88, 28).Clicked.Connect([this] {
        CloseInput();
    });
    _input = panel;
}

// Reuses one field for all kinds of input, so content type, text and hint are each set again on
// every call and nothing carries over from the previous prompt. The new callback overwrites an
// older one that was never confirmed.
void Prompts::ShowInput(std::string title, std::string placeholder, bool numeric,
                        std::function<void(const std::string&)> ok, bool masked)
{
    if (!_input)
        BuildInput();
    _inputTitle->SetText(std::move(title));
    TextField& field = *_field;
    // Masking wins over numeric when both are asked for.
    field.SetContent(masked ? ContentType::Password : numeric ? ContentType::DecimalNumber : ContentType::Standard);
    // Only a number is a starting value; words such as "Amount" are a hint the player need not erase.
    const bool prefill = numeric && IsNumber(placeholder);
    // With numeric set, "100" becomes the text and the hint is emptied, while "Amount" leaves the
    // text empty and becomes the hint. The placeholder is moved from only in the hint case, after
    // its last other use.
    field.SetText(prefill ? placeholder : std::string());
    if (auto* hint = dynamic_cast<TextLabel*>(field.Placeholder()))
        hint->SetText(prefill ? std::string() : std::move(placeholder));
    _inputOk = std::move(ok);
    _modals.Open(*_input);
    field.Focus();
}

// Common end of OK, CANCEL, the shade and HideInput. It leaves _inputOk alone: OK has already
// taken it out, and after a cancel it waits unused until ShowInput replaces it or HideInput clears
// it.
void Prompts::CloseInput()
{
    // A PIN or a password must not wait in the field for the next prompt.
    if (TextField* field = _field.Get()) {
        field->SetText("", false);
        if (field->IsFocused())
            field->Unfocus();
    }
    if (RectTransform* panel = _input.Get())
        ModalStack::Close(*panel);
}

void Prompts::HideInput()
{
    _inputOk = {};
    CloseInput();
}

// Prepares the shared list panel: makes it on first use, swaps the old box for a new one and adds
// the title. fullHeight is the height that all rows would need, title space included; cap is the
// most the box may take.
RectTransform& Prompts::ListBox(float width, float fullHeight, float cap, std::string title, float titleWidth,
                                float rowHeight, size_t count, RectTransform*& rows, float& top)
{
    if (!_actions)
        _actions = _modals.MakePanel("Actions", {.ShadeAlpha = 0.35f});
    Destroy(_actionsBox);
    const float height = std::min(fullHeight, cap);
    RectTransform& box = ModalStack::Box(*_actions, width, height, 20, true);
    _actionsBox = box;
    PlacedLabel(box, "Title", std::move(title), 13, UiKit::Gold, TextAnchor::MiddleCenter, true, 10, 8, titleWidth, 22);
    // The half unit keeps a rounding difference from turning a list that just fits into a
    // scrolling one. With a cap of 360, eight action rows need 36 * 8 + 44 = 332 and lie directly
    // in the box; nine need 368, so the box stays at 360 and the rows go into a view 316 high.
    if (fullHeight > cap + 0.5f) {
        rows = &HudLayout::ScrollList(box, "View", "List", 10, 36, titleWidth, height - 44,
                                      rowHeight * static_cast<float>(count));
        // Callers read a top of exactly 0 as "the rows scroll", so the fixed layout must keep a
        // start other than 0.
        top = 0;
    } else {
        rows = &box;
        top = 40;
    }
    return box;
}

// Lays out one button per action in the given order. The list is taken by value, so each Run can
// be moved into its button's handler, which outlives this call.
void Prompts::ShowActions(std::string title, std::vector<Action> actions)
{
    if (actions.empty()) {
        HideActions();
        return;
    }
    const size_t n = actions.size();
    RectTransform* rows = nullptr;
    float top = 0;
    ListBox(280, 36.f * n + 44, std::min(UiKit::Reference.y - 48, 360.f), std::move(title), 260, 36, n, rows, top);
    const bool scrolls = top == 0;
    for (size_t i = 0; i < n; ++i) {
        Button& button = UiKit::GoldButton(*rows, fmt::format("A{}", i), actions[i].Label, 11);
        // A scrolling list already starts 10 units inside the box, so x is 10 there and 20
        // otherwise; the buttons keep the same distance from the box's edge in both layouts.
        PlacedButton(button, scrolls ? 10 : 20, top + 36.f * i, 240, 30);
        // Hiding comes first, so a Run that opens another list is not closed again by this
        // handler. An empty Run just closes the panel.
        button.Clicked.Connect([this, run = std::move(actions[i].Run)] {
            HideActions();
            if (run)
                run();
        });
    }
    _modals.Open(*_actions);
}

// Works as ShowActions does, with taller rows that are assembled from separate image and label
// widgets on top of a button.
void Prompts::ShowIconChoices(std::string title, std::vector<IconChoice> choices)
{
    if (choices.empty()) {
        HideActions();
        return;
    }
    const size_t n = choices.size();
    RectTransform* rows = nullptr;
    float top = 0;
    ListBox(300, 46.f * n + 44, std::min(UiKit::Reference.y - 48, 380.f), std::move(title), 280, 46, n, rows, top);
    const bool scrolls = top == 0;
    // Without scrolling, 276 leaves 12 units on either side of the 300 wide box. Inside the 280
    // wide view, 260 leaves 20 free on the right.
    const float width = scrolls ? 260 : 276;
    for (size_t i = 0; i < n; ++i) {
        TextLabel* caption = nullptr;
        Button& row = UiKit::MetalButton(*rows, fmt::format("R{}", i), "", 11, &caption);
        // The button's own caption is switched off because the row carries its own name and sub
        // labels.
        if (caption)
            caption->Object().SetActive(false);
        PlacedButton(row, scrolls ? 0 : 12, top + 46.f * i, width, 42);
        RectTransform& rt = *row.Object().Get<RectTransform>();
        UiKit::Place(UiKit::Image(rt, "IconBack", nullptr, Color::Black.WithAlpha(0.35f)).Layout(), TL, 5, 3, 34, 34);
        if (choices[i].Icon) {
            ImageWidget& icon = UiKit::Image(rt, "Icon", choices[i].Icon, Color::White);
            icon.SetPreserveAspect(true);
            UiKit::Place(icon.Layout(), TL, 5, 3, 34, 34);
        }
        // The texts start at 46, right of the icon, and are 52 narrower than the row, which leaves
        // 6 units at the right edge.
        PlacedLabel(rt, "Name", choices[i].Name, 11, UiKit::TextMain, TextAnchor::MiddleLeft, true, 46, 3, width - 52,
                    18);
        if (!choices[i].Sub.empty())
            PlacedLabel(rt, "Sub", choices[i].Sub, 9, UiKit::TextDim, TextAnchor::MiddleLeft, false, 46, 21, width - 52,
                        16);
        row.Clicked.Connect([this, run = std::move(choices[i].Run)] {
            HideActions();
            if (run)
                run();
        });
    }
    _modals.Open(*_actions);
}

void Prompts::HideActions()
{
    if (RectTransform* panel = _actions.Get())
        ModalStack::Close(*panel);
}

// Rebuilds the form from the rows and keeps the current choices in _chosen, one index per row.
// Empty rows close the form instead.
void Prompts::ShowRules(std::string title, std::string subtitle, std::vector<RuleRow> rows, std::string okLabel,
                        std::function<void(const std::vector<int>&)> onOk)
{
    if (rows.empty()) {
        HideRules();
        return;
    }
    if (!_rules)
        _rules = _modals.MakePanel("RulesModal", {.ShadeAlpha = 0.48f});
    Destroy(_rulesBox);
    _chosen.assign(rows.size(), 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        // A starting value outside the options is pulled to the nearest end: with three options, 7
        // becomes 2 and -1 becomes 0. A row without options keeps 0 and must skip the clamp, whose
        // upper bound would be -1.
        if (!rows[i].Options.empty())
            _chosen[i] = std::clamp(rows[i].Value, 0, static_cast<int>(rows[i].Options.size()) - 1);
    }
    const float top = subtitle.empty() ? 38 : 52;
    // Three rows under a subtitle give 52 + 34 * 3 + 48 = 202, and the buttons at height - 38
    // start at 164, below the last row.
    const float height = top + 34.f * rows.size() + 48;
    RectTransform& box = ModalStack::Box(*_rules, 340, height, 24, true);
    _rulesBox = box;
    PlacedLabel(box, "Title", title.empty() ? std::string("Rules") : std::move(title), 13.5f, UiKit::Gold,
                TextAnchor::MiddleLeft, true, 16, 10, 308, 22);
    if (!subtitle.empty())
        PlacedLabel(box, "Sub", std::move(subtitle), 9.5f, UiKit::TextDim, TextAnchor::MiddleLeft, false, 16, 32, 308,
                    16);
    for (size_t i = 0; i < rows.size(); ++i) {
        const RuleRow& row = rows[i];
        const float y = top + 34.f * i;
        PlacedLabel(box, fmt::format("Lbl{}", i), row.Label, 10.5f, UiKit::TextMain, TextAnchor::MiddleLeft, true, 16,
                    y, 128, 28);
        // Only a row with a real choice becomes a button. Read-only rows and those with fewer than
        // two options show a plain chip, yet still hold their place in _chosen, so the indices
        // given to onOk match the rows passed in.
        if (!row.ReadOnly && row.Options.size() > 1) {
            TextLabel* label = nullptr;
            Button& button =
                UiKit::MetalButton(box, fmt::format("Opt{}", i), row.Options[_chosen[i]] + "  ▸", 10, &label);
            PlacedButton(button, 150, y + 1, 174, 26);
            Handle<TextLabel> text = label;
            // The options are copied into the handler because the rows end with this call. Taps
            // wrap around: with three options the index goes 0, 1, 2 and back to 0.
            button.Clicked.Connect([this, i, options = row.Options, text] {
                _chosen[i] = (_chosen[i] + 1) % static_cast<int>(options.size());
                if (TextLabel* shown = text.Get())
                    shown->SetText(options[_chosen[i]] + "  ▸");
            });
        } else {
            RectTransform& chip =
                UiKit::Panel(box, fmt::format("RO{}", i), 5, Color{0.1f, 0.1f, 0.11f, 0.8f}, UiKit::GoldLineFaint);
            UiKit::Place(chip, TL, 150, y + 1, 174, 26);
            UiKit::Fill(UiKit::Label(chip, "V", row.Options.empty() ? std::string() : row.Options[_chosen[i]], 10,
                                     UiKit::TextDim, TextAnchor::MiddleCenter)
                            .Layout());
        }
    }
    PlacedButton(UiKit::GoldButton(box, "Ok", okLabel.empty() ? std::string("OK") : std::move(okLabel), 11), 144,
                 height - 38, 86, 28)
        .Clicked.Connect([this, onOk = std::move(onOk)] {
            HideRules();
            if (onOk)
                onOk(_chosen);
        });
    PlacedButton(UiKit::MetalButton(box, "Cancel", "CANCEL", 11), 238, height - 38, 86, 28).Clicked.Connect([this] {
        HideRules();
    });
    _modals.Open(*_rules);
}

void Prompts::HideRules()
{
    if (RectTransform* panel = _rules.Get())
        ModalStack::Close(*panel);
}

} // namespace qel
